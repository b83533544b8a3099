// The menu and accelerator table "DRWT", the icon "DRWT", the cursor
// "DRWTSEL", and the tables the windowing layer takes at start-up.
#include "platform/user.h"
#include "resources/resources.h"

namespace {

// Supplies the menu bar, the keyboard shortcuts, the cursor and the icon as tables, and gathers
// them with the dialogs into one set of pointers. The four small builders make the menu a flat
// list in which a popup's items stand between its Popup and its End. A menu item and a shortcut
// meet only in the command id they share, so the key named in an item's text and the key in the
// accelerator table have to be changed together. The F3 and F7 to F10 switches have shortcuts but
// no menu item.
MenuResourceItem Popup(const char* text) { return {MenuKind::Popup, text}; }
// In the text, & marks the letter that picks the item in the open menu, and what follows the tab
// is shown at the right as the shortcut. That part is only a label; the key itself works through
// the accelerator table. An item is enabled unless flags says otherwise.
MenuResourceItem Item(const char* text, UINT id, UINT flags = 0) { return {MenuKind::Item, text, id, flags}; }
// Carries neither text nor id, so it can never send a command.
MenuResourceItem Separator() { return {MenuKind::Separator}; }
// Closes the popup opened last. Left out, the next Popup would land inside the menu before it
// instead of on the bar.
MenuResourceItem End() { return {MenuKind::End}; }

}  // namespace

// Eight popups make up the bar, and their marked letters differ, so that Alt with a letter opens
// one menu: Draw has D, which is why Dimension takes I. Redo, Paste and Delete start out greyed.
// As a check of a label against its shortcut, Save shows Ctrl+S and the accelerator table has 19,
// since S is character 83 and Ctrl takes away 64. The header declares this table extern; without
// that declaration a const at namespace scope would be visible in this source file only.
const std::vector<MenuResource> MenuResources = {
    {"DRWT",
     {
         Popup("&File"),
         Item("&New", IDM_NEW),
         Item("&Open...", IDM_OPEN),
         Item("&Save\tCtrl+S", IDM_SAVE),
         Item("Save &As...", IDM_SAVEAS),
         Item("Save Se&lection As...", IDM_SAVESELECTION),
         Item("Insert &Drawing...", IDM_INSERTDRAWING),
         Item("&Import...", IDM_IMPORT),
         Item("&Export...", IDM_EXPORT),
         Item("&Run Script...", IDM_RUNSCRIPT),
         Separator(),
         Item("&Plot...", IDM_PLOT),
         Item("Print Set&up...", IDM_PRINTSETUP),
         Separator(),
         Item("E&xit", IDM_EXIT),
         End(),
         Popup("&Edit"),
         Item("&Undo\tCtrl+Z", IDM_UNDO),
         Item("Red&o\tCtrl+Y", IDM_REDO, MF_GRAYED),
         Separator(),
         Item("&Select\tCtrl+E", IDM_SELECT),
         Item("Cu&t\tCtrl+X", IDM_CUT),
         Item("&Copy\tCtrl+C", IDM_COPY),
         Item("&Paste\tCtrl+V", IDM_PASTE, MF_GRAYED),
         Item("&Delete", IDM_DELETE, MF_GRAYED),
         Item("&Rotate...", IDM_ROTATE),
         Item("Sc&ale...", IDM_SCALE),
         Item("C&hange...\tCtrl+H", IDM_CHANGE),
         Item("&List...", IDM_LIST),
         Item("Cl&ear Selection", IDM_CLEARSEL),
         End(),
         Popup("&Modify"),
         Item("&Move\tCtrl+G", IDM_MOVE),
         Item("&Copy\tCtrl+K", IDM_COPYOBJECTS),
         Item("M&irror", IDM_MIRROR),
         Item("&Array", IDM_ARRAY),
         Item("&Stretch", IDM_STRETCH),
         Item("Change &Layer...", IDM_CHLAYER),
         Separator(),
         Item("&Offset", IDM_OFFSET),
         Item("&Trim", IDM_TRIM),
         Item("&Extend", IDM_EXTEND),
         Item("&Fillet", IDM_FILLET),
         Item("C&hamfer", IDM_CHAMFER),
         Item("&Break", IDM_BREAK),
         Separator(),
         Item("&Distance", IDM_DIST),
         Item("ID &Point", IDM_ID),
         Item("A&rea", IDM_AREA),
         Item("An&gle", IDM_MEASUREANGLE),
         End(),
         Popup("&Draw"),
         Item("&Line\tCtrl+L", IDM_LINE),
         Item("&Arc\tCtrl+A", IDM_ARC),
         Item("&Circle\tCtrl+I", IDM_CIRCLE),
         Item("&Point\tCtrl+P", IDM_POINT),
         Item("&Text\tCtrl+T", IDM_TEXT),
         Separator(),
         Item("&Rectangle", IDM_RECTANGLE),
         Item("Pol&ygon", IDM_POLYGON),
         Item("Arc &3 Points", IDM_ARC3P),
         Item("&Hatch...", IDM_HATCH),
         End(),
         Popup("D&imension"),
         Item("&Linear", IDM_DIMLINEAR),
         Item("&Aligned", IDM_DIMALIGNED),
         Item("&Radius", IDM_DIMRADIUS),
         Item("&Diameter", IDM_DIMDIAMETER),
         Item("An&gular", IDM_DIMANGULAR),
         Separator(),
         Item("&Continue", IDM_DIMCONTINUE),
         Item("&Baseline", IDM_DIMBASELINE),
         Separator(),
         Item("L&eader", IDM_LEADER),
         End(),
         Popup("&View"),
         Item("Zoom &Window\tCtrl+W", IDM_ZOOMWINDOW),
         Item("Zoom &Extents", IDM_ZOOMEXTENTS),
         Item("Zoom &Previous\tCtrl+R", IDM_ZOOMPREV),
         Item("Zoom &Factor...", IDM_ZOOMFACT),
         Item("P&an", IDM_PAN),
         Separator(),
         Item("&Redraw", IDM_REDRAW),
         End(),
         Popup("&Options"),
         Item("Line &Color...", IDM_LINECOLOR),
         Item("Line &Type...", IDM_LINETYPE),
         Item("Line &Width...", IDM_LINEWIDTH),
         Separator(),
         Item("T&rue Type Fonts Only", IDM_TTONLY),
         Item("Text &Font...", IDM_FONT),
         Item("Text &Angle...", IDM_TEXTANGLE),
         Item("Text &Orientation...", IDM_TEXTORIENT),
         Item("Text &Justification...", IDM_TEXTJUST),
         Separator(),
         Item("&Point Color...", IDM_POINTCOLOR),
         Item("Point T&ype...", IDM_POINTTYPE),
         Item("Point &Size...", IDM_POINTSIZE),
         Separator(),
         Item("Select&ion Set Color...", IDM_SELECTCOLOR),
         Item("P&lot Scale...", IDM_PLOTSCALE),
         Item("C&ursor Increment...", IDM_CURSORINC),
         Item("&Element Snap...", IDM_ELEMSNAP),
         Item("Object S&naps...", IDM_OBJECTSNAPS),
         Item("&Grid...", IDM_GRIDSETTINGS),
         Item("Enter Coordinates...\tF2", IDM_ENTERCOORDS),
         Item("Reco&very...", IDM_RECOVERY),
         Item("&Dimension Style...", IDM_DIMSTYLE),
         Separator(),
         Item("Layers...", IDM_LAYERS),
         End(),
         Popup("&Help"),
         Item("&Help...\tF1", IDM_HELP),
         Item("&About Draftwright...", IDM_ABOUT),
         End(),
     }},
};

namespace {

// Character codes fire on the character a key produces (Ctrl+letter gives
// its control code, Tab 9, Backspace 8); the function keys are virtual keys.
const std::vector<AccelResourceEntry> DrwtAccelerators = {
    {19, IDM_SAVE},
    {26, IDM_UNDO},
    {25, IDM_REDO},
    {24, IDM_CUT},
    {3, IDM_COPY},
    {22, IDM_PASTE},
    {5, IDM_SELECT},
    {12, IDM_LINE},
    {1, IDM_ARC},
    {9, IDM_CIRCLE},
    {16, IDM_POINT},
    {20, IDM_TEXT},
    {8, IDM_CHANGE},
    {7, IDM_MOVE},
    {11, IDM_COPYOBJECTS},
    {23, IDM_ZOOMWINDOW},
    {18, IDM_ZOOMPREV},
    {VK_F1, IDM_HELP, AccelVirtKey},
    {VK_F2, IDM_ENTERCOORDS, AccelVirtKey},
    {VK_F3, IDM_TOGGLESNAPS, AccelVirtKey},
    {VK_F7, IDM_TOGGLEGRID, AccelVirtKey},
    {VK_F8, IDM_TOGGLEORTHO, AccelVirtKey},
    {VK_F9, IDM_TOGGLEGRIDSNAP, AccelVirtKey},
    {VK_F10, IDM_TOGGLEPOLAR, AccelVirtKey},
};

// While the command line holds text, Backspace edits it instead of
// starting Change: the same table without Backspace.
std::vector<AccelResourceEntry> WithoutBackspace(std::vector<AccelResourceEntry> entries) {
  // The test of flags keeps the match to character entries, as a virtual key may also have the
  // number 8. Ctrl+H produces the same character 8 as Backspace, so with this table Ctrl+H does
  // not start Change either.
  std::erase_if(entries, [](const AccelResourceEntry& entry) { return entry.key == 8 && entry.flags == 0; });
  // The parameter is a copy, so the caller's table keeps its Backspace entry.
  return entries;
}

}  // namespace

// Both tables are built from the one list, so a shortcut added to DrwtAccelerators appears in
// each: its 24 entries give 24 in "DRWT" and 23 in "DRWTTYPING". The list has to stand above this
// definition, because objects in one source file are initialised from top to bottom and a list
// defined further down would still be empty when copied here.
const std::vector<AccelResource> AccelResources = {
    {"DRWT", DrwtAccelerators},
    {"DRWTTYPING", WithoutBackspace(DrwtAccelerators)},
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

// The program icon: a drafting set square on a sheet.
const std::vector<IconResource> IconResources = {
    {"DRWT", DrwtIconImages, DrwtIconImageCount},
};

// Holds addresses, not copies, so the tables must live as long as anyone uses this.
// DialogResources is defined in another source file, and the order in which the two files are
// initialised is not fixed; taking its address here works in either order, whereas reading its
// contents during static initialisation might find it empty.
const ResourceTables ProgramResources = {&MenuResources, &AccelResources, &DialogResources, &CursorResources,
                                         &IconResources};
