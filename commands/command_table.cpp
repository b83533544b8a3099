/*
 * Holds the one table that ties a command's menu id, typed name, short alias and handler together
 * with what it asks for when typed. Menu choices are looked up by id and typed words by name or
 * alias, and both ways lead to the same row and so to the same handler. An id of 0 marks a command
 * without a menu item, and an empty name or alias marks one that can't be typed that way; the
 * lookups have to step around these blanks. The table is constant, so nothing here depends on the
 * order of calls.
 */
#include "commands/command_table.h"

#include <strings.h>

#include "commands/aids_menu.h"
#include "commands/dimension_menu.h"
#include "commands/draw_menu.h"
#include "commands/draw_shapes.h"
#include "commands/edit_menu.h"
#include "commands/file_menu.h"
#include "commands/hatch_command.h"
#include "commands/help_menu.h"
#include "commands/layers.h"
#include "commands/measure.h"
#include "commands/modify_edges.h"
#include "commands/modify_menu.h"
#include "commands/options_menu.h"
#include "commands/recent.h"
#include "commands/recovery.h"
#include "commands/symbols.h"
#include "commands/typed_commands.h"
#include "commands/view_menu.h"
#include "input/win_gui.h"
#include "resources/resources.h"

namespace {

// The menus' commands in menu order, then the ways to reach them that are
// not a menu item of their own: Redo, the recent drawings, Import and
// Export, Run Script, the commands that are only typed, and the aids to
// precise pointing with their keys. One row per
// line. ZOOM is typed with its option: E, W, P or a factor.
// clang-format off
const CommandRow Commands[] = {
    {IDM_NEW, "NEW", "", DoMenuNew, Asks::Nothing},
    {IDM_OPEN, "OPEN", "", DoMenuOpen, Asks::Path},
    {IDM_SAVE, "SAVE", "", DoMenuSave, Asks::Nothing},
    {IDM_SAVEAS, "SAVEAS", "", DoMenuSaveAs, Asks::Path},
    {IDM_PLOT, "PLOT", "", DoMenuPlot, Asks::Nothing},
    {IDM_EXIT, "", "", DoMenuExit, Asks::Nothing},
    {IDM_UNDO, "UNDO", "U", DoMenuUndo, Asks::Nothing},
    {IDM_SELECT, "SELECT", "", DoMenuSelect, Asks::Nothing},
    {IDM_CUT, "CUT", "", DoMenuCut, Asks::Selection},
    {IDM_COPY, "COPYCLIP", "", DoMenuCopy, Asks::Selection},
    {IDM_PASTE, "PASTE", "", DoMenuPaste, Asks::Nothing},
    {IDM_DELETE, "ERASE", "E", DoMenuDelete, Asks::Selection},
    {IDM_ROTATE, "ROTATE", "RO", DoMenuRotate, Asks::Selection},
    {IDM_SCALE, "SCALE", "SC", DoMenuScale, Asks::Selection},
    {IDM_CHANGE, "CHANGE", "", DoMenuChange, Asks::Selection},
    {IDM_LIST, "LIST", "LI", DoMenuList, Asks::Selection},
    {IDM_CLEARSEL, "", "", DoMenuClearSelection, Asks::Nothing},
    {IDM_LINE, "LINE", "L", DoMenuLine, Asks::Nothing},
    {IDM_ARC, "ARC", "A", DoMenuArc, Asks::Nothing},
    {IDM_CIRCLE, "CIRCLE", "C", DoMenuCircle, Asks::Nothing},
    {IDM_POINT, "POINT", "PO", DoMenuPoint, Asks::Nothing},
    {IDM_TEXT, "TEXT", "T", DoMenuText, Asks::Nothing},
    {IDM_ZOOMWINDOW, "", "", DoMenuZoomWindow, Asks::Nothing},
    {IDM_ZOOMEXTENTS, "", "", DoMenuZoomExtents, Asks::Nothing},
    {IDM_ZOOMPREV, "", "", DoMenuZoomPrev, Asks::Nothing},
    {IDM_ZOOMFACT, "ZOOM", "Z", DoMenuZoomFact, Asks::ZoomOption},
    {IDM_PAN, "PAN", "P", DoMenuPan, Asks::Nothing},
    {IDM_REDRAW, "REDRAW", "R", DoMenuRedraw, Asks::Nothing},
    {IDM_LINECOLOR, "COLOR", "", DoMenuColor, Asks::Value},
    {IDM_LINETYPE, "LINETYPE", "", DoMenuLineType, Asks::Value},
    {IDM_LINEWIDTH, "LINEWIDTH", "", DoMenuLineWidth, Asks::Value},
    {IDM_TTONLY, "", "", DoMenuTTOnly, Asks::Nothing},
    {IDM_FONT, "", "", DoMenuFont, Asks::Nothing},
    {IDM_TEXTANGLE, "TEXTANGLE", "", DoMenuTextAngle, Asks::Value},
    {IDM_TEXTORIENT, "", "", DoMenuTextOrient, Asks::Nothing},
    {IDM_TEXTJUST, "", "", DoMenuTextJust, Asks::Nothing},
    {IDM_POINTCOLOR, "", "", DoMenuColor, Asks::Nothing},
    {IDM_POINTTYPE, "POINTTYPE", "", DoMenuPointType, Asks::Value},
    {IDM_POINTSIZE, "POINTSIZE", "", DoMenuPointSize, Asks::Value},
    {IDM_ELEMSNAP, "SNAP", "", DoMenuElemSnap, Asks::Value},
    {IDM_ENTERCOORDS, "", "", DoMenuEnterCoords, Asks::Nothing},
    {IDM_RECOVERY, "", "", DoMenuRecovery, Asks::Nothing},
    {IDM_SELECTCOLOR, "", "", DoMenuColor, Asks::Nothing},
    {IDM_CURSORINC, "", "", DoMenuCursorInc, Asks::Nothing},
    {IDM_PLOTSCALE, "PLOTSCALE", "", DoMenuPlotScale, Asks::Value},
    {IDM_HELP, "", "", DoMenuHelp, Asks::Nothing},
    {IDM_ABOUT, "", "", DoMenuAbout, Asks::Nothing},
    {IDM_REDO, "REDO", "", DoMenuRedo, Asks::Nothing},
    {IDM_RECENT1, "", "", DoMenuRecent, Asks::Nothing},
    {IDM_RECENT2, "", "", DoMenuRecent, Asks::Nothing},
    {IDM_RECENT3, "", "", DoMenuRecent, Asks::Nothing},
    {IDM_RECENT4, "", "", DoMenuRecent, Asks::Nothing},
    {IDM_IMPORT, "IMPORT", "", DoMenuImport, Asks::Path},
    {IDM_EXPORT, "EXPORT", "", DoMenuExport, Asks::Path},
    {IDM_RUNSCRIPT, "SCRIPT", "", DoMenuRunScript, Asks::Path},
    {IDM_PRINTSETUP, "", "", DoMenuPrintSetup, Asks::Nothing},
    {0, "TEXTHEIGHT", "", DoTypedTextHeight, Asks::Value},
    {IDM_MOVE, "MOVE", "M", DoMenuMove, Asks::Selection},
    {IDM_COPYOBJECTS, "COPY", "CO", DoMenuCopyObjects, Asks::Selection},
    {IDM_MIRROR, "MIRROR", "MI", DoMenuMirror, Asks::Selection},
    {IDM_ARRAY, "ARRAY", "AR", DoMenuArray, Asks::Selection},
    {IDM_STRETCH, "STRETCH", "S", DoMenuStretch, Asks::Nothing},
    {IDM_RECTANGLE, "RECTANGLE", "REC", DoMenuRectangle, Asks::Nothing},
    {IDM_POLYGON, "POLYGON", "POL", DoMenuPolygon, Asks::Nothing},
    {IDM_ARC3P, "ARC3P", "", DoMenuArc3P, Asks::Nothing},
    {IDM_DIST, "DIST", "DI", DoMenuDist, Asks::Nothing},
    {IDM_ID, "ID", "", DoMenuId, Asks::Nothing},
    {IDM_AREA, "AREA", "AA", DoMenuArea, Asks::Nothing},
    {IDM_MEASUREANGLE, "MEASUREANGLE", "", DoMenuMeasureAngle, Asks::Nothing},
    {IDM_LAYERS, "LAYER", "LA", DoMenuLayers, Asks::LayerOption},
    {IDM_CHLAYER, "CHLAYER", "", DoMenuChangeLayer, Asks::LayerName},
    {IDM_OFFSET, "OFFSET", "O", DoMenuOffset, Asks::Value},
    {IDM_TRIM, "TRIM", "TR", DoMenuTrim, Asks::Edges},
    {IDM_EXTEND, "EXTEND", "EX", DoMenuExtend, Asks::Edges},
    {IDM_FILLET, "FILLET", "F", DoMenuFillet, Asks::Value},
    {IDM_CHAMFER, "CHAMFER", "CHA", DoMenuChamfer, Asks::Value},
    {IDM_BREAK, "BREAK", "BR", DoMenuBreak, Asks::Nothing},
    {IDM_DIMLINEAR, "DIMLINEAR", "DLI", DoMenuDimLinear, Asks::Nothing},
    {IDM_DIMALIGNED, "DIMALIGNED", "DAL", DoMenuDimAligned, Asks::Nothing},
    {IDM_DIMRADIUS, "DIMRADIUS", "DRA", DoMenuDimRadius, Asks::Nothing},
    {IDM_DIMDIAMETER, "DIMDIAMETER", "DDI", DoMenuDimDiameter, Asks::Nothing},
    {IDM_DIMANGULAR, "DIMANGULAR", "DAN", DoMenuDimAngular, Asks::Nothing},
    {IDM_DIMCONTINUE, "DIMCONTINUE", "DCO", DoMenuDimContinue, Asks::Nothing},
    {IDM_DIMBASELINE, "DIMBASELINE", "DBA", DoMenuDimBaseline, Asks::Nothing},
    {IDM_LEADER, "LEADER", "LE", DoMenuLeader, Asks::Nothing},
    {IDM_DIMSTYLE, "", "", DoMenuDimStyle, Asks::Nothing},
    {IDM_OBJECTSNAPS, "OSNAP", "", DoMenuObjectSnaps, Asks::Nothing},
    {IDM_GRIDSETTINGS, "GRID", "", DoMenuGridSettings, Asks::Nothing},
    {IDM_TOGGLESNAPS, "", "", DoMenuToggleSnaps, Asks::Nothing},
    {IDM_TOGGLEGRID, "", "", DoMenuToggleGrid, Asks::Nothing},
    {IDM_TOGGLEORTHO, "ORTHO", "", DoMenuToggleOrtho, Asks::Nothing},
    {IDM_TOGGLEGRIDSNAP, "", "", DoMenuToggleGridSnap, Asks::Nothing},
    {IDM_TOGGLEPOLAR, "POLAR", "", DoMenuTogglePolar, Asks::Nothing},
    {IDM_HATCH, "HATCH", "H", DoMenuHatch, Asks::Nothing},
    {IDM_INSERTDRAWING, "INSERT", "I", DoMenuInsertDrawing, Asks::Path},
    {IDM_SAVESELECTION, "WBLOCK", "", DoMenuSaveSelection, Asks::Path},
};
// clang-format on

}  // namespace

// The span views the static array itself, so it stays valid for the whole run and keeps the
// table's order. A new row needs no count changed anywhere, as the size comes from the array.
std::span<const CommandRow> CommandTable() { return Commands; }

// Searches from the top and returns the row with this id. The test for 0 is needed because
// TEXTHEIGHT carries id 0: without it, FindCommand(0) would return that row instead of null.
// Search by id, not by handler, to tell commands apart: DoMenuColor serves three rows and
// DoMenuRecent four, each with an id of its own.
const CommandRow* FindCommand(UINT menuId) {
  for (const CommandRow& row : Commands)
    if (menuId != 0 && row.menuId == menuId) return &row;
  // An id without a row gives null, so the caller must test the result before using the handler.
  return nullptr;
}

// Takes one bare word, which must not be a null pointer, as its first character is read at once.
// Options have to be split off beforehand: "ZOOM" and "z" find the zoom row, but "ZOOM E" equals
// no name or alias and gives null.
const CommandRow* FindTypedCommand(const char* word) {
  // An empty word would equal the first empty alias in the table, which is NEW's, so pressing
  // Enter on nothing would find the command for a new drawing.
  if (!*word) return nullptr;
  // Whole words are compared, without regard to case, and the first row that fits wins. "co"
  // passes over COPYCLIP, whose name merely begins that way, and finds COPY by its alias; "COPY"
  // finds the same row by its name. A new name or alias must therefore differ from all those above
  // it, or its row can't be reached by that word.
  for (const CommandRow& row : Commands)
    if (strcasecmp(word, row.name) == 0 || strcasecmp(word, row.alias) == 0) return &row;
  // Also the answer for commands that have neither name nor alias, such as the recent drawings:
  // they are reached by id alone.
  return nullptr;
}
