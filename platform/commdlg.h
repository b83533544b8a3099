// Common dialogs: choosing a file to open or save, a colour, a font.
//
// Each takes a record that the caller fills, runs a modal dialog owned by
// the record's window, and on OK writes the choice back into the record and
// returns TRUE; on Cancel (or when the choice does not fit the caller's
// buffer) it returns FALSE and leaves the caller's buffers as they were.
#pragma once

#include "platform/types.h"

// ---- Open and save ----

// Flags of the file dialogs.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;   // ask before replacing an existing file
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;      // no read-only check box (there is none)
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;     // the chosen file's folder must exist
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;     // the chosen file must exist
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;  // the dialog creates no file to test the name

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  // Pairs of zero-terminated texts, a name and its patterns (separated by
  // ';'), ended by an empty text: "Drawings (*.DWG)\0*.DWG\0\0".
  const char* lpstrFilter;
  char* lpstrCustomFilter;  // not supported: always null
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;    // 1-based pair shown first; the pair chosen on return
  char* lpstrFile;       // in: the name proposed; out: the full path chosen
  DWORD nMaxFile;        // size of lpstrFile in bytes, terminator included
  char* lpstrFileTitle;  // out (optional): the chosen name without its folder
  DWORD nMaxFileTitle;
  const char* lpstrInitialDir;  // optional: the folder shown first
  const char* lpstrTitle;       // optional: the dialog's caption
  DWORD Flags;
  const char* lpstrDefExt;  // optional: extension added to a name typed without one
};

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// ---- Colour ----

constexpr DWORD CC_RGBINIT = 0x00000001;          // start on rgbResult
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;  // (the dialog always shows every control)

constexpr int CustomColorCount = 16;

struct CHOOSECOLOR {
  DWORD lStructSize;
  HWND hwndOwner;
  COLORREF rgbResult;      // in with CC_RGBINIT: the colour shown first; out: the colour chosen
  COLORREF* lpCustColors;  // 16 custom colours, shown and given back as the user left them
  DWORD Flags;
};

BOOL ChooseColor(CHOOSECOLOR* cc);

// ---- Font ----

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;  // open on *lpLogFont
constexpr DWORD CF_EFFECTS = 0x00000100;              // offer underline, strike-out and a colour
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;       // only fonts that exist can be chosen
constexpr DWORD CF_TTONLY = 0x00040000;               // list outline (TrueType and OpenType) fonts only
constexpr DWORD CF_NOSIZESEL = 0x00200000;            // the size is not taken from *lpLogFont

struct CHOOSEFONT {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;             // printer whose fonts are offered too; 0 for none
  LOGFONT* lpLogFont;  // in with CF_INITTOLOGFONTSTRUCT: the font shown first; out: the font chosen
  int iPointSize;      // in: the size shown first when not 0; out: the size chosen, in tenths of a point
  DWORD Flags;
  COLORREF rgbColors;  // in: the colour shown first; out: the colour chosen (with CF_EFFECTS)
};

BOOL ChooseFont(CHOOSEFONT* cf);

// The colour the device shows for color. Every device of this layer shows
// 24-bit colour, so that is the colour itself.
COLORREF GetNearestColor(HDC dc, COLORREF color);
