// Turning a destination written with folder tokens into a real folder, for the
// application folder the wizard proposes ("{programfiles}\Tool").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/common/text_map.h"

namespace mw {

// Token in lower case with its braces -> real folder (the applier's FolderMap).
using TokenFolders = TextMap<std::string>;

// The text with a leading token replaced by its folder, joined by exactly one
// backslash to what follows; text without a leading token is returned as it
// is. nullopt when it starts with a token that is not in the map.
std::optional<std::string> ExpandLeadingToken(std::string_view text, const TokenFolders& folders);

}  // namespace mw
