/*
 * Moves a patch set's properties between CPatchSet and the dialog's field struct, trimming each
 * text on the way back. PropertiesOkEnabled decides from blanks alone whether OK is offered.
 * CheckProperties then checks version names, the description file and the output file, warning
 * about the first problem and returning its page and field. On success it may add ".exe" to
 * outputFile. PlanOutputFolderPick and ComposeOutputFile split and rebuild the output path around
 * the folder picker.
 */
#include "core/dialogs/properties_rules.h"

#include "core/common/strings.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"

namespace mw {
namespace {

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

void Warn(platform::IPrompt& prompt, std::string text) {
  prompt.Ask({std::move(text), std::string(kMessageTitle), platform::PromptButtons::Ok,
              platform::PromptIcon::Exclamation});
}

// A folder as the file system names it; a bare drive ("C:") means its root.
bool IsExistingFolder(std::string folder) {
  // Only a two-character text is changed, so "D:x" is left as it is.
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return platform::FolderExists(folder);
}

PropertiesCheck Failed(PropertiesPage page, PropertiesField field) { return {false, page, field}; }

}  // namespace

// Built once on first use; this is the order the dialog lists the languages in.
const std::vector<std::string>& PropertiesLanguages() {
  static const std::vector<std::string> languages = {"Dutch",  "English", "French",
                                                     "German", "Italian", "Spanish"};
  return languages;
}

PropertiesFields LoadPropertiesFields(const CPatchSet& set) {
  PropertiesFields f;
  f.applicationName = set.ApplicationName;
  f.defaultAppPath = set.DefaultAppPath;
  f.oldVersionName = set.OldVersionName;
  f.furtherOldVersionNames = set.ExtraOldVersionNames;
  f.newVersionName = set.NewVersionName;
  f.outputFile = set.OutputFile;
  f.readmeFile = set.ReadmeFile;
  // Any nonzero PartialUpdateAllowed reads as true, but ForceReadOnlyFilesDeletion only when it is
  // exactly 1. Both are stored back as 0 or 1, so a stored 2 for the latter becomes 0.
  f.partialUpdateAllowed = set.PartialUpdateAllowed != 0;
  f.forceReadOnlyFilesDeletion = set.ForceReadOnlyFilesDeletion == 1;
  f.createBackups = set.CreateBackupsCheckboxSet;
  f.createLog = set.CreateLogCheckboxSet;
  f.language = IdToLanguage(set.Language);
  return f;
}

void StorePropertiesFields(const PropertiesFields& f, CPatchSet& set) {
  set.ApplicationName = Trimmed(f.applicationName);
  set.DefaultAppPath = Trimmed(f.defaultAppPath);
  set.OldVersionName = Trimmed(f.oldVersionName);
  // The versions themselves come from the comparison: only their names change here.
  for (std::size_t i = 0; i < f.furtherOldVersionNames.size() && i < set.ExtraOldVersionNames.size();
       ++i) {
    // Only the shorter of the two lists is copied: extra field names are ignored, and extra set
    // names keep their old text.
    set.ExtraOldVersionNames[i] = Trimmed(f.furtherOldVersionNames[i]);
  }
  set.NewVersionName = Trimmed(f.newVersionName);
  set.OutputFile = Trimmed(f.outputFile);
  set.ReadmeFile = Trimmed(f.readmeFile);
  set.PartialUpdateAllowed = f.partialUpdateAllowed ? 1 : 0;
  set.ForceReadOnlyFilesDeletion = f.forceReadOnlyFilesDeletion ? 1 : 0;
  set.CreateBackupsCheckboxSet = f.createBackups;
  set.CreateLogCheckboxSet = f.createLog;
  set.Language = LanguageToId(f.language);
}

// The readme file is optional and does not affect OK.
bool PropertiesOkEnabled(const PropertiesFields& f) {
  for (const std::string* text : {&f.applicationName, &f.defaultAppPath, &f.oldVersionName,
                                  &f.newVersionName, &f.outputFile}) {
    if (TrimBlanks(*text).empty()) return false;
  }
  for (const std::string& name : f.furtherOldVersionNames) {
    if (TrimBlanks(name).empty()) return false;
  }
  return true;
}

PropertiesCheck CheckProperties(PropertiesFields& f, platform::IPrompt& prompt) {
  // The patcher tells the user which version it found by these names.
  std::vector<std::string_view> names{TrimBlanks(f.oldVersionName)};
  for (const std::string& name : f.furtherOldVersionNames) names.push_back(TrimBlanks(name));
  // Every pair of old names is compared once, trimmed and without case. The new version's name is
  // not compared with them.
  for (std::size_t i = 1; i < names.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (!EqualsNoCase(names[i], names[j])) continue;
      Warn(prompt, "Two old versions are named '" + std::string(names[i]) +
                       "'. Please give each old version a name of its own.");
      return Failed(PropertiesPage::General, PropertiesField::OldVersionNames);
    }
  }
  // A box of blanks is stored as no description, so it is not checked.
  const std::string readme = Trimmed(f.readmeFile);
  if (!readme.empty()) {
    // A missing file and one whose size cannot be read get the same warning.
    const auto size = platform::FileExists(readme) ? platform::FileSize(readme) : std::nullopt;
    if (!size) {
      Warn(prompt, "The file " + readme + " does not exist. Please specify a valid file name.");
      return Failed(PropertiesPage::Other, PropertiesField::DescriptionFile);
    }
    // A file exactly at the limit passes.
    if (*size > kMaxDescriptionBytes) {
      Warn(prompt, "File size too large. Please choose a file size smaller than 65536 bytes.");
      return Failed(PropertiesPage::Other, PropertiesField::DescriptionFile);
    }
  }

  const std::string output = Trimmed(f.outputFile);
  const auto outputFailed = Failed(PropertiesPage::General, PropertiesField::OutputFile);
  if (output.empty()) {
    Warn(prompt, "You must specify the output file.");
    return outputFailed;
  }
  const std::size_t slash = output.rfind('\\');
  // Only a bare name with no backslash gets the file-name check, which warns by itself.
  if (slash == std::string::npos && !IsFileNameValid(output, prompt)) return outputFailed;
  // "C:\Out\" and an existing folder such as "C:" name no file.
  if (output.back() == '\\' || IsExistingFolder(output)) {
    Warn(prompt, "You must specify the name of the output file.");
    return outputFailed;
  }
  if (slash != std::string::npos) {
    // The text before the last backslash: "C:\Out\app" gives "C:\Out", and "C:\app" gives "C:",
    // which is checked as its root.
    const std::string folder = output.substr(0, slash);
    if (!IsExistingFolder(folder)) {
      Warn(prompt, "Invalid output directory " + folder + "\r\nPlease specify a valid path.");
      return outputFailed;
    }
  }
  // The suffix is added to the trimmed text. A name already ending in ".exe" leaves the field
  // untouched.
  if (!EndsWithNoCase(output, ".exe")) f.outputFile = output + ".exe";
  return {};
}

bool AcceptPickedDescription(const std::string& chosenFile, platform::IPrompt& prompt) {
  // A size that cannot be read is accepted; only a known size over the limit refuses.
  const auto size = platform::FileSize(chosenFile);
  if (size && *size > kMaxDescriptionBytes) {
    Warn(prompt, "File too large. Please choose a file smaller than 64 kilobytes.");
    return false;
  }
  return true;
}

OutputFolderPlan PlanOutputFolderPick(std::string_view outputText, std::string_view applicationName,
                                      std::string_view lastOutputFolder) {
  const std::string text = Trimmed(outputText);
  std::string appName = Trimmed(applicationName);
  if (appName.empty()) appName = "Untitled.exe";
  // Examples with last folder L: "" gives (L, app name), "app" gives (L, "app"), "C:\Out\app"
  // gives ("C:\Out", "app"), and "C:\Out\" gives ("C:\Out", app name).
  if (text.empty()) return {Trimmed(lastOutputFolder), appName};
  if (IsExistingFolder(text)) return {text, appName};
  const std::size_t slash = text.rfind('\\');
  if (slash == std::string::npos) return {Trimmed(lastOutputFolder), text};
  std::string name = Trimmed(std::string_view(text).substr(slash + 1));
  return {text.substr(0, slash), name.empty() ? appName : name};
}

std::string ComposeOutputFile(std::string_view folder, std::string_view fileName) {
  std::string result(folder);
  // A separator is added only when missing, so ("C:\", "a.EXE") gives "C:\a.EXE" and ("C:\Out",
  // "app") gives "C:\Out\app.exe".
  if (result.empty() || result.back() != '\\') result += '\\';
  result += fileName;
  if (!EndsWithNoCase(fileName, ".exe")) result += ".exe";
  return result;
}

}  // namespace mw
