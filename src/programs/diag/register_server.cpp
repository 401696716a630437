/*
 * Registers or unregisters a COM server file: a .tlb file is loaded and registered as a type
 * library on the calling thread, while any other file is loaded as a library and its
 * DllRegisterServer or DllUnregisterServer entry point is run on a worker thread. The caller waits
 * up to kTimeLimitMs for that thread, calling the pump given to the constructor whenever input
 * arrives, and turns each outcome into a result code.
 */
#include "programs/diag/register_server.h"

#include <ole2.h>
#include <oleauto.h>
#include <windows.h>

#include "core/common/strings.h"
#include "core/diag/diag_seams.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"

namespace mw::diag {
namespace {

using EntryPoint = HRESULT(STDAPICALLTYPE*)();

// The thread starts here rather than at the entry point itself: a thread
// procedure takes one argument and the entry point none, which on 32-bit
// Windows would unbalance the stack.
DWORD WINAPI RunEntry(void* entry) {
  // Each worker thread enters a single-threaded apartment of its own for the entry point, and
  // leaves it only if it entered.
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  reinterpret_cast<EntryPoint>(entry)();
  if (SUCCEEDED(init)) CoUninitialize();
  return 0;
}

std::wstring Wide(const std::string& text) {
  // The first call measures the length including the terminator; if measuring fails, a
  // one-character buffer is kept and the resize empties it.
  const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(size > 0 ? size : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
  wide.resize(wide.size() - 1);
  return wide;
}

}  // namespace

std::int32_t CRegisterServer::Register() {
  if (FileName.empty()) return kRegNoFile;
  if (EndsWithNoCase(FileName, ".tlb")) {
    const std::wstring path = Wide(FileName);
    ITypeLib* library = nullptr;
    // REGKIND_NONE loads without registering, so RegisterTypeLib below registers the library
    // exactly once.
    if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library)) || !library) {
      return kRegCannotLoad;
    }
    const HRESULT result = RegisterTypeLib(library, const_cast<OLECHAR*>(path.c_str()), nullptr);
    library->Release();
    return SUCCEEDED(result) ? kRegRegistered : kRegFailed;
  }
  return RunEntryPoint("DllRegisterServer", kRegRegistered, kRegFailed);
}

std::int32_t CRegisterServer::Unregister() {
  if (FileName.empty()) return kRegNoFile;
  return RunEntryPoint("DllUnregisterServer", kRegUnregistered, kRegUnregisterTimedOut);
}

std::int32_t CRegisterServer::RunEntryPoint(const char* entryName, std::int32_t inTime,
                                            std::int32_t late) {
  HMODULE module = LoadLibraryW(platform::WidePath(FileName).c_str());
  if (!module) return kRegCannotLoad;
  FARPROC entry = GetProcAddress(module, entryName);
  if (!entry) {
    FreeLibrary(module);
    return kRegNoEntryPoint;
  }
  platform::UniqueHandle thread(
      CreateThread(nullptr, 0, RunEntry, reinterpret_cast<void*>(entry), 0, nullptr));
  if (!thread) {
    FreeLibrary(module);
    return kRegNoFile;
  }
  HANDLE waitFor = thread.get();
  // The elapsed time is an unsigned difference, which stays right when the tick counter wraps.
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    if (spent >= kTimeLimitMs) break;
    const DWORD wait =
        pump_ ? MsgWaitForMultipleObjects(1, &waitFor, FALSE, kTimeLimitMs - spent, QS_ALLINPUT)
              : WaitForSingleObject(thread.get(), kTimeLimitMs - spent);
    if (wait == WAIT_OBJECT_0) {
      FreeLibrary(module);
      return inTime;
    }
    if (wait == WAIT_OBJECT_0 + 1 && pump_) {
      pump_();
      continue;
    }
    if (wait == WAIT_TIMEOUT) break;
    if (wait == WAIT_FAILED) break;
  }
  // Still running: the library stays loaded for as long as the process lives.
  return late;
}

}  // namespace mw::diag
