// The registry seam, just wide enough for the settings stores.
//
// Implementations: Win32Registry (the real registry through the wide-character
// functions, texts in UTF-8), FileRegistry (a file with the
// same keys and values, for mwbuild on Linux) and MemoryRegistry (tests).
// Key paths use backslashes and, like value names, compare without regard to case.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mw::platform {

enum class RegistryRoot : std::uint32_t {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
};

struct RegistryValue {
  enum class Type { String, Dword, Other };
  Type type = Type::Other;
  std::string text;          // Type::String, without the terminating NUL
  std::uint32_t number = 0;  // Type::Dword
};

class IRegistry {
 public:
  virtual ~IRegistry() = default;

  // The value, or nullopt when the key cannot be opened for reading or has no
  // such value.
  virtual std::optional<RegistryValue> QueryValue(RegistryRoot root, std::string_view keyPath,
                                                  std::string_view valueName) = 0;

  // Create the key and every missing key above it, then write the value.
  // False when the key cannot be created or the value cannot be written.
  virtual bool SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                         std::string_view text) = 0;
  virtual bool SetDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                        std::uint32_t number) = 0;

  // Delete a key with its values. False when it is missing, still has subkeys
  // (as RegDeleteKey) or cannot be deleted.
  virtual bool DeleteKey(RegistryRoot root, std::string_view keyPath) = 0;

  // Delete one value of a key. False when the key or the value is missing or
  // cannot be deleted.
  virtual bool DeleteValue(RegistryRoot root, std::string_view keyPath,
                           std::string_view valueName) = 0;
};

// The current user's settings store, a new object on every call (they share
// what they store):
//   Windows: the real registry (Win32Registry).
//   POSIX:   a FileRegistry at $XDG_CONFIG_HOME/mendwell/settings.reg, or at
//            ~/.config/mendwell/settings.reg when XDG_CONFIG_HOME is unset,
//            empty or not an absolute path. The folder is created by the
//            first write; reading never creates anything.
std::unique_ptr<IRegistry> UserRegistry();

}  // namespace mw::platform
