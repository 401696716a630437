// The save flow of PatchDocument.
#include "core/app/document_flows.h"
#include "core/common/strings.h"
#include "core/common/trap.h"
#include "core/model/patch_set_encoding.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"

namespace mw {

namespace {
constexpr std::string_view kWindow = "FPatchCreator";
constexpr std::string_view kPatchFilter = "Mendwell documents (*.pts)|*.pts";

// The message for a path that is a folder and for any failure to produce or write the text.
std::string CannotSaveText(const std::string& name) {
  return "Cannot save the file '" + name +
         "'. Please make sure that the disk is not full or write-protected and "
         "(if applicable) that the file is not currently in use.";
}
}  // namespace

std::optional<PatchDocument::SaveName> PatchDocument::GetSavePatchSetAsName() {
  ProcedureTrap trap(kWindow, "GetSavePatchSetAsName");
  std::optional<SaveName> name;
  // `name` only gets a value when the dialog returned a file, so a cancel, or a failure trapped
  // inside this step, gives the caller no name.
  trap.Step([&] {
    platform::FileDialogRequest request;
    request.filter = std::string(kPatchFilter);
    request.filterIndex = 1;
    request.defaultExtension = "pts";
    request.fileName = set_ ? set_->FileName() : std::string();
    request.initialFolder = GetLastUsedPath(&services_.settings, "SavePatchDir");
    // A remembered folder made only of blanks counts as none, so the dialog starts in the
    // program's folder instead.
    if (TrimBlanks(request.initialFolder).empty()) request.initialFolder = services_.programFolder;
    const auto chosen = services_.dialogs.SaveFile(request);
    if (!chosen) return;
    const std::string fileName(TrimBlanks(*chosen));
    // The folder is taken from the trimmed file name and later stored as "SavePatchDir" when the
    // save succeeds.
    name = SaveName{fileName, std::string(TrimBlanks(platform::ChosenFolder(fileName)))};
  });
  return name;
}

bool PatchDocument::Save() {
  // The flag is local, so switching to Save As after a read-only file lasts for this call only.
  bool saveAs = false;
  return SavePatchSetEx(saveAs);
}

bool PatchDocument::SaveAs() {
  bool saveAs = true;
  return SavePatchSetEx(saveAs);
}

void PatchDocument::SaveBeforeBuild() {
  ProcedureTrap trap(kWindow, "BuildPatcher");
  bool autoSave = false;
  trap.Step(
      [&] { autoSave = services_.settings.GetBoolean("Settings\\Actions", "AutoSave", false); });
  if (autoSave) Save();
}

bool PatchDocument::SavePatchSetEx(bool& saveAs) {
  ProcedureTrap trap(kWindow, "SavePatchSetEx");
  bool saved = false;
  trap.Step([&] {
    if (!set_) return;
    std::string name;
    std::optional<std::string> chosenFolder;
    // Repeats only after the read-only warning, which sets saveAs so the next pass asks for a
    // name. For example, if C:\a.pts is read-only, the user is warned and picks C:\b.pts, and that
    // name is checked again. A cancel or an empty name ends the flow unsaved.
    for (;;) {
      if (set_->IsNew || saveAs) {
        const auto chosen = GetSavePatchSetAsName();
        if (!chosen) return;
        name = chosen->fileName;
        chosenFolder = chosen->folder;
      } else {
        name = std::string(TrimBlanks(set_->PathFileName));
      }
      if (name.empty()) return;
      // Without attributes (a file not yet written), the name passes straight through to the
      // write.
      const auto attributes = platform::FileAttributes(name);
      if (attributes && (*attributes & platform::kAttrReadOnly)) {
        Warn("Cannot save the file '" + name +
             "'. The file exists and is marked Read-Only. Save the file with another file name "
             "or to another location.");
        saveAs = true;
        continue;
      }
      // A folder with that name gets no retry: the flow ends.
      if (attributes && (*attributes & platform::kAttrDirectory)) {
        Warn(CannotSaveText(name));
        return;
      }
      break;
    }

    // The whole file is written beside the old one and renamed over it only
    // when complete: a failure anywhere leaves the old file as it was.
    const std::string oldPath = set_->PathFileName;
    const std::string oldLower = ToLower(oldPath);
    // The new name is set before SaveToText so the text is produced for it. It is put back on
    // failure so the set still names its old file.
    set_->PathFileName = name;
    const auto text = set_->SaveToText();
    if (!text || !WritePatchSetFile(name, *text)) {
      set_->PathFileName = oldPath;
      Warn(CannotSaveText(name));
      return;
    }
    // Dirty and new are cleared only after the write succeeded.
    set_->SetIsDirty(false);
    set_->IsNew = false;
    saved = true;

    services_.view.SetStatusBarText("Patch set saved to: '" + name + "'");
    if (chosenFolder) {
      std::string folder = *chosenFolder;
      SaveLastUsedPath(&services_.settings, "SavePatchDir", folder);
    }
    trap.Step([&] { services_.view.UpdateCaption(set_->FileName()); });
    // A set that was still named "Untitled.pts" (in any case) before this save is not added to the
    // recent files or to "LoadLastName".
    if (oldLower != "untitled.pts") {
      // Each window and settings update runs in its own step, so one failing does not skip the
      // others, and saved stays true.
      trap.Step([&] { services_.recentFiles.AddEntry(name); });
      trap.Step([&] { services_.settings.SaveSetting("Settings\\Actions", "LoadLastName", name); });
      trap.Step([&] { services_.view.RecentFilesChanged(); });
    }
    trap.Step([&] { services_.view.ShowSelection(); });
  });
  return saved;
}

}  // namespace mw
