/*
 * Builds a new set's default output path and maps language codes to names and resources through
 * one table, kLanguages. The table's order is not the codes' order: German has code 101 but
 * resource 104.
 */
#include "core/model/patch_set.h"

#include "core/common/trap.h"
#include "platform/file_system.h"

namespace mw {

namespace {
struct LanguageEntry {
  std::int32_t code;
  std::string_view name;
  std::int32_t resource;
};
constexpr LanguageEntry kLanguages[] = {
    {kLanguageEnglish, "English", 101}, {kLanguageDutch, "Dutch", 102},
    {kLanguageFrench, "French", 103},   {kLanguageGerman, "German", 104},
    {kLanguageItalian, "Italian", 105}, {kLanguageSpanish, "Spanish", 106},
};
}  // namespace

CPatchSet::CPatchSet() {
  ProcedureTrap trap("CPatchSet", "Class_Initialize");
  trap.Step([&] {
    // The output file starts in the long form of the temporary folder, so a new set has somewhere
    // to build.
    OutputFile =
        platform::FromNativePath(platform::LongPathName(platform::TempFolder())) + "Untitled.exe";
  });
}

std::string CPatchSet::FileName() const {
  // E.g. "C:\Sets\a.pts" gives "a.pts".
  const auto slash = PathFileName.rfind('\\');
  return slash == std::string::npos ? PathFileName : PathFileName.substr(slash + 1);
}

std::int32_t CPatchSet::ResourceID() const {
  for (const auto& language : kLanguages) {
    // E.g. kLanguageFrench (103) finds resource 103, kLanguageGerman (101) finds 104, and code 7
    // finds nothing and falls back to 101.
    if (language.code == Language) return language.resource;
  }
  return 101;
}

std::string IdToLanguage(std::int32_t code) {
  for (const auto& language : kLanguages) {
    if (language.code == code) return std::string(language.name);
  }
  return {};
}

std::int32_t LanguageToId(std::string_view name) {
  for (const auto& language : kLanguages) {
    if (language.name == name) return language.code;
  }
  return 0;
}

}  // namespace mw
