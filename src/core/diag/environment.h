// The environment helpers of the diagnostics program over its machine seam:
// registry values converted by type (CRegistry), drives (CDrive) and the
// operating system's name (OsName).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/diag/diag_seams.h"

namespace mw::diag {

// Registry types.
enum RegistryType : std::uint32_t {
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegDwordBigEndian = 5,
  kRegMultiSz = 7,
};

// A value as CRegistry.GetValue gives it: a number, a text or bytes.
using RegistryVariant = std::variant<std::int64_t, std::string, std::vector<std::uint8_t>>;

// CRegistry of the diagnostics program. Errors: 0x800582B8 "Component
// failure", source "MwDiag.CRegistry.<procedure>".
class CRegistry {
 public:
  explicit CRegistry(IDiagMachine& machine) : machine_(machine) {}

  DiagRoot RootKey = DiagRoot::ClassesRoot;

  // 32-bit numbers (either byte order) as numbers; strings and multi-strings
  // as text (a multi-string's parts joined by NULs, without the final ones);
  // expandable strings expanded; anything else as bytes. nullopt when the key
  // or value is absent (the caller's default applies).
  std::optional<RegistryVariant> GetValue(const std::string& key, const std::string& name);
  std::vector<std::string> GetAllSubKeys(const std::string& key);

 private:
  IDiagMachine& machine_;
};

// Text of a value for the report; nullopt for byte arrays (no text form).
std::optional<std::string> VariantText(const RegistryVariant& value);

// CDrive. GetType raises 0x80043A9A "Invalid drive letter value" (source
// "<program>.CDrive") for anything but one letter A-Z in either case.
class CDrive {
 public:
  explicit CDrive(IDiagMachine& machine) : machine_(machine) {}
  std::int32_t GetType(const std::string& letter);
  // Upper-case letters A..Z whose drive type is `type`, in order.
  std::string GetDriveTypeLetters(std::int32_t type);

 private:
  IDiagMachine& machine_;
};

// "Win95", "Win98", "WinNT<major>" or "" from the version record.
std::string OsName(const std::optional<OsVersionRecord>& record);

// The generic failure of the diagnostics program's classes.
inline constexpr std::uint32_t kDiagComponentFailure = 99000;
[[noreturn]] void RaiseDiagFailure(const std::string& className, const std::string& procedure);

}  // namespace mw::diag
