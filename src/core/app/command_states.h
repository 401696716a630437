// Which of the builder's commands are enabled, checked and visible, as a
// function of what the main window shows and does.
//
// ComputeCommandStates is the rule book: given a snapshot of the window it
// gives every command's state. CommandStateKeeper is what the command-state
// timer (250 ms) runs: it adds the memory of a busy period, remembering the
// states of the always-available tools when the window becomes busy and giving
// them back when it is idle again.
#pragma once

#include <string_view>
#include <vector>

namespace mw::app {

// What is selected in the patch tree.
enum class SelectedNode { kNone, kRoot, kFolder, kItem };

// A snapshot of the main window, taken when the states are computed.
struct CommandContext {
  SelectedNode selection = SelectedNode::kNone;
  bool setOpen = false;        // a patch set is open
  bool setChanged = false;     // ... and has unsaved changes (IsDirty)
  bool hasOutputFile = false;  // ... and its OutputFile is not empty
  // The busy state: while any is set, every command but Stop Build is disabled.
  bool building = false;
  bool testing = false;
  bool loading = false;
  // The build engine lets Stop Build be chosen (it enables it while it builds).
  bool stopAllowed = false;
  // The Add Items wizard, Edit Item, Patch Set Properties and Options dialogs
  // can be shown. Without them their commands stay visible but disabled.
  bool dialogsAvailable = true;
  bool standardToolbarVisible = true;
  bool editToolbarVisible = true;
  bool buildToolbarVisible = true;
  bool statusBarVisible = true;
  bool orderByExtension = false;  // the tree sorts by type (ID_SortbyType checked)
  bool hasRecentFiles = false;    // the recent-files list has entries (ID_RecentFiles shown)

  bool Busy() const { return building || testing || loading; }
};

struct CommandState {
  bool enabled = true;
  bool checked = false;
  bool visible = true;

  friend bool operator==(const CommandState&, const CommandState&) = default;
};

// One state per row of the command table (Commands()), in its order.
class CommandStates {
 public:
  // Every command enabled, unchecked and visible.
  CommandStates();

  const CommandState& Get(std::string_view id) const;  // throws std::out_of_range if unknown
  CommandState& At(std::string_view id);               // likewise
  const CommandState& AtIndex(int index) const { return states_.at(index); }
  int Size() const { return static_cast<int>(states_.size()); }

  bool Enabled(std::string_view id) const { return Get(id).enabled; }
  bool Checked(std::string_view id) const { return Get(id).checked; }
  bool Visible(std::string_view id) const { return Get(id).visible; }
  void SetEnabled(std::string_view id, bool enabled) { At(id).enabled = enabled; }
  void SetChecked(std::string_view id, bool checked) { At(id).checked = checked; }

  friend bool operator==(const CommandStates&, const CommandStates&) = default;

 private:
  std::vector<CommandState> states_;
};

// The tools whose enabled state is remembered when the window becomes busy and
// given back when it is idle again, in this order.
const std::vector<std::string_view>& BusyRememberedCommands();
// The tools disabled while busy besides the remembered ones.
const std::vector<std::string_view>& BusyDisabledCommands();

// The rules, without memory: every command's state for the snapshot.
//   Busy: the remembered and busy-disabled tools are disabled; Stop Build
//   follows stopAllowed.
//   Idle: Edit Item for an item node; Delete for an item or folder node;
//   Rename Folder for a folder node; Save As, Test, Build and Run with a set
//   open; Save with a changed set; Open Output Folder with an output file; the
//   four dialog commands only when dialogsAvailable; Stop Build by stopAllowed.
//   Always: the toolbar and status bar checks follow visibility, Sort by Type
//   is checked exactly when orderByExtension (Sort by Name otherwise), the
//   recent-files submenu is visible only with entries.
CommandStates ComputeCommandStates(const CommandContext& context);

// What the command-state timer runs on each tick.
class CommandStateKeeper {
 public:
  // Starts from the states of a window that has just loaded: what the rules
  // give for the snapshot, with Stop Build disabled.
  explicit CommandStateKeeper(const CommandContext& initial);

  // One tick: the states to show now. The first busy tick remembers the
  // enabled state of BusyRememberedCommands() as last shown; the first idle
  // tick after a busy period gives them back before the rules are applied.
  const CommandStates& Update(const CommandContext& context);

  // Sets one tool's enabled state between ticks; a tool the rules do not
  // decide keeps it, through a busy period too. (Stop Build follows the
  // context's stopAllowed, which the window takes from the engine.)
  void SetEnabled(std::string_view id, bool enabled);

  const CommandStates& Shown() const { return shown_; }
  // The tree takes input only while the window is idle.
  bool TreeEnabled() const { return !busySeen_; }
  bool BusySeen() const { return busySeen_; }

 private:
  CommandStates shown_;
  std::vector<bool> remembered_;
  bool busySeen_ = false;
};

}  // namespace mw::app
