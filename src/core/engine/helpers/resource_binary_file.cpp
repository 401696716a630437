/*
 * CResourceBinaryFile keeps a resource id and a file name, then copies the resource's bytes out of
 * the library when ExportToFile is called. The id is either a number in 0..65535 or a name.
 * Setters and the export run under Guard, so a refused value, a failed lookup or a failed write
 * leaves as a CError of this class.
 */
#include "core/engine/helpers/resource_binary_file.h"

#include "core/common/error.h"
#include "core/common/strings.h"
#include "platform/file_system.h"

namespace mw {

namespace {

constexpr std::string_view kClass = "CResourceBinaryFile";
constexpr std::uint32_t kInvalidFileName = 0x47E1;
constexpr std::uint32_t kInvalidResourceId = 0x47E2;
constexpr std::uint32_t kComponentFailure = 0x47E3;
constexpr std::string_view kResourceType = "CUSTOM";

template <class Operation>
auto Guard(Operation&& operation) {
  return GuardComponent(kClass, kComponentFailure, std::forward<Operation>(operation));
}

[[noreturn]] void RaiseInvalidFileName() {
  RaiseComponentError(kClass, kInvalidFileName, "Invalid file name");
}

}  // namespace

void CResourceBinaryFile::SetResourceID(std::int64_t number) {
  Guard([&] {
    // Out-of-range numbers are refused before the narrowing cast, so id_ never wraps: 65536 raises
    // rather than becoming 0.
    if (number < 0 || number > 0xFFFF) {
      RaiseComponentError(kClass, kInvalidResourceId, "Invalid resource identifier");
    }
    id_ = static_cast<std::uint16_t>(number);
  });
}

void CResourceBinaryFile::SetResourceID(const std::string& name) {
  // A name is stored as given, with no check, so even "" is accepted.
  Guard([&] { id_ = name; });
}

void CResourceBinaryFile::SetFileName(const std::string& fileName) {
  Guard([&] {
    if (fileName.empty()) RaiseInvalidFileName();
    fileName_ = fileName;
  });
}

void CResourceBinaryFile::ExportToFile(bool forceOverwrite) {
  Guard([&] {
    // Checked again here because fileName_ starts empty and a name of only blanks passes
    // SetFileName.
    if (TrimBlanks(fileName_).empty()) RaiseInvalidFileName();
    const auto bytes = library_.Lookup(kResourceType, id_);
    // A missing resource throws runtime_error, which the guard turns into the component failure.
    if (!bytes) throw std::runtime_error("no such resource");
    const std::string data(*bytes);
    // Replacing goes through a temporary file renamed over the target, so an
    // interrupted export never leaves a runtime cut short under the name.
    const bool written = forceOverwrite ? platform::WriteWholeFile(fileName_, data)
                                        : platform::AppendToFile(fileName_, data);
    if (!written) throw std::runtime_error("cannot write");
  });
}

}  // namespace mw
