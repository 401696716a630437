// CFileType: what the shell shows for a file name, by its extension alone
// (the file need not exist): its small and large icons and its type name.
//
// Errors (CError, source "<program>.CFileType"):
//   base + 17481 "Not initialized. Set the FileName property first"
//                an icon or the description before a name is set
//   base + 17482 "Invalid file name"            setting an empty name
//   base + 17483 "CFileType component failure"  anything else (the shell gave nothing)
#pragma once

#include <windows.h>

#include <string>

namespace mw::builder {

// An icon handle, destroyed with its owner.
class OwnedIcon {
 public:
  OwnedIcon() = default;
  explicit OwnedIcon(HICON icon) : icon_(icon) {}
  OwnedIcon(OwnedIcon&& other) noexcept : icon_(other.Release()) {}
  OwnedIcon& operator=(OwnedIcon&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~OwnedIcon() { Reset(nullptr); }

  HICON get() const { return icon_; }
  HICON Release() {
    HICON icon = icon_;
    icon_ = nullptr;
    return icon;
  }
  void Reset(HICON icon) {
    if (icon_) ::DestroyIcon(icon_);
    icon_ = icon;
  }

 private:
  HICON icon_ = nullptr;
};

class CFileType {
 public:
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& name);

  OwnedIcon SmallIcon() const;
  OwnedIcon LargeIcon() const;
  // The shell's type name ("Text Document"); may be empty.
  std::string Description() const;

 private:
  void RequireName() const;
  std::string fileName_;
};

}  // namespace mw::builder
