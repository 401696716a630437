/*
 * Shell drop helpers: one lets a window receive WM_DROPFILES, the other copies each path of a drop
 * into narrow strings and then releases the drop.
 */
#include "programs/builder/ui/drop_target.h"

#include "programs/win/text.h"

namespace mw::builder {

void AcceptDroppedFiles(HWND window) {
  if (window) ::DragAcceptFiles(window, TRUE);
}

std::vector<std::string> TakeDroppedFiles(HDROP drop) {
  std::vector<std::string> paths;
  if (!drop) return paths;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    // The length leaves out the terminator, so the buffer has one extra slot. It is then cut to
    // the count copied, and empty names are skipped.
    const UINT copied = ::DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(copied);
    if (!path.empty()) paths.push_back(win::Narrow(path));
  }
  ::DragFinish(drop);
  return paths;
}

}  // namespace mw::builder
