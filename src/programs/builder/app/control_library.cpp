/*
 * Loads the control library and looks up its QvCreateControl export. When either step fails,
 * create_ stays null, and Create falls back on the controls built into the program itself.
 */
#include "programs/builder/app/control_library.h"

#include "core/common/error.h"
#include "core/common/trap.h"
#include "platform/file_system.h"
#include "platform/win32/wide_path.h"
#include "programs/controls/control_window.h"

namespace mw::builder {

ControlLibrary::ControlLibrary(const std::string& path) {
  const std::string file = path.empty() ? platform::ProgramFolder() + "\\QvSupportCtls.ocx" : path;
  ProcedureTrap trap("MMain", "LoadControlLibrary");
  trap.Step([&] {
    library_ = ::LoadLibraryW(platform::WidePath(file).c_str());
    if (!library_) throw CError(53, "MwBuilder", "Cannot load '" + file + "'");
    create_ = reinterpret_cast<controls::QvCreateControlProc>(
        reinterpret_cast<void (*)()>(::GetProcAddress(library_, "QvCreateControl")));
    if (!create_) throw CError(53, "MwBuilder", "'" + file + "' has no controls");
  });
}

controls::IControl* ControlLibrary::Create(const char* progId, HWND parent, int x, int y, int cx,
                                           int cy, int id, controls::IControlSite* site) {
  if (create_) return create_(progId, parent, x, y, cx, cy, id, site, nullptr);
  const HINSTANCE self = ::GetModuleHandleW(nullptr);
  // The program's own control window classes are registered the first time the fallback is used,
  // against the executable's module handle.
  if (!ownClassesRegistered_) {
    controls::RegisterControlWindowClasses(self);
    ownClassesRegistered_ = true;
  }
  // An exception from the built-in creation becomes nullptr, the same answer given for an unknown
  // identifier.
  try {
    return controls::CreateControl(self, progId, parent, x, y, cx, cy, id, site, nullptr);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace mw::builder
