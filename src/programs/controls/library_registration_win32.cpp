#include "programs/controls/library_registration_win32.h"

#include <olectl.h>

#include "core/controls/library_registration.h"
#include "platform/win32/handle.h"

namespace mw::controls {

namespace {

constexpr const char* kClassesBranch = "Software\\Classes\\";

bool WriteValue(HKEY root, const RegistrationValue& value) {
  platform::UniqueKey key;
  const std::string path = kClassesBranch + value.keyPath;
  if (::RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, key.receive(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return ::RegSetValueExA(key.get(), value.valueName.empty() ? nullptr : value.valueName.c_str(), 0,
                          REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                          static_cast<DWORD>(value.text.size() + 1)) == ERROR_SUCCESS;
}

// The machine-wide branch when this process may write it, else the user's.
HKEY RegistrationRoot() {
  platform::UniqueKey probe;
  const std::string path = std::string(kClassesBranch) + "CLSID";
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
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
      const std::string path = kClassesBranch + key;
      const LSTATUS status = ::RegDeleteTreeA(root, path.c_str());
      if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        complete = complete && root == HKEY_CURRENT_USER && status == ERROR_ACCESS_DENIED;
      }
      if (status == ERROR_SUCCESS) ::RegDeleteKeyA(root, path.c_str());
    }
  }
  return complete ? S_OK : SELFREG_E_CLASS;
}

}  // namespace mw::controls
