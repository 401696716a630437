// Notices of the toolbars, their tooltips and the rebar: tooltip texts, the
// customisation dialog's questions, height changes and the right click.
#include <algorithm>
#include <cstring>

#include "programs/builder/ui/command_bar.h"
#include "programs/builder/ui/command_bar_state.h"

namespace mw::builder {

using app::CommandInfo;

namespace {

template <typename Char>
void CopyText(const std::basic_string<Char>& text, Char* buffer, int capacity) {
  // Nothing is written without a buffer, and a positive capacity also keeps capacity - 1 from
  // wrapping when it becomes a std::size_t.
  if (!buffer || capacity <= 0) return;
  // One place is kept for the terminator, so long text is cut: with capacity 5, the eight
  // characters of "Copy all" give count 4, and the buffer holds "Copy" and a zero.
  const std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
}

// The customisation dialog asks for the n-th button that may be placed.
template <typename Notice, typename Char>
bool ButtonInfo(Notice* notice, const std::basic_string<Char>& (*text)(const CommandInfo&)) {
  const std::vector<std::string_view> ids = app::ToolbarCapableCommands();
  // The dialog asks with iItem 0, 1, 2 and so on until the answer is false: with three placeable
  // commands, items 0 to 2 get a button and item 3 ends the list.
  if (notice->iItem < 0 || notice->iItem >= static_cast<int>(ids.size())) return false;
  const std::string_view id = ids[notice->iItem];
  // This is the same TBBUTTON that SetButtons adds, so a button placed from the dialog matches one
  // from the toolbar's definition.
  notice->tbButton = ToolbarButtonFor(id);
  CopyText(text(*app::FindCommand(id)), notice->pszText, notice->cchText);
  return true;
}

const std::wstring& WideName(const CommandInfo& command) {
  // The static lets a reference be returned through ButtonInfo's function pointer. Each call
  // overwrites it, and ButtonInfo copies it into the notice's buffer at once.
  static std::wstring name;
  name = WideText(app::PlainCaption(command.caption));
  return name;
}

const std::string& AnsiName(const CommandInfo& command) {
  static std::string name;
  name = AnsiText(WideName(command));
  return name;
}

}  // namespace

std::string AnsiText(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // There are two passes: the first call, given no buffer, returns the bytes needed, and the
  // second fills a string of exactly that size. The length is passed explicitly, so no terminator
  // is counted.
  const int length =
      ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

bool CommandBar::OnNotify(const NMHDR* header, LRESULT* result) {
  State& s = *state_;
  if (!header || !s.rebar) return false;
  LRESULT ignored = 0;
  // Callers may pass no result slot. The answer is then written to a local and dropped, so the
  // code below can always store through result.
  if (!result) result = &ignored;
  if (header->hwndFrom == s.rebar) {
    if (header->code == RBN_HEIGHTCHANGE) {
      s.HeightMayHaveChanged();
      return true;
    }
    if (header->code == NM_RCLICK) {
      const auto* mouse = reinterpret_cast<const NMMOUSE*>(header);
      // The notice carries the band's index, not its id, and reading the id maps it back to a
      // toolbar. For a negative index no band is read, and lastToolbarClicked keeps its earlier
      // value, which Customize falls back on when given no name.
      const int band = static_cast<int>(mouse->dwItemSpec);
      REBARBANDINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = RBBIM_ID;
      if (band >= 0 &&
          SendMessageW(s.rebar, RB_GETBANDINFOW, band, reinterpret_cast<LPARAM>(&info))) {
        for (const State::Toolbar& toolbar : s.toolbars) {
          if (toolbar.bandId == info.wID) s.lastToolbarClicked = toolbar.definition->name;
        }
      }
      s.ShowToolbarsMenu();
      return true;
    }
    return false;
  }
  // Toolbars send their notices to the frame (TB_SETPARENT in BuildToolbars), which passes them
  // here, and each is matched to its toolbar by window.
  if (State::Toolbar* toolbar = s.ToolbarOfWindow(header->hwndFrom)) {
    return s.OnToolbarNotify(*toolbar, header, result);
  }
  // Tooltips of the toolbars name the command by its number.
  if (header->code == TTN_GETDISPINFOW || header->code == TTN_GETDISPINFOA) {
    bool ours = false;
    // A tooltip window counts only if one of the toolbars owns it. idFrom is the button's command
    // number, as ToolbarButtonFor sets it.
    for (const State::Toolbar& toolbar : s.toolbars) {
      ours = ours || reinterpret_cast<HWND>(SendMessageW(toolbar.window, TB_GETTOOLTIPS, 0, 0)) ==
                         header->hwndFrom;
    }
    const CommandInfo* command = app::FindCommandByNumber(static_cast<int>(header->idFrom));
    if (!ours || !command) return false;
    if (header->code == TTN_GETDISPINFOW) {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(header));
      // The text is held in State because lpszText must still point at it after this returns. A
      // null hinst marks lpszText as a string, not a resource id.
      s.tipText = s.TooltipText(*command);
      info->lpszText = s.tipText.data();
      info->hinst = nullptr;
    } else {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
      s.tipAnsiText = AnsiText(s.TooltipText(*command));
      info->lpszText = s.tipAnsiText.data();
      info->hinst = nullptr;
    }
    *result = 0;
    return true;
  }
  return false;
}

bool CommandBar::State::OnToolbarNotify(Toolbar& toolbar, const NMHDR* header, LRESULT* result) {
  auto* mutableHeader = const_cast<NMHDR*>(header);
  switch (header->code) {
    // Info tips are copied into the toolbar's own buffer, cut to cchTextMax. An unknown command
    // number is left to default handling.
    case TBN_GETINFOTIPW: {
      auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(mutableHeader);
      const CommandInfo* command = app::FindCommandByNumber(tip->iItem);
      if (!command) return false;
      CopyText(TooltipText(*command), tip->pszText, tip->cchTextMax);
      *result = 0;
      return true;
    }
    case TBN_GETINFOTIPA: {
      auto* tip = reinterpret_cast<NMTBGETINFOTIPA*>(mutableHeader);
      const CommandInfo* command = app::FindCommandByNumber(tip->iItem);
      if (!command) return false;
      CopyText(AnsiText(TooltipText(*command)), tip->pszText, tip->cchTextMax);
      *result = 0;
      return true;
    }
    // This answer hides the customisation dialog's Help button.
    case TBN_INITCUSTOMIZE:
      *result = TBNRF_HIDEHELP;
      return true;
    case TBN_BEGINADJUST:
    case TBN_ENDADJUST:
      *result = 0;
      return true;
    case TBN_QUERYINSERT:
    case TBN_QUERYDELETE:
      *result = TRUE;
      return true;
    // ButtonInfo's answer becomes the result: it turns false once iItem passes the last placeable
    // command.
    case TBN_GETBUTTONINFOW:
      *result =
          ButtonInfo<NMTOOLBARW, wchar_t>(reinterpret_cast<NMTOOLBARW*>(mutableHeader), &WideName);
      return true;
    case TBN_GETBUTTONINFOA:
      *result =
          ButtonInfo<NMTOOLBARA, char>(reinterpret_cast<NMTOOLBARA*>(mutableHeader), &AnsiName);
      return true;
    // Reset drops the user's changes and puts back the definition's buttons.
    case TBN_RESET: {
      const std::vector<std::string> buttons(toolbar.definition->buttons.begin(),
                                             toolbar.definition->buttons.end());
      SetButtons(toolbar, buttons);
      *result = 0;
      return true;
    }
    case TBN_TOOLBARCHANGE:
      FitBand(toolbar);
      *result = 0;
      return true;
    // The right-clicked toolbar becomes the one Customize takes when given no name.
    case NM_RCLICK:
      lastToolbarClicked = toolbar.definition->name;
      ShowToolbarsMenu();
      *result = TRUE;
      return true;
    default:
      return false;
  }
}

// The View > Toolbars submenu at the pointer, as a right click on a toolbar shows it.
void CommandBar::State::ShowToolbarsMenu() {
  HMENU toolbarsMenu = nullptr;
  // The menu is found among the built submenus by its node id. If there is none, nothing is shown.
  for (const auto& [node, handle] : submenus) {
    if (node->id == "ID_Toolbars") toolbarsMenu = handle;
  }
  if (!toolbarsMenu) return;
  // onRefresh runs first so the menu's checks are current when it opens.
  if (onRefresh) onRefresh();
  POINT point{};
  GetCursorPos(&point);
  // TPM_RETURNCMD returns the chosen item's number, or 0 when the menu is dismissed, and
  // TPM_NONOTIFY keeps notices from the frame. The choice then runs through ClickNumber like any
  // click.
  const int number = static_cast<int>(
      TrackPopupMenuEx(toolbarsMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x,
                       point.y, frame, nullptr));
  if (number != 0) ClickNumber(number);
}

}  // namespace mw::builder
