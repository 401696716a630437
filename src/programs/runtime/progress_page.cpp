/*
 * Runs the update on the wizard's own thread and shows which item is being applied. OnSetActive
 * disables Cancel and posts a private message to the page, so Apply starts only after the page is
 * on screen. For each item, the progress call sets the bar and item text and pumps pending
 * messages to keep the window painted. When the applier returns, the bar is filled and Next is
 * pressed to move to the finish page.
 */
#include <windows.h>

#include <commctrl.h>

#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/wide_text.h"
#include "programs/runtime/wizard_pages.h"

namespace mw::runtime {
namespace {

constexpr UINT kStartApplying = WM_APP + 1;

// Keeps the window painted while the update runs on this thread.
void ProcessPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

ProgressPage::ProgressPage(UpdateSession& session) : WizardPage(session, IDD_PROGRESS) {}

void ProgressPage::OnInit() {
  SetHeading(FormatText(IDS_PROGRESS_HEADING, {Session().data.header.ApplicationName}));
}

DWORD ProgressPage::OnSetActive() {
  EnableWindow(GetDlgItem(Sheet(), IDCANCEL), FALSE);
  // Started once the page is on screen.
  PostMessageW(Window(), kStartApplying, 0, 0);
  return 0;
}

INT_PTR ProgressPage::OnMessage(UINT message, WPARAM, LPARAM) {
  if (message != kStartApplying) return FALSE;
  Apply();
  return TRUE;
}

void ProgressPage::ShowItem(std::size_t index, std::size_t count, const PatcherItemRecord& item) {
  // The range is reset for every item and the position set to the item's index. With index 3 and
  // count 10, the bar shows 30 percent.
  SendDlgItemMessageW(Window(), IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, static_cast<LPARAM>(count));
  SendDlgItemMessageW(Window(), IDC_PROGRESS_BAR, PBM_SETPOS, index, 0);
  SetItemText(IDC_PROGRESS_ITEM, FormatText(IDS_PROGRESS_ITEM, {item.Path + "\\" + item.Name}));
  ProcessPendingMessages();
}

void ProgressPage::Apply() {
  const auto showItem = [this](std::size_t index, std::size_t count,
                               const PatcherItemRecord& item) { ShowItem(index, count, item); };
  RuntimeHost host(Sheet(), false, showItem);
  ApplySession(Session(), host);
  const std::size_t count = Session().data.items.size();
  SendDlgItemMessageW(Window(), IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, static_cast<LPARAM>(count));
  SendDlgItemMessageW(Window(), IDC_PROGRESS_BAR, PBM_SETPOS, count, 0);
  PropSheet_SetWizButtons(Sheet(), PSWIZB_NEXT);
  PropSheet_PressButton(Sheet(), PSBTN_NEXT);
}

}  // namespace mw::runtime
