/*
 * Fills a translated resource string's placeholders in UTF-8, then widens the result once for a
 * wide-character window.
 */
#include "programs/runtime/runtime_text.h"

#include "core/runtime/patcher_command_line.h"

namespace mw::runtime {

std::string FormatUtf8(unsigned id, std::initializer_list<std::string_view> values) {
  return FillPlaceholders(Narrow(LoadText(id)), values);
}

std::wstring FormatText(unsigned id, std::initializer_list<std::string_view> values) {
  return Widen(FormatUtf8(id, values));
}

}  // namespace mw::runtime
