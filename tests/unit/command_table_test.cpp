// The command table: unique identifiers and numbers, trees that name only
// known commands, the menus and captions the builder shows, and key texts.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/app/command_table.h"

namespace mw::app {
namespace {

// Lists every descendant id in pre-order, each child before its own children, and leaves out the
// node's own id. A submenu such as ID_Toolbars is therefore followed by its entries in the View
// list.
std::vector<std::string> Flatten(const MenuNode& node) {
  std::vector<std::string> ids;
  std::function<void(const MenuNode&)> walk = [&](const MenuNode& n) {
    for (const MenuNode& child : n.children) {
      ids.emplace_back(child.id);
      walk(child);
    }
  };
  walk(node);
  return ids;
}

TEST(CommandTable, IdentifiersAndNumbersAreUniqueAndInTheirRange) {
  std::set<std::string_view> ids;
  std::set<int> numbers;
  for (const CommandInfo& command : Commands()) {
    // insert(...).second is false on a duplicate, so the repeated id or number fails here.
    EXPECT_TRUE(ids.insert(command.id).second) << command.id;
    EXPECT_TRUE(numbers.insert(command.number).second) << command.id << " " << command.number;
    // Numbers lie in the half-open range from kFirstCommandNumber up to kFirstRecentFileNumber, so
    // no command number can equal a recent-file number.
    EXPECT_GE(command.number, kFirstCommandNumber) << command.id;
    EXPECT_LT(command.number, kFirstRecentFileNumber) << command.id;
    EXPECT_TRUE(command.id.starts_with("ID_")) << command.id;
    EXPECT_FALSE(command.caption.empty()) << command.id;
    EXPECT_FALSE(command.category.empty()) << command.id;
    EXPECT_NE(command.category, kRecentFilesCategory) << command.id;
    // Only option commands have a group, and every option has one.
    EXPECT_EQ(command.kind == CommandKind::kOption, !command.group.empty()) << command.id;
    if (command.kind != CommandKind::kMenu) {
      EXPECT_FALSE(command.tooltip.empty()) << command.id;
    }
    // Both lookups must return the table's own entry, so the pointers are compared directly.
    EXPECT_EQ(FindCommand(command.id), &command);
    EXPECT_EQ(FindCommandByNumber(command.number), &command);
  }
  EXPECT_EQ(FindCommand("ID_NoSuchTool"), nullptr);
  // No table entry holds the first recent-file number. An unknown id gives a null pointer, or
  // index -1.
  EXPECT_EQ(FindCommandByNumber(kFirstRecentFileNumber), nullptr);
  EXPECT_EQ(CommandIndex("ID_NoSuchTool"), -1);
}

TEST(CommandTable, NumbersStayWhatSavedLayoutsAndDriversKnow) {
  // Numbers pinned to fixed values; renumbering any of these commands fails here.
  const std::pair<std::string_view, int> cases[] = {
      {"ID_NewPatchSet", 1001}, {"ID_SavePatchSetAs...", 1004},
      {"ID_Exit", 1007},        {"ID_AddItems", 1101},
      {"ID_Delete", 1104},      {"ID_TbrBuild", 1204},
      {"ID_SortbyType", 1210},  {"ID_BuildPatcher", 1302},
      {"ID_StopBuild", 1303},   {"ID_RunPatcher", 1305},
      {"ID_Configure", 1401},   {"ID_AboutQvPatchCreator", 1504},
  };
  for (const auto& [id, number] : cases) {
    ASSERT_NE(FindCommand(id), nullptr) << id;
    EXPECT_EQ(FindCommand(id)->number, number) << id;
  }
}

TEST(CommandTable, EveryTreeNamesKnownCommandsAndOnlyMenusHaveChildren) {
  std::vector<const MenuNode*> roots;
  // The menu bar is wrapped in an unnamed node so that it can be walked like the popup roots.
  MenuNode bar{"", MenuBar()};
  roots.push_back(&bar);
  for (std::string_view id : PopupMenuIds()) roots.push_back(PopupMenu(id));
  std::function<void(const MenuNode&)> check = [&](const MenuNode& node) {
    for (const MenuNode& child : node.children) {
      // Separators are '-' entries; they name no command and must have no children.
      if (child.id == kSeparator) {
        EXPECT_TRUE(child.children.empty());
        continue;
      }
      const CommandInfo* command = FindCommand(child.id);
      ASSERT_NE(command, nullptr) << child.id;
      if (!child.children.empty()) {
        EXPECT_EQ(command->kind, CommandKind::kMenu) << child.id;
      }
      check(child);
    }
  };
  for (const MenuNode* root : roots) {
    ASSERT_NE(root, nullptr);
    check(*root);
  }
  for (const ToolbarDefinition& toolbar : Toolbars()) {
    ASSERT_NE(FindCommand(toolbar.toggleId), nullptr) << toolbar.name;
    // Each toolbar's toggle must be a check command, and each of its buttons needs an image index.
    EXPECT_EQ(FindCommand(toolbar.toggleId)->kind, CommandKind::kCheck) << toolbar.name;
    for (std::string_view id : toolbar.buttons) {
      if (id == kSeparator) continue;
      ASSERT_NE(FindCommand(id), nullptr) << id;
      EXPECT_GE(FindCommand(id)->image, 0) << id;
    }
  }
  // Every command that is no menu head appears in some menu.
  std::set<std::string> reached;
  for (const MenuNode* root : roots) {
    for (const std::string& id : Flatten(*root)) reached.insert(id);
  }
  // Menu heads and popup-category commands are skipped because they are roots or heads rather than
  // entries. Every other command must be reached from some root.
  for (const CommandInfo& command : Commands()) {
    if (command.id == "ID_File" || command.category == "Popup" || command.id == "ID_Edit" ||
        command.id == "ID_View" || command.id == "ID_Build" || command.id == "ID_Tools" ||
        command.id == "ID_Help") {
      continue;
    }
    EXPECT_TRUE(reached.contains(std::string(command.id))) << command.id;
  }
}

TEST(CommandTable, MenusHoldTheirEntriesInOrder) {
  struct Case {
    std::string_view menu;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"ID_File",
       {"ID_NewPatchSet", "ID_OpenPatchSet", "-", "ID_SavePatchSet", "ID_SavePatchSetAs...", "-",
        "ID_PatcherOptions", "-", "ID_RecentFiles", "-", "ID_Exit"}},
      {"ID_Edit", {"ID_AddItems", "ID_EditItem", "-", "ID_Rename", "-", "ID_Delete"}},
      {"ID_View",
       {"ID_Toolbars", "ID_TbrStandard", "ID_TbrEdit", "ID_TbrBuild", "-", "ID_CustomizeToolbars",
        "ID_StatusBar", "-", "ID_ExpandAll", "ID_CollapseAll", "-", "ID_SortbyName",
        "ID_SortbyType"}},
      {"ID_Build",
       {"ID_TestFilesAvailability", "-", "ID_BuildPatcher", "ID_StopBuild", "-",
        "ID_OpenOutputFolder", "ID_RunPatcher"}},
      {"ID_Tools", {"ID_Configure"}},
      {"ID_Help",
       {"ID_Contents", "ID_Index", "-", "ID_QuiverlyOntheWeb", "-", "ID_AboutQvPatchCreator"}},
  };
  // The menu bar holds exactly these six heads in this order. Each flattened list includes submenu
  // entries and separators.
  ASSERT_EQ(MenuBar().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(MenuBar()[i].id, cases[i].menu);
    EXPECT_EQ(Flatten(MenuBar()[i]), cases[i].entries) << cases[i].menu;
  }
  EXPECT_EQ(Flatten(*PopupMenu("ID_FolderNode")),
            (std::vector<std::string>{"ID_AddItems", "-", "ID_Rename", "ID_Delete", "-",
                                      "ID_ArrangeIcons", "ID_SortbyName", "ID_SortbyType"}));
  EXPECT_EQ(Flatten(*PopupMenu("ID_CodeNode")),
            (std::vector<std::string>{"ID_AddItems", "ID_EditItem", "-", "ID_Delete", "-",
                                      "ID_ArrangeIcons", "ID_SortbyName", "ID_SortbyType"}));
  // PopupMenu answers only for popup ids; a menu-bar head gives null.
  EXPECT_EQ(PopupMenu("ID_File"), nullptr);
}

TEST(CommandTable, MenuTextCarriesTheCaptionAndTheKey) {
  // Menu text is the caption, followed by a tab and the key text when the command has a key.
  // ID_File and ID_OpenOutputFolder have no key, so their text is the bare caption.
  const std::pair<std::string_view, std::string> cases[] = {
      {"ID_File", "&File"},
      {"ID_NewPatchSet", "&New Patch Set\tCtrl+N"},
      {"ID_OpenPatchSet", "&Open Patch Set\tCtrl+O"},
      {"ID_SavePatchSet", "&Save Patch Set\tCtrl+S"},
      {"ID_SavePatchSetAs...", "Save Patch Set &As...\tCtrl+Shift+S"},
      {"ID_PatcherOptions", "&Patch Set Properties\tAlt+Enter"},
      {"ID_Exit", "E&xit\tAlt+F4"},
      {"ID_AddItems", "&Add Items\tIns"},
      {"ID_EditItem", "&Edit Item\tEnter"},
      {"ID_Rename", "Rena&me Folder\tF2"},
      {"ID_Delete", "&Delete\tDel"},
      {"ID_BuildPatcher", "&Build the 'Mendwell Update Wizard'\tF7"},
      {"ID_StopBuild", "&Stop Build\tEsc"},
      {"ID_RunPatcher", "&Run the 'Mendwell Update Wizard'\tF5"},
      {"ID_Contents", "&Contents...\tF1"},
      {"ID_OpenOutputFolder", "Open the Output Folder"},
      {"ID_AboutQvPatchCreator", "&About Quiverly Mendwell 2001"},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(MenuText(*FindCommand(id)), text) << id;
}

TEST(CommandTable, KeysOfOtherWindowsAreOnlyShown) {
  // F2 and Delete belong to the tree (its label editor must get them), Enter
  // too, and Alt+F4 to the system; an accelerator would take them away.
  for (std::string_view id : {"ID_Rename", "ID_Delete", "ID_EditItem", "ID_Exit"}) {
    EXPECT_EQ(FindCommand(id)->key.use, KeyUse::kShownOnly) << id;
  }
  // The KeyText of every non-empty key must be unique, shown-only keys included, so no two
  // commands display the same chord.
  std::set<std::string> chords;
  for (const CommandInfo& command : Commands()) {
    if (command.key.Empty()) continue;
    EXPECT_TRUE(chords.insert(KeyText(command.key)).second) << command.id;
  }
}

TEST(CommandTable, PlainCaptionDropsMnemonics) {
  // A single '&' is dropped, '&&' becomes one '&', and a trailing '&' with nothing after it stays.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Save Patch Set &As...", "Save Patch Set As..."},
      {"E&xit", "Exit"},
      {"Fish && Chips", "Fish & Chips"},
      {"Trailing&", "Trailing&"},
      {"", ""},
  };
  for (const auto& [caption, plain] : cases) EXPECT_EQ(PlainCaption(caption), plain) << caption;
}

TEST(CommandTable, ToolbarsAndImages) {
  ASSERT_EQ(Toolbars().size(), 3u);
  EXPECT_EQ(Toolbars()[0].name, "Standard");
  EXPECT_EQ(Toolbars()[1].name, "Edit");
  EXPECT_EQ(Toolbars()[2].name, "Build");
  EXPECT_EQ(FindToolbar("Build")->toggleId, "ID_TbrBuild");
  EXPECT_EQ(FindToolbar("Menu"), nullptr);
  // Image indexes are distinct and leave no hole in the strip.
  std::set<int> images;
  for (const CommandInfo& command : Commands()) {
    if (command.image >= 0) {
      EXPECT_TRUE(images.insert(command.image).second) << command.id;
    }
  }
  EXPECT_EQ(static_cast<int>(images.size()), ToolbarImageCount());
  EXPECT_EQ(*images.rbegin(), ToolbarImageCount() - 1);
  // There are as many toolbar-capable commands as there are commands with an image.
  EXPECT_EQ(ToolbarCapableCommands().size(), images.size());
}

}  // namespace
}  // namespace mw::app
