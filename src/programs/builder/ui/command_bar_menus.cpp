// The command bar's menus: the menu bar, the popup menus and the recent-files
// submenu, made from the command table's trees.
#include <functional>

#include "programs/builder/ui/command_bar.h"
#include "programs/builder/ui/command_bar_state.h"

namespace mw::builder {

using app::CommandInfo;
using app::CommandKind;
using app::MenuNode;

namespace {

// "&" in a path would underline the next letter; "&&" shows one.
std::string EscapeAmpersands(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&') escaped += '&';
    escaped += c;
  }
  return escaped;
}

UINT StateFlags(const app::CommandState& state) {
  return (state.enabled ? MFS_ENABLED : MFS_DISABLED) | (state.checked ? MFS_CHECKED : 0);
}

}  // namespace

bool CommandBar::State::BuildMenus() {
  menuBar = CreateMenu();
  if (!menuBar) return false;
  recentMenu = CreatePopupMenu();
  if (!recentMenu) return false;
  menus.push_back({recentMenu, nullptr, {}});
  // Each submenu occurrence gets its own menu: one menu cannot sit in two
  // parents (Arrange Icons is in both popup menus).
  std::function<bool(const MenuNode&)> make = [&](const MenuNode& node) {
    for (const MenuNode& child : node.children) {
      if (child.id == app::kSeparator) continue;
      const CommandInfo* command = app::FindCommand(child.id);
      if (!command || command->kind != CommandKind::kMenu) continue;
      if (child.id == "ID_RecentFiles") {
        submenus[&child] = recentMenu;
        continue;
      }
      HMENU submenu = CreatePopupMenu();
      if (!submenu) return false;
      submenus[&child] = submenu;
      menus.push_back({submenu, &child, {}});
      if (!make(child)) return false;
    }
    return true;
  };
  static const MenuNode bar{"", app::MenuBar()};
  menus.insert(menus.begin(), {menuBar, &bar, {}});
  if (!make(bar)) return false;
  for (std::string_view id : app::PopupMenuIds()) {
    const MenuNode* node = app::PopupMenu(id);
    HMENU popup = CreatePopupMenu();
    if (!popup) return false;
    popups.emplace(std::string(id), popup);
    menus.push_back({popup, node, {}});
    if (!make(*node)) return false;
  }
  for (Menu& menu : menus) {
    if (menu.node) FillMenu(menu);
  }
  FillRecentMenu();
  return true;
}

// Takes all items out (RemoveMenu keeps the submenus alive) and appends the
// visible entries, dropping separators that would stand first, last or doubled.
void CommandBar::State::FillMenu(Menu& menu) {
  while (GetMenuItemCount(menu.handle) > 0) RemoveMenu(menu.handle, 0, MF_BYPOSITION);
  menu.items.clear();
  bool separatorPending = false;
  for (const MenuNode& child : menu.node->children) {
    if (child.id == app::kSeparator) {
      separatorPending = !menu.items.empty();
      continue;
    }
    const int row = app::CommandIndex(child.id);
    if (row < 0 || !shown.AtIndex(row).visible) continue;
    if (separatorPending) {
      AppendMenuW(menu.handle, MF_SEPARATOR, 0, nullptr);
      menu.items.push_back(-1);
      separatorPending = false;
    }
    const CommandInfo& command = app::Commands()[row];
    std::wstring text = WideText(app::MenuText(command));
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
    item.fType = command.kind == CommandKind::kOption ? MFT_RADIOCHECK : MFT_STRING;
    item.fState = StateFlags(shown.AtIndex(row));
    item.wID = static_cast<UINT>(command.number);
    item.dwTypeData = text.data();
    if (command.kind == CommandKind::kMenu) {
      item.fMask |= MIIM_SUBMENU;
      item.hSubMenu = submenus.at(&child);
    }
    InsertMenuItemW(menu.handle, GetMenuItemCount(menu.handle), TRUE, &item);
    menu.items.push_back(row);
  }
  if (menu.handle == menuBar && frame && GetMenu(frame) == menuBar) DrawMenuBar(frame);
}

void CommandBar::State::RefillMenusWith(int row) {
  const std::string_view id = app::Commands()[row].id;
  for (Menu& menu : menus) {
    if (!menu.node) continue;
    for (const MenuNode& child : menu.node->children) {
      if (child.id == id) {
        FillMenu(menu);
        break;
      }
    }
  }
}

void CommandBar::State::ApplyMenuState(int row) {
  const app::CommandState& state = shown.AtIndex(row);
  for (const Menu& menu : menus) {
    for (std::size_t position = 0; position < menu.items.size(); ++position) {
      if (menu.items[position] != row) continue;
      MENUITEMINFOW item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_STATE;
      item.fState = StateFlags(state);
      SetMenuItemInfoW(menu.handle, static_cast<UINT>(position), TRUE, &item);
      if (menu.handle == menuBar && frame && GetMenu(frame) == menuBar) DrawMenuBar(frame);
    }
  }
}

void CommandBar::State::FillRecentMenu() {
  while (GetMenuItemCount(recentMenu) > 0) DeleteMenu(recentMenu, 0, MF_BYPOSITION);
  for (std::size_t i = 0; i < recentFiles.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    // "&1 C:\...": numbers 1 to 9 get a mnemonic, 10 its last digit.
    std::string number = std::to_string(n);
    if (n <= 9)
      number = "&" + number;
    else if (n == 10)
      number = "1&0";
    const std::wstring text = WideText(number + " " + EscapeAmpersands(recentFiles[i]));
    AppendMenuW(recentMenu, MF_STRING, app::kFirstRecentFileNumber + i, text.c_str());
  }
}

void CommandBar::SetRecentFiles(const std::vector<std::string>& paths) {
  State& s = *state_;
  s.recentFiles.assign(
      paths.begin(),
      paths.begin() + std::min<std::size_t>(paths.size(), app::kMaxRecentFileEntries));
  if (!s.recentMenu) return;
  s.FillRecentMenu();
  app::CommandStates states = s.shown;
  states.At("ID_RecentFiles").visible = !s.recentFiles.empty();
  Apply(states);
}

void CommandBar::ShowPopup(std::string_view id, POINT screen) {
  State& s = *state_;
  const auto popup = s.popups.find(id);
  if (popup == s.popups.end() || !s.frame) return;
  if (s.onRefresh) s.onRefresh();
  // The frame must be the foreground window, or the menu would not close
  // when the user clicks elsewhere.
  SetForegroundWindow(s.frame);
  const int number = static_cast<int>(
      TrackPopupMenuEx(popup->second, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x,
                       screen.y, s.frame, nullptr));
  PostMessageW(s.frame, WM_NULL, 0, 0);
  if (number != 0) s.ClickNumber(number);
}

HMENU CommandBar::MenuBar() const { return state_->menuBar; }

HMENU CommandBar::PopupMenu(std::string_view id) const {
  const auto popup = state_->popups.find(id);
  return popup == state_->popups.end() ? nullptr : popup->second;
}

void CommandBar::State::DestroyMenus() {
  // Destroying a menu destroys the submenus in it; a submenu that is out of
  // its parent at the moment (a hidden entry) is destroyed on its own.
  std::vector<HMENU> handles;
  for (const Menu& menu : menus) handles.push_back(menu.handle);
  for (Menu& menu : menus) {
    while (GetMenuItemCount(menu.handle) > 0) RemoveMenu(menu.handle, 0, MF_BYPOSITION);
  }
  for (HMENU handle : handles) DestroyMenu(handle);
  menus.clear();
  submenus.clear();
  popups.clear();
  menuBar = nullptr;
  recentMenu = nullptr;
}

}  // namespace mw::builder
