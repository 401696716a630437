// The rules of the Patch Set Properties dialog that need no window: filling
// the fields from the patch set and storing them back, when "&OK" is
// enabled, the checks of OK (the description file's size, the output file's
// form and folder, the ".exe" completion) and the two "[Change]" links.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/patch_set.h"
#include "platform/prompt.h"

namespace mw {

// The largest description file the patcher carries, in bytes.
inline constexpr std::uint64_t kMaxDescriptionBytes = 65536;

// The languages of the list, sorted as the list shows them.
const std::vector<std::string>& PropertiesLanguages();

// What the dialog shows, as typed.
struct PropertiesFields {
  std::string applicationName;
  std::string defaultAppPath;
  std::string oldVersionName;
  // A set of several old versions: the names of those after the first.
  std::vector<std::string> furtherOldVersionNames;
  std::string newVersionName;
  std::string outputFile;
  std::string readmeFile;
  bool partialUpdateAllowed = false;
  bool forceReadOnlyFilesDeletion = false;
  bool createBackups = true;
  bool createLog = true;
  std::string language = "English";
};

PropertiesFields LoadPropertiesFields(const CPatchSet& set);
// Stores every field (trimmed) into the set. Call only after CheckProperties.
void StorePropertiesFields(const PropertiesFields& fields, CPatchSet& set);

// "&OK" is enabled when the application name, the default folder, every
// version name and the output file are non-blank after trimming.
bool PropertiesOkEnabled(const PropertiesFields& fields);

// Where a failed check sends the focus.
enum class PropertiesPage { General, Other };
enum class PropertiesField { None, OutputFile, DescriptionFile, OldVersionNames };
struct PropertiesCheck {
  bool ok = true;
  PropertiesPage page = PropertiesPage::General;
  PropertiesField field = PropertiesField::None;
};

// OK's checks, in order (the old versions' names each once, without regard
// to case; the description file; the output file); every failure is told
// through prompt. On success
// the output file may have gained ".exe" (fields.outputFile is updated, as
// the box is); nothing else changes.
PropertiesCheck CheckProperties(PropertiesFields& fields, platform::IPrompt& prompt);

// The description "[Change]": true when the chosen file may go into the box;
// otherwise the size warning has been shown.
bool AcceptPickedDescription(const std::string& chosenFile, platform::IPrompt& prompt);

// The output "[Change]": where the folder picker starts and which file name
// is kept, from the output box's text and the application name.
struct OutputFolderPlan {
  std::string startFolder;  // "" for none
  std::string fileName;
};
OutputFolderPlan PlanOutputFolderPick(std::string_view outputText, std::string_view applicationName,
                                      std::string_view lastOutputFolder);
// The output box's new text for a picked folder.
std::string ComposeOutputFile(std::string_view folder, std::string_view fileName);

}  // namespace mw
