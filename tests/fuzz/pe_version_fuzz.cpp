// Reads the version resource of any bytes taken as a PE image. The reader must
// answer (a version or none) without reading outside the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/common/file_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  const auto info = mw::ReadFixedVersionInfo(image);
  if (!info) return 0;
  // Whatever was read can be shown and compared.
  const std::string text = mw::JoinVersion(mw::FileVersionParts(*info));
  if (text.empty()) __builtin_trap();
  const auto product = mw::CompareWithBase(*info, text, mw::kCompareProductVersion);
  if (mw::CompareWithBase(*info, text, mw::kCompareFileVersion) != mw::kVersionEqual ||
      product < mw::kVersionNewer || product > mw::kVersionEqual) {
    __builtin_trap();
  }
  return 0;
}
