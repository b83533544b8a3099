#include "commands/command_table.h"

#include "commands/draw_menu.h"
#include "commands/edit_menu.h"
#include "commands/file_menu.h"
#include "commands/help_menu.h"
#include "commands/layers.h"
#include "commands/options_menu.h"
#include "commands/recent.h"
#include "commands/view_menu.h"
#include "input/win_gui.h"
#include "resources/resources.h"

namespace {

// The menus' commands in menu order, then the ways to reach them that are
// not a menu item of their own: Redo, the recent drawings, Import and
// Export. One row per line.
// clang-format off
const CommandRow Commands[] = {
    {IDM_NEW, "", "", DoMenuNew},
    {IDM_OPEN, "", "", DoMenuOpen},
    {IDM_SAVE, "", "", DoMenuSave},
    {IDM_SAVEAS, "", "", DoMenuSaveAs},
    {IDM_PLOT, "", "", DoMenuPlot},
    {IDM_EXIT, "", "", DoMenuExit},
    {IDM_UNDO, "", "", DoMenuUndo},
    {IDM_SELECT, "", "", DoMenuSelect},
    {IDM_CUT, "", "", DoMenuCut},
    {IDM_COPY, "", "", DoMenuCopy},
    {IDM_PASTE, "", "", DoMenuPaste},
    {IDM_DELETE, "", "", DoMenuDelete},
    {IDM_ROTATE, "", "", DoMenuRotate},
    {IDM_SCALE, "", "", DoMenuScale},
    {IDM_CHANGE, "", "", DoMenuChange},
    {IDM_LIST, "", "", DoMenuList},
    {IDM_CLEARSEL, "", "", DoMenuClearSelection},
    {IDM_LINE, "", "", DoMenuLine},
    {IDM_ARC, "", "", DoMenuArc},
    {IDM_CIRCLE, "", "", DoMenuCircle},
    {IDM_POINT, "", "", DoMenuPoint},
    {IDM_TEXT, "", "", DoMenuText},
    {IDM_ZOOMWINDOW, "", "", DoMenuZoomWindow},
    {IDM_ZOOMEXTENTS, "", "", DoMenuZoomExtents},
    {IDM_ZOOMPREV, "", "", DoMenuZoomPrev},
    {IDM_ZOOMFACT, "", "", DoMenuZoomFact},
    {IDM_PAN, "", "", DoMenuPan},
    {IDM_REDRAW, "", "", DoMenuRedraw},
    {IDM_LINECOLOR, "", "", DoMenuColor},
    {IDM_LINETYPE, "", "", DoMenuLineType},
    {IDM_LINEWIDTH, "", "", DoMenuLineWidth},
    {IDM_TTONLY, "", "", DoMenuTTOnly},
    {IDM_FONT, "", "", DoMenuFont},
    {IDM_TEXTANGLE, "", "", DoMenuTextAngle},
    {IDM_TEXTORIENT, "", "", DoMenuTextOrient},
    {IDM_TEXTJUST, "", "", DoMenuTextJust},
    {IDM_POINTCOLOR, "", "", DoMenuColor},
    {IDM_POINTTYPE, "", "", DoMenuPointType},
    {IDM_POINTSIZE, "", "", DoMenuPointSize},
    {IDM_ELEMSNAP, "", "", DoMenuElemSnap},
    {IDM_ENTERCOORDS, "", "", DoMenuEnterCoords},
    {IDM_SELECTCOLOR, "", "", DoMenuColor},
    {IDM_CURSORINC, "", "", DoMenuCursorInc},
    {IDM_PLOTSCALE, "", "", DoMenuPlotScale},
    {IDM_HELP, "", "", DoMenuHelp},
    {IDM_ABOUT, "", "", DoMenuAbout},
    {IDM_REDO, "", "", DoMenuRedo},
    {IDM_RECENT1, "", "", DoMenuRecent},
    {IDM_RECENT2, "", "", DoMenuRecent},
    {IDM_RECENT3, "", "", DoMenuRecent},
    {IDM_RECENT4, "", "", DoMenuRecent},
    {IDM_IMPORT, "", "", DoMenuImport},
    {IDM_EXPORT, "", "", DoMenuExport},
    {IDM_LAYERS, "LAYER", "LA", DoMenuLayers},
    {IDM_CHLAYER, "CHLAYER", "", DoMenuChangeLayer},
};
// clang-format on

}  // namespace

std::span<const CommandRow> CommandTable() { return Commands; }

const CommandRow* FindCommand(UINT menuId) {
  for (const CommandRow& row : Commands)
    if (row.menuId == menuId) return &row;
  return nullptr;
}
