// mwbuild: the headless front end of the patcher builder, for build servers
// and scripts.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/common/error.h"

namespace {

enum ExitCode { kSuccess = 0, kFailure = 1, kUsage = 2 };

const char kUsageText[] =
    "Usage: mwbuild <command> [arguments]\n"
    "\n"
    "Builds and inspects Mendwell patchers without the builder's window.\n"
    "\n"
    "Options:\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Exit codes: 0 success, 1 failure, 2 refused input (bad command line).\n";

}  // namespace

int main(int argc, char** argv) {
  mw::SetProgramName("mwbuild");
  if (argc < 2) {
    std::fputs(kUsageText, stderr);
    return kUsage;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "/?") {
    std::fputs(kUsageText, stdout);
    return kSuccess;
  }
  if (command == "--version") {
    std::printf("mwbuild %s\n", MW_VERSION);
    return kSuccess;
  }
  std::fprintf(stderr, "mwbuild: unknown command '%s'\n\n%s", command.c_str(), kUsageText);
  return kUsage;
}
