// A file's version numbers from its version resource, and their comparison
// with a version given as text.
//
// Two classes share the rules: mw::CFileVersion is the builder's (set to a
// file with Init, failing loudly), mw::diag::CFileVersion the diagnostics
// program's (ExtractInfo answers true or false and never fails for a missing
// or unversioned file). Their errors differ in number and source; see each.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/pe_version.h"

namespace mw {

// Four components, most significant first.
using VersionParts = std::array<std::uint16_t, 4>;
VersionParts FileVersionParts(const FixedVersionInfo& info);
VersionParts ProductVersionParts(const FixedVersionInfo& info);

// "6.0.81.76": the components in decimal, joined with dots.
std::string JoinVersion(const VersionParts& parts);

// A base version text as four numbers: the texts between the first three
// dots, then everything after the third dot (or the last one, when there are
// fewer); a missing component or one that is not a decimal number counts as 0.
// "1.02" is 1,2,0,0; "6.00.8168.0" is 6,0,8168,0; "1.2.3.4.5" is 1,2,3,0.
std::array<std::int64_t, 4> ParseBaseVersion(std::string_view text);

enum VersionCompareType : std::int32_t { kCompareFileVersion = 0, kCompareProductVersion = 1 };
enum VersionCompareResult : std::int32_t {
  kVersionNewer = 0,
  kVersionOlder = 1,
  kVersionEqual = 2
};

// The file's version against the base. File version: component by component.
// Product version: major, minor, then the number written with the digits of
// the third component followed by those of the fourth (6.0.81.76 gives 8176)
// against the base's third; the base's fourth is ignored. The type must be
// one of the two values.
VersionCompareResult CompareWithBase(const FixedVersionInfo& info, std::string_view base,
                                     std::int32_t compareType);

// The builder's file version object. Errors (CError, source "<program>.CFileVersion"):
//   0x8004445D "Object not properly initialized. Set the FileName property first"
//              FileVersion/ProductVersion before Init; also "Empty base version
//              in comparison." for Compare with a blank base
//   0x8004445E "File not found"                 Init with a name no file has
//   0x8004445F "Version information not found"  the file has no version resource;
//              also "Data was not set, use ExtractVersionInfo method to set it."
//              for Compare without version data
//   0x80044460 "Invalid compare type"           Compare with a type other than 0 or 1
//   0x80044461 "CFileVersion component failure" anything else
class CFileVersion {
 public:
  // Stores the name and reads the file's version resource at once.
  void Init(const std::string& fileName);

  const std::string& FileName() const { return fileName_; }
  bool HasVersionInfo() const { return info_.has_value(); }
  std::string FileVersion() const;
  std::string ProductVersion() const;

  // kVersionOlder, kVersionNewer or kVersionEqual; the errors are checked in
  // the order data, base, type.
  std::int32_t Compare(std::string_view base, std::int32_t compareType) const;

 private:
  const FixedVersionInfo& Info() const;

  bool initialized_ = false;
  std::string fileName_;
  std::optional<FixedVersionInfo> info_;
};

namespace diag {

// The diagnostics program's file version object. Compare raises, with an
// empty source: 0x80043A9B "Data was not set, use ExtractVersionInfo method to
// set it." (nothing read), 0x80043A9A "Empty base version in comparison.",
// 0x80043A99 "The CompareType value is not in the accepted range."; any other
// failure is 0x800582B8 "Component failure" with the source
// "MwDiag.CFileVersion.<procedure>".
class CFileVersion {
 public:
  // Reads the version resource of fileName (the stored FileName when empty).
  // True when the file has one; false for a missing or unversioned file,
  // which also clears the version texts.
  bool ExtractInfo(const std::string& fileName = {});

  const std::string& FileName() const { return fileName_; }
  // "" when nothing was read.
  std::string FileVersion() const;
  std::string ProductVersion() const;

  std::int32_t Compare(std::string_view base, std::int32_t compareType) const;

 private:
  std::string fileName_;
  std::optional<FixedVersionInfo> info_;
};

}  // namespace diag
}  // namespace mw
