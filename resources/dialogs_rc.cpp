// The dialog templates. Each entry is a name, a caption, the style, the
// position and size in dialog units, and the controls.
#include "platform/user.h"
#include "resources/resources.h"

namespace {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Text = Child | SS_LEFT;
constexpr DWORD CenteredText = Child | SS_CENTER;
constexpr DWORD Push = Child | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD DefaultPush = Child | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD Edit = Child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD Radio = Child | WS_TABSTOP | BS_RADIOBUTTON;
constexpr DWORD ThreeState = Child | WS_TABSTOP | BS_3STATE;
constexpr DWORD GroupBox = Child | WS_GROUP | BS_GROUPBOX;
constexpr DWORD ModalPopup = WS_POPUP | DS_MODALFRAME;
constexpr DWORD ModalDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

}  // namespace

const std::vector<DialogResource> DialogResources = {
    {"AboutBox", "", ModalPopup, 20, 20, 160, 90,
     {
         {"STATIC", "Draftwright", -1, 0, 8, 160, 8, CenteredText},
         {"STATIC", "Interactive 2D drafting", -1, 0, 20, 160, 8, CenteredText},
         {"STATIC", "Version 1.00c", -1, 0, 48, 160, 8, CenteredText},
         {"STATIC", "Lines, arcs, circles, points and texts", -1, 0, 60, 160, 8, CenteredText},
         {"BUTTON", "Ok", IDOK, 64, 72, 32, 14, DefaultPush},
     }},
    {"LOC_DLG", "Coordinate Input", ModalDialog, 69, 51, 164, 67,
     {
         {"STATIC", "Enter X-coordinate:", 201, 9, 9, 66, 10, Text},
         {"STATIC", "Enter Y-coordinate:", 202, 9, 29, 66, 10, Text},
         {"EDIT", "", 101, 84, 7, 67, 12, Edit},
         {"EDIT", "", 102, 84, 27, 67, 12, Edit},
         {"BUTTON", "OK", IDOK, 15, 46, 36, 12, Push},
         {"BUTTON", "Cancel", IDCANCEL, 61, 46, 36, 12, Push},
         {"BUTTON", "End", 103, 107, 46, 36, 12, Push},
     }},
    {"ElemSnapDlg", "Element Snap Mode", ModalDialog, 10, 36, 120, 136,
     {
         {"BUTTON", "", 105, 8, 8, 104, 88, GroupBox},
         {"BUTTON", "None", 101, 16, 20, 60, 12, Radio},
         {"BUTTON", "End", 102, 16, 38, 60, 12, Radio},
         {"BUTTON", "Center", 103, 16, 56, 60, 12, Radio},
         {"BUTTON", "Point", 104, 16, 74, 60, 12, Radio},
         {"BUTTON", "OK", IDOK, 16, 103, 32, 12, Push},
         {"BUTTON", "Cancel", IDCANCEL, 60, 103, 32, 12, Push},
     }},
    {"PrintDlgBox", "", ModalDialog, 40, 40, 120, 48,
     {
         {"STATIC", "Cancel Printing", -1, 0, 8, 120, 8, CenteredText},
         {"BUTTON", "Cancel", IDCANCEL, 44, 26, 32, 14, DefaultPush},
     }},
};
