/*
 * Reads a file's fixed version data through ReadFileFixedVersionInfo, then formats it and compares
 * it with a base text for the builder's CFileVersion and for diag::CFileVersion. Both classes keep
 * the data in an optional that stays empty when nothing was read. Both use the shared free
 * functions: the Parts functions split two 32-bit values into four 16-bit components, JoinVersion
 * formats them, and CompareWithBase parses the base and compares. The builder's class wraps its
 * methods in GuardComponent with its failure number and checks initialisation through Info. The
 * diagnostics class wraps its methods in GuardDiag.
 */
#include "core/common/file_version.h"

#include "core/common/error.h"
#include "core/common/strings.h"
#include "platform/file_system.h"

namespace mw {

namespace {

constexpr std::string_view kClassName = "CFileVersion";

// The builder's numbers.
constexpr std::uint32_t kErrNotInitialized = 17501;
constexpr std::uint32_t kErrFileNotFound = 17502;
constexpr std::uint32_t kErrNoVersionInfo = 17503;
constexpr std::uint32_t kErrInvalidCompareType = 17504;
constexpr std::uint32_t kErrBuilderFailure = 17505;

// The diagnostics program's numbers.
constexpr std::uint32_t kErrDiagCompareType = 15001;
constexpr std::uint32_t kErrDiagEmptyBase = 15002;
constexpr std::uint32_t kErrDiagNoData = 15003;
constexpr std::uint32_t kErrDiagFailure = 99000;

constexpr std::string_view kNoDataText =
    "Data was not set, use ExtractVersionInfo method to set it.";
constexpr std::string_view kEmptyBaseText = "Empty base version in comparison.";

// Returns 0 for blank, non-digit or overlong text rather than failing: "" and "1x" both count as
// 0, and " 12 " is 12 after trimming.
std::int64_t ComponentValue(std::string_view text) {
  text = TrimBlanks(text);
  // Longer texts cannot be a 16-bit component and would overflow.
  if (text.empty() || text.size() > 18) return 0;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The result describes the file relative to the base, so a file value below the base is Older.
int CompareNumbers(std::int64_t file, std::int64_t base) {
  if (file < base) return kVersionOlder;
  if (file > base) return kVersionNewer;
  return kVersionEqual;
}

template <class Operation>
auto GuardDiag(std::string_view procedure, Operation&& operation) -> decltype(operation()) {
  // CError is rethrown unchanged, so the specific errors of Compare keep their numbers. Any other
  // exception becomes the diagnostics failure number, with source
  // "MwDiag.CFileVersion.<procedure>".
  try {
    return operation();
  } catch (const CError&) {
    throw;
  } catch (...) {
    throw CError(ObjectError(kErrDiagFailure),
                 "MwDiag." + std::string(kClassName) + "." + std::string(procedure),
                 "Component failure");
  }
}

}  // namespace

VersionParts FileVersionParts(const FixedVersionInfo& info) {
  // The high 16 bits come first: an MS value of 0x00060000 gives the components 6 and 0.
  return {static_cast<std::uint16_t>(info.fileVersionMS >> 16),
          static_cast<std::uint16_t>(info.fileVersionMS & 0xFFFF),
          static_cast<std::uint16_t>(info.fileVersionLS >> 16),
          static_cast<std::uint16_t>(info.fileVersionLS & 0xFFFF)};
}

VersionParts ProductVersionParts(const FixedVersionInfo& info) {
  return {static_cast<std::uint16_t>(info.productVersionMS >> 16),
          static_cast<std::uint16_t>(info.productVersionMS & 0xFFFF),
          static_cast<std::uint16_t>(info.productVersionLS >> 16),
          static_cast<std::uint16_t>(info.productVersionLS & 0xFFFF)};
}

std::string JoinVersion(const VersionParts& parts) {
  return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
         std::to_string(parts[2]) + "." + std::to_string(parts[3]);
}

std::array<std::int64_t, 4> ParseBaseVersion(std::string_view text) {
  std::array<std::int64_t, 4> parts{};
  std::size_t start = 0;
  // When the dots run out early, the function returns at once: "7" sets parts[0] to 7 and leaves
  // the other three at 0.
  for (std::size_t index = 0; index < 3; ++index) {
    const std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      // No more dots: the rest is this component and the remaining ones are 0.
      parts[index] = ComponentValue(text.substr(start));
      return parts;
    }
    parts[index] = ComponentValue(text.substr(start, dot - start));
    start = dot + 1;
  }
  // After three dots, the whole remainder is the fourth component, even when it holds more dots.
  parts[3] = ComponentValue(text.substr(start));
  return parts;
}

VersionCompareResult CompareWithBase(const FixedVersionInfo& info, std::string_view base,
                                     std::int32_t compareType) {
  const auto wanted = ParseBaseVersion(base);
  std::array<std::int64_t, 4> have{};
  std::size_t positions = 4;
  if (compareType == kCompareFileVersion) {
    const auto parts = FileVersionParts(info);
    for (std::size_t i = 0; i < 4; ++i) have[i] = parts[i];
  } else {
    const auto parts = ProductVersionParts(info);
    have[0] = parts[0];
    have[1] = parts[1];
    have[2] = std::stoll(std::to_string(parts[2]) + std::to_string(parts[3]));
    positions = 3;
  }
  for (std::size_t i = 0; i < positions; ++i) {
    if (have[i] != wanted[i])
      return static_cast<VersionCompareResult>(CompareNumbers(have[i], wanted[i]));
  }
  return kVersionEqual;
}

void CFileVersion::Init(const std::string& fileName) {
  GuardComponent(kClassName, kErrBuilderFailure, [&] {
    // The file's existence is checked before the name or data are stored.
    if (fileName.empty() || !platform::FileExists(fileName)) {
      RaiseComponentError(kClassName, kErrFileNotFound, "File not found");
    }
    fileName_ = fileName;
    // When no version data is read, Init still succeeds with info_ empty. FileVersion and
    // ProductVersion then raise the no-version error through Info.
    info_ = ReadFileFixedVersionInfo(fileName);
    initialized_ = true;
  });
}

// The not-initialized check comes first, so an object never set up reports that rather than
// missing data.
const FixedVersionInfo& CFileVersion::Info() const {
  if (!initialized_) {
    RaiseComponentError(kClassName, kErrNotInitialized,
                        "Object not properly initialized. Set the FileName property first");
  }
  if (!info_) RaiseComponentError(kClassName, kErrNoVersionInfo, "Version information not found");
  return *info_;
}

std::string CFileVersion::FileVersion() const {
  return GuardComponent(kClassName, kErrBuilderFailure,
                        [&] { return JoinVersion(FileVersionParts(Info())); });
}

std::string CFileVersion::ProductVersion() const {
  return GuardComponent(kClassName, kErrBuilderFailure,
                        [&] { return JoinVersion(ProductVersionParts(Info())); });
}

std::int32_t CFileVersion::Compare(std::string_view base, std::int32_t compareType) const {
  return GuardComponent(kClassName, kErrBuilderFailure, [&]() -> std::int32_t {
    // Compare tests info_ directly, not initialized_, so before Init it reports the missing-data
    // error.
    if (!info_) RaiseComponentError(kClassName, kErrNoVersionInfo, kNoDataText);
    if (base.empty()) RaiseComponentError(kClassName, kErrNotInitialized, kEmptyBaseText);
    if (compareType != kCompareFileVersion && compareType != kCompareProductVersion) {
      RaiseComponentError(kClassName, kErrInvalidCompareType, "Invalid compare type");
    }
    return CompareWithBase(*info_, base, compareType);
  });
}

namespace diag {

bool CFileVersion::ExtractInfo(const std::string& fileName) {
  return GuardDiag("ExtractInfo", [&] {
    // An empty name reuses the stored one. info_ is cleared first, so a missing file answers false
    // and leaves no old data.
    if (!fileName.empty()) fileName_ = fileName;
    info_.reset();
    if (!fileName_.empty() && platform::FileExists(fileName_)) {
      info_ = ReadFileFixedVersionInfo(fileName_);
    }
    return info_.has_value();
  });
}

std::string CFileVersion::FileVersion() const {
  // Without data, the text is empty instead of an error.
  return GuardDiag("FileVersion",
                   [&] { return info_ ? JoinVersion(FileVersionParts(*info_)) : std::string(); });
}

std::string CFileVersion::ProductVersion() const {
  return GuardDiag("ProductVersion", [&] {
    return info_ ? JoinVersion(ProductVersionParts(*info_)) : std::string();
  });
}

std::int32_t CFileVersion::Compare(std::string_view base, std::int32_t compareType) const {
  return GuardDiag("Compare", [&]() -> std::int32_t {
    // These errors carry an empty source, and GuardDiag passes them through unchanged.
    if (!info_) throw CError(ObjectError(kErrDiagNoData), "", std::string(kNoDataText));
    if (base.empty()) throw CError(ObjectError(kErrDiagEmptyBase), "", std::string(kEmptyBaseText));
    if (compareType != kCompareFileVersion && compareType != kCompareProductVersion) {
      throw CError(ObjectError(kErrDiagCompareType), "",
                   "The CompareType value is not in the accepted range.");
    }
    return CompareWithBase(*info_, base, compareType);
  });
}

}  // namespace diag
}  // namespace mw
