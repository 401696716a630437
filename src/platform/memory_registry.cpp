/*
 * Keeps every key in a map ordered by root and lower-cased path, so lookups ignore case and the
 * subkeys of a key sort together right after its path plus a backslash. Every public call first
 * checks the root against the three known ones and normalizes the key path with NormalizeKeyPath;
 * invalid input finds nothing or fails. Writes go through CreateKeyAndParents, which inserts each
 * missing ancestor; that is what lets DeleteKey refuse a key with subkeys and lets Keys return
 * parents first. Value names are matched without regard to case by a linear search in each key's
 * vector.
 */
#include "platform/memory_registry.h"

#include <algorithm>
#include <iterator>

#include "core/common/strings.h"

namespace mw::platform {

namespace {
struct RootName {
  RegistryRoot root;
  std::string_view name;
};
// The only roots accepted anywhere: a RegistryRoot not listed here gets nullopt from
// RegistryRootName, which Identify and CreateKeyAndParents treat as invalid.
constexpr RootName kRootNames[] = {
    {RegistryRoot::ClassesRoot, "HKEY_CLASSES_ROOT"},
    {RegistryRoot::CurrentUser, "HKEY_CURRENT_USER"},
    {RegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE"},
};

// Bytes 0x80 and above pass, so UTF-8 text in key paths is kept.
bool IsControlCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}
}  // namespace

std::optional<std::string_view> RegistryRootName(RegistryRoot root) {
  for (const auto& entry : kRootNames) {
    if (entry.root == root) return entry.name;
  }
  return std::nullopt;
}

// The whole name must match, in any case: "hkey_current_user" gives CurrentUser, but "HKCU" gives
// nullopt.
std::optional<RegistryRoot> RegistryRootFromName(std::string_view name) {
  for (const auto& entry : kRootNames) {
    if (EqualsNoCase(entry.name, name)) return entry.root;
  }
  return std::nullopt;
}

std::optional<std::string> NormalizeKeyPath(std::string_view keyPath) {
  // The registry itself ignores one trailing backslash ("Software\Co\App\"
  // opens the App key), which is what a section name of "" produces.
  if (!keyPath.empty() && keyPath.back() == '\\') keyPath.remove_suffix(1);
  // The root itself: both "" and a lone "\" end here as "", before the character checks.
  if (keyPath.empty()) return std::string();
  if (std::any_of(keyPath.begin(), keyPath.end(), IsControlCharacter)) return std::nullopt;
  // A leading backslash, two in a row or two at the end leave an empty component: "a\\" loses one
  // backslash above, and "a\" then splits into "a" and "", so it is rejected.
  for (const auto& component : Split(keyPath, "\\")) {
    if (component.empty()) return std::nullopt;
  }
  return std::string(keyPath);
}

// The lookup key for a path: "Software\App" and "SOFTWARE\app" give the same KeyId, while
// Key::path keeps the spelling written first.
std::optional<MemoryRegistry::KeyId> MemoryRegistry::Identify(RegistryRoot root,
                                                              std::string_view keyPath) {
  if (!RegistryRootName(root)) return std::nullopt;
  const auto path = NormalizeKeyPath(keyPath);
  if (!path) return std::nullopt;
  return KeyId{static_cast<std::uint32_t>(root), ToLower(*path)};
}

MemoryRegistry::Key* MemoryRegistry::Find(RegistryRoot root, std::string_view keyPath) {
  const auto id = Identify(root, keyPath);
  if (!id) return nullptr;
  const auto found = keys_.find(*id);
  return found == keys_.end() ? nullptr : &found->second;
}

// Returns the key for the path, creating it and every missing ancestor; nullptr only for an
// unknown root or an invalid path. The root's own key has an empty path.
MemoryRegistry::Key* MemoryRegistry::CreateKeyAndParents(RegistryRoot root,
                                                         std::string_view keyPath) {
  const auto path = NormalizeKeyPath(keyPath);
  if (!RegistryRootName(root) || !path) return nullptr;
  if (path->empty()) {
    auto& key = keys_[KeyId{static_cast<std::uint32_t>(root), std::string()}];
    key.root = root;
    return &key;
  }
  // Each prefix that ends before a backslash is a parent; the path itself is last.
  Key* key = nullptr;
  // For "A\B\C" the prefixes are "A", "A\B" and "A\B\C": substr with npos takes the whole path,
  // then the loop stops. An ancestor that already exists keeps its own spelling, since path is set
  // only on insertion.
  for (std::size_t end = path->find('\\');; end = path->find('\\', end + 1)) {
    const std::string prefix = path->substr(0, end);
    const auto [entry, inserted] =
        keys_.try_emplace(KeyId{static_cast<std::uint32_t>(root), ToLower(prefix)});
    if (inserted) {
      entry->second.root = root;
      entry->second.path = prefix;
    }
    key = &entry->second;
    if (end == std::string::npos) break;
  }
  return key;
}

bool MemoryRegistry::CreateKey(RegistryRoot root, std::string_view keyPath) {
  return CreateKeyAndParents(root, keyPath) != nullptr;
}

bool MemoryRegistry::KeyExists(RegistryRoot root, std::string_view keyPath) const {
  const auto id = Identify(root, keyPath);
  return id && keys_.count(*id) != 0;
}

// An unknown root, an invalid path, a missing key and a missing value all give nullopt.
std::optional<RegistryValue> MemoryRegistry::QueryValue(RegistryRoot root, std::string_view keyPath,
                                                        std::string_view valueName) {
  const Key* key = Find(root, keyPath);
  if (!key) return std::nullopt;
  for (const auto& value : key->values) {
    if (EqualsNoCase(value.name, valueName)) return value.value;
  }
  return std::nullopt;
}

// Creates the key and its parents even when the value is new. An existing value of any case is
// replaced, type included, but keeps its first-written name and position.
bool MemoryRegistry::SetValue(RegistryRoot root, std::string_view keyPath,
                              std::string_view valueName, RegistryValue value) {
  Key* key = CreateKeyAndParents(root, keyPath);
  if (!key) return false;
  for (auto& existing : key->values) {
    if (EqualsNoCase(existing.name, valueName)) {
      existing.value = std::move(value);
      return true;
    }
  }
  key->values.push_back({std::string(valueName), std::move(value)});
  return true;
}

bool MemoryRegistry::SetString(RegistryRoot root, std::string_view keyPath,
                               std::string_view valueName, std::string_view text) {
  RegistryValue value;
  value.type = RegistryValue::Type::String;
  value.text = std::string(text);
  return SetValue(root, keyPath, valueName, std::move(value));
}

bool MemoryRegistry::SetDword(RegistryRoot root, std::string_view keyPath,
                              std::string_view valueName, std::uint32_t number) {
  RegistryValue value;
  value.type = RegistryValue::Type::Dword;
  value.number = number;
  return SetValue(root, keyPath, valueName, std::move(value));
}

bool MemoryRegistry::DeleteKey(RegistryRoot root, std::string_view keyPath) {
  const auto id = Identify(root, keyPath);
  // The root's own key (empty path) is never deleted.
  if (!id || id->second.empty()) return false;
  const auto found = keys_.find(*id);
  if (found == keys_.end()) return false;
  // Subkeys sort right after "<path>\", all together.
  const auto next = keys_.lower_bound(KeyId{id->first, id->second + '\\'});
  // With "a" and "a\b" present, lower_bound of "a\" lands on "a\b", which starts with "a\", so
  // deleting "a" fails. The root check stops a match running into the next root's keys.
  const bool hasSubkeys = next != keys_.end() && next->first.first == id->first &&
                          next->first.second.starts_with(id->second + '\\');
  if (hasSubkeys) return false;
  keys_.erase(found);
  return true;
}

bool MemoryRegistry::DeleteValue(RegistryRoot root, std::string_view keyPath,
                                 std::string_view valueName) {
  // Unlike SetValue this never creates the key; a missing key or value is false.
  Key* key = Find(root, keyPath);
  if (!key) return false;
  const auto found =
      std::find_if(key->values.begin(), key->values.end(),
                   [&](const NamedValue& value) { return EqualsNoCase(value.name, valueName); });
  if (found == key->values.end()) return false;
  key->values.erase(found);
  return true;
}

// Copies in map order, by root and then folded path, which puts every parent before its subkeys.
std::vector<MemoryRegistry::Key> MemoryRegistry::Keys() const {
  std::vector<Key> keys;
  keys.reserve(keys_.size());
  std::transform(keys_.begin(), keys_.end(), std::back_inserter(keys),
                 [](const auto& entry) { return entry.second; });
  return keys;
}

}  // namespace mw::platform
