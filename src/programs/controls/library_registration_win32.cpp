/*
 * Writes and deletes the control library's registration under Software\Classes in the registry.
 * RegisterControlLibrary picks one root with a write probe, then writes each value from
 * ControlLibraryRegistration through WriteValue and stops at the first failure.
 * UnregisterControlLibrary deletes each key from ControlLibraryRegistrationRoots under both the
 * machine and the user root. All registry paths are built as narrow text and widened just before
 * each call.
 */
#include "programs/controls/library_registration_win32.h"

#include <olectl.h>

#include "core/controls/library_registration.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"

namespace mw::controls {

namespace {

constexpr const char* kClassesBranch = "Software\\Classes\\";

bool WriteValue(HKEY root, const RegistrationValue& value) {
  platform::UniqueKey key;
  const std::string path = kClassesBranch + value.keyPath;
  if (::RegCreateKeyExW(root, platform::WideText(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, key.receive(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring name = platform::WideText(value.valueName);
  const std::wstring text = platform::WideText(value.text);
  // An empty value name writes the key's default value. The byte count includes the terminating
  // null: "abc" gives (3 + 1) * 2 = 8 bytes.
  return ::RegSetValueExW(key.get(), name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// The machine-wide branch when this process may write it, else the user's.
HKEY RegistrationRoot() {
  platform::UniqueKey probe;
  const std::wstring path = platform::WideText(std::string(kClassesBranch) + "CLSID");
  // The probe creates the CLSID branch if it is missing; success with create and set rights is
  // taken as permission to register machine-wide.
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, probe.receive(),
                        nullptr) == ERROR_SUCCESS) {
    return HKEY_LOCAL_MACHINE;
  }
  return HKEY_CURRENT_USER;
}

}  // namespace

HRESULT RegisterControlLibrary(const std::string& libraryPath) {
  const HKEY root = RegistrationRoot();
  for (const RegistrationValue& value :
       ControlLibraryRegistration(libraryPath, sizeof(void*) == 8)) {
    if (!WriteValue(root, value)) return SELFREG_E_CLASS;
  }
  return S_OK;
}

HRESULT UnregisterControlLibrary() {
  bool complete = true;
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    for (const std::string& key : ControlLibraryRegistrationRoots()) {
      const std::wstring path = platform::WideText(kClassesBranch + key);
      const LSTATUS status = ::RegDeleteTreeW(root, path.c_str());
      if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        // A failure other than not-found keeps the result complete only when it is access denied
        // under the user's root; any such failure under the machine root, or once complete is
        // false, leaves it false.
        complete = complete && root == HKEY_CURRENT_USER && status == ERROR_ACCESS_DENIED;
      }
      // RegDeleteTreeW clears the key's subkeys and values; RegDeleteKeyW then removes the emptied
      // key itself.
      if (status == ERROR_SUCCESS) ::RegDeleteKeyW(root, path.c_str());
    }
  }
  return complete ? S_OK : SELFREG_E_CLASS;
}

}  // namespace mw::controls
