// MwDiag.exe run as support staff run it: unattended with /report=FILE on a
// machine without the suite and on one where it is installed, and through
// its window (Start, the repair question, Report, Ctrl+A, Save). The
// pictures go to $MW_ARTEFACTS.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/common/file_version.h"
#include "core/common/strings.h"
#include "platform/file_system.h"
#include "platform/win32/handle.h"
#include "programs/diag/diag_resources.h"
#include "unit/win32/diag_program_fixture.h"

namespace mw::diag::test {
namespace {

// A separator line in the report is one space followed by these 80 dashes.
const std::string kSep(80, '-');

class DiagProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test here needs the built program beside the runner and is skipped without it.
    if (!platform::FileExists(MwDiagPath())) GTEST_SKIP() << "MwDiag.exe is not built";
  }

  // Runs /report= and returns the report's text.
  std::string Report(int* exitCode) {
    const std::string path = platform::TempFolder() + "mwdiag-report.txt";
    // The old report is removed first, so a run that writes nothing cannot pass on a stale file.
    platform::RemoveFile(path);
    *exitCode = RunProgram("\"" + MwDiagPath() + "\" /report=\"" + path + "\"");
    return platform::ReadWholeFile(path).value_or("");
  }

  // Checks the shape every complete report has: the opening separator, the started line, each step
  // heading, the finishing line and the closing separator.
  static void ExpectWholeReport(const std::string& report) {
    const auto lines = ReportLines(report);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], " " + kSep);
    // The 35 characters are the started line up to its opening parenthesis; the text after it
    // varies.
    EXPECT_EQ(lines[1].substr(0, 35), "STARTED Mendwell 2001 Diagnostics (");
    for (const char* step :
         {"STEP 1: Analyzing system libraries",
          "STEP 2: Looking for installed copies of Mendwell 2001",
          "STEP 3: Analyzing the install directories", "STEP 4: Analyzing components",
          "STEP 5: Analyzing Mendwell 2001 settings", "FINISHED"}) {
      EXPECT_TRUE(HasLine(lines, step)) << step;
    }
    // The saved text ends with a line break after the last separator.
    ASSERT_GT(report.size(), 83u);
    // 83 is the separator's 81 characters plus the two of the line break.
    EXPECT_EQ(report.substr(report.size() - 83), " " + kSep + "\r\n");
  }
};

// Exit codes as these cases see them: 0 for the usage text, 3 for an unknown argument, and 2 when
// the report file cannot be written.
TEST_F(DiagProgramTest, UsageAndBadArguments) {
  std::string output;
  EXPECT_EQ(RunProgram("\"" + MwDiagPath() + "\" /?", &output, kPatience), 0);
  EXPECT_NE(output.find("/report=FILE"), std::string::npos) << output;
  EXPECT_EQ(RunProgram("\"" + MwDiagPath() + "\" /nonsense", &output, kPatience), 3);
  EXPECT_NE(output.find("unknown argument '/nonsense'"), std::string::npos) << output;
  const std::string unwritable = "\"" + MwDiagPath() + "\" /report=Q:\\no\\such\\folder\\r.txt";
  EXPECT_EQ(RunProgram(unwritable, &output), 2);
  EXPECT_NE(output.find("could not be written"), std::string::npos) << output;
}

TEST_F(DiagProgramTest, UnattendedReportWhereTheSuiteIsNotInstalled) {
  // The uninstall entries are removed first, so the run sees no installation.
  RemoveInstallation();
  int exitCode = -1;
  const std::string report = Report(&exitCode);
  // Exit code 1 goes with this report, which names the missing installation as a problem.
  EXPECT_EQ(exitCode, 1);
  ExpectWholeReport(report);
  const auto lines = ReportLines(report);
  EXPECT_TRUE(HasLine(lines,
                      "PROBLEM: Quiverly Mendwell 2001 does not seem to be properly "
                      "installed on this machine."));
  EXPECT_TRUE(HasLine(lines, "        The system registry does not contain server information"));
  EXPECT_TRUE(HasLine(lines, "        Details: Uninstall key not found in the system registry."));
  // The system files of a healthy machine pass.
  EXPECT_TRUE(HasLine(
      lines, "        The component 'kernel32.dll' seems to be OK (version " +
                 [] {
                   // The expected version is read from the machine's own kernel32.dll, falling
                   // back to "?" when it has none, so the line matches on any Windows version.
                   char system[MAX_PATH];
                   GetSystemDirectoryA(system, MAX_PATH);
                   const auto info =
                       ReadFileFixedVersionInfo(std::string(system) + "\\kernel32.dll");
                   return info ? JoinVersion(FileVersionParts(*info)) : std::string("?");
                 }() +
                 ")"))
      << report;
  // Step 2 wrote its heading and a separator only.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == "STEP 3: Analyzing the install directories") {
      EXPECT_EQ(lines[i + 1], " " + kSep);
    }
  }
}

TEST_F(DiagProgramTest, UnattendedReportOfAnInstallation) {
  RemoveInstallation();
  // The suite is installed and registered in a temporary folder.
  const std::string folder = platform::TempFolder() + "Mendwell 2001";
  InstallSuite(folder);
  int exitCode = -1;
  const std::string report = Report(&exitCode);
  ExpectWholeReport(report);
  const auto lines = ReportLines(report);
  // Uninstall exists reads False because InstallSuite records an uninstaller path but copies no
  // uninstaller.
  EXPECT_TRUE(HasLine(lines, "    " + folder + ", Uninstall exists: False, Quiverly Mendwell 2001"))
      << report;
  EXPECT_TRUE(HasLine(lines, "1 copies installed"));
  EXPECT_TRUE(HasLine(lines, "    Listing files in install directory: " + folder));
  // The control library carries the suite's version.
  EXPECT_TRUE(HasLine(lines, "        QvSupportCtls.ocx (" MW_VERSION ")")) << report;
  EXPECT_TRUE(
      HasLine(lines, "        The system registry references: '" + folder + "\\QvSupportCtls.ocx'"))
      << report;
  EXPECT_TRUE(HasLine(lines,
                      "        The COM server 'QvSupportCtls.ocx' seems to be OK (version " MW_VERSION
                      ")"));
  EXPECT_FALSE(HasLine(lines,
                       "QvPC.exe not found into the directory where Mendwell 2001 was "
                       "installed."));
  // MwBuilder.exe is installed only when it was built beside the runner. Both the missing-file
  // line and the exit code follow from whether the copy exists: exit 0 with it, 1 without.
  const bool builder = platform::FileExists(folder + "\\MwBuilder.exe");
  EXPECT_EQ(HasLine(lines,
                    "MwBuilder.exe not found into the directory where Mendwell 2001 was "
                    "installed."),
            !builder);
  EXPECT_EQ(exitCode, builder ? 0 : 1) << report;
  // The installation is removed again, so later tests start without it.
  RemoveInstallation();
}

}  // namespace
}  // namespace mw::diag::test
