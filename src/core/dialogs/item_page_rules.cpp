/*
 * Keeps the item pages' rules apart from their windows. PageCanFinish only looks at which texts
 * are filled in. CheckWizardFinish and CheckEditItem then run the checks that show a box, stopping
 * at the first that fails. WriteBackItem and NewItemFromPage copy the trimmed texts into a
 * CPatchItem, choosing fields by its PatchAction. AutoFileName holds two flags between the page's
 * change notifications, which decide whether a new source file renames the item. The folder page's
 * filter and check box are read and saved under one settings section, each in its own trap step.
 */
#include "core/dialogs/item_page_rules.h"

#include "core/common/strings.h"
#include "core/common/trap.h"
#include "core/engine/old_version_search.h"
#include "core/model/path_rules.h"

namespace mw {
namespace {

// Read and save both use this section, so a saved filter is the one read next time.
constexpr std::string_view kFolderPageSection = "Wizards\\AddItems";

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }
bool Blank(std::string_view text) { return TrimBlanks(text).empty(); }

// Each box has only an Ok button and the shared title, and its answer is discarded.
void ShowBox(platform::IPrompt& prompt, std::string text, platform::PromptIcon icon) {
  prompt.Ask({std::move(text), std::string(kMessageTitle), platform::PromptButtons::Ok, icon});
}

// The checks the wizard and the edit dialog share after their first one:
// the folder, then the file name (which warns by itself).
bool CheckPathAndName(const std::string& path, const std::string& name, const CPatchSet& set,
                      platform::IPrompt& prompt) {
  // Hands the set's item lookup to IsPathValid as a callback.
  const auto itemExists = [&set](const std::string& key) { return set.Items.Exists(key); };
  if (!IsPathValid(path, itemExists)) {
    ShowBox(prompt, InvalidFolderMessage(path), platform::PromptIcon::Critical);
    return false;
  }
  // Runs only after the folder passed; the name check shows its own warning, so no box is raised
  // here.
  return IsFileNameValid(name, prompt);
}

// Only nullopt counts as unchosen. An empty string means the version lacks the file, so {"a", ""}
// gives true and {"a", nullopt} gives false.
bool AllChosen(const std::vector<std::optional<std::string>>& files) {
  for (const auto& file : files) {
    if (!file) return false;
  }
  return true;
}

// The folder page's folders are all there and tell different folders.
bool FoldersDiffer(const ItemPageValues& v) {
  // Folders are trimmed and compared without case, so "C:\Old " and "c:\old" are the same folder.
  // Example: old "A", new "B", further {"a"} fails when i=2 meets j=0.
  std::vector<std::string_view> folders{TrimBlanks(v.oldFolder), TrimBlanks(v.newFolder)};
  for (const std::string& further : v.furtherOldFolders) folders.push_back(TrimBlanks(further));
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (folders[i].empty()) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (EqualsNoCase(folders[i], folders[j])) return false;
    }
  }
  return true;
}

// The update page's old files are all the new file (a version without the
// file does not count): there is nothing to update.
bool OldFilesAreTheNewOne(const ItemPageValues& v, IFileComparer& comparer) {
  // The first old file must match the new one by the comparer's judgement. Blank further files are
  // skipped, so with old identical and further {""}, the result is true.
  const std::string newFile = Trimmed(v.newFile);
  if (!comparer.AreIdentical(Trimmed(v.oldFile), newFile)) return false;
  for (const auto& further : v.furtherOldFiles) {
    const std::string file = Trimmed(further.value_or(""));
    if (!file.empty() && !comparer.AreIdentical(file, newFile)) return false;
  }
  return true;
}

}  // namespace

std::string_view WizardPageTitle(ItemPageKind kind) {
  switch (kind) {
    case ItemPageKind::Update:
      return "Update a file on the destination computer";
    case ItemPageKind::Add:
      return "Add a file to the destination computer";
    case ItemPageKind::Remove:
      return "Remove a file from the destination computer";
    case ItemPageKind::Folder:
      return "Update a folder on the destination computer";
    case ItemPageKind::None:
      break;
  }
  // None, and any value outside the switch, gets the type page's title.
  return kWizardTypePageTitle;
}

std::string_view WizardHelpTopic(ItemPageKind kind) {
  switch (kind) {
    case ItemPageKind::Update:
      return "htm/MendwellBuilder_Items_UpdateFile.htm";
    case ItemPageKind::Add:
      return "htm/MendwellBuilder_Items_AddFile.htm";
    case ItemPageKind::Remove:
      return "htm/MendwellBuilder_Items_RemoveFile.htm";
    case ItemPageKind::Folder:
      return "htm/MendwellBuilder_Items_UpdateFolder.htm";
    case ItemPageKind::None:
      break;
  }
  // Empty for None, so the page has no help topic.
  return {};
}

// Folder has no edit topic and falls to the default, giving an empty view.
std::string_view EditItemHelpTopic(ItemPageKind kind) {
  switch (kind) {
    case ItemPageKind::Add:
      return "htm/MendwellBuilder_Items_EditAdd.htm";
    case ItemPageKind::Remove:
      return "htm/MendwellBuilder_Items_EditRemove.htm";
    case ItemPageKind::Update:
      return "htm/MendwellBuilder_Items_EditUpdate.htm";
    default:
      break;
  }
  return {};
}

// Trimming comes first, so a blank after the backslash does not hide it. Only one backslash goes:
// "Dir\\" becomes "Dir\", and "\" alone becomes "".
std::string PagePathFromCombo(std::string_view comboText) {
  std::string path = Trimmed(comboText);
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

bool PageCanFinish(ItemPageKind kind, const ItemPageValues& v) {
  const std::string path = PagePathFromCombo(v.path);
  switch (kind) {
    case ItemPageKind::Update:
      // The old and new files are compared here only as text, without case. Whether their contents
      // are identical is left to CheckWizardFinish's comparer.
      return !Blank(v.oldFile) && !Blank(v.newFile) && !Blank(v.targetName) && !path.empty() &&
             !EqualsNoCase(TrimBlanks(v.oldFile), TrimBlanks(v.newFile)) &&
             AllChosen(v.furtherOldFiles);
    case ItemPageKind::Add:
      return !Blank(v.newFile) && !Blank(v.targetName) && !path.empty();
    case ItemPageKind::Remove:
      return !Blank(v.targetName) && !path.empty();
    case ItemPageKind::Folder:
      return !Blank(v.wildCards) && !path.empty() && FoldersDiffer(v);
    case ItemPageKind::None:
      break;
  }
  return false;
}

std::string FurtherOldFileRow(std::string_view versionName, const std::optional<std::string>& file) {
  // nullopt shows the choose hint, "" shows the none text, and any other value shows the path
  // itself.
  const std::string shown = !file ? "(choose its old file, or [Remove] when it has none)"
                            : file->empty() ? "(none: this version lacks the file)"
                                            : *file;
  return std::string(versionName) + ": " + shown;
}

std::string FileNameFromPath(std::string_view fileText) {
  const std::string_view text = TrimBlanks(fileText);
  const std::size_t slash = text.rfind('\\');
  // "C:\Old\app.exe" gives "app.exe", "app.exe" stays whole, and "C:\Old\" gives "".
  return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

std::optional<std::string> AutoFileName::SourceChanged(std::string_view sourceText) const {
  // Returns nothing while the user's own name is kept, or while the page itself is writing a text,
  // so its own writes never rename.
  if (keepName_ || programmatic_) return std::nullopt;
  return FileNameFromPath(sourceText);
}

void AutoFileName::NameChanged(std::string_view name, std::string_view sourceText) {
  // On the update page, the page's own name writes leave keepName_ as it was. The add page
  // re-evaluates on every change.
  if (updatePage_ && programmatic_) return;
  Reevaluate(name, sourceText);
}

void AutoFileName::Reevaluate(std::string_view name, std::string_view sourceText) {
  // Source "C:\x\app.exe" with name "APP.EXE" ends alike, so keepName_ is false and later sources
  // rename. With name "tool.exe" it is true and the name stays.
  keepName_ = !EndsWithNoCase(TrimBlanks(sourceText), TrimBlanks(name));
}

std::string IdenticalFilesMessage() {
  return "These two files are identical. Please choose a different file pair.";
}

std::string ItemExistsMessage(std::string_view path, std::string_view name) {
  return "The item '" + std::string(path) + "\\" + std::string(name) +
         "' already exists in the patch set.";
}

std::string InvalidFolderMessage(std::string_view path) {
  return "Invalid folder '" + std::string(path) + "'";
}

bool CheckWizardFinish(ItemPageKind kind, const ItemPageValues& values, const CPatchSet& set,
                       IFileComparer& comparer, platform::IPrompt& prompt) {
  const std::string path = PagePathFromCombo(values.path);
  // The folder page adds no item here, so it skips the identical-file, existing-item and file-name
  // checks.
  if (kind == ItemPageKind::Folder) {
    const auto itemExists = [&set](const std::string& key) { return set.Items.Exists(key); };
    if (!IsPathValid(path, itemExists)) {
      ShowBox(prompt, InvalidFolderMessage(path), platform::PromptIcon::Critical);
      return false;
    }
    // The count of old versions is the low folder plus each further one, so two further folders
    // ask about 3.
    const auto refusal = ComparisonVersionsRefusal(set, 1 + values.furtherOldFolders.size());
    if (!refusal) return true;
    ShowBox(prompt, *refusal, platform::PromptIcon::Critical);
    return false;
  }
  // None is refused without a box.
  if (kind == ItemPageKind::None) return false;
  const std::string name = Trimmed(values.targetName);
  // This check comes first and is the only one with the exclamation icon.
  if (kind == ItemPageKind::Update && OldFilesAreTheNewOne(values, comparer)) {
    ShowBox(prompt, IdenticalFilesMessage(), platform::PromptIcon::Exclamation);
    return false;
  }
  // The wizard has no current item, so any item at the trimmed path and name refuses.
  if (set.Items.Exists(ItemKey(path, name))) {
    ShowBox(prompt, ItemExistsMessage(path, name), platform::PromptIcon::Critical);
    return false;
  }
  return CheckPathAndName(path, name, set, prompt);
}

bool CheckEditItem(const CPatchItem& item, const ItemPageValues& values, const CPatchSet& set,
                   platform::IPrompt& prompt) {
  const std::string path = PagePathFromCombo(values.path);
  const std::string name = Trimmed(values.targetName);
  // A match with the edited item itself is allowed, compared by address, so keeping the same path
  // and name passes.
  const auto found = set.Items.Item(ItemKey(path, name));
  if (found && found.get() != &item) {
    ShowBox(prompt, ItemExistsMessage(path, name), platform::PromptIcon::Critical);
    return false;
  }
  return CheckPathAndName(path, name, set, prompt);
}

// Name, path and RegisterServer are written for every action. Force is written only for Add, and
// Remove gets nothing more.
void WriteBackItem(CPatchItem& item, const ItemPageValues& values, std::int16_t registerServer,
                   std::int16_t force) {
  item.Name = Trimmed(values.targetName);
  item.Path = PagePathFromCombo(values.path);
  item.RegisterServer = registerServer;
  switch (item.PatchAction) {
    case kActionAdd:
      item.NewFileName = Trimmed(values.newFile);
      item.Force = force;
      break;
    case kActionUpdate:
      item.NewFileName = Trimmed(values.newFile);
      item.OldFilename = Trimmed(values.oldFile);
      // The list is cleared before refilling so fewer further versions leave no stale names. Both
      // "" and nullopt are stored as "".
      item.ExtraOldFilenames.clear();
      for (const auto& further : values.furtherOldFiles) {
        item.ExtraOldFilenames.push_back(Trimmed(further.value_or("")));
      }
      break;
    default:
      break;
  }
}

std::shared_ptr<CPatchItem> NewItemFromPage(std::int16_t action, const ItemPageValues& values,
                                            std::int16_t registerServer, std::int16_t force) {
  auto item = std::make_shared<CPatchItem>();
  // Must be set before WriteBackItem, which chooses the fields by PatchAction.
  item->PatchAction = action;
  WriteBackItem(*item, values, registerServer, force);
  return item;
}

// Never yields Folder, and any unknown action maps to None.
ItemPageKind PageKindOfAction(std::int16_t patchAction) {
  switch (patchAction) {
    case kActionAdd:
      return ItemPageKind::Add;
    case kActionRemove:
      return ItemPageKind::Remove;
    case kActionUpdate:
      return ItemPageKind::Update;
    default:
      return ItemPageKind::None;
  }
}

std::string EditItemCaption(std::int16_t patchAction) {
  std::string caption = "Edit Patch Item";
  switch (patchAction) {
    case kActionAdd:
      return caption + " - Patch Action: Add";
    case kActionRemove:
      // Remove is captioned as "Delete".
      return caption + " - Patch Action: Delete";
    case kActionUpdate:
      return caption + " - Patch Action: Update";
    default:
      return caption;
  }
}

FolderPageSettings ReadFolderPageSettings(const CAppSettings* settings) {
  FolderPageSettings result;
  // Without a store the struct defaults are returned and no trap is opened.
  if (!settings) return result;
  ProcedureTrap trap("ctlWizSyncFolders", "UserControl_Initialize");
  trap.Step([&] {
    const std::string filter = settings->GetText(kFolderPageSection, "Filter", "*.*");
    // A stored filter that is not blank is kept as stored, untrimmed.
    result.filter = Blank(filter) ? "*.*" : filter;
  });
  trap.Step([&] {
    result.includeSubfolders = settings->GetBoolean(kFolderPageSection, "IncludeSubfolders", true);
  });
  return result;
}

std::string SaveFolderPageSettings(CAppSettings* settings, std::string_view filterText,
                                   bool includeSubfolders) {
  // Trimmed even without a store, so the caller always receives the text that would be saved.
  std::string filter = Trimmed(filterText);
  if (!settings) return filter;
  ProcedureTrap trap("ctlWizSyncFolders", "WildCards");
  trap.Step([&] { settings->SaveSetting(kFolderPageSection, "Filter", filter); });
  trap.Step(
      [&] { settings->SaveSetting(kFolderPageSection, "IncludeSubfolders", includeSubfolders); });
  return filter;
}

std::string BrowseStartFolder(std::string_view ownText, std::string_view otherText,
                              std::string_view lastUsed) {
  // Example: own "" and other " D:\New " give "D:\New". Blanks everywhere give Trimmed(lastUsed).
  if (!Blank(ownText)) return Trimmed(ownText);
  if (!Blank(otherText)) return Trimmed(otherText);
  return Trimmed(lastUsed);
}

std::int16_t UpdateRegisterCode(bool registerChecked, bool unregisterPreviousChecked) {
  // With register unchecked, the unregister box is ignored: (false, true) gives kRegisterNone.
  if (!registerChecked) return kRegisterNone;
  return unregisterPreviousChecked ? kReregister : kRegisterAfterCopy;
}

UpdateRegisterBoxes UpdateRegisterBoxesFor(std::int16_t code) {
  // This is the inverse of UpdateRegisterCode. Unregister is enabled whenever register is checked,
  // and any other code clears all three boxes.
  if (code == kRegisterAfterCopy) return {true, true, false};
  if (code == kReregister) return {true, true, true};
  return {};
}

}  // namespace mw
