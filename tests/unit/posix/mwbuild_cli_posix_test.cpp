/*
 * Runs the mwbuild command line through test::MwbuildRunner and checks its exit code, standard
 * output and standard error. The first test walks a table of argument strings, each with the exit
 * code it must give and the text its output and error must start with. A refused line must also
 * leave the output empty. The second test reads the --help text and checks that it names each
 * command and exit code, and that it lists compare, build, test, info and apply in that order.
 */
#include <gtest/gtest.h>

#include <string>

#include "unit/posix/mwbuild_runner.h"

namespace mw {
namespace {

TEST(MwbuildCliTest, HelpVersionAndRefusedCommandLines) {
  // One command line and what it must produce. startOfOut and startOfErr are prefixes, so a row
  // pins only the start of each stream and never its whole text.
  struct Case {
    const char* arguments;
    int exitCode;
    const char* startOfOut;
    const char* startOfErr;
  };
  // The rows cover help, version, no command at all and an unknown command, then errors for each
  // command: missing or extra operands, unknown options, an option without its value, and bad
  // --folder, --in-use and --dest values. Every refusal exits with 5, which --help lists as a bad
  // command line.
  const Case cases[] = {
      {"--help", 0, "Usage: mwbuild <command> [arguments]\n", ""},
      {"--version", 0, "mwbuild " MW_VERSION "\n", ""},
      {"", 5, "", "Usage: mwbuild"},
      {"frobnicate", 5, "", "mwbuild: unknown command 'frobnicate'\n"},
      {"info", 5, "", "mwbuild info: missing PATCHER.exe\nUsage: mwbuild info PATCHER.exe\n"},
      {"info a.exe b.exe", 5, "", "mwbuild info: unexpected argument 'b.exe'\n"},
      {"info --all a.exe", 5, "", "mwbuild info: unknown option '--all'\n"},
      {"apply p.exe --folder", 5, "", "mwbuild apply: option '--folder' needs a value\n"},
      {"apply p.exe", 5, "",
       "mwbuild: apply: no --folder is given; at least {app}=DIR is needed\n"},
      {"apply p.exe --folder '{nowhere}=/tmp'", 5, "",
       "mwbuild: apply: '{nowhere}' is not a folder token such as {app} or {sys}\n"},
      {"apply p.exe --folder /tmp", 5, "",
       "mwbuild: apply: '/tmp' is not of the form {token}=FOLDER\n"},
      {"apply p.exe --folder '{app}=/tmp' --folder '{APP}=/var'", 5, "",
       "mwbuild: apply: the folder for {app} is given twice\n"},
      {"apply p.exe --folder '{app}=/tmp' --in-use later", 5, "",
       "mwbuild: apply: --in-use takes cancel, skip or restart, not 'later'\n"},
      {"compare a b", 5, "", "mwbuild: compare: --output SET.pts is needed\n"},
      {"compare a --output x.pts", 5, "", "mwbuild compare: missing NEW\n"},
      {"compare a b --output x.pts --dest 'app\\bin'", 5, "",
       "mwbuild: compare: 'app\\bin' is not a destination"},
      {"compare a b --output x.pts --dest '{app}\\'", 5, "",
       "mwbuild: compare: '{app}\\' is not a destination"},
      {"compare a b --output x.pts --subfolders", 5, "",
       "mwbuild compare: unknown option '--subfolders'\n"},
  };
  const test::MwbuildRunner mwbuild;
  // The same runner is reused for every row, and each Run starts a separate mwbuild invocation.
  for (const auto& c : cases) {
    const test::MwbuildResult result = mwbuild.Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
    // rfind(prefix, 0) looks only at position 0, so it returns 0 exactly when the text begins with
    // the prefix, and npos otherwise. The streamed arguments and text show which row failed.
    EXPECT_EQ(result.out.rfind(c.startOfOut, 0), 0u) << c.arguments << "\n" << result.out;
    EXPECT_EQ(result.err.rfind(c.startOfErr, 0), 0u) << c.arguments << "\n" << result.err;
    // For a refused line the whole of stdout must be empty, not just its start, so a refusal
    // cannot print partial output before its error.
    if (c.exitCode != 0) {
      EXPECT_EQ(result.out, "") << c.arguments;
    }
  }
}

TEST(MwbuildCliTest, HelpNamesEveryCommandAndExitCode) {
  const std::string help = test::MwbuildRunner().Run("--help").out;
  // Several pieces carry their leading indentation or their line end, so a match also checks the
  // layout and, where the piece ends in "\n", that the line ends there.
  for (const char* expected :
       {"  mwbuild compare OLD... NEW --output SET.pts", "  mwbuild info PATCHER.exe\n",
        "  mwbuild apply PATCHER.exe --folder {app}=DIR", "Exit codes:\n  0  success\n",
        "  1  refused", "  2  failed", "  3  apply: applied in part", "  4  apply: complete when",
        "  5  bad command line\n"}) {
    EXPECT_NE(help.find(expected), std::string::npos) << expected << "\n" << help;
  }
  // find returns npos, which is larger than any position, when a text is absent. So a missing
  // build or test line fails the comparison in which it stands on the left.
  EXPECT_LT(help.find("mwbuild compare"), help.find("mwbuild build SET.pts"));
  EXPECT_LT(help.find("mwbuild build SET.pts"), help.find("mwbuild test SET.pts"));
  EXPECT_LT(help.find("mwbuild test SET.pts"), help.find("mwbuild info"));
  EXPECT_LT(help.find("mwbuild info"), help.find("mwbuild apply"));
}

}  // namespace
}  // namespace mw
