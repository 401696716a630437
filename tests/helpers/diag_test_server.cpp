// diag_test_server.dll and diag_hang_server.dll: COM server stand-ins for the
// diagnostics program's registration tests. The first records its
// registration under HKEY_CURRENT_USER\Software\Quiverly\DiagTest; the second
// never finishes its registration (it waits for an event nobody sets), as a
// broken server would.
#include <windows.h>

namespace {

HMODULE self = nullptr;

bool IsHangingServer() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, MAX_PATH);
  for (char* c = path; *c; ++c) *c = static_cast<char>(*c | 0x20);
  return strstr(path, "hang") != nullptr;
}

HRESULT Record(const char* value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quiverly\\DiagTest", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return E_FAIL;
  }
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, MAX_PATH);
  RegSetValueExA(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                 static_cast<DWORD>(strlen(path) + 1));
  RegCloseKey(key);
  return S_OK;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
  if (IsHangingServer()) {
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    WaitForSingleObject(never, INFINITE);
  }
  return Record("Registered");
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
  if (IsHangingServer()) {
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    WaitForSingleObject(never, INFINITE);
  }
  return Record("Unregistered");
}
