#include "input/win_gui.h"

#include <cstring>

// --- The prompt dialog's template ----------------------------------------

namespace {

// Writes little-endian fields one after the other.
struct TemplateWriter {
  BYTE* at;
  void Byte(int v) { *at++ = static_cast<BYTE>(v); }
  void Word(int v) {
    Byte(v & 0xFF);
    Byte((v >> 8) & 0xFF);
  }
  void Long(uint32_t v) {
    Word(static_cast<int>(v & 0xFFFF));
    Word(static_cast<int>(v >> 16));
  }
  void Text(const char* text) {
    size_t length = std::strlen(text) + 1;
    std::memcpy(at, text, length);
    at += length;
  }
  void Item(int x, int y, int width, int height, int id, uint32_t style, const char* cls,
            const char* text) {
    Word(x);
    Word(y);
    Word(width);
    Word(height);
    Word(id);
    Long(style);
    Text(cls);
    Text(text);
    Byte(0);  // no extra bytes
  }
};

constexpr uint32_t INPUT_DIALOG_STYLE = 0x00080080;  // system menu, modal frame
constexpr uint32_t INPUT_STATIC_STYLE = 0x50000000;  // child, visible
constexpr uint32_t INPUT_EDIT_STYLE = 0x50810080;    // ... border, tab stop, auto scroll
constexpr uint32_t INPUT_BUTTON_STYLE = 0x50010000;  // ... tab stop, push button

}  // namespace

int BuildInputTemplate(BYTE* block, const char* prompt, const char* value) {
  int n = static_cast<int>(std::strlen(prompt));
  if (n > INPUT_TEXT_MAX || std::strlen(value) > INPUT_TEXT_MAX) return 0;
  TemplateWriter out{block};
  out.Long(INPUT_DIALOG_STYLE);
  out.Byte(4);  // items
  out.Word(56);
  out.Word(63);
  out.Word(5 * n + 90);
  out.Word(79);
  out.Byte(0);  // no menu
  out.Byte(0);  // standard dialog class
  out.Byte(0);  // no caption
  out.Item(9, 22, 5 * n, 8, 101, INPUT_STATIC_STYLE, "STATIC", prompt);
  out.Item(5 * n + 15, 20, 65, 15, 102, INPUT_EDIT_STYLE, "EDIT", value);
  out.Item(26, 46, 34, 13, IDOK, INPUT_BUTTON_STYLE, "BUTTON", "OK");
  out.Item(82, 46, 35, 13, IDCANCEL, INPUT_BUTTON_STYLE, "BUTTON", "Cancel");
  return 1;
}

// --- Buttons and values --------------------------------------------------

void TextIndexToJust(int vertical, int horizontal, UINT* alignment) {
  UINT horz = horizontal == 102 ? 6u : horizontal == 103 ? 2u : 0u;
  UINT vert = vertical == 105 ? 24u : vertical == 106 ? 8u : 0u;
  *alignment = horz | vert;
}

void JustToTextIndex(UINT alignment, int* vertical, int* horizontal) {
  *horizontal = (alignment & 6) == 6 ? 102 : (alignment & 2) ? 103 : 101;
  *vertical = (alignment & 24) == 24 ? 105 : (alignment & 8) ? 106 : 104;
}

int DlgIndexToLineType(int button) { return button >= 102 && button <= 105 ? button - 101 : 0; }
int LineTypeToDlgIndex(int type) { return type >= 1 && type <= 4 ? type + 101 : 101; }
int DlgIndexToPointType(int button) { return button >= 102 && button <= 104 ? button - 100 : 1; }
int PointTypeToDlgIndex(int type) { return type >= 2 && type <= 4 ? type + 100 : 101; }
