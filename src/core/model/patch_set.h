// The patch set: the document the builder edits, one update of an
// application from an old version to a new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/patch_items.h"

namespace mw {

// Language codes of the patcher's user interface.
enum PatcherLanguage : std::int32_t {
  kLanguageEnglish = 0,
  kLanguageDutch = 100,
  kLanguageGerman = 101,
  kLanguageItalian = 102,
  kLanguageFrench = 103,
  kLanguageSpanish = 104,
};

class CPatchSet {
 public:
  CPatchSet();

  // Plain properties: a write changes only that property.
  std::string ApplicationName = "Untitled";
  std::int16_t PartialUpdateAllowed = 0;
  std::int16_t HasAppPath = 0;
  std::string DefaultAppPath = "{programfiles}\\Untitled";
  std::string OldVersionName = "Old version";
  // A set that brings several old versions to the new one: the names of the
  // versions after the first (OldVersionName), in order; empty for one.
  std::vector<std::string> ExtraOldVersionNames;
  std::string NewVersionName = "New version";
  std::int16_t RtfReadme = 0;
  std::string ReadmeFile;
  std::string OutputFile;  // set by the constructor: <temporary folder>Untitled.exe
  bool IsNew = false;
  bool IsDirtySinceLastBuild = false;
  CPatchItems Items;
  std::string PathFileName;
  bool CreateBackupsCheckboxSet = true;
  bool CreateLogCheckboxSet = true;
  std::int32_t Language = kLanguageEnglish;
  std::int16_t ForceReadOnlyFilesDeletion = 0;

  // Changed since the last save. Setting it sets IsDirtySinceLastBuild too.
  bool IsDirty() const { return isDirty_; }
  void SetIsDirty(bool dirty) {
    isDirty_ = dirty;
    IsDirtySinceLastBuild = dirty;
  }

  // How many old versions the set brings to the new one (1 and more).
  std::size_t OldVersionCount() const { return 1 + ExtraOldVersionNames.size(); }
  // The name of old version `version` (0 is the first).
  const std::string& OldVersionNameOf(std::size_t version) const {
    return version == 0 ? OldVersionName : ExtraOldVersionNames[version - 1];
  }

  // PathFileName after its last backslash (all of it when it has none).
  std::string FileName() const;

  // Writes the set to PathFileName as a patch set file. False when a value
  // cannot be written (nothing is written then) or the file cannot be
  // replaced; other failures are logged and the save goes on.
  bool SaveToFile();

  // Reads PathFileName. False, with no items, when the file cannot be read or
  // a step fails; bad item lines are skipped silently.
  bool LoadFromFile();

  // The patch set file's text for this set (what SaveToFile writes over an
  // empty file); nullopt when a value cannot be written.
  std::optional<std::string> SaveToText(std::string existingText = {}) const;

  // Reads the text of a patch set file whose paths are relative to the
  // folder of PathFileName. Same result as LoadFromFile.
  bool LoadFromText(std::string_view text);

  // The resource that carries the patcher runtime for Language (101 to 106;
  // 101 for an unknown code).
  std::int32_t ResourceID() const;

 private:
  bool isDirty_ = false;
};

// True when the text has exactly two sections, "General" then "List"
// (without regard to case): the test for a patch set file before it is loaded.
bool IsPatchSetText(std::string_view text);

// The language's name ("English", ...); "" for a code not in the table.
std::string IdToLanguage(std::int32_t code);
// The code of a name (compared exactly); 0 for a name not in the table.
std::int32_t LanguageToId(std::string_view name);

}  // namespace mw
