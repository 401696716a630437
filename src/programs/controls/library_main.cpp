// QvSupportCtls.ocx: the control library's entry points.
#include <olectl.h>
#include <windows.h>

#include <memory>
#include <string>

#include "core/controls/library_error_report.h"
#include "platform/win32/prompt_win32.h"
#include "platform/win32/wide_path.h"
#include "programs/controls/control_window.h"
#include "programs/controls/library_registration_win32.h"

namespace {

// Set on process attach and read by LibraryPath and QvCreateControl; it stays null until DllMain
// has run.
HINSTANCE g_library = nullptr;

// Returns this module's full path, narrowed from UTF-16. A failed GetModuleFileNameW returns
// length 0 and so an empty string; a path longer than the buffer comes back truncated.
std::string LibraryPath() {
  wchar_t path[MAX_PATH * 2] = {};
  const DWORD length = ::GetModuleFileNameW(g_library, path, MAX_PATH * 2);
  return mw::platform::NarrowText(std::wstring_view(path, length));
}

// The report lives as long as the library is loaded; "New Session" is written
// once per load.
void InstallLibraryErrorReport() {
  static mw::platform::Win32Prompt prompt;
  const std::string path = LibraryPath();
  // The report's directory is the path up to and including its last backslash; with no backslash,
  // npos + 1 wraps to 0 and the directory is empty. As a function-local static, the report is
  // built on the first call only and lives until the module unloads.
  static mw::controls::CLibraryErrorReport report(path.substr(0, path.find_last_of('\\') + 1),
                                                  &prompt);
  mw::controls::ControlErrorRouting routing;
  routing.sink = &report;
  mw::controls::SetControlErrorRouting(routing);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_library = instance;
    ::DisableThreadLibraryCalls(instance);
    // Error routing is installed before any control window class is registered.
    InstallLibraryErrorReport();
    mw::controls::RegisterControlWindowClasses(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    mw::controls::UnregisterControlWindowClasses(instance);
  }
  // TRUE for every reason, so attaching never makes the load fail.
  return TRUE;
}

extern "C" HRESULT __stdcall DllRegisterServer() {
  return mw::controls::RegisterControlLibrary(LibraryPath());
}

extern "C" HRESULT __stdcall DllUnregisterServer() {
  return mw::controls::UnregisterControlLibrary();
}

// The controls are created as windows (QvCreateControl), not through COM.
extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID, REFIID, LPVOID* object) {
  // The out pointer is cleared before the failure is returned, as COM expects of a class factory
  // lookup.
  if (object) *object = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Control windows may be alive at any time; the library stays loaded.
extern "C" HRESULT __stdcall DllCanUnloadNow() { return S_FALSE; }

extern "C" mw::controls::IControl* QvCreateControl(const char* progId, HWND parent, int x, int y,
                                                   int cx, int cy, int id,
                                                   mw::controls::IControlSite* site,
                                                   mw::controls::IPropertyStore* store) {
  // No exception may cross this C boundary; any throw during creation becomes a null result.
  try {
    return mw::controls::CreateControl(g_library, progId, parent, x, y, cx, cy, id, site, store);
  } catch (...) {
    return nullptr;
  }
}

extern "C" mw::controls::IControl* QvControlFromWindow(HWND window) {
  mw::controls::ControlWindow* control = mw::controls::ControlWindow::FromWindow(window);
  // Null when the window is not one of this library's control windows.
  return control ? &control->Control() : nullptr;
}
