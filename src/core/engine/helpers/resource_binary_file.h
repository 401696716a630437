// CResourceBinaryFile: writes one of the program's own "CUSTOM" resources to
// a file (the patcher runtimes are resources 101 to 106).
//
// Errors (CError, source "<program>.CResourceBinaryFile"):
//   0x800447E1 "Invalid file name"           FileName set to "", or blank at export
//   0x800447E2 "Invalid resource identifier" a number outside 0..65535
//   0x800447E3 "CResourceBinaryFile component failure"
//                                            anything else: no such resource, a file
//                                            that cannot be written
#pragma once

#include <cstdint>
#include <string>

#include "platform/resources.h"

namespace mw {

class CResourceBinaryFile {
 public:
  // The library must outlive the object.
  explicit CResourceBinaryFile(platform::IResourceLibrary& library = platform::ProgramResources())
      : library_(library) {}

  const platform::ResourceId& ResourceID() const { return id_; }
  void SetResourceID(std::int64_t number);
  void SetResourceID(const std::string& name);

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName);

  // Writes the resource's bytes to FileName: with forceOverwrite the file is
  // replaced and holds exactly those bytes; without it they are appended to
  // an existing file (or make a new one).
  void ExportToFile(bool forceOverwrite);

 private:
  platform::IResourceLibrary& library_;
  platform::ResourceId id_ = std::uint16_t{0};
  std::string fileName_;
};

}  // namespace mw
