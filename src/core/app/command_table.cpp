/*
 * Holds the builder's command rows in one constant array and derives everything else from it.
 * Lookups by identifier, by WM_COMMAND number or by position scan that array linearly, and
 * KeyText, PlainCaption and MenuText turn a row's key and caption into display text. The menu bar,
 * the two tree popup menus and the three toolbars are static trees that name rows only by string
 * identifier. They are built once on first call and returned by reference, so the pointers handed
 * out stay valid for the rest of the run. ToolbarCapableCommands and ToolbarImageCount read the
 * image column of the same array, so a new row with an image widens the toolbar image strip.
 */
#include "core/app/command_table.h"

#include <algorithm>

namespace mw::app {

namespace {

using enum CommandKind;

// An all-default chord: its key is kKeyNone, so Empty() is true, KeyText gives "" and MenuText
// adds no tab.
constexpr KeyChord kNoKey{};
// The chord builders set only the modifier flags and mark the key kAccelerator, so the window side
// enters it in its accelerator table unless Shown wraps it.
constexpr KeyChord Key(std::uint8_t key) {
  return {key, false, false, false, KeyUse::kAccelerator};
}
constexpr KeyChord Ctrl(std::uint8_t key) {
  return {key, true, false, false, KeyUse::kAccelerator};
}
constexpr KeyChord CtrlShift(std::uint8_t key) {
  return {key, true, true, false, KeyUse::kAccelerator};
}
constexpr KeyChord Alt(std::uint8_t key) { return {key, false, false, true, KeyUse::kAccelerator}; }
// Keys that belong to another window (the tree's F2 and Delete, which must
// reach the label editor, and the system's Alt+F4): only written in the menu.
constexpr KeyChord Shown(KeyChord chord) {
  // The chord is taken by value, so the caller's copy is untouched; only the use changes, and the
  // key and modifiers still print in the menu.
  chord.use = KeyUse::kShownOnly;
  return chord;
}

// Numbers are grouped by menu, a hundred to a menu, and never reused: a
// saved toolbar layout names commands by identifier, tests and tools that
// post WM_COMMAND by number.
constexpr CommandInfo kCommands[] = {
    // File
    {"ID_File", 1000, "&File", kNoKey, -1, "File", "", "", kMenu, ""},
    {"ID_NewPatchSet", 1001, "&New Patch Set", Ctrl('N'), 0, "File", "New Patch Set",
     "Creates a new, empty patch set.", kAction, ""},
    {"ID_OpenPatchSet", 1002, "&Open Patch Set", Ctrl('O'), 1, "File", "Open Patch Set",
     "Opens an existing patch set file.", kAction, ""},
    {"ID_SavePatchSet", 1003, "&Save Patch Set", Ctrl('S'), 2, "File", "Save Patch Set",
     "Saves the patch set.", kAction, ""},
    {"ID_SavePatchSetAs...", 1004, "Save Patch Set &As...", CtrlShift('S'), 3, "File",
     "Save Patch Set As", "Saves the patch set under a new name.", kAction, ""},
    {"ID_PatcherOptions", 1005, "&Patch Set Properties", Alt(kKeyEnter), 4, "File",
     "Patch Set Properties", "Shows and changes the properties of the patch set.", kAction, ""},
    {"ID_RecentFiles", 1006, "Recent &Files", kNoKey, -1, "File", "",
     "Opens one of the patch sets used last.", kMenu, ""},
    {"ID_Exit", 1007, "E&xit", Shown(Alt(kKeyF4)), -1, "File", "Exit",
     "Closes the builder, asking to save changes.", kAction, ""},
    // Edit
    {"ID_Edit", 1100, "&Edit", kNoKey, -1, "Edit", "", "", kMenu, ""},
    {"ID_AddItems", 1101, "&Add Items", Key(kKeyInsert), 5, "Edit", "Add Items",
     "Adds files to update, add or remove to the patch set.", kAction, ""},
    {"ID_EditItem", 1102, "&Edit Item", Shown(Key(kKeyEnter)), 6, "Edit", "Edit Item",
     "Changes the selected item.", kAction, ""},
    {"ID_Rename", 1103, "Rena&me Folder", Shown(Key(kKeyF2)), 7, "Edit", "Rename Folder",
     "Renames the selected folder.", kAction, ""},
    {"ID_Delete", 1104, "&Delete", Shown(Key(kKeyDelete)), 8, "Edit", "Delete",
     "Removes the selected item or folder from the patch set.", kAction, ""},
    // View
    {"ID_View", 1200, "&View", kNoKey, -1, "View", "", "", kMenu, ""},
    {"ID_Toolbars", 1201, "Toolbars", kNoKey, -1, "View", "", "Shows or hides the toolbars.", kMenu,
     ""},
    {"ID_TbrStandard", 1202, "&Standard", kNoKey, -1, "View", "Standard toolbar",
     "Shows or hides the Standard toolbar.", kCheck, ""},
    {"ID_TbrEdit", 1203, "&Edit", kNoKey, -1, "View", "Edit toolbar",
     "Shows or hides the Edit toolbar.", kCheck, ""},
    {"ID_TbrBuild", 1204, "&Build", kNoKey, -1, "View", "Build toolbar",
     "Shows or hides the Build toolbar.", kCheck, ""},
    {"ID_CustomizeToolbars", 1205, "&Customize Toolbars", kNoKey, -1, "View", "Customize Toolbars",
     "Chooses the buttons of a toolbar.", kAction, ""},
    {"ID_StatusBar", 1206, "&Status Bar", kNoKey, -1, "View", "Status Bar",
     "Shows or hides the status bar.", kCheck, ""},
    {"ID_ExpandAll", 1207, "&Expand All", kNoKey, 9, "View", "Expand All",
     "Opens every folder of the patch tree.", kAction, ""},
    {"ID_CollapseAll", 1208, "&Collapse All", kNoKey, 10, "View", "Collapse All",
     "Closes every folder of the patch tree.", kAction, ""},
    {"ID_ArrangeIcons", 1211, "Arrange Icons", kNoKey, -1, "View", "",
     "Chooses the order of the patch tree.", kMenu, ""},
    {"ID_SortbyName", 1209, "Sort by &Name", kNoKey, -1, "View", "Sort by Name",
     "Orders the items of each folder by name.", kOption, "Arrange"},
    {"ID_SortbyType", 1210, "Sort by &Type", kNoKey, -1, "View", "Sort by Type",
     "Orders the items of each folder by file type, then by name.", kOption, "Arrange"},
    // Build
    {"ID_Build", 1300, "&Build", kNoKey, -1, "Build", "", "", kMenu, ""},
    {"ID_TestFilesAvailability", 1301, "&Test Files Availability", kNoKey, 11, "Build",
     "Test Files Availability", "Checks that every file the patch set names exists.", kAction, ""},
    {"ID_BuildPatcher", 1302, "&Build the 'Mendwell Update Wizard'", Key(kKeyF7), 12, "Build",
     "Build the Update Wizard", "Builds the patcher from the patch set.", kAction, ""},
    {"ID_StopBuild", 1303, "&Stop Build", Key(kKeyEscape), 13, "Build", "Stop Build",
     "Stops the build after the current item.", kAction, ""},
    {"ID_OpenOutputFolder", 1304, "Open the Output Folder", kNoKey, 14, "Build",
     "Open the Output Folder", "Opens the folder the patcher is written to.", kAction, ""},
    {"ID_RunPatcher", 1305, "&Run the 'Mendwell Update Wizard'", Key(kKeyF5), 15, "Build",
     "Run the Update Wizard", "Runs the patcher built last.", kAction, ""},
    // Tools
    {"ID_Tools", 1400, "&Tools", kNoKey, -1, "Tools", "", "", kMenu, ""},
    {"ID_Configure", 1401, "&Configure Mendwell 2001", kNoKey, 16, "Tools", "Options",
     "Changes the builder's options.", kAction, ""},
    // Help
    {"ID_Help", 1500, "&Help", kNoKey, -1, "Help", "", "", kMenu, ""},
    {"ID_Contents", 1501, "&Contents...", Key(kKeyF1), 17, "Help", "Help Contents",
     "Opens the help at its contents.", kAction, ""},
    {"ID_Index", 1502, "&Index...", kNoKey, -1, "Help", "Help Index",
     "Opens the help at its index.", kAction, ""},
    {"ID_QuiverlyOntheWeb", 1503, "Quiverly On the &Web", kNoKey, -1, "Help", "Quiverly On the Web",
     "Opens the maker's web page.", kAction, ""},
    {"ID_AboutQvPatchCreator", 1504, "&About Quiverly Mendwell 2001", kNoKey, -1, "Help", "About",
     "Shows the program's version and copyright.", kAction, ""},
    // Popup menus of the patch tree
    {"ID_FolderNode", 1600, "FolderNode", kNoKey, -1, "Popup", "", "", kMenu, ""},
    {"ID_CodeNode", 1601, "CodeNode", kNoKey, -1, "Popup", "", "", kMenu, ""},
};

// Only named keys are listed; an empty view sends KeyText on to its F-key range test or to the
// key's own character, so letters and digits need no case here.
std::string_view KeyName(std::uint8_t key) {
  switch (key) {
    case kKeyEnter:
      return "Enter";
    case kKeyEscape:
      return "Esc";
    case kKeyInsert:
      return "Ins";
    case kKeyDelete:
      return "Del";
    default:
      return {};
  }
}

// Separator's id is kSeparator, which no row carries, so FindCommand returns nullptr for it and
// callers must test for it before looking it up.
MenuNode Entry(std::string_view id) { return {id, {}}; }
MenuNode Separator() { return {kSeparator, {}}; }
MenuNode Menu(std::string_view id, std::vector<MenuNode> children) {
  return {id, std::move(children)};
}

// Both popup menus use this submenu; each call builds a fresh copy because MenuNode holds its
// children by value.
MenuNode ArrangeIcons() {
  return Menu("ID_ArrangeIcons", {Entry("ID_SortbyName"), Entry("ID_SortbyType")});
}

}  // namespace

// Modifiers are written in the fixed order Ctrl, Shift, Alt; for example Shown(Alt(kKeyF4)) sets
// alt, KeyName has no name for 0x73, 0x73 lies in the F range, 0x73 - 0x70 + 1 = 4, giving
// "Alt+F4".
std::string KeyText(const KeyChord& chord) {
  // MenuText tests Empty() itself before adding its tab, so this branch matters only to direct
  // callers.
  if (chord.Empty()) return {};
  std::string text;
  if (chord.control) text += "Ctrl+";
  if (chord.shift) text += "Shift+";
  if (chord.alt) text += "Alt+";
  const std::string_view name = KeyName(chord.key);
  if (!name.empty()) {
    text += name;
  } else if (chord.key >= kKeyF1 && chord.key < kKeyF1 + 24) {
    text += "F" + std::to_string(chord.key - kKeyF1 + 1);
  } else {
    // Any other key is written as its own character, which fits letters and digits whose codes are
    // their characters: Ctrl('N') gives "Ctrl+N".
    text += static_cast<char>(chord.key);
  }
  return text;
}

// The span views the static array, so it never dangles and keeps the table's order.
std::span<const CommandInfo> Commands() { return kCommands; }

// Goes through CommandIndex, so a lookup by identifier and a lookup by position always land on the
// same row.
const CommandInfo* FindCommand(std::string_view id) {
  const int index = CommandIndex(id);
  return index < 0 ? nullptr : &kCommands[index];
}

// A linear scan where the first row with the number wins; recent-file numbers from
// kFirstRecentFileNumber have no row here, so they give nullptr.
const CommandInfo* FindCommandByNumber(int number) {
  for (const CommandInfo& command : kCommands) {
    if (command.number == number) return &command;
  }
  return nullptr;
}

// Comparison is exact and case-sensitive, so "id_file" is unknown; the first matching row wins.
int CommandIndex(std::string_view id) {
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    if (kCommands[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// Each "&" followed by another character is dropped and that character is kept, so "E&xit" becomes
// "Exit" and "&&" becomes "&"; a lone "&" at the very end is kept, since nothing follows it.
std::string PlainCaption(std::string_view caption) {
  std::string text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // "&&" stands for one "&" that is shown.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

// The caption keeps its "&" so the menu can still underline the mnemonic; "&Expand All" has no key
// and gets no tab, while "&Delete" becomes "&Delete\tDel" even though its key is shown only.
std::string MenuText(const CommandInfo& command) {
  std::string text(command.caption);
  if (!command.key.Empty()) text += "\t" + KeyText(command.key);
  return text;
}

// Built once on first call. ID_RecentFiles is an empty submenu here, and the View menu lists the
// two sort options directly, while the Arrange Icons submenu appears only in the popups.
const std::vector<MenuNode>& MenuBar() {
  static const std::vector<MenuNode> menus = {
      Menu("ID_File", {Entry("ID_NewPatchSet"), Entry("ID_OpenPatchSet"), Separator(),
                       Entry("ID_SavePatchSet"), Entry("ID_SavePatchSetAs..."), Separator(),
                       Entry("ID_PatcherOptions"), Separator(), Menu("ID_RecentFiles", {}),
                       Separator(), Entry("ID_Exit")}),
      Menu("ID_Edit", {Entry("ID_AddItems"), Entry("ID_EditItem"), Separator(), Entry("ID_Rename"),
                       Separator(), Entry("ID_Delete")}),
      Menu("ID_View",
           {Menu("ID_Toolbars", {Entry("ID_TbrStandard"), Entry("ID_TbrEdit"), Entry("ID_TbrBuild"),
                                 Separator(), Entry("ID_CustomizeToolbars")}),
            Entry("ID_StatusBar"), Separator(), Entry("ID_ExpandAll"), Entry("ID_CollapseAll"),
            Separator(), Entry("ID_SortbyName"), Entry("ID_SortbyType")}),
      Menu("ID_Build", {Entry("ID_TestFilesAvailability"), Separator(), Entry("ID_BuildPatcher"),
                        Entry("ID_StopBuild"), Separator(), Entry("ID_OpenOutputFolder"),
                        Entry("ID_RunPatcher")}),
      Menu("ID_Tools", {Entry("ID_Configure")}),
      Menu("ID_Help", {Entry("ID_Contents"), Entry("ID_Index"), Separator(),
                       Entry("ID_QuiverlyOntheWeb"), Separator(), Entry("ID_AboutQvPatchCreator")}),
  };
  return menus;
}

namespace {
// Kept out of the interface; callers reach a popup through PopupMenu or list them through
// PopupMenuIds.
const std::vector<MenuNode>& Popups() {
  static const std::vector<MenuNode> popups = {
      Menu("ID_FolderNode", {Entry("ID_AddItems"), Separator(), Entry("ID_Rename"),
                             Entry("ID_Delete"), Separator(), ArrangeIcons()}),
      Menu("ID_CodeNode", {Entry("ID_AddItems"), Entry("ID_EditItem"), Separator(),
                           Entry("ID_Delete"), Separator(), ArrangeIcons()}),
  };
  return popups;
}
}  // namespace

// Returns a pointer into the static vector, valid for the rest of the run; unknown ids, including
// those of the menu bar's menus, give nullptr.
const MenuNode* PopupMenu(std::string_view id) {
  for (const MenuNode& popup : Popups()) {
    if (popup.id == id) return &popup;
  }
  return nullptr;
}

// The ids come in declaration order: "ID_FolderNode", then "ID_CodeNode".
std::vector<std::string_view> PopupMenuIds() {
  std::vector<std::string_view> ids;
  for (const MenuNode& popup : Popups()) ids.push_back(popup.id);
  return ids;
}

// These are the default buttons only; each toolbar's toggleId ties it to its kCheck row in the
// View > Toolbars submenu.
const std::vector<ToolbarDefinition>& Toolbars() {
  static const std::vector<ToolbarDefinition> toolbars = {
      {"Standard",
       "ID_TbrStandard",
       "Standard",
       {"ID_NewPatchSet", "ID_OpenPatchSet", "ID_SavePatchSet", kSeparator, "ID_PatcherOptions",
        kSeparator, "ID_Contents"}},
      {"Edit",
       "ID_TbrEdit",
       "Edit",
       {"ID_AddItems", "ID_EditItem", "ID_Rename", "ID_Delete", kSeparator, "ID_ExpandAll",
        "ID_CollapseAll"}},
      {"Build",
       "ID_TbrBuild",
       "Build",
       {"ID_TestFilesAvailability", "ID_BuildPatcher", "ID_StopBuild", kSeparator,
        "ID_OpenOutputFolder", "ID_RunPatcher"}},
  };
  return toolbars;
}

// The name is compared exactly with ToolbarDefinition::name ("Standard", "Edit", "Build"), not
// with the caption.
const ToolbarDefinition* FindToolbar(std::string_view name) {
  for (const ToolbarDefinition& toolbar : Toolbars()) {
    if (toolbar.name == name) return &toolbar;
  }
  return nullptr;
}

// A command qualifies only by having image >= 0; every kMenu and kCheck row carries -1, so none of
// them appears.
std::vector<std::string_view> ToolbarCapableCommands() {
  std::vector<std::string_view> ids;
  for (const CommandInfo& command : kCommands) {
    if (command.image >= 0) ids.push_back(command.id);
  }
  return ids;
}

int ToolbarImageCount() {
  int count = 0;
  // The result is the highest image index plus one, not the number of rows with images: images 0
  // to 17 give 18, and a table with no images gives 0.
  for (const CommandInfo& command : kCommands) count = std::max(count, command.image + 1);
  return count;
}

}  // namespace mw::app
