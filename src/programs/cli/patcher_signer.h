// The signing step of `mwbuild build`: runs osslsigncode on the patcher just
// built and keeps the result only when it still reads as the same patcher.
#pragma once

#include <optional>
#include <string>

#include "core/cli/patcher_signing.h"

namespace mw::cli {

// The osslsigncode program on the search path (PATH), or nullopt.
std::optional<std::string> FindSigningTool();

// Signs `patcher` (a full path) in place with `tool`: the signed copy is
// written beside it, read back and checked (a certificate table, the same
// update data), then renamed over it. The request's paths must be full paths.
// On failure the patcher is left as it was and `failure` says why.
bool SignPatcher(const SigningRequest& request, const std::string& tool, const std::string& patcher,
                 std::string& failure);

}  // namespace mw::cli
