// The File menu: New, Open, Save, Save As, Import, Export, Run Script, Plot
// and Exit,
// and the save question the commands that replace the drawing ask first.
// The list of recent drawings is in commands/recent.h.
#pragma once

#include "platform/commdlg.h"
#include "platform/types.h"

// The Open and Save As dialogs' file name, left there also when cancelled.
extern char szTemp[257];

// The drawing files' open or save dialog record, with szTemp as its file
// buffer and the current drawing's folder as its first folder.
OPENFILENAME FileRecord(HWND window, DWORD flags, const char* defaultExtension);
// The file dialog's answer: a file name typed for the command, or the
// user's choice in the dialog; FALSE when there is none.
BOOL AskFileName(OPENFILENAME* ofn, bool save);

// Asks "Save current drawing?" when the drawing has unsaved changes.
// Returns 1 when the command may go on (No, nothing to save, or Yes and the
// drawing was saved) and 0 when it must be abandoned (Cancel, a failed box,
// or Yes and the save did not happen).
int QuerySaveDrawing(HWND window);

LRESULT DoMenuNew(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuOpen(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuSave(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// DoMenuSave under the name the file dialogs use.
LRESULT SaveIt(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuSaveAs(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Import... asks the save question as Open does and reads a DXF file into a
// new drawing; Export... writes the drawing as DXF or SVG, chosen by the
// file type or the typed extension, leaving its name and changed state.
LRESULT DoMenuImport(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuExport(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPlot(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Run Script... runs a script file's commands in the window.
LRESULT DoMenuRunScript(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// File > Print Setup: a print queue or a PDF file for the plots, written to
// the profile's "windows" "device" entry.
LRESULT DoMenuPrintSetup(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuExit(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
