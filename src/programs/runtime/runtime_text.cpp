#include "programs/runtime/runtime_text.h"

#include "core/runtime/patcher_command_line.h"

namespace mw::runtime {

std::wstring FormatText(unsigned id, std::initializer_list<std::string_view> values) {
  return Widen(FillPlaceholders(Narrow(LoadText(id)), values));
}

}  // namespace mw::runtime
