/*
 * Registers or unregisters a COM server, choosing the way by the file's extension: a .tlb as a
 * type library, an .exe by running it with /RegServer or /UnregServer, and any other file by
 * calling its library entry point in this process. Each way returns true on success and otherwise
 * puts a readable reason in failure.
 */
#include "programs/runtime/com_registration.h"

#include <windows.h>

#include <oleauto.h>

#include "core/common/strings.h"
#include "platform/win32/handle.h"
#include "programs/runtime/runtime_text.h"

namespace mw::runtime {
namespace {

std::string HresultText(const char* what, HRESULT result) {
  char hex[16];
  // Example: E_FAIL gives "0x80004005"; the buffer of 16 holds those 10 characters and the
  // terminator.
  wsprintfA(hex, "0x%08lX", static_cast<unsigned long>(result));
  return std::string(what) + " returned " + hex;
}

bool RegisterTypeLibrary(const std::string& path, bool registering, std::string& failure) {
  const std::wstring widePath = Widen(path);
  ITypeLib* library = nullptr;
  HRESULT result =
      LoadTypeLibEx(widePath.c_str(), registering ? REGKIND_REGISTER : REGKIND_NONE, &library);
  if (FAILED(result)) {
    failure = HresultText("LoadTypeLibEx", result);
    return false;
  }
  if (!registering) {
    TLIBATTR* attributes = nullptr;
    result = library->GetLibAttr(&attributes);
    if (SUCCEEDED(result)) {
      result = UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum,
                                 attributes->wMinorVerNum, attributes->lcid, attributes->syskind);
      library->ReleaseTLibAttr(attributes);
    }
    if (FAILED(result)) failure = HresultText("UnRegisterTypeLib", result);
  }
  library->Release();
  // When registering, result is still the load's result, so a successful load is the whole
  // success.
  return SUCCEEDED(result);
}

bool RegisterServerProgram(const std::string& path, bool registering, std::string& failure) {
  std::wstring commandLine =
      Widen("\"" + path + "\" " + (registering ? "/RegServer" : "/UnregServer"));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // The path is given both as the program to run and as the first word of its command line.
  if (!CreateProcessW(Widen(path).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    failure = "the server could not be started (error " + DecimalText(GetLastError()) + ")";
    return false;
  }
  platform::UniqueHandle processHandle(process.hProcess);
  platform::UniqueHandle threadHandle(process.hThread);
  // Waits with no time limit for the server to end; its exit code alone decides success.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  if (exitCode != 0) {
    failure = "the server ended with exit code " + DecimalText(exitCode);
    return false;
  }
  return true;
}

bool RegisterInProcessServer(const std::string& path, bool registering, std::string& failure) {
  // LOAD_WITH_ALTERED_SEARCH_PATH makes the library's own folder the starting point for finding
  // its dependencies.
  HMODULE library = LoadLibraryExW(Widen(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) {
    failure = "the library could not be loaded (error " + DecimalText(GetLastError()) + ")";
    return false;
  }
  const char* entryName = registering ? "DllRegisterServer" : "DllUnregisterServer";
  using Entry = HRESULT(STDAPICALLTYPE*)();
  auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, entryName)));
  HRESULT result = E_FAIL;
  if (!entry) {
    failure = std::string("the library has no ") + entryName;
  } else {
    result = entry();
    if (FAILED(result)) failure = HresultText(entryName, result);
  }
  // The entry point runs on this thread with no time limit, and the library is freed only after it
  // returns.
  FreeLibrary(library);
  return entry && SUCCEEDED(result);
}

}  // namespace

bool RegisterComServer(const std::string& path, bool registering, std::string& failure) {
  // The extension tests ignore ASCII case, so ".TLB" and ".Exe" match as well.
  if (EndsWithAsciiNoCase(path, ".tlb")) return RegisterTypeLibrary(path, registering, failure);
  if (EndsWithAsciiNoCase(path, ".exe")) return RegisterServerProgram(path, registering, failure);
  return RegisterInProcessServer(path, registering, failure);
}

}  // namespace mw::runtime
