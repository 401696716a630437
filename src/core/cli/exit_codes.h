// The exit codes of mwbuild, one table for every command. The codes from 0 to
// 4 are the patcher's own (PatcherExitCode), so that `mwbuild apply` exits as
// the patcher itself would; the other commands use 0, 1, 2 and 5 alike.
#pragma once

#include "core/engine/patch_applier.h"

namespace mw::cli {

enum class ExitCode : int {
  kSuccess = 0,
  kRefused = 1,           // the input was refused (a damaged patcher, a missing folder, an
                          // output file that is kept); nothing was written
  kFailed = 2,            // the work failed; what was begun was undone (apply: rolled back)
  kPartiallyApplied = 3,  // apply: some items failed or were skipped, the rest are applied
  kRestartNeeded = 4,     // apply: complete when Windows next starts
  kBadCommandLine = 5,    // unknown command or option, a missing or malformed argument
};

static_assert(static_cast<int>(ExitCode::kSuccess) == static_cast<int>(PatcherExitCode::kSuccess));
static_assert(static_cast<int>(ExitCode::kRefused) == static_cast<int>(PatcherExitCode::kRefused));
static_assert(static_cast<int>(ExitCode::kFailed) ==
              static_cast<int>(PatcherExitCode::kRolledBack));
static_assert(static_cast<int>(ExitCode::kPartiallyApplied) ==
              static_cast<int>(PatcherExitCode::kPartiallyApplied));
static_assert(static_cast<int>(ExitCode::kRestartNeeded) ==
              static_cast<int>(PatcherExitCode::kRestartNeeded));

// The table as --help prints it, one code a line, each line ending with '\n'.
const char* ExitCodeTable();

}  // namespace mw::cli
