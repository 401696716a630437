/*
 * Replaces a leading {token} with its folder from the map, matching case-insensitively by lowering
 * the token with its braces, and joins the rest with one backslash.
 */
#include "core/runtime/folder_expansion.h"

#include "core/common/strings.h"

namespace mw {

std::optional<std::string> ExpandLeadingToken(std::string_view text, const TokenFolders& folders) {
  if (text.empty() || text.front() != '{') return std::string(text);
  const std::size_t close = text.find('}');
  if (close == std::string_view::npos) return std::nullopt;
  const auto found = folders.find(AsciiToLower(text.substr(0, close + 1)));
  if (found == folders.end()) return std::nullopt;
  std::string folder = found->second;
  std::string_view rest = text.substr(close + 1);
  while (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
  if (rest.empty()) return folder;
  // The rest has lost its leading backslashes, and one is added unless the folder ends in one, so
  // "C:\Prog\" and "\\Tool" give "C:\Prog\Tool".
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder + std::string(rest);
}

}  // namespace mw
