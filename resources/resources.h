// The program's resources: the menu command and dialog control ids, and the
// menus, accelerator tables, dialog templates, cursors and icons as data.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/resources.h"
#include "platform/types.h"

// Menu command ids: the WM_COMMAND value of each menu item and accelerator.
// Each menu's commands share its hundred.
enum MenuCommand : UINT {
  IDM_NEW = 100,
  IDM_OPEN = 101,
  IDM_SAVE = 102,
  IDM_SAVEAS = 103,
  IDM_PLOT = 105,
  IDM_IMPORT = 107,
  IDM_EXPORT = 108,
  IDM_RUNSCRIPT = 109,
  IDM_PRINTSETUP = 110,
  IDM_EXIT = 106,
  // The File menu's list of recent drawings.
  IDM_RECENT1 = 111,
  IDM_RECENT2 = 112,
  IDM_RECENT3 = 113,
  IDM_RECENT4 = 114,
  IDM_UNDO = 200,
  IDM_SELECT = 201,
  IDM_CUT = 202,
  IDM_COPY = 203,
  IDM_PASTE = 204,
  IDM_DELETE = 205,
  IDM_ROTATE = 206,
  IDM_SCALE = 207,
  IDM_CHANGE = 208,
  IDM_LIST = 209,
  IDM_CLEARSEL = 210,
  IDM_REDO = 211,
  IDM_LINE = 300,
  IDM_ARC = 301,
  IDM_CIRCLE = 302,
  IDM_POINT = 303,
  IDM_TEXT = 304,
  // Draw menu additions: 320-329.
  IDM_HATCH = 320,
  IDM_ZOOMWINDOW = 400,
  IDM_ZOOMEXTENTS = 401,
  IDM_ZOOMPREV = 402,
  IDM_ZOOMFACT = 403,
  IDM_PAN = 404,
  IDM_REDRAW = 405,
  IDM_LINECOLOR = 500,
  IDM_LINETYPE = 501,
  IDM_LINEWIDTH = 502,
  IDM_TTONLY = 503,
  IDM_FONT = 504,
  IDM_TEXTANGLE = 505,
  IDM_TEXTORIENT = 506,
  IDM_TEXTJUST = 507,
  IDM_POINTCOLOR = 508,
  IDM_POINTTYPE = 509,
  IDM_POINTSIZE = 510,
  IDM_SELECTCOLOR = 511,
  IDM_PLOTSCALE = 512,
  IDM_CURSORINC = 513,
  IDM_ELEMSNAP = 514,
  IDM_ENTERCOORDS = 515,
  IDM_RECOVERY = 516,
  IDM_HELP = 600,
  IDM_ABOUT = 601,
};

// Control ids of the dialog templates, one set per dialog. The buttons of
// the change and snap dialogs are the model's ChangeProperty and SnapMode
// values, which those dialogs hand back.

// "LOC_DLG", the coordinate dialog. End's id is also the dialog's result.
enum LocationControl : int {
  IDC_LOC_X = 101,
  IDC_LOC_Y = 102,
  IDEND = 103,
  IDC_LOC_XPROMPT = 201,
  IDC_LOC_YPROMPT = 202,
};

// "PlotScale". GetPlotScale returns IDFITTOPAGE for OK with the box marked.
enum PlotScaleControl : int {
  IDC_SCALE_VALUE = 101,
  IDFITTOPAGE = 102,
  IDC_SCALE_PROMPT = 103,
  IDC_SCALE_REVERSE = 104,
};

// "TextJustDlg": the horizontal, then the vertical radio buttons.
enum TextJustControl : int {
  IDC_JUST_LEFT = 101,
  IDC_JUST_CENTER = 102,
  IDC_JUST_RIGHT = 103,
  IDC_JUST_TOP = 104,
  IDC_JUST_BASELINE = 105,
  IDC_JUST_BOTTOM = 106,
  IDC_JUST_HORZGROUP = 107,
  IDC_JUST_VERTGROUP = 108,
};

// "LineTypeDlg": the radio buttons in line-type order.
enum LineTypeControl : int {
  IDC_LT_SOLID = 101,
  IDC_LT_DASH = 102,
  IDC_LT_DOT = 103,
  IDC_LT_DASHDOT = 104,
  IDC_LT_DASHDOTDOT = 105,
  IDC_LT_PREVIEW = 106,
  IDC_LT_GROUP = 107,
};

// "PointTypeDlg": the radio buttons in point-type order.
enum PointTypeControl : int {
  IDC_PT_PLUS = 101,
  IDC_PT_X = 102,
  IDC_PT_CIRCLE = 103,
  IDC_PT_BOX = 104,
  IDC_PT_GROUP = 105,
  IDC_PT_PREVIEW = 108,
};

// "PrintSetup": "PDF file...", then a radio button for each of the first
// PrintSetupQueues print queues.
enum PrintSetupControl : int {
  IDC_SETUP_PDF = 101,
  IDC_SETUP_QUEUE = 102,  // the first queue's; the others' follow
  IDC_SETUP_GROUP = 120,
};
constexpr int PrintSetupQueues = 8;

// The group boxes of "EditTypeDlg" and "ElemSnapDlg".
constexpr int IDC_EDITTYPE_GROUP = 111;
constexpr int IDC_SNAP_GROUP = 105;

// The prompt dialog GetString builds in memory.
enum InputControl : int {
  IDC_INPUT_PROMPT = 101,
  IDC_INPUT_VALUE = 102,
};

// The icon "DRWT", made at build time from resources/drwt.svg.
extern const IconImage DrwtIconImages[];
extern const size_t DrwtIconImageCount;

// The tables, and the five of them as the windowing layer takes them at
// start-up.
extern const std::vector<MenuResource> MenuResources;
extern const std::vector<AccelResource> AccelResources;
extern const std::vector<DialogResource> DialogResources;
extern const std::vector<ImageResource> CursorResources;
extern const std::vector<IconResource> IconResources;
extern const ResourceTables ProgramResources;

// Element snap modes: what a clicked point snaps to. The values are the
// buttons of the snap dialog.
enum SnapMode : int {
  SnapNone = 101,
  SnapEnd = 102,
  SnapCenter = 103,
  SnapPoint = 104,
};

// The properties of the selection ChangeColor, ChangeType and ChangeSize
// change. The values are the buttons of the change dialog.
enum ChangeProperty : int {
  PropLineColor = 101,
  PropLineType = 102,
  PropLineWidth = 103,
  PropTextFont = 104,
  PropTextAngle = 105,
  PropTextOrient = 106,
  PropTextJust = 107,
  PropPointColor = 108,
  PropPointType = 109,
  PropPointSize = 110,
};
