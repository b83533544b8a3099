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
  IDM_INSERTDRAWING = 120,
  IDM_SAVESELECTION = 121,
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
  IDM_LAYERS = 517,
  // Aids to precise pointing: options too, which leave a running input alone.
  IDM_OBJECTSNAPS = 520,
  IDM_GRIDSETTINGS = 521,
  IDM_TOGGLESNAPS = 522,     // F3
  IDM_TOGGLEGRID = 523,      // F7
  IDM_TOGGLEORTHO = 524,     // F8
  IDM_TOGGLEGRIDSNAP = 525,  // F9
  IDM_TOGGLEPOLAR = 526,     // F10
  IDM_HELP = 600,
  IDM_ABOUT = 601,
  // The Draw menu's shapes made of lines and arcs.
  IDM_RECTANGLE = 305,
  IDM_POLYGON = 306,
  IDM_ARC3P = 307,
  // The Modify menu: Move to Stretch change the drawing, the measuring
  // commands below them only report.
  IDM_MOVE = 700,
  IDM_COPYOBJECTS = 701,
  IDM_MIRROR = 702,
  IDM_ARRAY = 703,
  IDM_STRETCH = 704,
  IDM_CHLAYER = 710,
  IDM_DIST = 720,
  IDM_ID = 721,
  IDM_AREA = 722,
  IDM_MEASUREANGLE = 723,
  // The Modify menu's commands that cut, join and offset elements.
  IDM_OFFSET = 740,
  IDM_TRIM = 741,
  IDM_EXTEND = 742,
  IDM_FILLET = 743,
  IDM_CHAMFER = 744,
  IDM_BREAK = 745,
  IDM_DIMSTYLE = 540,
  IDM_DIMLINEAR = 800,
  IDM_DIMALIGNED = 801,
  IDM_DIMRADIUS = 802,
  IDM_DIMDIAMETER = 803,
  IDM_DIMANGULAR = 804,
  IDM_DIMCONTINUE = 805,
  IDM_DIMBASELINE = 806,
  IDM_LEADER = 807,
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

// "DimStyleDlg": the fields, then the arrow kinds' radio buttons in
// ArrowKind order.
enum DimStyleControl : int {
  IDC_DIM_TEXTHGT = 101,
  IDC_DIM_ARROWSIZE = 102,
  IDC_DIM_EXTOFFSET = 103,
  IDC_DIM_EXTBEYOND = 104,
  IDC_DIM_DECIMALS = 105,
  IDC_DIM_SUFFIX = 106,
  IDC_DIM_SCALE = 107,
  IDC_DIM_CLOSED = 108,
  IDC_DIM_OPEN = 109,
  IDC_DIM_TICK = 110,
  IDC_DIM_DOT = 111,
  IDC_DIM_ARROWGROUP = 112,
};

// The group boxes of "EditTypeDlg" and "ElemSnapDlg".
constexpr int IDC_EDITTYPE_GROUP = 111;
constexpr int IDC_SNAP_GROUP = 105;

// "LayerDlg", the layers and what is done to them; "ChLayerDlg", the choice
// of a layer, takes its list.
enum LayerControl : int {
  IDC_LAYER_LIST = 101,
  IDC_LAYER_NAME = 102,
  IDC_LAYER_MESSAGE = 103,
  IDC_LAYER_NEW = 111,
  IDC_LAYER_RENAME = 112,
  IDC_LAYER_DELETE = 113,
  IDC_LAYER_CURRENT = 114,
  IDC_LAYER_HIDE = 115,
  IDC_LAYER_LOCK = 116,
  IDC_LAYER_PLOT = 117,
  IDC_LAYER_SELECT = 118,
};

// The menu ids of the aids to precise pointing.
constexpr UINT IDM_FIRSTAID = 520, IDM_LASTAID = 539;

// "ObjectSnapDlg": a check box per snap kind (101 + the kind, in the kinds'
// order), the aperture, the polar increments and the snaps' on switch.
enum ObjectSnapControl : int {
  IDC_OSNAP_FIRSTKIND = 101,  // to 110
  IDC_OSNAP_APERTURE = 111,
  IDC_OSNAP_POLAR15 = 112,  // to 115: 15, 30, 45 and 90 degrees
  IDC_OSNAP_ON = 116,
  IDC_OSNAP_POLARGROUP = 117,
};

// "GridDlg": the spacings along X and Y.
enum GridControl : int {
  IDC_GRID_X = 101,
  IDC_GRID_Y = 102,
};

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
