#include "core/cli/console_status.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mw::cli {
namespace {

// The same calls on a terminal and into a file.
void Script(ConsoleStatus& status) {
  status.Activity("Analyzing a long name");
  status.Activity("short");
  status.Line("first line");
  status.Progress(3, 12, "{app}\\x.dll");
  status.Progress(12, 12, "{app}\\0123456789abcdefghij");
  status.Line("second\tline");
}

TEST(ConsoleStatusTest, IntoAFileOnlyTheLinesAppear) {
  std::ostringstream out;
  {
    ConsoleStatus status(out, false, 20);
    Script(status);
  }
  EXPECT_EQ(out.str(), "first line\nsecond\tline\n");
}

TEST(ConsoleStatusTest, OnATerminalTheIndicatorIsRewrittenAndWiped) {
  std::ostringstream out;
  {
    ConsoleStatus status(out, true, 20);
    Script(status);
    status.Activity("left at the end");
  }
  EXPECT_EQ(out.str(),
            // the turning bar; a long text is cut at its start to 20 columns,
            // and a shorter one is padded over the longer one before it
            "\r...yzing a long name"
            "\r/ short             "
            // wiped before the line that stays
            "\r       \r"
            "first line\n"
            "\r[ 3/12] {app}\\x.dll"
            "\r...3456789abcdefghij"
            "\r                    \r"
            "second\tline\n"
            // the destructor wipes what is left
            "\r- left at the end\r                 \r");
}

}  // namespace
}  // namespace mw::cli
