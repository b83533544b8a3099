// Menus built from menu resources, shown as a Qt menu bar, and the
// accelerator tables.
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <map>

#include "platform/qt/user_internal.h"

namespace qtplat {

namespace {

// Keeps menus as plain item lists in one process-wide table, looked up by handle, and mirrors them
// onto Qt menus once a window gets its bar. Loading a menu creates table entries only; attaching
// it builds the widgets and links items to their Qt actions. From then on a state change goes
// straight to the linked action, while adding or removing an item rebuilds the pop-up that shows
// it. A picked item posts WM_COMMAND to the window, whereas an accelerator key sends it after the
// window has refreshed its menu states.
struct MenuItem {
  std::string text;
  UINT id = 0;
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  HMENU popup = 0;
  // Null until the item is shown in Qt; ShowItemState then has nothing to update.
  QAction* action = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
  // Where the pop-up is shown, so that a change of its items shows at once.
  QMenu* shown = nullptr;
  // Kept with the bar's handle so that RefillQtMenu can repeat the original FillQtMenu call.
  HWND window = 0;
  HMENU bar = 0;
};

struct MenuTable {
  std::map<HMENU, Menu> menus;
  // Starts at 1 because 0 means no menu. Numbers of destroyed menus are not used again before
  // ResetMenus.
  HMENU next = 1;
  std::map<HACCEL, const AccelResource*> accelerators;
  HACCEL nextAccel = 1;
};

MenuTable& Menus() {
  static MenuTable table;
  return table;
}

Menu* FindMenu(HMENU handle) {
  auto it = Menus().menus.find(handle);
  return it == Menus().menus.end() ? nullptr : &it->second;
}

HMENU NewMenu() {
  HMENU handle = Menus().next++;
  Menus().menus[handle] = Menu{};
  return handle;
}

// Builds the pop-up starting at items[pos] (just after its Popup entry) up to
// its End; returns the position after the End.
size_t BuildPopup(const std::vector<MenuResourceItem>& items, size_t pos, HMENU into) {
  while (pos < items.size()) {
    // The position moves on before the switch, so a nested call starts inside its pop-up. For
    // Popup, Item, End, Popup, End the first nested call starts at 1 and returns 3, where the
    // second Popup is read.
    const MenuResourceItem& item = items[pos++];
    switch (item.kind) {
      case MenuKind::End: return pos;
      case MenuKind::Separator: FindMenu(into)->items.push_back(MenuItem{"", 0, MF_SEPARATOR}); break;
      case MenuKind::Item: FindMenu(into)->items.push_back(MenuItem{item.text, item.id, item.flags}); break;
      case MenuKind::Popup: {
        HMENU popup = NewMenu();
        pos = BuildPopup(items, pos, popup);
        FindMenu(into)->items.push_back(MenuItem{item.text, 0, MF_POPUP | item.flags, popup});
        break;
      }
    }
  }
  // The outermost list needs no End: running out of entries closes it.
  return pos;
}

MenuItem* FindItem(HMENU handle, UINT item, UINT flags) {
  Menu* menu = FindMenu(handle);
  if (!menu) return nullptr;
  // A position counts only within this menu, while an id is searched for through nested pop-ups
  // too.
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (MenuItem& entry : menu->items) {
    // Pop-ups and separators are stored with id 0, so they are left out lest a search for 0 find
    // them.
    if (!(entry.flags & (MF_POPUP | MF_SEPARATOR)) && entry.id == item) return &entry;
    if (entry.flags & MF_POPUP)
      if (MenuItem* found = FindItem(entry.popup, item, flags)) return found;
  }
  return nullptr;
}

void ShowItemState(const MenuItem& item) {
  if (!item.action) return;
  item.action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
  // Qt checks only checkable actions, so this comes before setChecked.
  item.action->setCheckable((item.flags & MF_CHECKED) != 0);
  item.action->setChecked((item.flags & MF_CHECKED) != 0);
}

// The handle must exist and the Qt menu must be empty, since entries are appended. Nested pop-ups
// are filled by recursion with the same window and bar.
void FillQtMenu(QMenu* qmenu, HMENU handle, HWND window, HMENU bar) {
  Menu* menu = FindMenu(handle);
  menu->shown = qmenu;
  menu->window = window;
  menu->bar = bar;
  for (MenuItem& item : menu->items) {
    if (item.flags & MF_SEPARATOR) {
      item.action = qmenu->addSeparator();
    } else if (item.flags & MF_POPUP) {
      QMenu* sub = qmenu->addMenu(ToQt(item.text));
      item.action = sub->menuAction();
      FillQtMenu(sub, item.popup, window, bar);
    } else {
      item.action = qmenu->addAction(ToQt(item.text));
      // Copied for the lambda, which outlives this loop; a reference to the item would break when
      // the vector moves its items.
      UINT id = item.id;
      QObject::connect(item.action, &QAction::triggered, [window, id] { PostMessage(window, WM_COMMAND, id, 0); });
    }
    ShowItemState(item);
  }
}

// Shows the pop-up's items again after one was added or removed.
void RefillQtMenu(HMENU handle) {
  Menu* menu = FindMenu(handle);
  if (!menu->shown) return;
  // Clearing drops the old actions, so the refill must follow at once to give the remaining items
  // new ones.
  menu->shown->clear();
  FillQtMenu(menu->shown, handle, menu->window, menu->bar);
}

}  // namespace

void AttachMenuBar(Window* window, HMENU handle) {
  Menu* menu = FindMenu(handle);
  if (!menu) return;
  auto* bar = new QMenuBar(window->top);
  HWND hwnd = window->handle;
  for (MenuItem& item : menu->items) {
    // Only pop-ups get a place in the bar; other top-level items keep a null action.
    if (!(item.flags & MF_POPUP)) continue;
    QMenu* qmenu = bar->addMenu(ToQt(item.text));
    item.action = qmenu->menuAction();
    ShowItemState(item);
    FillQtMenu(qmenu, item.popup, hwnd, handle);
    // The window sets the items' states each time a menu opens.
    QObject::connect(qmenu, &QMenu::aboutToShow, [hwnd, handle] {
      // Sent rather than posted, so that the states are set before the menu appears. The window
      // gets the bar's handle, from which an id in any pop-up can be found.
      if (IsWindow(hwnd)) SendMessage(hwnd, WM_INITMENU, handle, 0);
    });
  }
  window->menu = handle;
  window->menuBar = bar;
  window->top->layout()->setMenuBar(bar);
}

// Numbering starts again, so a handle kept from before may later name a different menu.
void ResetMenus() {
  Menus().menus.clear();
  Menus().next = 1;
  Menus().accelerators.clear();
  Menus().nextAccel = 1;
}

}  // namespace qtplat

using namespace qtplat;

HMENU LoadMenu(HINSTANCE, const char* name) {
  const MenuResource* resource = FindMenuResource(name);
  if (!resource) return 0;
  HMENU bar = NewMenu();
  BuildPopup(resource->items, 0, bar);
  return bar;
}

HMENU GetMenu(HWND window) {
  Window* w = FindWindow(window);
  return w ? w->menu : 0;
}

BOOL DestroyMenu(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // The handles are copied first because erasing the menu destroys its items.
  std::vector<HMENU> popups;
  for (const MenuItem& item : m->items)
    if (item.flags & MF_POPUP) popups.push_back(item.popup);
  Menus().menus.erase(menu);
  for (HMENU popup : popups) DestroyMenu(popup);
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuItem* item = position >= 0 ? FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
  return item && (item->flags & MF_POPUP) ? item->popup : 0;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuItem* item = position >= 0 ? FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
  // A separator is not refused here: it gives its stored id, 0.
  if (!item || (item->flags & MF_POPUP)) return 0xFFFFFFFFu;
  return item->id;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  MenuItem* entry = FindItem(menu, item, flags);
  if (!entry) return CopyText("", buffer, size);
  return CopyText(entry->text, buffer, size);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* entry = FindItem(menu, item, flags);
  // The failure value differs from 0, which is the state of a plain enabled, unchecked item.
  return entry ? entry->flags : 0xFFFFFFFFu;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* entry = FindItem(menu, item, flags);
  if (!entry) return -1;
  int previous = static_cast<int>(entry->flags & (MF_GRAYED | MF_DISABLED));
  // Only the two enabling bits are replaced. An item with MF_CHECKED and MF_GRAYED, given neither
  // bit, keeps MF_CHECKED, and the call returns MF_GRAYED.
  entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  ShowItemState(*entry);
  return previous;
}

int CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* entry = FindItem(menu, item, flags);
  if (!entry) return -1;
  int previous = static_cast<int>(entry->flags & MF_CHECKED);
  entry->flags = (entry->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  ShowItemState(*entry);
  return previous;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, const char* text) {
  Menu* m = FindMenu(menu);
  // Insertion works by position only, and pop-ups are refused.
  if (!m || !(flags & MF_BYPOSITION) || (flags & MF_POPUP)) return FALSE;
  MenuItem item{(flags & MF_SEPARATOR) ? "" : (text ? text : ""), (flags & MF_SEPARATOR) ? 0 : id,
                flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)};
  // A position past the end appends: with 3 items, both 3 and 0xFFFFFFFF give 3.
  const size_t at = std::min<size_t>(position, m->items.size());
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), item);
  RefillQtMenu(menu);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& entry = m->items[i];
    // By id, only this menu's own items are tried; nested pop-ups are not entered.
    const bool match =
        (flags & MF_BYPOSITION) ? i == item : !(entry.flags & (MF_POPUP | MF_SEPARATOR)) && entry.id == item;
    if (!match) continue;
    // Must come before the erase, which ends the life of the entry. Destroying the pop-up removes
    // another map node, so m stays valid.
    if (entry.flags & MF_POPUP) DestroyMenu(entry.popup);
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(i));
    RefillQtMenu(menu);
    return TRUE;
  }
  return FALSE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  Window* w = FindWindow(window);
  if (!w) return 0;
  // Reverting discards the menu with its changes; the next call without revert builds a fresh one.
  if (revert) {
    if (w->systemMenu) DestroyMenu(w->systemMenu);
    w->systemMenu = 0;
    return 0;
  }
  if (!w->systemMenu) {
    w->systemMenu = NewMenu();
    FindMenu(w->systemMenu)->items.push_back(MenuItem{"&Close", SC_CLOSE, 0});
  }
  return w->systemMenu;
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
  const AccelResource* resource = FindAccelResource(name);
  if (!resource) return 0;
  // Each load gives a new handle, even for a name loaded before.
  HACCEL handle = Menus().nextAccel++;
  Menus().accelerators[handle] = resource;
  return handle;
}

namespace {

// The window sets its menu's states as for opening it; a command whose item
// is then grayed or disabled is not run. A command the menu does not hold is.
bool AcceleratorItemEnabled(HWND window, UINT command) {
  const HMENU menu = GetMenu(window);
  if (!menu) return true;
  SendMessage(window, WM_INITMENU, menu, 0);
  // The handler of WM_INITMENU may have destroyed the window.
  if (!IsWindow(window)) return false;
  // Looked up only after the send, so that the flags are current and no pointer is held while the
  // handler may change the menu.
  const MenuItem* item = FindItem(menu, command, MF_BYCOMMAND);
  return !item || !(item->flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

int TranslateAccelerator(HWND window, HACCEL table, const MSG* message) {
  auto it = Menus().accelerators.find(table);
  if (it == Menus().accelerators.end() || !IsWindow(window) || !IsWindowEnabled(window)) return 0;
  bool virtualKey = message->message == WM_KEYDOWN;
  if (!virtualKey && message->message != WM_CHAR) return 0;
  // Climbs the parents, so a key typed in a child control also counts for this window.
  HWND target = message->hwnd;
  while (target && target != window) target = GetParent(target);
  if (target != window) return 0;
  for (const AccelResourceEntry& entry : it->second->entries) {
    // Virtual-key entries match only WM_KEYDOWN and the others only WM_CHAR.
    if (((entry.flags & AccelVirtKey) != 0) != virtualKey || entry.key != message->wParam) continue;
    if (!AcceleratorItemEnabled(window, entry.command)) return 1;  // the key is taken all the same
    // The high word of lParam is 1, giving 0x10000, where a menu pick passes 0; the window can
    // tell the two apart.
    SendMessage(window, WM_COMMAND, entry.command, MAKELONG(0, 1));
    return 1;
  }
  return 0;
}

bool qtplat::IsSystemCloseEnabled(HWND window) {
  Window* w = FindWindow(window);
  // Without a system menu nothing can have disabled Close, and asking does not create one.
  if (!w || !w->systemMenu) return true;
  MenuItem* item = FindItem(w->systemMenu, SC_CLOSE, MF_BYCOMMAND);
  return !item || !(item->flags & (MF_GRAYED | MF_DISABLED));
}
