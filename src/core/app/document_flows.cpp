/*
 * Drives the patch set document through creating, opening, loading, reopening at start-up and
 * closing. Every outside effect goes through the DocumentServices given at construction: prompts,
 * file dialogs, settings, the recent-files list and the view. PatchDocument owns the one open
 * CPatchSet in set_. Most flows first call AskToSaveChanges, which may save or cancel, and only
 * then replace the set, with the view releasing the old one before set_ is reassigned. Each flow's
 * work runs as steps of a ProcedureTrap named after the window and the procedure.
 */
#include "core/app/document_flows.h"

#include <charconv>

#include "core/common/ini_document.h"
#include "core/common/strings.h"
#include "core/common/trap.h"
#include "core/model/patch_set_encoding.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"

namespace mw {

namespace {
// The window name given to every ProcedureTrap, together with the procedure name.
constexpr std::string_view kWindow = "FPatchCreator";
// A set with this path has never been saved; it is kept out of the recent list and out of the
// last-opened setting.
constexpr std::string_view kUntitled = "Untitled.pts";
constexpr std::string_view kActions = "Settings\\Actions";
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kNewInstead = "A new patch set will be created instead.";
constexpr std::string_view kPatchFilter = "Mendwell documents (*.pts)|*.pts";

// Compares the whole path, not only the file name, ignoring case.
bool IsUntitled(const std::string& pathFileName) {
  return ToLower(pathFileName) == ToLower(kUntitled);
}

// Clears the loading flag however the load ends.
class LoadingScope {
 public:
  // The flag is set on construction and cleared in the destructor, so an early return or an
  // exception in LoadPatchSet still clears it; copying is deleted so it is cleared only once.
  explicit LoadingScope(IDocumentView& view) : view_(view) { view_.SetLoading(true); }
  ~LoadingScope() { view_.SetLoading(false); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  IDocumentView& view_;
};

// How many item lines the file holds: its non-empty "List" values, or its
// stored item count when that is more (a file cut short loses lines).
std::int64_t ItemLinesInFile(std::string_view text) {
  // The text is parsed again on its own here, apart from the model's reading, so the two counts
  // can be compared.
  const IniDocument document(text);
  std::int64_t lines = 0;
  std::int64_t stored = 0;
  for (const auto& key : document.KeyNames("List")) {
    const auto value = document.GetString("List", key);
    // The count key is matched after trimming and without regard to case.
    if (EqualsNoCase(TrimBlanks(key), "List item count")) {
      const std::string text = value.value_or("");
      const std::string_view number = TrimBlanks(text);
      // from_chars leaves stored at 0 for a value that is not a number, and reads only the leading
      // digits of "12x", giving 12.
      std::from_chars(number.data(), number.data() + number.size(), stored);
    } else if (value && !value->empty()) {
      ++lines;
    }
  }
  // 3 lines and a stored count of 5 give 5; 4 lines and a stored count of 2 give 4.
  return std::max(lines, stored);
}

// The file's text when it can be a patch set file: it exists, is readable,
// is not larger than any patch set file and holds text with exactly the
// sections "General" and "List".
PatchSetDecoding ReadPatchSetText(const std::string& path) {
  // A size that cannot be read, or one over kLargestPatchSetFile, returns an empty decoding before
  // the file is read.
  const auto size = platform::FileSize(path);
  if (!size || *size > kLargestPatchSetFile) return {};
  auto read = ReadPatchSetFile(path);
  // A NUL byte anywhere, or text that fails IsPatchSetText, drops only the text; the rest of the
  // decoding, such as invalidLine, is kept for the warning.
  if (!read.text || read.text->find('\0') != std::string::npos || !IsPatchSetText(*read.text)) {
    read.text.reset();
  }
  return read;
}
}  // namespace

std::string MainWindowCaption(const std::string& fileName) {
  // For example "Foo.pts" gives kMessageTitle followed by " - [Foo.pts]".
  return std::string(kMessageTitle) + " - [" + fileName + "]";
}

PatchDocument::PatchDocument(DocumentServices services) : services_(std::move(services)) {}

PatchDocument::~PatchDocument() = default;

void PatchDocument::Warn(const std::string& text) {
  services_.prompt.Ask({text, std::string(kMessageTitle), platform::PromptButtons::Ok,
                        platform::PromptIcon::Exclamation});
}

// Does nothing when no set is open.
void PatchDocument::MarkChanged() {
  if (set_) set_->SetIsDirty(true);
}

bool PatchDocument::AskToSaveChanges() {
  // With no set open or no unsaved changes, the caller goes on without a prompt.
  if (!set_ || !set_->IsDirty()) return true;
  const auto answer =
      services_.prompt.Ask({"Save changes to " + set_->FileName() + "?", std::string(kMessageTitle),
                            platform::PromptButtons::YesNoCancel, platform::PromptIcon::Question});
  // Cancel stops the caller's flow, No goes on and drops the changes, and Yes goes on only if the
  // save succeeds.
  if (answer == platform::PromptAnswer::Cancel) return false;
  if (answer == platform::PromptAnswer::Yes) {
    bool saveAs = false;
    return SavePatchSetEx(saveAs);
  }
  return true;
}

void PatchDocument::RememberReplacedFile(bool storeAsLast) {
  // Sets that are untitled or absent are not remembered.
  if (!set_ || IsUntitled(set_->PathFileName)) return;
  ProcedureTrap trap(kWindow, "RememberReplacedFile");
  const std::string path = set_->PathFileName;
  trap.Step([&] { services_.recentFiles.AddEntry(path); });
  if (storeAsLast) {
    // CreateNewPatchSet passes true and LoadPatchSet passes false, so only creating a new set
    // records the replaced file as the one to reopen at start-up.
    trap.Step([&] { services_.settings.SaveSetting(kActions, "LoadLastName", path); });
  }
  trap.Step([&] { services_.view.RecentFilesChanged(); });
}

bool PatchDocument::NewPatchSetCommand() {
  // Returns true only when a new set was made and the user chose Yes to start adding items.
  if (!CreateNewPatchSet()) return false;
  services_.view.SetStatusBarText("New empty patch set created.");
  // No title of its own: the application's title shows.
  const auto answer =
      services_.prompt.Ask({"Start adding items to the newly created patch set?", "",
                            platform::PromptButtons::YesNo, platform::PromptIcon::Question});
  return answer == platform::PromptAnswer::Yes;
}

bool PatchDocument::CreateNewPatchSet() {
  ProcedureTrap trap(kWindow, "CreateNewPatchSet");
  bool created = false;
  trap.Step([&] {
    // A cancelled save prompt leaves the old set open and created false.
    if (!AskToSaveChanges()) return;
    RememberReplacedFile(true);
    services_.view.ClearStatus();
    auto set = std::make_unique<CPatchSet>();
    set->IsNew = true;
    set->SetIsDirty(false);
    set->PathFileName = std::string(kUntitled);
    // The view lets go of the old set before set_ is reassigned, which destroys it.
    if (set_) services_.view.ReleaseSet();
    set_ = std::move(set);
    created = true;
  });
  // The view shows the new set in a step of its own, only once it is in place.
  if (created) trap.Step([&] { services_.view.ShowNewPatchSet(*set_); });
  return created;
}

bool PatchDocument::OpenPatchSet() {
  ProcedureTrap trap(kWindow, "OpenPatchSet");
  std::optional<std::string> chosen;
  // The flow ends when the step reports failure or when no file was chosen, whether the save
  // prompt or the dialog was cancelled.
  if (!trap.Step([&] {
        if (!AskToSaveChanges()) return;
        platform::FileDialogRequest request;
        request.filter = std::string(kPatchFilter);
        request.filterIndex = 1;
        request.defaultExtension = "pts";
        request.fileMustExist = true;
        request.initialFolder = GetLastUsedPath(&services_.settings, "OpenPatchDir");
        // With no remembered folder the dialog opens in the program's folder.
        if (TrimBlanks(request.initialFolder).empty())
          request.initialFolder = services_.programFolder;
        chosen = services_.dialogs.OpenFile(request);
      }) ||
      !chosen) {
    return false;
  }
  std::string folder(TrimBlanks(platform::ChosenFolder(*chosen)));
  SaveLastUsedPath(&services_.settings, "OpenPatchDir", folder);
  // dontAsk is true because AskToSaveChanges already ran before the dialog.
  return LoadPatchSet(*chosen, true, false);
}

bool PatchDocument::OpenRecentFile(int index) {
  const std::string path = services_.recentFiles.Caption(index);
  // The flag tells LoadPatchSet to drop the entry when the file turns out to be missing.
  fromRecentMenu_ = true;
  const bool loaded = LoadPatchSet(path, false, false);
  fromRecentMenu_ = false;
  return loaded;
}

void PatchDocument::ForgetRecentFile(const std::string& path) {
  // Only a file that is gone leaves the list: one that could not be read
  // now may be readable later.
  ProcedureTrap trap(kWindow, "OpenRecentFile");
  // The view is told only when the removal step succeeds.
  if (trap.Step([&] { services_.recentFiles.RemoveEntry(path); })) {
    trap.Step([&] { services_.view.RecentFilesChanged(); });
  }
}

// Reached when the file passed the text checks but the model could not read it.
bool PatchDocument::ReportLoadFailure(const std::string& path, bool fromRegistry) {
  services_.view.HideSplash();
  std::string text = "Unable to load the patch set file '" + path + "'" + std::string(kLineBreak) +
                     "This file is not in a recognizable format.";
  // The open set stays; only at start-up, with nothing open, is a new one made.
  const bool newInstead = !set_;
  if (newInstead)
    text += std::string(kLineBreak) + std::string(kLineBreak) + std::string(kNewInstead);
  Warn(text);
  // At start-up from the saved setting no set is made here; OpenAtStartup clears the setting and
  // makes one itself.
  if (newInstead && !fromRegistry) CreateNewPatchSet();
  return false;
}

bool PatchDocument::LoadPatchSet(const std::string& path, bool dontAsk, bool fromRegistry) {
  ProcedureTrap trap(kWindow, "LoadPatchSet");
  bool loaded = false;
  trap.Step([&] {
    // dontAsk skips the save prompt when the caller has already asked, as OpenPatchSet does.
    if (!dontAsk && !AskToSaveChanges()) return;
    if (TrimBlanks(path).empty()) return;

    // A missing file leaves the open set as it is; the message adds spelling advice for a file the
    // user named, or the new-set note when reopening at start-up.
    if (!platform::FileExists(path)) {
      services_.view.HideSplash();
      std::string text = "'" + path + "' could not be found.";
      if (!fromRegistry) {
        text +=
            " Check the spelling of the file name, and verify that the file location is "
            "correct." +
            std::string(kLineBreak) + std::string(kLineBreak) +
            "If you are tying to open the file from your list of most recently used files on "
            "the File menu, make sure that the file has not been renamed, moved or deleted.";
      } else {
        text += std::string(kLineBreak) + std::string(kNewInstead);
      }
      Warn(text);
      // Only a load from the recent-files menu removes the entry.
      if (fromRecentMenu_) ForgetRecentFile(path);
      return;
    }

    const auto decoded = ReadPatchSetText(path);
    const auto& text = decoded.text;
    if (!text) {
      services_.view.HideSplash();
      std::string warning = "Unable to load the patch set file '" + path + "'" +
                            std::string(kLineBreak) + "This file is not in a recognizable format.";
      if (decoded.invalidLine) warning += " " + InvalidLineText(decoded.invalidLine);
      if (fromRegistry) {
        warning += std::string(kLineBreak) + std::string(kLineBreak) + std::string(kNewInstead);
      }
      Warn(warning);
      return;
    }

    // The view stays in loading state from here until the step ends, however it ends.
    LoadingScope loading(services_.view);
    services_.view.ClearStatus();
    // The file is read into a set of its own: the open one is replaced only
    // once the new one is complete.
    auto incoming = std::make_unique<CPatchSet>();
    incoming->PathFileName = path;
    services_.view.SetStatusBarText("Reading file: '" + path + "'");
    // A failed parse discards incoming, and any open set is left untouched.
    if (!incoming->LoadFromText(*text)) {
      ReportLoadFailure(path, fromRegistry);
      return;
    }

    // The replaced set's file joins the recent list and the file being opened leaves it, so the
    // open file is not listed.
    if (set_) {
      RememberReplacedFile(false);
      try {
        // Any CError from the removal is swallowed so it cannot stop the load.
        services_.recentFiles.RemoveEntry(path);
      } catch (const CError&) {
      }
      trap.Step([&] { services_.view.RecentFilesChanged(); });
      services_.view.ReleaseSet();
    }
    // From here the new set is in place and loaded is true, even if a later view step fails.
    set_ = std::move(incoming);
    loaded = true;

    services_.view.SetStatusBarText("Opening patch set: '" + path + "'");
    trap.Step([&] { services_.view.BuildTree(*set_); });
    services_.view.SetStatusBarText("");
    services_.view.UpdateCaption(set_->FileName());
    trap.Step([&] { services_.view.FocusTreeRoot(); });
    services_.view.SetStatusBarText("Patch set '" + path + "' loaded.");

    // Item lines the model could not read are left out of the set; saving it
    // would lose them for good, so the user is told now.
    const std::int64_t expected = ItemLinesInFile(*text);
    const std::int64_t read = static_cast<std::int64_t>(set_->Items.Count());
    // Counts come from the file's text, not the model: 10 expected and 8 read gives the warning "2
    // of 10 items were left out."
    if (read < expected) {
      services_.view.HideSplash();
      Warn("Some items of the patch set file '" + path + "' could not be read." +
           std::string(kLineBreak) + std::to_string(expected - read) + " of " +
           std::to_string(expected) + " items were left out.");
    }
  });
  return loaded;
}

// The order is a file named on the command line first; if that leaves no set, the last set when
// the LoadLast setting (true by default) allows; and if still none, a new untitled set.
void PatchDocument::OpenAtStartup(const std::string& commandLineFile) {
  ProcedureTrap trap(kWindow, "Form_Load");
  if (!TrimBlanks(commandLineFile).empty()) {
    trap.Step([&] { LoadPatchSet(commandLineFile, false, false); });
  }
  if (!set_) {
    trap.Step([&] {
      if (!services_.settings.GetBoolean(kActions, "LoadLast", true)) return;
      const std::string last = services_.settings.GetText(kActions, "LoadLastName", "");
      if (TrimBlanks(last).empty()) return;
      services_.view.SetSplashLabel("Opening the last patch set...");
      LoadPatchSet(last, true, true);
      // A last file that failed to open is forgotten so the next start does not try it again; one
      // that opened leaves the recent list while it is open.
      if (!set_) {
        services_.settings.SaveSetting(kActions, "LoadLastName", "");
      } else {
        try {
          services_.recentFiles.RemoveEntry(last);
        } catch (const CError&) {
        }
        services_.view.RecentFilesChanged();
      }
    });
  }
  if (!set_) {
    trap.Step([&] {
      services_.view.SetSplashLabel("Creating a new patch set...");
      CreateNewPatchSet();
      services_.view.SetStatusBarText("New empty patch set created.");
    });
  }
}

// Returns true only when the user did not cancel; a titled set is then added to the recent files
// and stored as the one to reopen.
bool PatchDocument::QueryClose() {
  ProcedureTrap trap(kWindow, "Form_QueryUnload");
  // A failure before the answer is known keeps the window (and the set) open.
  bool close = false;
  trap.Step([&] {
    if (!AskToSaveChanges()) return;
    close = true;
    // close is already true here, so an untitled or absent set still lets the window close.
    if (!set_ || IsUntitled(set_->PathFileName)) return;
    const std::string path = set_->PathFileName;
    trap.Step([&] { services_.recentFiles.AddEntry(path); });
    trap.Step([&] { services_.settings.SaveSetting(kActions, "LoadLastName", path); });
  });
  return close;
}

}  // namespace mw
