/*
 * Gives the builder's dialogs UTF-8 access to control text and list boxes, checks that file names
 * survive conversion exactly, wires link labels, and calls help. ExactControlText and
 * CheckExactNames rely on NarrowExact to detect text that has no exact UTF-8 form;
 * AcceptChosenName catches the same case in picked paths by looking for the replacement character.
 * LinkLabels makes itself the site of each link control and routes clicks back by window handle.
 */
#include "programs/builder/dialogs/dialog_support.h"

#include <cwchar>

#include "core/common/trap.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"
#include "programs/controls/control_window.h"
#include "programs/win/text.h"

namespace mw::builder {

std::string ControlText(HWND dialog, int id) {
  return win::Narrow(win::WindowText(::GetDlgItem(dialog, id)));
}

void SetControlText(HWND dialog, int id, const std::string& text) {
  ::SetDlgItemTextW(dialog, id, win::Widen(text).c_str());
}

std::optional<std::string> ExactControlText(HWND dialog, int id) {
  return win::NarrowExact(win::WindowText(::GetDlgItem(dialog, id)));
}

std::string InexactNameMessage(const std::string& shown) {
  return "The name '" + shown +
         "' contains characters that cannot be stored in a patch set (an unpaired UTF-16 "
         "surrogate, which the file system allows but no text can hold). Please rename the file "
         "or folder, or choose another one.";
}

namespace {
// Both the typed-box check and the picked-path check share this one warning text, title and icon.
void WarnInexact(const std::string& shown, platform::IPrompt& prompt) {
  platform::PromptRequest request;
  request.text = InexactNameMessage(shown);
  request.title = std::string(kMessageTitle);
  request.icon = platform::PromptIcon::Exclamation;
  prompt.Ask(request);
}
}  // namespace

// Ids with no control in this dialog are skipped, so one id list serves every page kind. It stops
// at the first inexact box, so at most one warning appears.
bool CheckExactNames(HWND dialog, std::initializer_list<int> ids, platform::IPrompt& prompt) {
  for (int id : ids) {
    HWND box = ::GetDlgItem(dialog, id);
    if (!box || ExactControlText(dialog, id)) continue;
    WarnInexact(ControlText(dialog, id), prompt);
    ::SetFocus(box);
    return false;
  }
  return true;
}

bool AcceptChosenName(const std::string& chosen, platform::IPrompt& prompt) {
  // The file dialogs give such a character as U+FFFD.
  if (chosen.find("\xEF\xBF\xBD") == std::string::npos) return true;
  WarnInexact(chosen, prompt);
  return false;
}

// An id that is not one of the builder's control windows is ignored. Every link gets this object
// as its site and is initialised, but only the QvLinkEx class receives the caption.
void LinkLabels::Attach(HWND dialog, int id, const std::string& caption,
                        std::function<void()> onClick) {
  HWND window = ::GetDlgItem(dialog, id);
  controls::ControlWindow* link = controls::ControlWindow::FromWindow(window);
  if (!link) return;
  controls::IControl& control = link->Control();
  control.SetSite(this);
  control.InitNew();
  if (std::string(control.ClassName()) == "QvLinkEx") {
    static_cast<controls::ILinkEx&>(control).SetCaption(caption);
  }
  // Entries accumulate; attaching the same control twice registers two handlers, and Click runs
  // both.
  entries_.push_back({window, std::move(onClick)});
}

// Matches by window handle and runs every entry that has a handler.
void LinkLabels::Click(controls::IControl& link) {
  for (const Entry& entry : entries_) {
    if (entry.window == link.hwnd() && entry.onClick) entry.onClick();
  }
}

// The frame's screen rectangle is mapped as two points into the parent's client coordinates. The
// child takes the frame's position and size at the top of the z-order without being activated.
void PlaceOverFrame(HWND child, HWND parent, int frameId) {
  RECT frame{};
  ::GetWindowRect(::GetDlgItem(parent, frameId), &frame);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&frame), 2);
  ::SetWindowPos(child, HWND_TOP, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOACTIVATE);
}

void SetListRows(HWND dialog, int id, const std::vector<std::string>& rows, int selected) {
  HWND list = ::GetDlgItem(dialog, id);
  ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& row : rows) {
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Widen(row).c_str()));
  }
  // An out-of-range index leaves no row selected. For example, selected -1, or 3 with three rows,
  // selects nothing.
  if (selected >= 0 && selected < static_cast<int>(rows.size())) {
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
}

int SelectedListRow(HWND dialog, int id) {
  const LRESULT row = ::SendDlgItemMessageW(dialog, id, LB_GETCURSEL, 0, 0);
  return row == LB_ERR ? -1 : static_cast<int>(row);
}

std::vector<std::string> ListRows(HWND dialog, int id) {
  HWND list = ::GetDlgItem(dialog, id);
  std::vector<std::string> rows;
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT row = 0; row < count; ++row) {
    const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    // Allows one extra character for the terminator and treats a negative length (LB_ERR) as
    // empty. The string is then trimmed to its real length.
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
    ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::wcslen(text.c_str()));
    rows.push_back(win::Narrow(text));
  }
  return rows;
}

// Posted rather than sent, so the selection is applied after the current focus notification has
// been handled.
void SelectAllText(HWND edit) { ::PostMessageW(edit, EM_SETSEL, 0, -1); }

std::string BuilderFolder() {
  std::string folder = platform::ProgramFolder();
  // An empty folder stays empty and gets no backslash.
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

void ShowHelpTopic(const DialogServices& services, std::string_view topic) {
  // An empty help function does nothing, and any exception it throws is swallowed.
  if (!services.showHelp) return;
  try {
    services.showHelp(topic);
  } catch (...) {
    // Help that cannot be shown is not reported.
  }
}

}  // namespace mw::builder
