// A registry kept in one text file, for the programs that run where there is
// no real registry (mwbuild on Linux). Same keys, values and rules as
// MemoryRegistry.
//
// The file reads like an export of the registry editor:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Quiverly\Mendwell 2001\Settings]
//   "OrderByExtension"="False"
//   "Splitter"=dword:000009a1
//
// In quoted text a backslash is written \\, a double quote \" and any other
// control character \xHH (two hex digits), so every text stays on its line.
// "@" stands for the unnamed value. Lines starting with ';' and blank lines
// are ignored, as are blanks around a line and around its '='; CRLF and LF
// endings both read; root names and hex digits read in any case.
//
// Nothing is cached: every operation reads the file again, so a second
// object or process sees a write at once. A change rewrites the whole file
// atomically (platform::WriteWholeFile), creating its folder when missing.
// A missing file is an empty registry. A file that does not read as above is
// never overwritten, since that would lose the user's settings: queries find
// nothing (callers keep their defaults) and changes fail.
// Two processes changing the file at the same moment can lose one change;
// settings are written by one program at a time.
#pragma once

#include <optional>
#include <string>

#include "platform/memory_registry.h"

namespace mw::platform {

// The file's text for the keys of `registry`, and back. Parsing gives
// nullopt for anything it does not recognise, with no partial result.
std::string SerializeRegistry(const MemoryRegistry& registry);
std::optional<MemoryRegistry> ParseRegistry(const std::string& text);

class FileRegistry : public IRegistry {
 public:
  explicit FileRegistry(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  std::optional<RegistryValue> QueryValue(RegistryRoot root, std::string_view keyPath,
                                          std::string_view valueName) override;
  bool SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                 std::string_view text) override;
  bool SetDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                std::uint32_t number) override;
  bool DeleteKey(RegistryRoot root, std::string_view keyPath) override;
  bool DeleteValue(RegistryRoot root, std::string_view keyPath,
                   std::string_view valueName) override;

 private:
  // The file's registry; empty when the file is missing, nullopt when it
  // cannot be read or parsed.
  std::optional<MemoryRegistry> Load() const;
  // Loads, applies `change` and writes the result back when it succeeded.
  template <class Change>
  bool Modify(Change&& change);

  std::string path_;
};

}  // namespace mw::platform
