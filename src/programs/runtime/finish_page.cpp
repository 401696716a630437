/*
 * Fills the wizard's last page from the session once the update has run: a status sentence chosen
 * by the run's exit status, and a per-item summary followed by the backup and log locations.
 * OnSetActive disables Cancel and offers only Finish.
 */
#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/runtime_text.h"
#include "programs/runtime/wizard_pages.h"

namespace mw::runtime {
namespace {

// Maps an item's outcome to its resource string. A done item in a run that was rolled back is
// reported as rolled back. A value outside the enumeration falls through to the failed text.
unsigned OutcomeTextId(ItemOutcome outcome, bool rolledBack) {
  switch (outcome) {
    case ItemOutcome::kDone:
      return rolledBack ? IDS_OUTCOME_ROLLED_BACK : IDS_OUTCOME_DONE;
    case ItemOutcome::kAlreadyCurrent:
      return IDS_OUTCOME_CURRENT;
    case ItemOutcome::kSkipped:
      return IDS_OUTCOME_SKIPPED;
    case ItemOutcome::kRefused:
      return IDS_OUTCOME_REFUSED;
    case ItemOutcome::kNotApplicable:
      return IDS_OUTCOME_NOT_APPLICABLE;
    case ItemOutcome::kFailed:
      return IDS_OUTCOME_FAILED;
    case ItemOutcome::kPendingRestart:
      return IDS_OUTCOME_RESTART;
  }
  return IDS_OUTCOME_FAILED;
}

// Picks the sentence by the run's status, filling in the application name and, for a refusal, the
// applier's message. An unknown status gives an empty text.
std::wstring StatusText(const UpdateSession& session) {
  const PatcherHeader& header = session.data.header;
  switch (session.result.status) {
    case PatcherExitCode::kSuccess:
      return FormatText(IDS_FINISH_SUCCESS, {header.ApplicationName, header.NewVersionName});
    case PatcherExitCode::kRefused:
      return FormatText(IDS_FINISH_REFUSED, {header.ApplicationName, session.result.message});
    case PatcherExitCode::kRolledBack:
      return FormatText(IDS_FINISH_ROLLED_BACK, {header.ApplicationName});
    case PatcherExitCode::kPartiallyApplied:
      return LoadText(IDS_FINISH_PARTIAL);
    case PatcherExitCode::kRestartNeeded:
      return LoadText(IDS_FINISH_RESTART);
  }
  return {};
}

// One line per item: its outcome, where it went, and the reason when it did
// not go as planned.
std::string Summary(const ApplyResult& result) {
  std::string text;
  for (const ItemResult& item : result.items) {
    text += Narrow(LoadText(OutcomeTextId(item.outcome, result.rolledBack)));
    text += ": ";
    text += item.destination;
    // Failed, skipped and similar items show their message. A done item shows its old version
    // instead, so its line reads '<done text>: C:\App\a.dll (1.2)' when oldVersion is '1.2'. An
    // already-current item, or one with no note, gets no parentheses.
    const bool explain = item.outcome != ItemOutcome::kDone &&
                         item.outcome != ItemOutcome::kAlreadyCurrent && !item.message.empty();
    const std::string* note = explain                              ? &item.message
                              : item.outcome == ItemOutcome::kDone ? &item.oldVersion
                                                                   : nullptr;
    if (note && !note->empty()) {
      text += " (";
      text += *note;
      text += ")";
    }
    text += "\r\n";
  }
  if (!result.backupFolder.empty()) {
    text += "\r\n";
    text += FormatUtf8(IDS_BACKUP_LOCATION, {result.backupFolder});
  }
  if (!result.logFile.empty()) {
    text += "\r\n";
    text += FormatUtf8(IDS_LOG_LOCATION, {result.logFile});
  }
  return text;
}

}  // namespace

FinishPage::FinishPage(UpdateSession& session) : WizardPage(session, IDD_FINISH) {}

DWORD FinishPage::OnSetActive() {
  EnableWindow(GetDlgItem(Sheet(), IDCANCEL), FALSE);
  SetHeading(LoadText(IDS_FINISH_HEADING));
  SetItemText(IDC_TEXT, StatusText(Session()));
  SetItemText(IDC_SUMMARY, Widen(Summary(Session().result)));
  return PSWIZB_FINISH;
}

}  // namespace mw::runtime
