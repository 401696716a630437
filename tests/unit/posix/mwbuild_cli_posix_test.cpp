#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace mw {
namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

RunResult RunMwbuild(const std::string& arguments) {
  RunResult result;
  const std::string command = std::string("'") + MW_MWBUILD_PATH + "' " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
    result.output.append(buffer, read);
  }
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

TEST(MwbuildCliTest, HelpVersionAndRefusedInput) {
  struct Case {
    const char* arguments;
    int exitCode;
    const char* startOfOutput;
  };
  const Case cases[] = {
      {"--help", 0, "Usage: mwbuild <command> [arguments]\n"},
      {"--version", 0, "mwbuild "},
      {"", 2, "Usage: mwbuild"},
      {"frobnicate", 2, "mwbuild: unknown command 'frobnicate'\n"},
  };
  for (const auto& c : cases) {
    const RunResult result = RunMwbuild(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
    EXPECT_EQ(result.output.rfind(c.startOfOutput, 0), 0u) << c.arguments << "\n" << result.output;
  }
  EXPECT_NE(RunMwbuild("--help").output.find("Exit codes: 0 success"), std::string::npos);
}

}  // namespace
}  // namespace mw
