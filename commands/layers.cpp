/*
 * Carries out the layer operations and runs the two layer dialogs. An operation finds its layer by
 * name, checks the request, changes the drawing and returns 1, or returns 0 when nothing was
 * changed; either way the outcome is left as text in Message, which LayerMessage hands out.
 * Changes to the drawing's layers or elements also set SaveFlag. The Layers dialog calls these
 * same operations from its buttons, then refills its list and shows the message, while the Change
 * Layer dialog only picks a layer for LayerChangeSelection.
 */
#include "commands/layers.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/user.h"
#include "resources/resources.h"

namespace {

constexpr size_t MessageSize = 256;
// A list of the layers may be longer than any other message.
std::string Message;

// Replaces the last message; text beyond 255 characters is cut. Formatting goes to a local buffer
// first, so an argument may point into Message itself.
[[gnu::format(printf, 1, 2)]] void Say(const char* format, ...) {
  char text[MessageSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Message = text;
}

// The layer of that name; -1, told, when the drawing has none.
int Named(const char* name) {
  // A missing drawing counts as a missing layer, so callers that got a number of 0 or more may use
  // drawing without a test of their own.
  const int number = drawing ? drawing->FindLayerNamed(name) : -1;
  if (number < 0) Say("There is no layer %s.", name);
  return number;
}

// A new name's fault, told; null when the name can be the layer's
// (except is the layer being renamed).
bool NameRefused(const char* name, int except) {
  if (const char* fault = LayerNameFault(name)) {
    Say("%s", fault);
    return true;
  }
  // LayerNew passes -1, which no found layer matches, so a name in use is refused. LayerRename
  // passes the layer's own number, so a new name that finds that same layer is let through.
  const int holder = drawing->FindLayerNamed(name);
  if (holder >= 0 && holder != except) {
    Say("There is a layer %s already.", name);
    return true;
  }
  return false;
}

// Everything that shows the current layer (the status panel) is drawn
// again with the window.
void ShowCurrentLayer() {
  if (IsWindow(hMainWnd)) InvalidateRect(hMainWnd, nullptr, FALSE);
}

const char* FlagWord(int flag, bool on) {
  switch (flag) {
    case LayerFlagHidden: return on ? "hidden" : "shown";
    case LayerFlagLocked: return on ? "locked" : "unlocked";
    default: return on ? "not plotted" : "plotted";
  }
}

// Sets or clears one flag of the named layer.
int SetFlag(const char* name, int flag, bool on) {
  const int number = Named(name);
  if (number < 0) return 0;
  if (number == 0) {
    Say("Layer 0 is always shown, unlocked and plotted.");
    return 0;
  }
  const int flags = drawing->LayerFlags(number);
  // Only the one bit changes: hiding a locked layer leaves it locked. When the bit already stands
  // as wanted, the return below comes before SaveFlag is touched.
  const int wanted = on ? flags | flag : flags & ~flag;
  if (wanted == flags) {
    Say("Layer %s is %s already.", name, FlagWord(flag, on));
    return 0;
  }
  if (!drawing->SetLayerFlags(number, wanted)) {
    Say("Layer %s was not changed.", name);
    return 0;
  }
  SaveFlag = 1;
  Say("Layer %s is %s.", name, FlagWord(flag, on));
  return 1;
}

// Shown or hidden is always written, the other flags only when set. A locked current layer named
// Walls with three elements reads "Walls: shown, locked; 3 elements; current".
std::string RowOf(int number) {
  char name[MaxLayerName + 1];
  drawing->LayerName(number, name);
  const int flags = drawing->LayerFlags(number);
  std::string row = name;
  row += flags & LayerFlagHidden ? ": hidden" : ": shown";
  if (flags & LayerFlagLocked) row += ", locked";
  if (flags & LayerFlagNoPlot) row += ", not plotted";
  const long count = static_cast<long>(drawing->CountOnLayer(number));
  row += "; " + std::to_string(count) + (count == 1 ? " element" : " elements");
  if (number == drawing->LayerForNew()) row += "; current";
  return row;
}

// The layers' numbers in the order LayerRows lists them.
std::vector<int> LayerNumbers() {
  std::vector<int> numbers{0};
  if (drawing)
    for (LineTable* entry : drawing->LayerEntries()) numbers.push_back(entry->GetLineTypeIndex());
  return numbers;
}

}  // namespace

// The pointer goes into Message, so it holds only until the next operation writes a message; copy
// the text to keep it longer.
const char* LayerMessage() { return Message.c_str(); }

std::vector<std::string> LayerRows() {
  std::vector<std::string> rows;
  if (!drawing) return rows;
  for (int number : LayerNumbers()) rows.push_back(RowOf(number));
  return rows;
}

int LayerNew(const char* name) {
  if (!drawing || NameRefused(name, -1)) return 0;
  // Layer 0 is not among the entries, so the limit counts the layers besides it. Testing here
  // gives the full drawing its own message.
  if (drawing->LayerEntries().size() >= static_cast<size_t>(MaxLayerNumber)) {
    Say("The drawing has %d layers besides 0, as many as it can: no layer was added.", MaxLayerNumber);
    return 0;
  }
  if (!drawing->AddLayer(name)) {
    Say("Layer %s was not added.", name);
    return 0;
  }
  SaveFlag = 1;
  Say("Layer %s added.", name);
  return 1;
}

// Only CurrentLayer changes, not the drawing, so SaveFlag is left alone.
int LayerSet(const char* name) {
  const int number = Named(name);
  if (number < 0) return 0;
  CurrentLayer = number;
  ShowCurrentLayer();
  Say("New elements go on layer %s.", name);
  return 1;
}

int LayerHide(const char* name) { return SetFlag(name, LayerFlagHidden, true); }
int LayerShow(const char* name) { return SetFlag(name, LayerFlagHidden, false); }
int LayerLock(const char* name) { return SetFlag(name, LayerFlagLocked, true); }
int LayerUnlock(const char* name) { return SetFlag(name, LayerFlagLocked, false); }
int LayerNoPlot(const char* name) { return SetFlag(name, LayerFlagNoPlot, true); }
int LayerPlot(const char* name) { return SetFlag(name, LayerFlagNoPlot, false); }

int LayerRename(const char* oldName, const char* newName) {
  const int number = Named(oldName);
  if (number < 0) return 0;
  if (number == 0) {
    Say("Layer 0 cannot be renamed.");
    return 0;
  }
  if (NameRefused(newName, number)) return 0;
  char current[MaxLayerName + 1];
  drawing->LayerName(number, current);
  // NameRefused lets the layer's own name through, so an unchanged name is caught here. The
  // comparison is exact: another spelling that finds the same layer still goes on to the rename.
  if (std::strcmp(current, newName) == 0) {
    Say("Layer %s has that name already.", newName);
    return 0;
  }
  if (!drawing->RenameLayer(number, newName)) {
    Say("Layer %s was not renamed.", oldName);
    return 0;
  }
  SaveFlag = 1;
  ShowCurrentLayer();
  Say("Layer %s is now %s.", oldName, newName);
  return 1;
}

int LayerDelete(const char* name) {
  const int number = Named(name);
  if (number < 0) return 0;
  if (number == 0) {
    Say("Layer 0 cannot be deleted.");
    return 0;
  }
  // An empty layer is deleted without a question. After Yes, the move to layer 0 is left to
  // DeleteLayer, as nothing here moves the elements.
  if (const long count = static_cast<long>(drawing->CountOnLayer(number)); count > 0) {
    char question[MessageSize];
    std::snprintf(question, sizeof question, "Layer %s holds %ld %s. Move %s to layer 0 and delete the layer?", name,
                  count, count == 1 ? "element" : "elements", count == 1 ? "it" : "them");
    if (MessageBox(hMainWnd, question, szCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      Say("Layer %s was kept.", name);
      return 0;
    }
  }
  if (!drawing->DeleteLayer(number)) {
    Say("Layer %s was not deleted.", name);
    return 0;
  }
  SaveFlag = 1;
  ShowCurrentLayer();
  Say("Layer %s deleted.", name);
  return 1;
}

// Case does not matter, so "hide" finds HIDE; an unknown word gives null. RENAME is absent because
// LayerRename takes two names and does not fit LayerOperation.
LayerOperation LayerOptionNamed(const char* word) {
  static const struct {
    const char* word;
    LayerOperation operation;
  } options[] = {{"NEW", LayerNew},       {"SET", LayerSet},   {"HIDE", LayerHide},
                 {"SHOW", LayerShow},     {"LOCK", LayerLock}, {"UNLOCK", LayerUnlock},
                 {"NOPLOT", LayerNoPlot}, {"PLOT", LayerPlot}, {"DELETE", LayerDelete}};
  for (const auto& option : options)
    if (strcasecmp(word, option.word) == 0) return option.operation;
  return nullptr;
}

// Writes Message directly because Say would cut a long list. Without a drawing it returns 0 and
// the message is empty.
int LayerList() {
  Message.clear();
  for (const std::string& row : LayerRows()) Message += (Message.empty() ? "" : "\n") + row;
  return drawing ? 1 : 0;
}

int LayerChangeSelection(const char* name) {
  if (!drawing || !drawing->SelectionAvail()) {
    Say("Select the elements to move first.");
    return 0;
  }
  const int number = Named(name);
  if (number < 0) return 0;
  if (!drawing->ChangeLayer(number)) {
    Say("The selection is on layer %s already.", name);
    return 0;
  }
  SaveFlag = 1;
  Say("The selection is on layer %s.", name);
  return 1;
}

// ---- The dialogs ----

namespace {

// The layers the list shows, by row.
std::vector<int> ListedLayers;

// ListedLayers and the rows both follow the order of LayerNumbers, so row i of the list box stands
// for ListedLayers[i]; this holds only while the box keeps its rows in the order they were added.
// If selectedLayer is not listed, the row stays -1, which clears the selection.
void FillList(HWND dialog, int selectedLayer) {
  HWND list = GetDlgItem(dialog, IDC_LAYER_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  ListedLayers = LayerNumbers();
  const std::vector<std::string> rows = LayerRows();
  int selectedRow = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    AddDlgListItem(dialog, IDC_LAYER_LIST, rows[i].c_str());
    if (ListedLayers[i] == selectedLayer) selectedRow = static_cast<int>(i);
  }
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(selectedRow), 0);
}

// The layer of the list's current row; -1 when none is.
int SelectedLayer(HWND dialog) {
  const LRESULT row = SendMessage(GetDlgItem(dialog, IDC_LAYER_LIST), LB_GETCURSEL, 0, 0);
  return row >= 0 && static_cast<size_t>(row) < ListedLayers.size() ? ListedLayers[static_cast<size_t>(row)] : -1;
}

// An empty name means no row is selected, and RunButton relies on that.
std::string SelectedName(HWND dialog) {
  char name[MaxLayerName + 1] = "";
  const int layer = SelectedLayer(dialog);
  if (layer >= 0) drawing->LayerName(layer, name);
  return name;
}

std::string TypedName(HWND dialog) {
  char name[MaxLayerName * 2 + 2] = "";
  GetDlgItemText(dialog, IDC_LAYER_NAME, name, sizeof name);
  return name;
}

// Runs the operation a button stands for on the layer chosen in the list
// (or named in the field, for New); the list shows the outcome.
void RunButton(HWND dialog, int button) {
  // The names and flags are read before the operation runs, since it may rename or delete the
  // layer they come from.
  const std::string chosen = SelectedName(dialog);
  const std::string typed = TypedName(dialog);
  const int flags = chosen.empty() ? 0 : drawing->LayerFlags(SelectedLayer(dialog));
  if (button != IDC_LAYER_NEW && chosen.empty()) {
    Say("Choose a layer in the list first.");
  } else {
    switch (button) {
      case IDC_LAYER_NEW: LayerNew(typed.c_str()); break;
      case IDC_LAYER_RENAME: LayerRename(chosen.c_str(), typed.c_str()); break;
      case IDC_LAYER_DELETE: LayerDelete(chosen.c_str()); break;
      case IDC_LAYER_CURRENT: LayerSet(chosen.c_str()); break;
      // Hide, Lock and Plot are toggles: a layer whose flag is set gets the operation that clears
      // it, and the other way round.
      case IDC_LAYER_HIDE: (flags & LayerFlagHidden ? LayerShow : LayerHide)(chosen.c_str()); break;
      case IDC_LAYER_LOCK: (flags & LayerFlagLocked ? LayerUnlock : LayerLock)(chosen.c_str()); break;
      case IDC_LAYER_PLOT: (flags & LayerFlagNoPlot ? LayerPlot : LayerNoPlot)(chosen.c_str()); break;
      case IDC_LAYER_SELECT: {
        const int layer = SelectedLayer(dialog);
        if (drawing->SelectLayer(layer)) {
          Say("Layer %s's elements are selected.", chosen.c_str());
        } else {
          Say("Layer %s has no element that can be selected.", chosen.c_str());
        }
        break;
      }
    }
  }
  // Selects the layer the user worked on. After New or Rename that is the typed name, so a new
  // layer becomes the selected row, and so does the existing holder of a name refused as taken.
  // When the name finds nothing, as after an invalid one, the row selected before is used; it has
  // to be read before FillList empties the list.
  const std::string keep = button == IDC_LAYER_NEW || button == IDC_LAYER_RENAME ? typed : chosen;
  int layer = drawing->FindLayerNamed(keep.c_str());
  if (layer < 0) layer = SelectedLayer(dialog);
  FillList(dialog, layer);
  SetDlgItemText(dialog, IDC_LAYER_MESSAGE, LayerMessage());
}

int RunLayerDialog(HWND window, const char* resource, DLGPROC proc) {
  FARPROC instanceProc = MakeProcInstance(proc, hInst);
  const int result = DialogBox(hInst, resource, window, instanceProc);
  FreeProcInstance(instanceProc);
  return result;
}

// The layer the Change Layer dialog ended on.
int ChosenLayer = -1;

}  // namespace

BOOL LAYERSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      FillList(dialog, drawing->LayerForNew());
      SendMessage(GetDlgItem(dialog, IDC_LAYER_NAME), EM_LIMITTEXT, MaxLayerName, 0);
      return TRUE;
    case WM_COMMAND: {
      const int id = static_cast<int>(LOWORD(static_cast<uint32_t>(wParam)));
      // The notification code comes in the high word of lParam, as in 16-bit Windows, and not in
      // that of wParam as in Win32.
      const UINT code = HIWORD(static_cast<uint32_t>(lParam));
      if (id == IDOK || id == IDCANCEL) {
        // Ok and Cancel both merely close the dialog, because each button's operation has already
        // taken effect.
        EndDialog(dialog, id);
      } else if (id == IDC_LAYER_LIST && code == LBN_SELCHANGE) {
        // Copying the chosen name into the field lets Rename start from it.
        SetDlgItemText(dialog, IDC_LAYER_NAME, SelectedName(dialog).c_str());
      } else if (id >= IDC_LAYER_NEW && id <= IDC_LAYER_SELECT && code == BN_CLICKED) {
        // The range test needs the button ids from IDC_LAYER_NEW to IDC_LAYER_SELECT to stay in
        // one run; a new button needs its id inside it and a case in RunButton.
        RunButton(dialog, id);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL CHLAYERDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: FillList(dialog, drawing->LayerForNew()); return TRUE;
    case WM_COMMAND: {
      const int id = static_cast<int>(LOWORD(static_cast<uint32_t>(wParam)));
      const UINT code = HIWORD(static_cast<uint32_t>(lParam));
      if (id == IDOK || (id == IDC_LAYER_LIST && code == LBN_DBLCLK)) {
        // Read while the list still exists, before the dialog ends; it is -1 when no row is
        // selected. A double click on a row counts as Ok.
        ChosenLayer = SelectedLayer(dialog);
        EndDialog(dialog, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

LRESULT DoMenuLayers(HWND window, UINT, WPARAM, LPARAM) {
  if (drawing) RunLayerDialog(window, "LayerDlg", LAYERSDLGPROC);
  return 0;
}

// The selection is moved to the layer chosen; without a selection there is
// nothing to choose for.
LRESULT DoMenuChangeLayer(HWND window, UINT, WPARAM, LPARAM) {
  if (!drawing) return 0;
  if (!drawing->SelectionAvail()) {
    MessageBox(window, "Select the elements to move first.", szCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  // Cleared first so that an earlier dialog's choice cannot be used again. Ok without a selected
  // row leaves it at -1, which the next test treats like Cancel.
  ChosenLayer = -1;
  if (RunLayerDialog(window, "ChLayerDlg", CHLAYERDLGPROC) != IDOK || ChosenLayer < 0) return 0;
  char name[MaxLayerName + 1];
  drawing->LayerName(ChosenLayer, name);
  LayerChangeSelection(name);
  return 0;
}
