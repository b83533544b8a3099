// The program's resources as the windowing layer takes them at start-up:
// menus, accelerator tables, dialog templates, cursors and icons, each found
// by name (case-insensitively).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

// A menu is a flat list: a pop-up's items follow it up to its MenuEnd.
enum class MenuKind { Popup, Item, Separator, End };
struct MenuResourceItem {
  MenuKind kind;
  const char* text = "";  // with & before the mnemonic and \t before the shortcut
  UINT id = 0;
  UINT flags = 0;  // MF_GRAYED, MF_CHECKED
};
struct MenuResource {
  const char* name;
  std::vector<MenuResourceItem> items;
};

// An accelerator entry: a character code, or a virtual key with AccelVirtKey.
constexpr UINT AccelVirtKey = 0x01;
struct AccelResourceEntry {
  UINT key;
  UINT command;
  UINT flags = 0;
};
struct AccelResource {
  const char* name;
  std::vector<AccelResourceEntry> entries;
};

// A dialog template. Positions and sizes are dialog units.
struct DialogResourceItem {
  const char* className;  // "STATIC", "EDIT", "BUTTON"
  const char* text;
  int id;
  int x, y, width, height;
  DWORD style;
};
struct DialogResource {
  const char* name;
  const char* caption;
  DWORD style;
  int x, y, width, height;
  std::vector<DialogResourceItem> items;
};

// A cursor image: one text row per pixel row, '#' black, 'o' white,
// any other character transparent.
struct ImageResource {
  const char* name;
  int hotX, hotY;
  std::vector<const char*> rows;
};

// An icon: one picture as PNG files of several sizes in pixels.
struct IconImage {
  int size;
  const unsigned char* png;
  size_t length;
};
struct IconResource {
  const char* name;
  const IconImage* images;
  size_t count;
};

// The tables the layer finds resources in by name. PlatformStart takes them.
struct ResourceTables {
  const std::vector<MenuResource>* menus;
  const std::vector<AccelResource>* accelerators;
  const std::vector<DialogResource>* dialogs;
  const std::vector<ImageResource>* cursors;
  const std::vector<IconResource>* icons;
};
