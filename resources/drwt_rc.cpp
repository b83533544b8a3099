// The menu and accelerator table "DRWT", the icon "DRWT", the cursor
// "DRWTSEL", and the look-up of every resource by name.
#include <strings.h>

#include "platform/user.h"
#include "resources/resources.h"

namespace {

MenuResourceItem Popup(const char* text) { return {MenuKind::Popup, text}; }
MenuResourceItem Item(const char* text, UINT id, UINT flags = 0) { return {MenuKind::Item, text, id, flags}; }
MenuResourceItem Separator() { return {MenuKind::Separator}; }
MenuResourceItem End() { return {MenuKind::End}; }

template <class T>
const T* FindByName(const std::vector<T>& table, const char* name) {
  if (!name) return nullptr;
  for (const T& entry : table)
    if (strcasecmp(entry.name, name) == 0) return &entry;
  return nullptr;
}

}  // namespace

const std::vector<MenuResource> MenuResources = {
    {"DRWT",
     {
         Popup("&File"),
         Item("&New", 100),
         Item("&Open...", 101),
         Item("&Save\tCtrl+S", 102),
         Item("Save &As...", 103),
         Separator(),
         Item("&Plot...", 105),
         Separator(),
         Item("E&xit", 106),
         End(),
         Popup("&Edit"),
         Item("&Undo\tCtrl+Z", 200),
         Separator(),
         Item("&Select\tCtrl+E", 201),
         Item("Cu&t\tCtrl+X", 202),
         Item("&Copy\tCtrl+C", 203),
         Item("&Paste\tCtrl+V", 204, MF_GRAYED),
         Item("&Delete", 205, MF_GRAYED),
         Item("&Rotate...", 206),
         Item("Sc&ale...", 207),
         Item("C&hange...\tCtrl+H", 208),
         Item("&List...", 209),
         Item("Cl&ear Selection", 210),
         End(),
         Popup("&Draw"),
         Item("&Line\tCtrl+L", 300),
         Item("&Arc\tCtrl+A", 301),
         Item("&Circle\tCtrl+I", 302),
         Item("&Point\tCtrl+P", 303),
         Item("&Text\tCtrl+T", 304),
         End(),
         Popup("&View"),
         Item("Zoom &Window\tCtrl+W", 400),
         Item("Zoom &Extents", 401),
         Item("Zoom &Previous\tCtrl+R", 402),
         Item("Zoom &Factor...", 403),
         Item("P&an", 404),
         Separator(),
         Item("&Redraw", 405),
         End(),
         Popup("&Options"),
         Item("Line &Color...", 500),
         Item("Line &Type...", 501),
         Item("Line &Width...", 502),
         Separator(),
         Item("T&rue Type Fonts Only", 503),
         Item("Text &Font...", 504),
         Item("Text &Angle...", 505),
         Item("Text &Orientation...", 506),
         Item("Text &Justification...", 507),
         Separator(),
         Item("&Point Color...", 508),
         Item("Point T&ype...", 509),
         Item("Point &Size...", 510),
         Separator(),
         Item("Select&ion Set Color...", 511),
         Item("P&lot Scale...", 512),
         Item("C&ursor Increment...", 513),
         Item("&Element Snap...", 514),
         Item("Enter Coordinates...\tF2", 515),
         End(),
         Popup("&Help"),
         Item("&Help...\tF1", 600),
         Item("&About Draftwright...", 601),
         End(),
     }},
};

// Character codes fire on the character a key produces (Ctrl+letter gives
// its control code, Tab 9, Backspace 8); F1 and F2 are virtual keys.
const std::vector<AccelResource> AccelResources = {
    {"DRWT",
     {
         {19, 102},
         {26, 200},
         {24, 202},
         {3, 203},
         {22, 204},
         {5, 201},
         {12, 300},
         {1, 301},
         {9, 302},
         {16, 303},
         {20, 304},
         {8, 208},
         {23, 400},
         {18, 402},
         {VK_F1, 600, AccelVirtKey},
         {VK_F2, 515, AccelVirtKey},
     }},
};

// The selection cursor: a cross-hair with a pick box at its centre.
const std::vector<ImageResource> CursorResources = {
    {"DRWTSEL",
     7,
     7,
     {
         "       #       ",
         "       #       ",
         "       #       ",
         "       #       ",
         "     #####     ",
         "     #   #     ",
         "     #   #     ",
         "#######o#######",
         "     #   #     ",
         "     #   #     ",
         "     #####     ",
         "       #       ",
         "       #       ",
         "       #       ",
         "       #       ",
     }},
};

// The program icon: a drafting sheet with a line, an arc and a point.
const std::vector<ImageResource> IconResources = {
    {"DRWT",
     0,
     0,
     {
         "################################", "#oooooooooooooooooooooooooooooo#", "#oooooooooooooooooooooooooooooo#",
         "#oooooooooooooooooooooooo#ooooo#", "#ooooooooooooooooooooooo###oooo#", "#oooooooooooooooooooooooo#ooooo#",
         "#oooooooooooooooooooooooooooooo#", "#ooooooooooo######ooooooooooooo#", "#ooooooooo##oooooo##ooooooooooo#",
         "#oooooooo#oooooooooo#oooooooooo#", "#ooooooo#oooooooooooo#ooooooooo#", "#oooooo#oooooooooooooo#oooooooo#",
         "#oooooo#oooooooooooooo#oooooooo#", "#ooooo#oooooooooooooooo#ooooooo#", "#ooooo#oooooooooooooooo#ooooooo#",
         "#oooooooooooooooooooooooooooooo#", "#oooooooooooooooooooooooooooooo#", "#oooooooooooooooooooooooooo##oo#",
         "#oooooooooooooooooooooooo##oooo#", "#oooooooooooooooooooooo##oooooo#", "#oooooooooooooooooooo##oooooooo#",
         "#oooooooooooooooooo##oooooooooo#", "#oooooooooooooooo##oooooooooooo#", "#oooooooooooooo##oooooooooooooo#",
         "#oooooooooooo##oooooooooooooooo#", "#oooooooooo##oooooooooooooooooo#", "#oooooooo##oooooooooooooooooooo#",
         "#oooooo##oooooooooooooooooooooo#", "#oooo##oooooooooooooooooooooooo#", "#oooooooooooooooooooooooooooooo#",
         "#oooooooooooooooooooooooooooooo#", "################################",
     }},
};

const MenuResource* FindMenuResource(const char* name) { return FindByName(MenuResources, name); }
const AccelResource* FindAccelResource(const char* name) { return FindByName(AccelResources, name); }
const DialogResource* FindDialogResource(const char* name) { return FindByName(DialogResources, name); }
const ImageResource* FindCursorResource(const char* name) { return FindByName(CursorResources, name); }
const ImageResource* FindIconResource(const char* name) { return FindByName(IconResources, name); }
