/*
 * Computes whether each builder command is enabled, checked and visible from a snapshot of the
 * main window. ComputeCommandStates starts from all-enabled states, applies the busy or the idle
 * rules, then the view rules. CommandStateKeeper applies the same rules to the states it last
 * showed. It saves the remembered tools' enabled values on the first busy tick and puts them back
 * on the first idle tick. Every lookup goes through the command table's index, so an id missing
 * from the table throws.
 */
#include "core/app/command_states.h"

#include <stdexcept>
#include <string>

#include "core/app/command_table.h"

namespace mw::app {

namespace {

// CommandIndex gives a negative index for an id the table lacks, and that index is turned into
// std::out_of_range.
int IndexOf(std::string_view id) {
  const int index = CommandIndex(id);
  if (index < 0) throw std::out_of_range("unknown command " + std::string(id));
  return index;
}

// The tools the rules decide while the window is idle. The remembered tools
// the rules do not name keep what they were given (at load, by the window, or
// back from a busy period).
void ApplyIdleRules(const CommandContext& c, CommandStates& states) {
  // Only item and folder selections enable anything here; none and root leave Edit Item, Delete
  // and Rename disabled.
  const bool item = c.selection == SelectedNode::kItem;
  const bool folder = c.selection == SelectedNode::kFolder;
  states.SetEnabled("ID_EditItem", item && c.dialogsAvailable);
  states.SetEnabled("ID_Delete", item || folder);
  // The tree enables Rename on a click of a folder node and disables it on the
  // root or an item; taking it from the selection also follows the keyboard.
  states.SetEnabled("ID_Rename", folder);
  for (std::string_view id :
       {"ID_SavePatchSetAs...", "ID_TestFilesAvailability", "ID_BuildPatcher", "ID_RunPatcher"}) {
    states.SetEnabled(id, c.setOpen);
  }
  states.SetEnabled("ID_SavePatchSet", c.setOpen && c.setChanged);
  states.SetEnabled("ID_OpenOutputFolder", c.setOpen && c.hasOutputFile);
  // Nothing else disables these while idle, so the flag decides them alone.
  for (std::string_view id : {"ID_AddItems", "ID_PatcherOptions", "ID_Configure"}) {
    states.SetEnabled(id, c.dialogsAvailable);
  }
}

// Stop Build is in neither list, so while busy only the view rules decide it.
void ApplyBusyRules(CommandStates& states) {
  for (std::string_view id : BusyRememberedCommands()) states.SetEnabled(id, false);
  for (std::string_view id : BusyDisabledCommands()) states.SetEnabled(id, false);
}

// Checks and visibility follow the window whether it is busy or not.
void ApplyViewRules(const CommandContext& c, CommandStates& states) {
  states.SetChecked("ID_TbrStandard", c.standardToolbarVisible);
  states.SetChecked("ID_TbrEdit", c.editToolbarVisible);
  states.SetChecked("ID_TbrBuild", c.buildToolbarVisible);
  states.SetChecked("ID_StatusBar", c.statusBarVisible);
  states.SetChecked("ID_SortbyName", !c.orderByExtension);
  states.SetChecked("ID_SortbyType", c.orderByExtension);
  // Visibility is set through At because CommandStates has no setter for it.
  states.At("ID_RecentFiles").visible = c.hasRecentFiles;
  states.SetEnabled("ID_StopBuild", c.stopAllowed);
}

}  // namespace

// One default state per command table row, in table order, so AtIndex lines up with the table.
CommandStates::CommandStates() : states_(Commands().size()) {}

const CommandState& CommandStates::Get(std::string_view id) const {
  return states_.at(IndexOf(id));
}

CommandState& CommandStates::At(std::string_view id) { return states_.at(IndexOf(id)); }

const std::vector<std::string_view>& BusyRememberedCommands() {
  static const std::vector<std::string_view> ids = {"ID_Exit",
                                                    "ID_NewPatchSet",
                                                    "ID_Contents",
                                                    "ID_QuiverlyOntheWeb",
                                                    "ID_AboutQvPatchCreator",
                                                    "ID_PatcherOptions",
                                                    "ID_OpenPatchSet",
                                                    "ID_AddItems",
                                                    "ID_Rename",
                                                    "ID_Index",
                                                    "ID_ExpandAll",
                                                    "ID_CollapseAll",
                                                    "ID_SortbyName",
                                                    "ID_SortbyType",
                                                    "ID_StatusBar",
                                                    "ID_TbrStandard",
                                                    "ID_TbrEdit",
                                                    "ID_TbrBuild",
                                                    "ID_CustomizeToolbars",
                                                    "ID_Configure",
                                                    "ID_RecentFiles"};
  return ids;
}

const std::vector<std::string_view>& BusyDisabledCommands() {
  static const std::vector<std::string_view> ids = {
      "ID_EditItem",     "ID_Delete",     "ID_SavePatchSet",          "ID_SavePatchSetAs...",
      "ID_BuildPatcher", "ID_RunPatcher", "ID_TestFilesAvailability", "ID_OpenOutputFolder"};
  return ids;
}

// The states start fresh, so a tool that neither rule set names stays enabled.
CommandStates ComputeCommandStates(const CommandContext& context) {
  CommandStates states;
  if (context.Busy()) {
    ApplyBusyRules(states);
  } else {
    ApplyIdleRules(context, states);
  }
  ApplyViewRules(context, states);
  return states;
}

// Clearing the busy flags and stopAllowed means the first shown states are always the idle rules'
// result, even when the given snapshot was busy.
CommandStateKeeper::CommandStateKeeper(const CommandContext& initial) {
  CommandContext idle = initial;
  idle.building = idle.testing = idle.loading = false;
  idle.stopAllowed = false;
  shown_ = ComputeCommandStates(idle);
}

const CommandStates& CommandStateKeeper::Update(const CommandContext& context) {
  const std::vector<std::string_view>& remembered = BusyRememberedCommands();
  if (context.Busy()) {
    // Only the first busy tick takes the snapshot, so later busy ticks, which show these tools
    // disabled, do not overwrite it; remembered_ keeps the list's order.
    if (!busySeen_) {
      remembered_.clear();
      for (std::string_view id : remembered) remembered_.push_back(shown_.Enabled(id));
      busySeen_ = true;
    }
    ApplyBusyRules(shown_);
  } else {
    if (busySeen_) {
      // Restoring comes before the idle rules, so tools that both name, such as ID_Rename or
      // ID_AddItems, end with the rule's value. ID_ExpandAll, for example, is enabled again if it
      // was enabled before the busy period.
      for (std::size_t i = 0; i < remembered.size(); ++i) {
        shown_.SetEnabled(remembered[i], remembered_[i]);
      }
      busySeen_ = false;
    }
    ApplyIdleRules(context, shown_);
  }
  // The view rules run last on every tick, so Stop Build follows stopAllowed even while busy.
  ApplyViewRules(context, shown_);
  return shown_;
}

// A change made during a busy period to a remembered tool does not last: the next busy tick
// disables it, and the first idle tick brings back its value from before the busy period.
void CommandStateKeeper::SetEnabled(std::string_view id, bool enabled) {
  shown_.SetEnabled(id, enabled);
}

}  // namespace mw::app
