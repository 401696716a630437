// Whether this program carries the six patcher runtimes (resources 101 to
// 106 of type "CUSTOM"). Native builds embed them only when the x86_64
// build's runtimes were there to embed (MW_RUNTIME_DIR); mwbuild and the test
// runner are built from the same ones.
#pragma once

#include <cstdint>

#include "platform/resources.h"

namespace mw::test {

inline bool CarriesPatcherRuntimes() {
  for (std::uint16_t id = 101; id <= 106; ++id) {
    if (!platform::ProgramResources().Lookup("CUSTOM", id)) return false;
  }
  return true;
}

}  // namespace mw::test
