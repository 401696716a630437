/*
 * Converts raw registry data read through the machine seam into numbers, texts or bytes, lists
 * drives of a given type and names the OS. Machine failures other than CError are turned into the
 * program's "Component failure" error, while CError passes through unchanged.
 */
#include "core/diag/environment.h"

#include "core/common/error.h"

namespace mw::diag {
namespace {

// Strings stop at their first NUL; data with no NUL is taken whole.
std::string TextUpToNul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

// Builds a 32-bit value from up to four bytes, treating missing bytes as 0. Example: bytes 01 02
// give 0x00000201 little-endian and 0x01020000 big-endian.
std::uint32_t Dword(const std::string& bytes, bool bigEndian) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t byte = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    value |= bigEndian ? byte << (8 * (3 - i)) : byte << (8 * i);
  }
  return value;
}

}  // namespace

void RaiseDiagFailure(const std::string& className, const std::string& procedure) {
  throw CError(ObjectError(kDiagComponentFailure), "MwDiag." + className + "." + procedure,
               "Component failure");
}

std::optional<RegistryVariant> CRegistry::GetValue(const std::string& key,
                                                   const std::string& name) {
  std::optional<RawRegistryValue> raw;
  try {
    raw = machine_.QueryValue(static_cast<DiagRoot>(RootKey), key, name);
  } catch (const CError&) {
    throw;
  } catch (...) {
    RaiseDiagFailure("CRegistry", "GetValue");
  }
  if (!raw) return std::nullopt;
  switch (raw->type) {
    case kRegDword:
      // The unsigned value is reinterpreted as signed 32-bit before widening, so 0xFFFFFFFF reads
      // as -1.
      return static_cast<std::int64_t>(static_cast<std::int32_t>(Dword(raw->bytes, false)));
    case kRegDwordBigEndian:
      return static_cast<std::int64_t>(static_cast<std::int32_t>(Dword(raw->bytes, true)));
    case kRegSz:
      return TextUpToNul(raw->bytes);
    case kRegExpandSz:
      return machine_.ExpandEnvironment(TextUpToNul(raw->bytes));
    case kRegMultiSz: {
      std::string text = raw->bytes;
      while (!text.empty() && text.back() == '\0') text.pop_back();
      return text;
    }
    default:
      // Binary and any unlisted type are returned as raw bytes.
      return std::vector<std::uint8_t>(raw->bytes.begin(), raw->bytes.end());
  }
}

std::vector<std::string> CRegistry::GetAllSubKeys(const std::string& key) {
  try {
    return machine_.SubKeys(RootKey, key);
  } catch (const CError&) {
    throw;
  } catch (...) {
    RaiseDiagFailure("CRegistry", "GetAllSubKeys");
  }
}

std::optional<std::string> VariantText(const RegistryVariant& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  return std::nullopt;
}

std::int32_t CDrive::GetType(const std::string& letter) {
  if (letter.size() != 1 ||
      !((letter[0] >= 'A' && letter[0] <= 'Z') || (letter[0] >= 'a' && letter[0] <= 'z'))) {
    RaiseComponentError("CDrive", 15002, "Invalid drive letter value");
  }
  // Clearing bit 0x20 upper-cases an ASCII letter, so 'c' (0x63) becomes 'C' (0x43).
  return machine_.DriveType(static_cast<char>(letter[0] & ~0x20));
}

std::string CDrive::GetDriveTypeLetters(std::int32_t type) {
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (GetType(std::string(1, letter)) == type) letters += letter;
  }
  return letters;
}

std::string OsName(const std::optional<OsVersionRecord>& record) {
  if (!record) return {};
  // On platform 1, version 4.0 is "Win95" and anything above it (4.10, 5.x) is "Win98". Platform 2
  // gives "WinNT" plus the major version, e.g. "WinNT5"; every other platform gives "".
  if (record->platformId == 1) {
    return record->major > 4 || (record->major == 4 && record->minor > 0) ? "Win98" : "Win95";
  }
  if (record->platformId == 2) return "WinNT" + std::to_string(record->major);
  return {};
}

}  // namespace mw::diag
