// The real registry, through the ANSI functions so that values written by any
// ANSI program read back byte for byte. Every operation opens and closes its
// key; nothing is cached.
#pragma once

#include "platform/registry.h"

namespace mw::platform {

class Win32Registry : public IRegistry {
 public:
  // Text values are REG_SZ with their terminating NUL, numbers REG_DWORD; a
  // value of any other type reads as RegistryValue::Type::Other.
  std::optional<RegistryValue> QueryValue(RegistryRoot root, std::string_view keyPath,
                                          std::string_view valueName) override;
  // Keys are created non-volatile.
  bool SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                 std::string_view text) override;
  bool SetDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                std::uint32_t number) override;
  bool DeleteKey(RegistryRoot root, std::string_view keyPath) override;
  bool DeleteValue(RegistryRoot root, std::string_view keyPath,
                   std::string_view valueName) override;
};

}  // namespace mw::platform
