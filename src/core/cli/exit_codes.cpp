/*
 * Gives the exit-code table that --help prints. Its numbers and wording mirror the ExitCode
 * enumeration in the header, so a change to one must be made in the other.
 */
#include "core/cli/exit_codes.h"

namespace mw::cli {

const char* ExitCodeTable() {
  return "  0  success\n"
         "  1  refused: a damaged patcher, wrong old files, a missing folder or a kept\n"
         "     output file; nothing was written\n"
         "  2  failed; what was begun was undone (apply: rolled back)\n"
         "  3  apply: applied in part (partial updates allowed); some items failed\n"
         "     or were skipped\n"
         "  4  apply: complete when Windows next starts\n"
         "  5  bad command line\n";
}

}  // namespace mw::cli
