/*
 * Binds one file name to the IniDocument rules. Each read loads the whole file through
 * LoadForReading, which checks the name and the file's existence before parsing. It then checks
 * the section and queries the parsed copy. Saves go through Save, which validates the names, edits
 * a loaded or empty document and replaces the file; the public save methods turn its false into
 * kIniCouldNotWrite. Every public call runs inside Guard, which hands kIniComponentFailure to
 * GuardComponent.
 */
#include "core/common/ini_file.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "platform/file_system.h"

namespace mw {

namespace {
constexpr std::string_view kClassName = "CIniFile";
constexpr std::string_view kDefaultFileName = "MyFileSettings.ini";

[[noreturn]] void Raise(std::uint32_t number, std::string_view description) {
  RaiseComponentError(kClassName, number, description);
}

template <class Operation>
auto Guard(Operation&& operation) -> decltype(operation()) {
  return GuardComponent(kClassName, kIniComponentFailure, std::forward<Operation>(operation));
}

void CheckSection(const std::string& section) {
  if (section.empty()) Raise(kIniInvalidSection, "Invalid section");
}
}  // namespace

CIniFile::CIniFile() {
  const std::string folder = platform::ProgramFolder();
  // Without a folder there is no sensible default: the object stays
  // uninitialized until a name is given.
  if (!folder.empty())
    fileName_ = folder + platform::PathSeparator() + std::string(kDefaultFileName);
}

void CIniFile::Init(const std::string& fileName) {
  Guard([&] {
    if (fileName.empty()) Raise(kIniInvalidFileName, "Invalid file name");
    fileName_ = fileName;
  });
}

void CIniFile::CheckFileNameSet() const {
  if (fileName_.empty()) Raise(kIniNotInitialized, "Object not properly initialized");
}

IniDocument CIniFile::LoadForReading() const {
  CheckFileNameSet();
  if (!platform::FileExists(fileName_)) Raise(kIniFileNotFound, "File not found");
  const auto text = platform::ReadWholeFile(fileName_);
  // A file that exists but cannot be read raises the general failure, not kIniFileNotFound.
  if (!text) Raise(kIniComponentFailure, "CIniFile component failure");
  return IniDocument(*text);
}

std::string CIniFile::GetStringValue(const std::string& section, const std::string& key) const {
  return Guard([&] {
    const IniDocument document = LoadForReading();
    // The section is checked only after the load, so a missing file is reported before an empty
    // section name.
    CheckSection(section);
    // A missing key and a key line without '=' both give "".
    return document.GetString(section, key).value_or(std::string());
  });
}

std::int16_t CIniFile::GetNumericValue(const std::string& section, const std::string& key) const {
  return Guard([&] {
    const IniDocument document = LoadForReading();
    CheckSection(section);
    // For example "40000" parses to 40000, above 32767, and raises; "-5" returns -5; a missing key
    // or an empty value gives -1.
    const std::int32_t value = document.GetInt(section, key, -1);
    // The value lands in a 16-bit variable; a wider number overflows it.
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
      Raise(kIniComponentFailure, "CIniFile component failure");
    }
    return static_cast<std::int16_t>(value);
  });
}

bool CIniFile::Save(const std::string& section, const std::string& key, const std::string& text) {
  CheckFileNameSet();
  CheckSection(section);
  if (key.empty()) Raise(kIniInvalidKey, "Invalid key");

  // Without an existing file the document starts empty, so the write creates the file holding just
  // this section and key.
  IniDocument document;
  if (platform::FileExists(fileName_)) {
    const auto existing = platform::ReadWholeFile(fileName_);
    // Writing without the old content would lose it.
    if (!existing) return false;
    document = IniDocument(*existing);
  }
  // WriteString refuses CR, LF or NUL and keys that would reparse as another line, and the file is
  // then left untouched.
  if (!document.WriteString(section, key, text)) return false;
  return platform::WriteWholeFile(fileName_, document.Text());
}

void CIniFile::SaveStringValue(const std::string& section, const std::string& key,
                               const std::string& text) {
  Guard([&] {
    if (!Save(section, key, text)) Raise(kIniCouldNotWrite, "Could Not Write To File");
  });
}

void CIniFile::SaveNumericValue(const std::string& section, const std::string& key,
                                std::int16_t value) {
  // A write that fails silently would lose the value without a word, so a
  // numeric save reports it as a text save does.
  Guard([&] {
    if (!Save(section, key, std::to_string(value))) {
      Raise(kIniCouldNotWrite, "Could Not Write To File");
    }
  });
}

std::vector<std::string> CIniFile::EnumerateAllSections() const {
  return Guard([&] { return LoadForReading().SectionNames(); });
}

std::vector<std::string> CIniFile::EnumerateAllKeys(const std::string& section) const {
  return Guard([&] {
    const IniDocument document = LoadForReading();
    CheckSection(section);
    std::vector<std::string> names = document.KeyNames(section);
    // KeyNames keeps an empty name that is not first; it is removed here, so keys "a", "", "b"
    // give "a", "b".
    std::erase(names, std::string());
    return names;
  });
}

}  // namespace mw
