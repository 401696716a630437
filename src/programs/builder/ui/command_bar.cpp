// The command bar's life, its clicks, its keys and its states.
#include "programs/builder/ui/command_bar.h"

#include <algorithm>

#include "programs/builder/ui/command_bar_state.h"
#include "programs/win/message_loop.h"

namespace mw::builder {

using app::CommandInfo;
using app::CommandKind;

// state_ is made here, so Destroy, the destructor and every member can use it without a null
// check.
CommandBar::CommandBar() : state_(std::make_unique<State>()) {}

CommandBar::~CommandBar() { Destroy(); }

bool CommandBar::Create(HWND frame, HINSTANCE instance) {
  // A second Create first frees the menus, toolbars and table of the first one.
  Destroy();
  state_->frame = frame;
  state_->instance = instance;
  // Menus, buttons and accelerators are all built from shown, so it is reset before any of them.
  state_->shown = app::CommandStates();
  if (!state_->BuildMenus() || !state_->BuildToolbars()) {
    Destroy();
    return false;
  }
  SetMenu(frame, state_->menuBar);
  state_->RebuildAccelerators();
  // The enabled commands' keys are brought up to date before a key is read.
  win::SetKeyRefresh([state = state_.get()] {
    if (state->onRefresh) state->onRefresh();
  });
  return true;
}

void CommandBar::Destroy() {
  State& s = *state_;
  // The menu is taken off only while it is still the frame's own menu bar, so the frame does not
  // destroy it alongside DestroyMenus.
  if (s.frame && IsWindow(s.frame) && GetMenu(s.frame) == s.menuBar && s.menuBar) {
    SetMenu(s.frame, nullptr);
  }
  s.DestroyToolbars();
  s.DestroyMenus();
  // The loop drops the table before the table itself is destroyed.
  if (s.frame) win::RemoveAccelerators(s.frame);
  if (s.accelerators) DestroyAcceleratorTable(s.accelerators);
  s.accelerators = nullptr;
  s.acceleratorRows.clear();
  s.frame = nullptr;
}

void CommandBar::SetClickHandler(ClickHandler handler) { state_->onClick = std::move(handler); }
void CommandBar::SetMenuHelpHandler(TextHandler handler) {
  state_->onMenuHelp = std::move(handler);
}
void CommandBar::SetRefreshHandler(RefreshHandler handler) {
  state_->onRefresh = std::move(handler);
}
void CommandBar::SetHeightChangedHandler(RefreshHandler handler) {
  state_->onHeightChanged = std::move(handler);
}

bool CommandBar::OnCommand(WPARAM wParam, LPARAM) {
  const int number = LOWORD(wParam);
  // Numbers outside the command range return false, so the frame handles them itself.
  if (number < app::kFirstCommandNumber || number > app::kLastCommandNumber) return false;
  state_->ClickNumber(number);
  return true;
}

void CommandBar::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
  if (!state_->onMenuHelp) return;
  const UINT flags = HIWORD(wParam);
  if (flags == 0xFFFF && lParam == 0) {  // the menu closed
    state_->onMenuHelp("");
    return;
  }
  std::string_view text;
  // Popup heads and separators give empty help text.
  if (!(flags & MF_POPUP) && !(flags & MF_SEPARATOR)) {
    const int number = LOWORD(wParam);
    if (const CommandInfo* command = app::FindCommandByNumber(number)) {
      text = command->description;
    } else if (number >= app::kFirstRecentFileNumber) {
      const std::size_t index = number - app::kFirstRecentFileNumber;
      if (index < state_->recentFiles.size()) text = state_->recentFiles[index];
    }
  }
  state_->onMenuHelp(text);
}

void CommandBar::OnInitMenuPopup(HMENU) {
  if (state_->onRefresh) state_->onRefresh();
}

bool CommandBar::TranslateKey(MSG* message) {
  return state_->frame && message && win::TranslateKeys(*message);
}

void CommandBar::State::RebuildAccelerators() {
  std::vector<int> rows;
  const auto commands = app::Commands();
  for (int row = 0; row < static_cast<int>(commands.size()); ++row) {
    const CommandInfo& command = commands[row];
    // Only keys used as accelerators, of enabled and visible commands, enter the table, so other
    // keys pass through to the focused window.
    if (command.key.Empty() || command.key.use != app::KeyUse::kAccelerator) continue;
    const app::CommandState& state = shown.AtIndex(row);
    if (state.enabled && state.visible) rows.push_back(row);
  }
  // The same set of rows with an existing table means the table is already right.
  if (accelerators && rows == acceleratorRows) return;
  // The program's message loop translates with the table it was given last:
  // it gets the new one before the old one goes.
  HACCEL old = accelerators;
  accelerators = nullptr;
  acceleratorRows = rows;
  std::vector<ACCEL> table;
  for (int row : rows) {
    const CommandInfo& command = commands[row];
    BYTE flags = FVIRTKEY;
    if (command.key.control) flags |= FCONTROL;
    if (command.key.shift) flags |= FSHIFT;
    if (command.key.alt) flags |= FALT;
    // FVIRTKEY makes the key a virtual-key code; the command number becomes the WM_COMMAND id that
    // OnCommand routes to ClickNumber.
    table.push_back({flags, command.key.key, static_cast<WORD>(command.number)});
  }
  // An empty table cannot be made; no table translates nothing.
  if (!table.empty()) {
    accelerators = CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
  }
  if (frame) win::SetAccelerators(frame, accelerators);
  if (old) DestroyAcceleratorTable(old);
}

bool CommandBar::State::ClickNumber(int number) {
  // Recent files: number kFirstRecentFileNumber + 2 gives index 2, the third path, clicked with
  // recentIndex 3.
  if (number >= app::kFirstRecentFileNumber && number <= app::kLastCommandNumber) {
    const std::size_t index = number - app::kFirstRecentFileNumber;
    const app::CommandState& head = shown.Get("ID_RecentFiles");
    // Refused when the index is past the list or when the ID_RecentFiles head is disabled or
    // hidden.
    if (index >= recentFiles.size() || !head.enabled || !head.visible) return false;
    ToolClick click{recentFiles[index], std::string(app::kRecentFilesCategory),
                    static_cast<int>(index) + 1};
    if (onClick) onClick(click);
    return true;
  }
  const CommandInfo* command = app::FindCommandByNumber(number);
  // Unknown numbers and menu heads never reach the click handler.
  if (!command || command->kind == CommandKind::kMenu) return false;
  const int row = app::CommandIndex(command->id);
  // This is a copy, so after SetChecked changes shown, `!state.checked` still flips the value from
  // before the click.
  const app::CommandState state = shown.AtIndex(row);
  if (!state.enabled || !state.visible) return false;
  // A check tool turns over, and an option becomes the group's one, before
  // the handler looks at it.
  if (command->kind == CommandKind::kCheck) {
    shown.SetChecked(command->id, !state.checked);
    ApplyMenuState(row);
    ApplyButtonState(row);
  } else if (command->kind == CommandKind::kOption) {
    const auto commands = app::Commands();
    for (int other = 0; other < static_cast<int>(commands.size()); ++other) {
      // Only options of the same group are touched; the clicked one becomes checked and the others
      // unchecked, and rows already right are skipped.
      if (commands[other].kind != CommandKind::kOption || commands[other].group != command->group) {
        continue;
      }
      const bool checked = other == row;
      if (shown.AtIndex(other).checked == checked) continue;
      shown.SetChecked(commands[other].id, checked);
      ApplyMenuState(other);
      ApplyButtonState(other);
    }
  }
  ToolClick click{std::string(command->id), std::string(command->category), 0};
  if (onClick) onClick(click);
  return true;
}

bool CommandBar::Click(std::string_view id) {
  const CommandInfo* command = app::FindCommand(id);
  // Going through the number applies the same refusal rules as a user's click.
  return command && state_->ClickNumber(command->number);
}

void CommandBar::Apply(const app::CommandStates& states) {
  State& s = *state_;
  // Rows are compared one by one, and only the ones that differ from shown are touched.
  for (int row = 0; row < states.Size(); ++row) {
    const app::CommandState before = s.shown.AtIndex(row);
    const app::CommandState& after = states.AtIndex(row);
    if (before == after) continue;
    // shown is updated first because RefillMenusWith and ApplyMenuState read it.
    s.shown.At(app::Commands()[row].id) = after;
    if (before.visible != after.visible) {
      // A visibility change rebuilds every menu holding the entry, so it is taken out or put back;
      // other changes only set the item's state flags.
      s.RefillMenusWith(row);
    } else {
      s.ApplyMenuState(row);
    }
    s.ApplyButtonState(row);
  }
  // Enabled or visible states may have changed the set of active keys.
  s.RebuildAccelerators();
}

const app::CommandStates& CommandBar::Shown() const { return state_->shown; }

// The key text is added in parentheses only when the tooltipKeys option is on and the command has
// a key.
std::wstring CommandBar::State::TooltipText(const CommandInfo& command) const {
  std::string text(command.tooltip);
  if (options.tooltipKeys && !command.key.Empty()) text += " (" + app::KeyText(command.key) + ")";
  return WideText(text);
}

}  // namespace mw::builder
