// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends.
#pragma once

#include <string>

namespace mw::test {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  // The folder, without a trailing separator.
  const std::string& Path() const { return path_; }
  // The folder joined with a file name by the platform's separator.
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace mw::test
