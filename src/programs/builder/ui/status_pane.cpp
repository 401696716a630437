/*
 * Hosts one list box that fills most of the pane and collects status lines in arrival order.
 * Create must run first: it registers the pane's class, makes the pane, then the list and its
 * font. Every later call reaches the list through list_. AddLine and AddText write with redrawing
 * switched off and finish by scrolling the last line into view. WM_DESTROY frees the font and
 * clears both handles, so that AddLine, Clear and LineCount do nothing afterwards.
 */
#include "programs/builder/ui/status_pane.h"

#include "core/app/main_layout.h"
#include "programs/builder/ui/ui_metrics.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {
constexpr wchar_t kClassName[] = L"MwBuilderStatusPane";
constexpr int kListId = 1;
}  // namespace

bool StatusPane::Create(HWND parent, int id) {
  // The class brush follows the Win32 rule of a system colour index plus one.
  if (!RegisterWindowClass(kClassName, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) return false;
  if (!WindowBase::Create(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, 0,
                          parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)))) {
    return false;
  }
  // The list keeps the order lines arrive in; the pane's own font is the
  // designer's Tahoma 8.25 points.
  list_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY |
                                LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                            0, 0, 0, 0, Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                            ::GetModuleHandleW(nullptr), nullptr);
  if (!list_) return false;
  // The pane owns this font and deletes it on WM_DESTROY; if it cannot be made, the list keeps its
  // default font.
  font_ = CreatePointFont(L"Tahoma", 8.25, false);
  if (font_) ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // The pane is still 0 by 0 here, so the list gets its real size on the first WM_SIZE.
  PlaceList();
  return true;
}

void StatusPane::AddLine(const std::string& text) {
  if (!list_) return;
  // Redrawing stops while the line goes in, so that the list does not
  // flicker once for the insertion and once for the scroll.
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Widen(text).c_str()));
  ScrollToLast();
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

void StatusPane::AddText(const std::string& text) {
  const int count = LineCount();
  // Zero lines covers both an empty list and a pane without a list; in the second case AddLine
  // returns at once.
  if (count <= 0) {
    AddLine(text);
    return;
  }
  // Line count - 1 is the only line changed: a last line "Copying" plus "..." becomes
  // "Copying...".
  const std::wstring line = win::Widen(Line(count - 1) + text);
  // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, which never equals count - 1 because
  // count is at least 1 here.
  const LRESULT selected = ::SendMessageW(list_, LB_GETCURSEL, 0, 0);
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list_, LB_DELETESTRING, count - 1, 0);
  ::SendMessageW(list_, LB_INSERTSTRING, count - 1, reinterpret_cast<LPARAM>(line.c_str()));
  // Deleting the string drops its selection, so the mark goes back only if the last line had it
  // before.
  if (selected == count - 1) ::SendMessageW(list_, LB_SETCURSEL, count - 1, 0);
  ScrollToLast();
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

void StatusPane::Clear() {
  if (list_) ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
}

int StatusPane::LineCount() const {
  return list_ ? static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0)) : 0;
}

std::string StatusPane::Line(int index) const {
  const LRESULT length = ::SendMessageW(list_, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  // One extra character holds the terminating null; LB_GETTEXT returns the length without it, and
  // the resize trims to that.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      ::SendMessageW(list_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
  return win::Narrow(text);
}

void StatusPane::ScrollToLast() {
  const int count = LineCount();
  // Asking for the last line as the top line makes the list scroll as far as it can, so the last
  // line is always in view.
  if (count > 0) ::SendMessageW(list_, LB_SETTOPINDEX, count - 1, 0);
}

void StatusPane::PlaceList() {
  if (!list_) return;
  RECT client{};
  ::GetClientRect(Window(), &client);
  // The list's rectangle comes from the shared layout, given the client size and the screen's twip
  // scale.
  const LayoutRect r = StatusListRect(client.right, client.bottom, ScreenTwipScale());
  ::MoveWindow(list_, r.left, r.top, r.width, r.height, TRUE);
}

LRESULT StatusPane::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      PlaceList();
      return 0;
    case WM_COMMAND:
      // A line selected for reading loses its mark with the focus.
      if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_KILLFOCUS) {
        ::SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      }
      // Every command is consumed here and never reaches WindowBase.
      return 0;
    case WM_SETFOCUS:
      if (list_) ::SetFocus(list_);
      return 0;
    case WM_DESTROY:
      // The handles are cleared and the message still goes on to WindowBase.
      if (font_) ::DeleteObject(font_);
      font_ = nullptr;
      list_ = nullptr;
      break;
    default:
      break;
  }
  return WindowBase::OnMessage(message, wParam, lParam);
}

}  // namespace mw::builder
