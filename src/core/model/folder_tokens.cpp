/*
 * Splits the token text once into a cached list. Answers, without regard to case, whether a path
 * is a token or a path below one.
 */
#include "core/model/folder_tokens.h"

#include "core/common/strings.h"

namespace mw {

const std::vector<std::string>& FolderTokens() {
  // Built on the first call only. Blank pieces, such as those before the leading "|" and after the
  // trailing "|", are dropped.
  static const std::vector<std::string> tokens = [] {
    std::vector<std::string> result;
    for (auto& piece : Split(kFolderTokenText, "|")) {
      if (!TrimBlanks(piece).empty()) result.push_back(std::move(piece));
    }
    return result;
  }();
  return tokens;
}

bool IsSpecialFolder(std::string_view path) {
  if (TrimBlanks(path).empty()) return false;
  for (const auto& token : FolderTokens()) {
    if (EqualsNoCase(path, token)) return true;
  }
  return false;
}

bool IsSpecialFolderChild(std::string_view path) {
  const std::size_t trimmedLength = TrimBlanks(path).size();
  for (const auto& token : FolderTokens()) {
    const std::size_t prefixLength = token.size() + 1;
    // With "{app}\bin" the prefix is 5 + 1 = 6 and the trimmed length is 9, so the result is true.
    // With "{app}\" the trimmed length is 6, which is not above 6.
    if (path.size() >= prefixLength && EqualsNoCase(path.substr(0, token.size()), token) &&
        path[token.size()] == '\\' && trimmedLength > prefixLength) {
      return true;
    }
  }
  return false;
}

}  // namespace mw
