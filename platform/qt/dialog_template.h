// The one description every dialog is built from: a dialog resource, a
// template in memory in the platform's byte layout, or a message box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct DialogResource;

namespace qtplat {

struct DialogItemDescription {
  std::string className;  // "STATIC", "BUTTON", "EDIT"
  std::string text;
  int id;
  int x, y, width, height;
  DWORD style;
};

struct DialogDescription {
  DWORD style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::string caption;
  std::vector<DialogItemDescription> items;
  bool inPixels = false;  // positions are pixels rather than dialog units
};

DialogDescription DescriptionOf(const DialogResource& resource);

// Reads a template: a header (style, item count, x, y, width, height, menu,
// class and caption, and with DS_SETFONT a point size and face), then each
// item (x, y, width, height, id, style, class, text, extra bytes). Words are
// little-endian. False when the bytes end early or name an unknown class.
bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogDescription* out);

}  // namespace qtplat
