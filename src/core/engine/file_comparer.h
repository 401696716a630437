// The question the folder comparison asks of the file comparer: are two
// files the same, byte for byte?
#pragma once

#include <string>

namespace mw {

class IFileComparer {
 public:
  virtual ~IFileComparer() = default;
  // True only when both paths name readable files with equal contents; a
  // missing or unreadable file, or a folder, is never identical.
  virtual bool AreIdentical(const std::string& first, const std::string& second) = 0;
};

// The file comparer's compare (sizes, then the contents in blocks, stopping
// at the first difference), with unreadable files counted as different.
class StreamingFileComparer : public IFileComparer {
 public:
  bool AreIdentical(const std::string& first, const std::string& second) override;
};

}  // namespace mw
