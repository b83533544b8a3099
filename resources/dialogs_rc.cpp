// The dialog templates. Each entry is a name, a caption, the style, the
// position and size in dialog units, and the controls.
#include "platform/user.h"
#include "resources/resources.h"

namespace {

// Describes the program's dialog boxes as plain data: the constants below combine Win32 style bits
// into one flag set per kind of window or control, and the table after them picks a set for each
// entry. Code that runs a dialog finds its controls by id, so an id that is looked up must be
// unique within its dialog, though not across dialogs: 101 is the X field of "LOC_DLG" and the
// scale field of "PlotScale". The order of the controls counts as well, because Tab and the arrow
// keys follow it.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
// Without WS_TABSTOP, Tab passes over a label to the next field or button. The preview areas of
// the line-type and point-type dialogs use this style too.
constexpr DWORD Text = Child | SS_LEFT;
// Centres the text in the control's own width, so a line centred in the dialog has to span it: in
// "AboutBox" the lines start at 0 and are 160 wide, as the box is.
constexpr DWORD CenteredText = Child | SS_CENTER;
// Opens no group of its own, so a button of this style listed straight after radio buttons would
// join their group.
constexpr DWORD Push = Child | WS_TABSTOP | BS_PUSHBUTTON;
// Enter presses the default button. In "PrintDlgBox" that button carries IDCANCEL, so Enter
// cancels just as Escape does.
constexpr DWORD DefaultPush = Child | WS_TABSTOP | BS_DEFPUSHBUTTON;
// ES_AUTOHSCROLL lets the text grow past the right edge of the field; without it typing would stop
// there.
constexpr DWORD Edit = Child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Unlike BS_AUTORADIOBUTTON, this style does not move the mark on a click: the dialog's code has
// to mark the clicked button and clear the others.
constexpr DWORD Radio = Child | WS_TABSTOP | BS_RADIOBUTTON;
// Like the radio buttons, it leaves its mark to the dialog's code, which can show it clear,
// checked or indeterminate.
constexpr DWORD ThreeState = Child | WS_TABSTOP | BS_3STATE;
// WS_GROUP on the frame opens the group; the radio buttons listed after it carry no WS_GROUP and
// so belong to it.
constexpr DWORD GroupBox = Child | WS_GROUP | BS_GROUPBOX;
// The first control after a group of radio buttons starts a group of its
// own, so the arrow keys stay among the radio buttons.
constexpr DWORD PushAfterGroup = Push | WS_GROUP;
// Has no title bar, so there is no close box and nothing to drag the window by.
constexpr DWORD ModalPopup = WS_POPUP | DS_MODALFRAME;
// WS_SYSMENU works only together with WS_CAPTION, since the close box sits in the title bar.
constexpr DWORD ModalDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

}  // namespace

// Dialogs are told apart by the name in the first field. The id -1 marks labels that no code needs
// to find. Positions count from the dialog's top-left corner, so a centred button starts at half
// the space left over: (160 - 32) / 2 = 64 in "AboutBox", (120 - 32) / 2 = 44 in "PrintDlgBox". In
// "LineTypeDlg" the frame opens a group, five radio buttons follow, and OK closes it by opening
// the next; a radio button added after OK would fall outside the arrow keys' round.
const std::vector<DialogResource> DialogResources = {
    {"AboutBox",
     "",
     ModalPopup,
     20,
     20,
     160,
     90,
     {
         {"STATIC", "Draftwright", -1, 0, 8, 160, 8, CenteredText},
         {"STATIC", "Interactive 2D drafting", -1, 0, 20, 160, 8, CenteredText},
         {"STATIC", "Licence: GNU GPL 3 or later", -1, 0, 34, 160, 8, CenteredText},
         {"STATIC", "Version 1.00c", -1, 0, 48, 160, 8, CenteredText},
         {"STATIC", "Lines, arcs, circles, points and texts", -1, 0, 60, 160, 8, CenteredText},
         {"BUTTON", "Ok", IDOK, 64, 72, 32, 14, DefaultPush},
     }},
    {"PrintDlgBox",
     "",
     ModalDialog,
     40,
     40,
     120,
     48,
     {
         {"STATIC", "Cancel Printing", -1, 0, 8, 120, 8, CenteredText},
         {"BUTTON", "Cancel", IDCANCEL, 44, 26, 32, 14, DefaultPush},
     }},
    {"LOC_DLG",
     "Coordinate Input",
     ModalDialog,
     69,
     51,
     164,
     67,
     {
         {"STATIC", "Enter X-coordinate:", IDC_LOC_XPROMPT, 9, 9, 66, 10, Text},
         {"STATIC", "Enter Y-coordinate:", IDC_LOC_YPROMPT, 9, 29, 66, 10, Text},
         {"EDIT", "", IDC_LOC_X, 84, 7, 67, 12, Edit},
         {"EDIT", "", IDC_LOC_Y, 84, 27, 67, 12, Edit},
         {"BUTTON", "OK", IDOK, 15, 46, 36, 12, Push},
         {"BUTTON", "Cancel", IDCANCEL, 61, 46, 36, 12, Push},
         {"BUTTON", "End", IDEND, 107, 46, 36, 12, Push},
     }},
    {"PlotScale",
     "Enter Plot Scale",
     ModalDialog,
     28,
     42,
     211,
     52,
     {
         {"STATIC", "Plot Scale:  1inch =", IDC_SCALE_PROMPT, 7, 7, 65, 12, Text},
         {"EDIT", "", IDC_SCALE_VALUE, 76, 7, 58, 12, Edit},
         {"STATIC", "Drawing Units", -1, 139, 7, 50, 12, Text},
         {"BUTTON", "OK", IDOK, 21, 29, 32, 12, Push},
         {"BUTTON", "Cancel", IDCANCEL, 79, 29, 32, 12, Push},
         {"BUTTON", "Fit plot to page", IDFITTOPAGE, 127, 23, 68, 12, ThreeState},
         {"BUTTON", "Reverse text angles", IDC_SCALE_REVERSE, 127, 38, 92, 12, ThreeState},
     }},
    {"TextJustDlg",
     "Select Text Alignment",
     ModalDialog,
     52,
     31,
     142,
     144,
     {
         // OK comes first: the dialog opens with the focus on it.
         {"BUTTON", "OK", IDOK, 99, 23, 32, 14, Push},
         {"BUTTON", "Cancel", IDCANCEL, 99, 47, 32, 14, Push},
         {"BUTTON", "Horizontal Alignment", IDC_JUST_HORZGROUP, 6, 4, 86, 64, GroupBox},
         {"BUTTON", "Left", IDC_JUST_LEFT, 14, 18, 70, 12, Radio},
         {"BUTTON", "Center", IDC_JUST_CENTER, 14, 34, 70, 12, Radio},
         {"BUTTON", "Right", IDC_JUST_RIGHT, 14, 50, 70, 12, Radio},
         {"BUTTON", "Vertical Alignment", IDC_JUST_VERTGROUP, 6, 74, 86, 64, GroupBox},
         {"BUTTON", "Top", IDC_JUST_TOP, 14, 88, 70, 12, Radio},
         {"BUTTON", "Baseline", IDC_JUST_BASELINE, 14, 104, 70, 12, Radio},
         {"BUTTON", "Bottom", IDC_JUST_BOTTOM, 14, 120, 70, 12, Radio},
     }},
    {"LineTypeDlg",
     "Select Line Type",
     ModalDialog,
     51,
     40,
     124,
     140,
     {
         {"BUTTON", "", IDC_LT_GROUP, 4, 0, 72, 117, GroupBox},
         {"BUTTON", "Solid", IDC_LT_SOLID, 12, 12, 60, 12, Radio},
         {"BUTTON", "Dash", IDC_LT_DASH, 12, 32, 60, 12, Radio},
         {"BUTTON", "Dot", IDC_LT_DOT, 12, 52, 60, 12, Radio},
         {"BUTTON", "Dash-Dot", IDC_LT_DASHDOT, 12, 72, 60, 12, Radio},
         {"BUTTON", "Dash-Dot-Dot", IDC_LT_DASHDOTDOT, 12, 92, 60, 12, Radio},
         {"STATIC", "", IDC_LT_PREVIEW, 92, 4, 26, 112, Text},
         {"BUTTON", "OK", IDOK, 13, 121, 32, 12, PushAfterGroup},
         {"BUTTON", "Cancel", IDCANCEL, 68, 121, 40, 12, Push},
     }},
    {"PointTypeDlg",
     "Select Point Type",
     ModalDialog,
     78,
     51,
     132,
     106,
     {
         {"BUTTON", "", IDC_PT_GROUP, 3, 4, 77, 73, GroupBox},
         {"BUTTON", "Plus", IDC_PT_PLUS, 12, 14, 60, 12, Radio},
         {"BUTTON", "X", IDC_PT_X, 12, 30, 60, 12, Radio},
         {"BUTTON", "Circle", IDC_PT_CIRCLE, 12, 46, 60, 12, Radio},
         {"BUTTON", "Box", IDC_PT_BOX, 12, 62, 60, 12, Radio},
         {"STATIC", "", IDC_PT_PREVIEW, 89, 25, 36, 36, Text},
         {"BUTTON", "OK", IDOK, 18, 85, 32, 12, PushAfterGroup},
         {"BUTTON", "Cancel", IDCANCEL, 73, 85, 40, 12, Push},
     }},
    {"EditTypeDlg",
     "Select Property To Change",
     ModalDialog,
     12,
     31,
     210,
     132,
     {
         {"BUTTON", "", IDC_EDITTYPE_GROUP, 6, 4, 198, 98, GroupBox},
         {"BUTTON", "Line Color", PropLineColor, 16, 16, 84, 12, Radio},
         {"BUTTON", "Line Type", PropLineType, 16, 32, 84, 12, Radio},
         {"BUTTON", "Line Width", PropLineWidth, 16, 48, 84, 12, Radio},
         {"BUTTON", "Text Font", PropTextFont, 16, 64, 84, 12, Radio},
         {"BUTTON", "Text Angle", PropTextAngle, 16, 80, 84, 12, Radio},
         {"BUTTON", "Text Orientation", PropTextOrient, 110, 16, 88, 12, Radio},
         {"BUTTON", "Text Justification", PropTextJust, 110, 32, 88, 12, Radio},
         {"BUTTON", "Point Color", PropPointColor, 110, 48, 88, 12, Radio},
         {"BUTTON", "Point Type", PropPointType, 110, 64, 88, 12, Radio},
         {"BUTTON", "Point Size", PropPointSize, 110, 80, 88, 12, Radio},
         {"BUTTON", "OK", IDOK, 57, 108, 40, 13, PushAfterGroup},
         {"BUTTON", "Cancel", IDCANCEL, 108, 108, 40, 13, Push},
     }},
    {"ElemSnapDlg",
     "Element Snap Mode",
     ModalDialog,
     10,
     36,
     120,
     136,
     {
         {"BUTTON", "", IDC_SNAP_GROUP, 8, 6, 104, 88, GroupBox},
         {"BUTTON", "None", SnapNone, 24, 18, 70, 12, Radio},
         {"BUTTON", "End", SnapEnd, 24, 38, 70, 12, Radio},
         {"BUTTON", "Center", SnapCenter, 24, 58, 70, 12, Radio},
         {"BUTTON", "Point", SnapPoint, 24, 78, 70, 12, Radio},
         {"BUTTON", "OK", IDOK, 16, 103, 32, 12, PushAfterGroup},
         {"BUTTON", "Cancel", IDCANCEL, 60, 103, 32, 12, Push},
     }},
};
