#include "programs/runtime/runtime_text.h"

#include "core/runtime/patcher_command_line.h"

namespace mw::runtime {

std::wstring FormatText(unsigned id, const std::vector<std::string>& values) {
  return Widen(FillPlaceholders(Narrow(LoadText(id)), values));
}

}  // namespace mw::runtime
