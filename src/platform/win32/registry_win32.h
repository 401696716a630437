// The real registry, through the wide-character functions: texts are UTF-8
// here and UTF-16 in the registry, so a value written by any program, ANSI or
// wide, reads back as the characters it holds. Every operation opens and
// closes its key; nothing is cached.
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
