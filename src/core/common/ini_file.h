// CIniFile: reads and writes single values of an INI file on disk, with the
// answers of the Windows profile functions (see IniDocument) and none of their
// buffer limits.
//
// Every operation reads the file afresh; every save reads it, edits it in
// memory and replaces it whole (platform::WriteWholeFile), so the file on disk
// is complete when the call returns. For many values in one go, use an
// IniDocument directly and save once.
//
// Errors are CError with the source "<program>.CIniFile":
//   kIniInvalidFileName   "Invalid file name"                an empty file name
//   kIniFileNotFound      "File not found"                   reading a missing file
//   kIniNotInitialized    "Object not properly initialized"  FileName is empty
//   kIniInvalidSection    "Invalid section"                  an empty section name
//   kIniInvalidKey        "Invalid key"                      an empty key name in a save
//   kIniCouldNotWrite     "Could Not Write To File"          SaveStringValue failed to write
//   kIniComponentFailure  "CIniFile component failure"       anything else, and a number
//                                                            too wide for GetNumericValue
// Reads and enumerations check FileName, then that the file exists, then the
// names; saves check FileName and the names, and create the file when missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/ini_document.h"

namespace mw {

inline constexpr std::uint32_t kIniInvalidFileName = 17681;
inline constexpr std::uint32_t kIniFileNotFound = 17682;
inline constexpr std::uint32_t kIniNotInitialized = 17683;
inline constexpr std::uint32_t kIniInvalidSection = 17684;
inline constexpr std::uint32_t kIniInvalidKey = 17685;
inline constexpr std::uint32_t kIniCouldNotWrite = 17686;
inline constexpr std::uint32_t kIniComponentFailure = 17687;

class CIniFile {
 public:
  // FileName starts as the program's folder + "MyFileSettings.ini".
  CIniFile();

  // Sets FileName; an empty name raises kIniInvalidFileName and keeps the old one.
  void Init(const std::string& fileName);
  void FileName(const std::string& fileName) { Init(fileName); }
  const std::string& FileName() const { return fileName_; }

  // The value text, whole and cut at its first NUL; "" when the key is missing.
  std::string GetStringValue(const std::string& section, const std::string& key) const;

  // The value read as GetPrivateProfileIntA reads it with the default -1,
  // as a 16-bit number; a number outside -32768..32767 raises
  // kIniComponentFailure.
  std::int16_t GetNumericValue(const std::string& section, const std::string& key) const;

  // Writes key=text; the file and the section are created when missing. A
  // value that cannot be written (CR, LF or NUL in a name or the text, a key
  // that would read back as another line) or a file that cannot be replaced
  // raises kIniCouldNotWrite.
  void SaveStringValue(const std::string& section, const std::string& key, const std::string& text);

  // Writes the number's decimal text; a failed write raises kIniCouldNotWrite
  // as in SaveStringValue.
  void SaveNumericValue(const std::string& section, const std::string& key, std::int16_t value);

  // Section names in file order (duplicates included, empty names left out).
  std::vector<std::string> EnumerateAllSections() const;

  // Key names of one section in file order (see IniDocument::KeyNames; empty
  // names left out). A missing section gives an empty list.
  std::vector<std::string> EnumerateAllKeys(const std::string& section) const;

 private:
  void CheckFileNameSet() const;
  IniDocument LoadForReading() const;
  // False when the value cannot be written or the file cannot be read or replaced.
  bool Save(const std::string& section, const std::string& key, const std::string& text);

  std::string fileName_;
};

}  // namespace mw
