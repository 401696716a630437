// The builder's menus and toolbars: the menu bar, the tree's popup menus, a
// rebar with the toolbars "Standard", "Edit" and "Build", their tooltips, the
// accelerator table and the toolbar customisation dialog, all built from the
// command table (core/app/command_table.h).
//
// CommandBar is not a window of its own. The frame that hosts it forwards
// WM_COMMAND, WM_NOTIFY, WM_MENUSELECT, WM_INITMENUPOPUP and WM_SIZE; the
// program's message loop (win/message_loop.h) reads its keys. Every
// chosen tool, from a menu, a button, a popup menu or a key, arrives at the
// one click handler with its string identifier; a disabled tool's click is
// refused and never arrives. Everything runs on the frame's thread.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/command_states.h"
#include "core/app/toolbar_layout.h"

namespace mw::builder {

struct ToolClick {
  std::string id;        // the command's identifier; for a recent file its full path
  std::string category;  // the command's category; "MRU" for a recent file
  int recentIndex = 0;   // 1-based position in the recent-files list; 0 otherwise
};

// Where the layout files are read and written. The program's folder is where
// the builder has always kept them; when it cannot be written there (a
// protected installation folder) they go to the user's folder instead.
struct LayoutLocation {
  std::string programFolder;  // the builder's folder, with or without a trailing backslash
  std::string userFolder;     // a per-user folder; "" for none
};

// What LoadLayout found.
struct LayoutLoadResult {
  bool layoutRead = false;           // a Layout.atb was read and applied
  bool optionsRead = false;          // a Layout.cfg was read and applied
  std::vector<std::string> refused;  // files that exist but were not taken, with the reason
};

class CommandBar {
 public:
  using ClickHandler = std::function<void(const ToolClick& click)>;
  using TextHandler = std::function<void(std::string_view text)>;
  using RefreshHandler = std::function<void()>;

  CommandBar();
  ~CommandBar();
  CommandBar(const CommandBar&) = delete;
  CommandBar& operator=(const CommandBar&) = delete;

  // Builds everything and sets the menu bar on the frame. The toolbars'
  // pictures come from the resources of `instance` (the module that links
  // command_bar.rc). False, with nothing left behind, when a window, menu or
  // image list could not be made. The bar starts with every command enabled,
  // unchecked and visible, the default toolbar layout and default options.
  bool Create(HWND frame, HINSTANCE instance);
  // Takes the menu bar off the frame and frees what Create made. Call it from
  // the frame's WM_DESTROY at the latest (the destructor calls it too): a
  // window destroys the menu bar it still holds.
  void Destroy();

  void SetClickHandler(ClickHandler handler);
  // Receives the description of the highlighted menu entry, "" when the menu closes.
  void SetMenuHelpHandler(TextHandler handler);
  // Called right before a menu or popup menu opens and before a key is
  // translated, so that the frame can Apply fresh states first.
  void SetRefreshHandler(RefreshHandler handler);
  // Called when the rebar's height changed (a toolbar shown or hidden, a band
  // moved to another row), so that the frame lays out its panes again.
  void SetHeightChangedHandler(RefreshHandler handler);

  // Messages forwarded by the frame. OnCommand and OnNotify return true when
  // the message was the bar's (and *result holds the answer for WM_NOTIFY).
  bool OnCommand(WPARAM wParam, LPARAM lParam);
  bool OnNotify(const NMHDR* header, LRESULT* result);
  void OnMenuSelect(WPARAM wParam, LPARAM lParam);
  void OnInitMenuPopup(HMENU menu);
  // Re-fits the rebar to the frame's client width.
  void OnSize();

  // Keys. The bar keeps the program's message loop (win::SetAccelerators)
  // supplied with a table of the enabled commands' keys, refreshed before
  // each key (win::SetKeyRefresh) and remade when that set changes; keys of
  // disabled commands pass through to the focused window (so Esc still ends
  // a label edit while Stop Build is off). TranslateKey: the loop's own
  // translation of one message; true when it became a click (do not
  // dispatch it then).
  bool TranslateKey(MSG* message);

  // States: changes only what differs from what is shown. A hidden menu
  // entry is taken out of its menu (with a separator that would be left
  // doubled) and put back when it is visible again.
  void Apply(const app::CommandStates& states);
  const app::CommandStates& Shown() const;

  // As a user's click on the tool: false (and no handler call) when the
  // command is unknown, a menu head or disabled.
  bool Click(std::string_view id);

  // The entries of the "Recent Files" submenu, most recent first (full
  // paths, shown numbered); entry n clicks as {path, "MRU", n}. ID_RecentFiles
  // is shown exactly when the list is not empty.
  void SetRecentFiles(const std::vector<std::string>& paths);

  // Shows a popup menu ("ID_FolderNode", "ID_CodeNode") at a screen point and
  // clicks the chosen entry; returns after the menu has closed.
  void ShowPopup(std::string_view id, POINT screen);

  // The named toolbars ("Standard", "Edit", "Build").
  bool IsToolbarVisible(std::string_view name) const;
  void ShowToolbar(std::string_view name, bool visible);
  // Opens the customisation dialog of a toolbar and returns when it closes.
  // An empty name stands for the toolbar last right-clicked, or else the
  // first one shown.
  void Customize(std::string_view name);

  // Pixels the rebar takes at the top of the frame's client area (0 when no
  // toolbar is visible).
  int Height() const;
  HWND RebarWindow() const;
  HWND ToolbarWindow(std::string_view name) const;
  HMENU MenuBar() const;
  HMENU PopupMenu(std::string_view id) const;

  // The toolbars' present arrangement and the options, and applying others.
  app::ToolbarLayout CurrentLayout() const;
  void ApplyLayout(const app::ToolbarLayout& layout);  // must be valid
  const app::ToolbarOptions& Options() const;
  void SetOptions(const app::ToolbarOptions& options);

  // Writes Layout.atb and Layout.cfg (each whole or not at all) to the
  // program's folder, or to the user's folder when the program's cannot be
  // written; a copy left in the user's folder is removed once the program's
  // folder takes the files again. False when a file could be written nowhere.
  bool SaveLayout(const LayoutLocation& location) const;
  // Reads each file from the user's folder when it is there, else from the
  // program's; a file that is missing or damaged leaves that part as it is.
  LayoutLoadResult LoadLayout(const LayoutLocation& location);

  // The usual location: the folder of the running program, and
  // %APPDATA%\Quiverly\Mendwell 2001.
  static LayoutLocation DefaultLayoutLocation();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace mw::builder
