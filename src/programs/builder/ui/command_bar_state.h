// The command bar's inner state, shared by its source files (not for users of
// the bar).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/command_table.h"
#include "programs/builder/ui/command_bar.h"
#include "programs/win/text.h"

namespace mw::builder {

struct CommandBar::State {
  HWND frame = nullptr;
  HINSTANCE instance = nullptr;
  ClickHandler onClick;
  TextHandler onMenuHelp;
  RefreshHandler onRefresh;
  RefreshHandler onHeightChanged;

  app::CommandStates shown;

  // Menus. Every menu made from a tree node, the menu bar first; a menu's
  // items are re-made from its node when an entry's visibility changes.
  struct Menu {
    HMENU handle = nullptr;
    const app::MenuNode* node = nullptr;  // nullptr for the recent-files submenu
    std::vector<int> items;               // command row of each position; -1 separator
  };
  std::vector<Menu> menus;
  HMENU menuBar = nullptr;
  HMENU recentMenu = nullptr;
  std::map<std::string, HMENU, std::less<>> popups;
  std::map<const app::MenuNode*, HMENU> submenus;
  std::vector<std::string> recentFiles;

  // Toolbars, in the command table's order (bands may be in another).
  struct Toolbar {
    const app::ToolbarDefinition* definition = nullptr;
    HWND window = nullptr;
    UINT bandId = 0;
  };
  HWND rebar = nullptr;
  std::vector<Toolbar> toolbars;
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST largeImages = nullptr;
  app::ToolbarOptions options;
  Toolbar* customizing = nullptr;
  std::string lastToolbarClicked;  // the toolbar of the last right click
  std::wstring tipText;            // live until the tooltip has copied them
  std::string tipAnsiText;

  // Keys: the accelerator table holds the enabled commands' keys only.
  HACCEL accelerators = nullptr;
  std::vector<int> acceleratorRows;

  // Menus (command_bar_menus.cpp).
  bool BuildMenus();
  void FillMenu(Menu& menu);
  void RefillMenusWith(int row);
  void ApplyMenuState(int row);
  void FillRecentMenu();
  void DestroyMenus();

  // Toolbars (command_bar_toolbars.cpp).
  bool BuildToolbars();
  void SetButtons(Toolbar& toolbar, const std::vector<std::string>& buttons);
  void FitBand(Toolbar& toolbar);
  void ApplyButtonState(int row);
  void UseImages();
  bool OnToolbarNotify(Toolbar& toolbar, const NMHDR* header, LRESULT* result);
  void ShowToolbarsMenu();
  void DestroyToolbars();
  Toolbar* FindToolbar(std::string_view name);
  Toolbar* ToolbarOfWindow(HWND window);
  void HeightMayHaveChanged();

  // Keys and clicks (command_bar.cpp).
  void RebuildAccelerators();
  bool ClickNumber(int number);
  std::wstring TooltipText(const app::CommandInfo& command) const;
};

// The button of a command id, or a separator for app::kSeparator.
TBBUTTON ToolbarButtonFor(std::string_view id);

// The product's text (UTF-8) for the wide-character windows.
inline std::wstring WideText(std::string_view text) { return win::Widen(text); }
// Text in the ANSI code page, for the controls' "A" notifications.
std::string AnsiText(std::wstring_view wide);

}  // namespace mw::builder
