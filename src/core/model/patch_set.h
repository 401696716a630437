// The patch set: the document the builder edits, one update of an
// application from an old version to a new one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

  // PathFileName after its last backslash (all of it when it has none).
  std::string FileName() const;

  // The resource that carries the patcher runtime for Language (101 to 106;
  // 101 for an unknown code).
  std::int32_t ResourceID() const;

 private:
  bool isDirty_ = false;
};

// The language's name ("English", ...); "" for a code not in the table.
std::string IdToLanguage(std::int32_t code);
// The code of a name (compared exactly); 0 for a name not in the table.
std::int32_t LanguageToId(std::string_view name);

}  // namespace mw
