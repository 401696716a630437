/*
 * Answers, through the shell, what a file name's type looks like: its small icon, its large icon
 * and its type description. SetFileName must be called first. Each query calls RequireName, which
 * raises a "Not initialized" component error while no name is set. It then asks the shell inside
 * GuardComponent under the failure code.
 */
#include "programs/builder/ui/file_type.h"

#include <shellapi.h>

#include "core/common/error.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {

constexpr std::string_view kClassName = "CFileType";
constexpr std::uint32_t kErrNotInitialized = 17481;
constexpr std::uint32_t kErrInvalidName = 17482;
constexpr std::uint32_t kErrFailure = 17483;

// Only the name's extension matters: the shell is told it is a plain file.
SHFILEINFOW Ask(const std::string& name, UINT flags) {
  SHFILEINFOW info{};
  const std::wstring wide = win::Widen(name);
  // With SHGFI_USEFILEATTRIBUTES the shell does not open the file, so the name need not exist on
  // disk. A zero return means the shell failed.
  if (::SHGetFileInfoW(wide.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                       flags | SHGFI_USEFILEATTRIBUTES) == 0) {
    RaiseComponentError(kClassName, kErrFailure, "CFileType component failure");
  }
  return info;
}

}  // namespace

void CFileType::SetFileName(const std::string& name) {
  // An empty name is refused, so fileName_ is empty only until the first successful call.
  if (name.empty()) RaiseComponentError(kClassName, kErrInvalidName, "Invalid file name");
  fileName_ = name;
}

void CFileType::RequireName() const {
  if (fileName_.empty()) {
    RaiseComponentError(kClassName, kErrNotInitialized,
                        "Not initialized. Set the FileName property first");
  }
}

OwnedIcon CFileType::SmallIcon() const {
  RequireName();
  return GuardComponent(kClassName, kErrFailure, [&] {
    const SHFILEINFOW info = Ask(fileName_, SHGFI_ICON | SHGFI_SMALLICON);
    if (!info.hIcon) RaiseComponentError(kClassName, kErrFailure, "CFileType component failure");
    // SHGFI_ICON hands the caller an icon handle that must be destroyed; it is returned wrapped in
    // OwnedIcon.
    return OwnedIcon(info.hIcon);
  });
}

OwnedIcon CFileType::LargeIcon() const {
  RequireName();
  return GuardComponent(kClassName, kErrFailure, [&] {
    // Without SHGFI_SMALLICON the shell returns the icon at the system's large size.
    const SHFILEINFOW info = Ask(fileName_, SHGFI_ICON);
    if (!info.hIcon) RaiseComponentError(kClassName, kErrFailure, "CFileType component failure");
    return OwnedIcon(info.hIcon);
  });
}

std::string CFileType::Description() const {
  RequireName();
  return GuardComponent(kClassName, kErrFailure, [&] {
    const SHFILEINFOW info = Ask(fileName_, SHGFI_TYPENAME);
    // The buffer is NUL-terminated by the shell; wcsnlen guards a full one.
    return win::Narrow(std::wstring_view(info.szTypeName,
                                         ::wcsnlen(info.szTypeName, std::size(info.szTypeName))));
  });
}

}  // namespace mw::builder
