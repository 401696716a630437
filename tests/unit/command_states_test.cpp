// The command-state rules: what is enabled for which selection and document
// state, what the busy state disables, and what comes back after it.
#include <gtest/gtest.h>

#include <string>

#include "core/app/command_states.h"
#include "core/app/command_table.h"

namespace mw::app {
namespace {

// Returns a context with an open set and the given selection, leaving every other field as
// default-constructed.
CommandContext OpenSet(SelectedNode selection) {
  CommandContext context;
  context.selection = selection;
  context.setOpen = true;
  return context;
}

TEST(CommandStates, SelectionDecidesEditDeleteAndRename) {
  struct Case {
    SelectedNode selection;
    bool edit, del, rename;
  };
  // Root and no selection enable none of the three. A folder can be deleted or renamed; an item
  // can be edited or deleted.
  const Case cases[] = {
      {SelectedNode::kNone, false, false, false},
      {SelectedNode::kRoot, false, false, false},
      {SelectedNode::kFolder, false, true, true},
      {SelectedNode::kItem, true, true, false},
  };
  for (const Case& c : cases) {
    const CommandStates states = ComputeCommandStates(OpenSet(c.selection));
    const int kind = static_cast<int>(c.selection);
    EXPECT_EQ(states.Enabled("ID_EditItem"), c.edit) << kind;
    EXPECT_EQ(states.Enabled("ID_Delete"), c.del) << kind;
    EXPECT_EQ(states.Enabled("ID_Rename"), c.rename) << kind;
  }
}

TEST(CommandStates, DocumentStateDecidesSaveBuildAndOutputFolder) {
  struct Case {
    bool open, changed, output;
    bool save, saveAs, build, outputFolder;
  };
  // Save needs an open and changed set, while Save As and the three build commands need only an
  // open set. The output folder needs an open set with an output file. New and Open stay enabled
  // in every case.
  const Case cases[] = {
      {false, false, false, false, false, false, false},
      {true, false, false, false, true, true, false},
      {true, true, false, true, true, true, false},
      {true, false, true, false, true, true, true},
      // A changed mark or an output file without an open set counts for nothing.
      {false, true, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    CommandContext context;
    context.setOpen = c.open;
    context.setChanged = c.changed;
    context.hasOutputFile = c.output;
    const CommandStates states = ComputeCommandStates(context);
    const std::string name =
        std::to_string(c.open) + std::to_string(c.changed) + std::to_string(c.output);
    EXPECT_EQ(states.Enabled("ID_SavePatchSet"), c.save) << name;
    EXPECT_EQ(states.Enabled("ID_SavePatchSetAs..."), c.saveAs) << name;
    for (std::string_view id : {"ID_BuildPatcher", "ID_TestFilesAvailability", "ID_RunPatcher"}) {
      EXPECT_EQ(states.Enabled(id), c.build) << name << id;
    }
    EXPECT_EQ(states.Enabled("ID_OpenOutputFolder"), c.outputFolder) << name;
    EXPECT_TRUE(states.Enabled("ID_NewPatchSet")) << name;
    EXPECT_TRUE(states.Enabled("ID_OpenPatchSet")) << name;
  }
}

TEST(CommandStates, EachBusyFlagDisablesEverythingButStopBuild) {
  // flag picks which one of building, testing and loading is set. stopAllowed is set only together
  // with building, so Stop Build is expected to be enabled just for flag 0.
  for (int flag = 0; flag < 3; ++flag) {
    CommandContext context = OpenSet(SelectedNode::kItem);
    context.setChanged = context.hasOutputFile = true;
    context.building = flag == 0;
    context.testing = flag == 1;
    context.loading = flag == 2;
    context.stopAllowed = flag == 0;
    const CommandStates states = ComputeCommandStates(context);
    for (const CommandInfo& command : Commands()) {
      // Menu heads are skipped, except the recent files entry, which must be disabled too.
      if (command.kind == CommandKind::kMenu && command.id != "ID_RecentFiles") continue;
      if (command.id == "ID_StopBuild") {
        EXPECT_EQ(states.Enabled(command.id), flag == 0);
      } else {
        EXPECT_FALSE(states.Enabled(command.id)) << command.id << " flag " << flag;
      }
    }
  }
}

TEST(CommandStates, DialogCommandsStayVisibleButDisabledWithoutTheDialogs) {
  // Without dialogs the four dialog commands are disabled but stay visible. Delete is unaffected
  // in both passes.
  for (bool available : {true, false}) {
    CommandContext context = OpenSet(SelectedNode::kItem);
    context.dialogsAvailable = available;
    const CommandStates states = ComputeCommandStates(context);
    for (std::string_view id :
         {"ID_AddItems", "ID_EditItem", "ID_PatcherOptions", "ID_Configure"}) {
      EXPECT_EQ(states.Enabled(id), available) << id;
      EXPECT_TRUE(states.Visible(id)) << id;
    }
    EXPECT_TRUE(states.Enabled("ID_Delete"));
  }
}

TEST(CommandStates, ChecksAndVisibilityFollowTheWindow) {
  CommandContext context;
  context.standardToolbarVisible = false;
  context.buildToolbarVisible = true;
  context.editToolbarVisible = false;
  context.statusBarVisible = false;
  context.orderByExtension = true;
  context.hasRecentFiles = false;
  CommandStates states = ComputeCommandStates(context);
  // Each toolbar and the status bar take their check from their window flag, and orderByExtension
  // checks exactly one of the two sort entries.
  EXPECT_FALSE(states.Checked("ID_TbrStandard"));
  EXPECT_FALSE(states.Checked("ID_TbrEdit"));
  EXPECT_TRUE(states.Checked("ID_TbrBuild"));
  EXPECT_FALSE(states.Checked("ID_StatusBar"));
  EXPECT_FALSE(states.Checked("ID_SortbyName"));
  EXPECT_TRUE(states.Checked("ID_SortbyType"));
  EXPECT_FALSE(states.Visible("ID_RecentFiles"));
  context.orderByExtension = false;
  context.hasRecentFiles = true;
  context.statusBarVisible = true;
  states = ComputeCommandStates(context);
  EXPECT_TRUE(states.Checked("ID_SortbyName"));
  EXPECT_FALSE(states.Checked("ID_SortbyType"));
  EXPECT_TRUE(states.Visible("ID_RecentFiles"));
  EXPECT_TRUE(states.Checked("ID_StatusBar"));
}

TEST(CommandStates, UnknownIdentifiersThrow) {
  CommandStates states;
  // Both reading and setting the state of an id not in the table throw out_of_range.
  EXPECT_THROW(states.Get("ID_NoSuchTool"), std::out_of_range);
  EXPECT_THROW(states.SetEnabled("ID_NoSuchTool", true), std::out_of_range);
}

TEST(CommandStateKeeper, StopBuildStartsDisabledAndFollowsTheEngine) {
  CommandContext context = OpenSet(SelectedNode::kRoot);
  // The keeper's first states keep Stop Build disabled whatever stopAllowed says; only Update
  // applies building and stopAllowed.
  context.stopAllowed = true;  // ignored at load
  CommandStateKeeper keeper(context);
  EXPECT_FALSE(keeper.Shown().Enabled("ID_StopBuild"));
  context.building = true;
  EXPECT_TRUE(keeper.Update(context).Enabled("ID_StopBuild"));
  context.stopAllowed = false;
  EXPECT_FALSE(keeper.Update(context).Enabled("ID_StopBuild"));
}

TEST(CommandStateKeeper, BusyPeriodRemembersAndGivesBackTheStates) {
  CommandContext idle = OpenSet(SelectedNode::kItem);
  CommandStateKeeper keeper(idle);
  keeper.Update(idle);
  // The window took Expand All away (say, an empty tree) before the build.
  keeper.SetEnabled("ID_ExpandAll", false);
  EXPECT_TRUE(keeper.TreeEnabled());

  CommandContext busy = idle;
  busy.building = true;
  // The first busy Update saves the states shown just before it, the manual Expand All change
  // included, and then disables everything, the tree as well.
  keeper.Update(busy);
  EXPECT_TRUE(keeper.BusySeen());
  EXPECT_FALSE(keeper.TreeEnabled());
  EXPECT_FALSE(keeper.Shown().Enabled("ID_CollapseAll"));
  EXPECT_FALSE(keeper.Shown().Enabled("ID_Exit"));
  EXPECT_FALSE(keeper.Shown().Enabled("ID_EditItem"));
  // A later busy tick does not remember the disabled states as the ones to give back.
  busy.building = false;
  busy.loading = true;
  keeper.Update(busy);

  // Leaving the busy period gives back the saved states and applies the rules to the idle context.
  // Expand All returns disabled as saved, while Edit Item and Rename follow the rules for a
  // selected item.
  const CommandStates& after = keeper.Update(idle);
  EXPECT_FALSE(keeper.BusySeen());
  EXPECT_TRUE(keeper.TreeEnabled());
  EXPECT_FALSE(after.Enabled("ID_ExpandAll"));  // given back as it was
  EXPECT_TRUE(after.Enabled("ID_CollapseAll"));
  EXPECT_TRUE(after.Enabled("ID_Exit"));
  EXPECT_TRUE(after.Enabled("ID_RecentFiles"));
  EXPECT_TRUE(after.Enabled("ID_EditItem"));  // by the rules again
  EXPECT_FALSE(after.Enabled("ID_Rename"));   // an item is selected
}

TEST(CommandStateKeeper, IdleTicksApplyTheRulesToTheNewSnapshot) {
  CommandContext context;
  CommandStateKeeper keeper(context);
  EXPECT_FALSE(keeper.Update(context).Enabled("ID_BuildPatcher"));
  context = OpenSet(SelectedNode::kFolder);
  context.setChanged = true;
  // Earlier states do not stick: each idle Update recomputes from the context it is given.
  const CommandStates& states = keeper.Update(context);
  EXPECT_TRUE(states.Enabled("ID_BuildPatcher"));
  EXPECT_TRUE(states.Enabled("ID_SavePatchSet"));
  EXPECT_TRUE(states.Enabled("ID_Rename"));
  EXPECT_FALSE(states.Enabled("ID_EditItem"));
  // Settled states are what the rules alone give.
  EXPECT_EQ(states, ComputeCommandStates(context));
}

}  // namespace
}  // namespace mw::app
