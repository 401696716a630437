// The builder's commands, declared once: one row per tool of the menus, popup
// menus and toolbars, and the trees that arrange them. The window side builds
// its menus, toolbars, tooltips and accelerator table from these rows; the
// command handler dispatches on the string identifier.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mw::app {

// Key codes as the keyboard reports them (virtual-key numbers): letters are
// their upper-case character, digits their character.
enum KeyCode : std::uint8_t {
  kKeyNone = 0,
  kKeyEnter = 0x0D,
  kKeyEscape = 0x1B,
  kKeyInsert = 0x2D,
  kKeyDelete = 0x2E,
  kKeyF1 = 0x70,
  kKeyF2 = 0x71,
  kKeyF4 = 0x73,
  kKeyF5 = 0x74,
  kKeyF7 = 0x76,
};

// Where a command's key is handled.
enum class KeyUse : std::uint8_t {
  kAccelerator,  // in the window's accelerator table
  kShownOnly,    // handled elsewhere (the tree, the system menu); only written in the menu
};

struct KeyChord {
  std::uint8_t key = kKeyNone;  // kKeyNone: the command has no key
  bool control = false;
  bool shift = false;
  bool alt = false;
  KeyUse use = KeyUse::kAccelerator;

  bool Empty() const { return key == kKeyNone; }
};

// The key as menus show it: "Ctrl+Shift+S", "F7", "Del", "Alt+Enter"; "" for none.
std::string KeyText(const KeyChord& chord);

enum class CommandKind : std::uint8_t {
  kAction,  // a plain command
  kCheck,   // toggles a checked state
  kOption,  // one of an option group: exactly one of the group is checked
  kMenu,    // a menu, submenu or popup menu head; never clicked
};

// Tools of the recent-files submenu are made at run time and carry this category.
inline constexpr std::string_view kRecentFilesCategory = "MRU";

// Stands for a separator in the trees below.
inline constexpr std::string_view kSeparator = "-";

// Command numbers: the table's rows lie in [kFirstCommandNumber,
// kFirstRecentFileNumber); entry n (1-based) of the recent-files submenu has
// kFirstRecentFileNumber + n - 1, up to kLastCommandNumber.
inline constexpr int kFirstCommandNumber = 1000;
inline constexpr int kFirstRecentFileNumber = 1900;
inline constexpr int kLastCommandNumber = 1999;
inline constexpr int kMaxRecentFileEntries = kLastCommandNumber - kFirstRecentFileNumber + 1;

struct CommandInfo {
  std::string_view id;           // "ID_BuildPatcher"; the handler dispatches on it
  int number;                    // WM_COMMAND number; stable across versions
  std::string_view caption;      // menu caption with its "&" mnemonic, without the key
  KeyChord key;                  // shown in menus after a tab; see KeyUse
  int image;                     // index in the toolbar image strip; -1 for none
  std::string_view category;     // "File", "Edit", "View", "Build", "Tools", "Help", "Popup"
  std::string_view tooltip;      // short text for the toolbar button's tooltip
  std::string_view description;  // one-line help shown while the menu entry is highlighted
  CommandKind kind = CommandKind::kAction;
  std::string_view group;  // option group of a kOption command ("Arrange"); "" otherwise
};

// Every command, in menu order.
std::span<const CommandInfo> Commands();

// Lookups; nullptr when there is no such command. Identifiers compare exactly.
const CommandInfo* FindCommand(std::string_view id);
const CommandInfo* FindCommandByNumber(int number);
// The row's position in Commands(); -1 when unknown.
int CommandIndex(std::string_view id);

// The caption without "&" mnemonics ("Save Patch Set &As..." -> "Save Patch Set As...").
std::string PlainCaption(std::string_view caption);
// The menu text: caption, and a tab and KeyText when the command has a key.
std::string MenuText(const CommandInfo& command);

// A node of a menu tree: a command (a kMenu command has children), or a separator (kSeparator).
struct MenuNode {
  std::string_view id;
  std::vector<MenuNode> children;
};

// The menu bar: the six menus, each with its entries.
const std::vector<MenuNode>& MenuBar();
// The popup menus of the tree by identifier ("ID_FolderNode", "ID_CodeNode"); nullptr if unknown.
const MenuNode* PopupMenu(std::string_view id);
// The identifiers of the popup menus.
std::vector<std::string_view> PopupMenuIds();

// One of the named toolbars and the buttons it carries by default.
struct ToolbarDefinition {
  std::string_view name;      // "Standard", "Edit", "Build"
  std::string_view toggleId;  // the View > Toolbars command that shows it ("ID_TbrStandard")
  std::string_view caption;   // caption of its band and of its customisation dialog
  std::vector<std::string_view> buttons;  // command ids and kSeparator, in order
};

const std::vector<ToolbarDefinition>& Toolbars();
const ToolbarDefinition* FindToolbar(std::string_view name);

// Commands that may be placed on a toolbar (those with an image), in table order.
std::vector<std::string_view> ToolbarCapableCommands();

// The number of pictures in the toolbar image strip (highest image index + 1).
int ToolbarImageCount();

}  // namespace mw::app
