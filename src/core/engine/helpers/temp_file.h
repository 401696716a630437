// CTempFile: the temporary folder and new, unique temporary files in a folder.
// Paths are in the core's backslash form.
//
// Errors (CError, source "<program>.CTempFile"):
//   0x8004477D "Invalid prefix. Use a 3 characters string"  Prefix set to ""
//   0x8004477F "Cannot get temporary file name"             GetTempFile found no name
//   0x80044780 "Cannot get temporary directory name"        GetTempPath got nothing
//   0x80044781 "CTempFile component failure"                anything else
#pragma once

#include <string>

namespace mw {

class CTempFile {
 public:
  // Path starts as the temporary folder ("" when the system gives none).
  CTempFile();

  const std::string& Path() const { return path_; }
  void SetPath(const std::string& path) { path_ = path; }
  const std::string& Prefix() const { return prefix_; }
  void SetPrefix(const std::string& prefix);

  // The system's temporary folder, with its trailing backslash.
  std::string GetTempPath() const;
  // Creates a new empty file in Path whose name starts with the first three
  // characters of Prefix and returns its full path. The caller deletes it.
  std::string GetTempFile() const;

 private:
  std::string path_;
  std::string prefix_ = "???";
};

}  // namespace mw
