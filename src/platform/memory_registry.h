// A registry held in memory, with the rules of the real one: key paths and
// value names compare without regard to case, creating a key creates every
// missing key above it, and a key with subkeys cannot be deleted.
//
// The tests use it directly; FileRegistry loads its file into one for every
// operation.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace mw::platform {

// The name of a root as the registry editor writes it ("HKEY_CURRENT_USER"),
// and back (exact spelling, any case). Only the three roots of RegistryRoot.
std::optional<std::string_view> RegistryRootName(RegistryRoot root);
std::optional<RegistryRoot> RegistryRootFromName(std::string_view name);

// A key path in the form every store accepts: components separated by single
// backslashes, one trailing backslash dropped, "" for the root itself. Nullopt
// for an empty component ("\\a", "a\\\\b") or a control character, which no
// store can keep.
std::optional<std::string> NormalizeKeyPath(std::string_view keyPath);

class MemoryRegistry : public IRegistry {
 public:
  struct NamedValue {
    std::string name;
    RegistryValue value;
  };
  struct Key {
    RegistryRoot root = RegistryRoot::CurrentUser;
    std::string path;                // as first created
    std::vector<NamedValue> values;  // in the order they were first written
  };

  std::optional<RegistryValue> QueryValue(RegistryRoot root, std::string_view keyPath,
                                          std::string_view valueName) override;
  bool SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                 std::string_view text) override;
  bool SetDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                std::uint32_t number) override;
  bool DeleteKey(RegistryRoot root, std::string_view keyPath) override;
  bool DeleteValue(RegistryRoot root, std::string_view keyPath,
                   std::string_view valueName) override;

  // Creates the key and every missing key above it. False for an unknown root
  // or an invalid path (see NormalizeKeyPath).
  bool CreateKey(RegistryRoot root, std::string_view keyPath);
  bool KeyExists(RegistryRoot root, std::string_view keyPath) const;

  // Every key, each parent before its subkeys.
  std::vector<Key> Keys() const;

 private:
  using KeyId = std::pair<std::uint32_t, std::string>;  // root, folded path

  static std::optional<KeyId> Identify(RegistryRoot root, std::string_view keyPath);
  Key* CreateKeyAndParents(RegistryRoot root, std::string_view keyPath);
  Key* Find(RegistryRoot root, std::string_view keyPath);
  bool SetValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                RegistryValue value);

  std::map<KeyId, Key> keys_;
};

}  // namespace mw::platform
