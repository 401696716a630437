/*
 * Implements the registry interface on the system registry and converts UTF-8 key paths, names and
 * texts to wide characters. Each call normalizes the key path and maps the root to its predefined
 * key. It then opens or creates the key with only the access it needs and closes it on return. An
 * unknown root or a refused path makes a call fail quietly.
 */
#include "platform/win32/registry_win32.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/memory_registry.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

// Paths go through NormalizeKeyPath, so that a path one store refuses is
// refused by all.

namespace {
HKEY RootHandle(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser:
      return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
  }
  // A root outside the three known ones gives nullptr, which every caller treats as failure.
  return nullptr;
}

bool WriteValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName, DWORD type,
                const BYTE* data, DWORD size) {
  const HKEY rootHandle = RootHandle(root);
  const auto path = NormalizeKeyPath(keyPath);
  if (!rootHandle || !path) return false;
  UniqueKey key;
  // Creates every missing key along the path, or opens an existing one, with only the right to set
  // values.
  if (::RegCreateKeyExW(rootHandle, WideText(*path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, key.receive(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return ::RegSetValueExW(key.get(), WideText(valueName).c_str(), 0, type, data, size) ==
         ERROR_SUCCESS;
}
}  // namespace

std::optional<RegistryValue> Win32Registry::QueryValue(RegistryRoot root, std::string_view keyPath,
                                                       std::string_view valueName) {
  const HKEY rootHandle = RootHandle(root);
  const auto path = NormalizeKeyPath(keyPath);
  if (!rootHandle || !path) return std::nullopt;
  UniqueKey key;
  if (::RegOpenKeyExW(rootHandle, WideText(*path).c_str(), 0, KEY_QUERY_VALUE, key.receive()) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::wstring name = WideText(valueName);
  // Size first, then the data; another process may grow the value in
  // between, in which case the size is asked again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::vector<BYTE> data(size + sizeof(wchar_t));
    const LONG status =
        ::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, data.data(), &size);
    // The value grew after its size was read, so the loop asks again; after 8 tries it gives up
    // and returns nothing.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return std::nullopt;

    RegistryValue value;
    if (type == REG_SZ) {
      value.type = RegistryValue::Type::String;
      // Stored with its NUL; a text written without one keeps its last character.
      std::wstring text(size / sizeof(wchar_t), L'\0');
      std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
      if (!text.empty() && text.back() == L'\0') text.pop_back();
      value.text = NarrowText(text);
    } else if (type == REG_DWORD && size == sizeof(DWORD)) {
      value.type = RegistryValue::Type::Dword;
      std::memcpy(&value.number, data.data(), sizeof(DWORD));
    }
    return value;
  }
  return std::nullopt;
}

bool Win32Registry::SetString(RegistryRoot root, std::string_view keyPath,
                              std::string_view valueName, std::string_view text) {
  const std::wstring withNul = WideText(text);  // c_str() adds the NUL that REG_SZ keeps
  // Keeps the byte count, which is characters plus the NUL times two, within a DWORD; example:
  // "ab" is written as 6 bytes.
  if (withNul.size() >= MAXDWORD / sizeof(wchar_t) - 1) return false;
  return WriteValue(root, keyPath, valueName, REG_SZ,
                    reinterpret_cast<const BYTE*>(withNul.c_str()),
                    static_cast<DWORD>((withNul.size() + 1) * sizeof(wchar_t)));
}

bool Win32Registry::SetDword(RegistryRoot root, std::string_view keyPath,
                             std::string_view valueName, std::uint32_t number) {
  // Copied into a DWORD so that its address can be passed as the data bytes.
  const DWORD data = number;
  return WriteValue(root, keyPath, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                    sizeof data);
}

bool Win32Registry::DeleteKey(RegistryRoot root, std::string_view keyPath) {
  const HKEY rootHandle = RootHandle(root);
  const auto path = NormalizeKeyPath(keyPath);
  // An empty path would name the root itself, so it is refused.
  if (!rootHandle || !path || path->empty()) return false;
  // Fails for a key with subkeys, which is the rule every store follows.
  return ::RegDeleteKeyW(rootHandle, WideText(*path).c_str()) == ERROR_SUCCESS;
}

bool Win32Registry::DeleteValue(RegistryRoot root, std::string_view keyPath,
                                std::string_view valueName) {
  const HKEY rootHandle = RootHandle(root);
  const auto path = NormalizeKeyPath(keyPath);
  if (!rootHandle || !path) return false;
  UniqueKey key;
  // Opening fails for a missing key, so deleting a value from it gives false.
  if (::RegOpenKeyExW(rootHandle, WideText(*path).c_str(), 0, KEY_SET_VALUE, key.receive()) !=
      ERROR_SUCCESS) {
    return false;
  }
  return ::RegDeleteValueW(key.get(), WideText(valueName).c_str()) == ERROR_SUCCESS;
}

// Each call makes a new object; the object holds no state, so instances are interchangeable.
std::unique_ptr<IRegistry> UserRegistry() { return std::make_unique<Win32Registry>(); }

}  // namespace mw::platform
