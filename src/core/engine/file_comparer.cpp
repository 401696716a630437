#include "core/engine/file_comparer.h"

#include "core/common/error.h"
#include "platform/file_comparer.h"

namespace mw {

bool StreamingFileComparer::AreIdentical(const std::string& first, const std::string& second) {
  CFileComparer comparer;
  comparer.SetFirstFileName(first);
  comparer.SetSecondFileName(second);
  try {
    return comparer.Compare();
  } catch (const CError&) {
    return false;  // a file that cannot be read is never identical
  }
}

}  // namespace mw
