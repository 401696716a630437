// The rules of the Add Items wizard's pages and of the Edit Patch Item
// dialog that need no window: when a page can finish, the automatic file
// name, the checks of Finish and OK with their messages, and the settings
// the folder page keeps. The dialogs only mirror these.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/app_settings.h"
#include "core/engine/file_comparer.h"
#include "core/model/patch_set.h"
#include "platform/prompt.h"

namespace mw {

// What the type page offers, in its order ("Selection").
enum class ItemPageKind : std::int16_t { None = 0, Update = 1, Add = 2, Remove = 3, Folder = 4 };

// The page title the wizard shows for a kind, and the title of the type page.
std::string_view WizardPageTitle(ItemPageKind kind);
inline constexpr std::string_view kWizardTypePageTitle = "Add New Items to Patch Set";

// Help topics of the wizard's pages and of the edit dialog by kind ("" for None/Folder when none).
std::string_view WizardHelpTopic(ItemPageKind kind);
std::string_view EditItemHelpTopic(ItemPageKind kind);

// The destination folder of a page's combo text: trimmed, without one trailing backslash.
std::string PagePathFromCombo(std::string_view comboText);

// What the details pages show, every text as typed (the rules trim).
struct ItemPageValues {
  std::string oldFile;     // update page: low-version file
  std::string newFile;     // update page: high-version file; add page: source file
  std::string targetName;  // update, add and remove pages
  std::string path;        // combo text
  std::string oldFolder;   // folder page
  std::string newFolder;   // folder page
  std::string wildCards;   // folder page
  // Update page of a set with several old versions: the old file of each
  // version after the first, in the set's order; "" where that version lacks
  // the file, nullopt while none has been chosen.
  std::vector<std::optional<std::string>> furtherOldFiles;
  // Folder page: the folders of further old versions, after the low version
  // folder (oldest first).
  std::vector<std::string> furtherOldFolders;
};

// CanFinish of the page of `kind` (None: false). Every further old file must
// be chosen or left out; every folder of the folder page must differ from the
// others.
bool PageCanFinish(ItemPageKind kind, const ItemPageValues& values);

// The update page's row for a further old version: "1.1: C:\Old\app.exe",
// or what stands in for a file that version lacks or that is not chosen yet.
std::string FurtherOldFileRow(std::string_view versionName, const std::optional<std::string>& file);

// The file name taken from a chosen file's text: the trimmed text after its
// last backslash, or all of it when it has none.
std::string FileNameFromPath(std::string_view fileText);

// The automatic naming of the update and add pages. The page calls these
// from its change notifications and applies what they return.
class AutoFileName {
 public:
  // update: the update page's behaviour (the name check is skipped while a
  // programmatic change runs); else the add page's (it always runs).
  explicit AutoFileName(bool updatePage) : updatePage_(updatePage) {}

  bool KeepName() const { return keepName_; }
  bool Programmatic() const { return programmatic_; }
  // Set around writes of the page's own texts (OldFile, NewFile, TargetName).
  void SetProgrammatic(bool on) { programmatic_ = on; }

  // The chosen file's text changed: the new file name, or nullopt to leave it.
  std::optional<std::string> SourceChanged(std::string_view sourceText) const;
  // The file name box changed.
  void NameChanged(std::string_view name, std::string_view sourceText);
  // Re-evaluates the flag from a loaded name and file (Edit Patch Item).
  void Reevaluate(std::string_view name, std::string_view sourceText);

 private:
  bool updatePage_;
  bool keepName_ = false;
  bool programmatic_ = false;
};

// Message texts of the checks.
std::string IdenticalFilesMessage();
std::string ItemExistsMessage(std::string_view path, std::string_view name);
std::string InvalidFolderMessage(std::string_view path);

// The wizard's Finish for one details page. Asks (through prompt) what the
// checks need to say, in the order of the wizard: identical files (update
// only), an existing item, an invalid folder, an invalid file name (its own
// warning). True when the event may be raised. values hold the page's texts;
// path is PagePathFromCombo of the combo. Nothing is changed.
bool CheckWizardFinish(ItemPageKind kind, const ItemPageValues& values, const CPatchSet& set,
                       IFileComparer& comparer, platform::IPrompt& prompt);

// The Edit Patch Item dialog's OK for `item` (which belongs to set): an
// existing item other than this one, an invalid folder, an invalid file
// name. True when the values may be written back. Nothing is changed.
bool CheckEditItem(const CPatchItem& item, const ItemPageValues& values, const CPatchSet& set,
                   platform::IPrompt& prompt);

// Writes the page's trimmed values back into the item, by its PatchAction;
// registerServer and force as the page shows them.
void WriteBackItem(CPatchItem& item, const ItemPageValues& values, std::int16_t registerServer,
                   std::int16_t force);
// A new item of `action` from a finished page's values, by WriteBackItem's rules.
std::shared_ptr<CPatchItem> NewItemFromPage(std::int16_t action, const ItemPageValues& values,
                                            std::int16_t registerServer, std::int16_t force);

// The page of an item's PatchAction, and the edit dialog's caption for it
// ("Edit Patch Item - Patch Action: Add").
ItemPageKind PageKindOfAction(std::int16_t patchAction);
std::string EditItemCaption(std::int16_t patchAction);

// The folder page's stored choices ("Wizards\AddItems").
struct FolderPageSettings {
  std::string filter = "*.*";
  bool includeSubfolders = true;
};
// Reads them; a blank stored filter reads as "*.*". No store: the defaults.
FolderPageSettings ReadFolderPageSettings(const CAppSettings* settings);
// Stores the trimmed filter and the check box; returns the trimmed filter.
std::string SaveFolderPageSettings(CAppSettings* settings, std::string_view filterText,
                                   bool includeSubfolders);

// The folder where "[Browse]" starts: the link's own text, else the other
// folder's text, else the last-used "OpenFileDir" ("" for none).
std::string BrowseStartFolder(std::string_view ownText, std::string_view otherText,
                              std::string_view lastUsed);

// The update page's register code from its two check boxes, and back.
std::int16_t UpdateRegisterCode(bool registerChecked, bool unregisterPreviousChecked);
struct UpdateRegisterBoxes {
  bool registerChecked = false;
  bool unregisterEnabled = false;
  bool unregisterChecked = false;
};
UpdateRegisterBoxes UpdateRegisterBoxesFor(std::int16_t code);

}  // namespace mw
