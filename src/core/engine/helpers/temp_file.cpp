/*
 * CTempFile keeps a folder and a name prefix and asks the platform for the system's temporary
 * folder or a new unique file in the kept folder. Native paths are converted with FromNativePath.
 * The constructor seeds the folder from the system.
 */
#include "core/engine/helpers/temp_file.h"

#include "core/common/error.h"
#include "platform/file_system.h"
#include "platform/temp_files.h"

namespace mw {

namespace {

constexpr std::string_view kClass = "CTempFile";
constexpr std::uint32_t kInvalidPrefix = 0x477D;
constexpr std::uint32_t kNoTempFileName = 0x477F;
constexpr std::uint32_t kNoTempPath = 0x4780;
constexpr std::uint32_t kComponentFailure = 0x4781;

template <class Operation>
auto Guard(Operation&& operation) {
  return GuardComponent(kClass, kComponentFailure, std::forward<Operation>(operation));
}

}  // namespace

CTempFile::CTempFile() {
  // Not guarded: when the system gives no folder, path_ stays empty instead of raising.
  if (const auto folder = platform::SystemTempPath()) path_ = platform::FromNativePath(*folder);
}

void CTempFile::SetPrefix(const std::string& prefix) {
  Guard([&] {
    // Only the empty prefix is refused; a prefix of any other length is accepted here.
    if (prefix.empty()) {
      RaiseComponentError(kClass, kInvalidPrefix, "Invalid prefix. Use a 3 characters string");
    }
    prefix_ = prefix;
  });
}

std::string CTempFile::GetTempPath() const {
  return Guard([&] {
    const auto folder = platform::SystemTempPath();
    // An empty folder is refused too, which keeps path.back() below from reading an empty string.
    if (!folder || folder->empty()) {
      RaiseComponentError(kClass, kNoTempPath, "Cannot get temporary directory name");
    }
    std::string path = platform::FromNativePath(*folder);
    if (path.back() != '\\') path += '\\';
    return path;
  });
}

std::string CTempFile::GetTempFile() const {
  return Guard([&] {
    // Uses the stored path_ rather than GetTempPath, so SetPath changes where the file is made.
    const auto name = platform::CreateUniqueTempFile(path_, prefix_);
    if (!name) RaiseComponentError(kClass, kNoTempFileName, "Cannot get temporary file name");
    return platform::FromNativePath(*name);
  });
}

}  // namespace mw
