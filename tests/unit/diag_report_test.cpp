/*
 * Tests the diagnosis report and its helpers: how report lines, separators, problems and the
 * summary are laid out, the full-stop rule, heading date and error texts, and the status sentence
 * pieces with their layout. Further tests cover the tab-separated string bag, OS names from
 * version records, registry values converted by type through FakeMachine, drive letter checks,
 * uninstaller path parsing and the command-line modes. Report tests pass a fixed time-stamp
 * function, so every line's stamp is known text.
 */
#include <gtest/gtest.h>

#include "core/common/error.h"
#include "core/diag/diagnosis.h"
#include "core/diag/environment.h"
#include "core/diag/report.h"
#include "core/diag/string_bag.h"
#include "diag_fake_machine.h"

namespace mw::diag {
namespace {

using testing::FakeMachine;

// The body of every separator line, 80 hyphens.
const std::string kDashes(80, '-');

TEST(DiagReport, LinesTextAndSeparatorsHaveTheirShape) {
  int changes = 0;
  CDiagReport report([] { return "3:04:05 PM"; }, [&](const std::string&) { ++changes; });
  report.AddLine("first");
  EXPECT_EQ(report.Text(), "3:04:05 PM: first");
  report.AddText(", more");
  report.AddSep();
  report.AddLine("second");
  // AddText extends the current line without a new stamp; each later line, separators included,
  // starts with "\r\n" and one blank.
  EXPECT_EQ(report.Text(), "3:04:05 PM: first, more\r\n " + kDashes + "\r\n 3:04:05 PM: second");
  // One change notice per call: two AddLine, one AddText and one AddSep.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(report.FileContents(), report.Text() + "\r\n");
}

// Even as the first line, a separator gets its leading blank, unlike the first text line, which
// has none.
TEST(DiagReport, SeparatorOnAnEmptyReportStartsWithOneBlank) {
  CDiagReport report([] { return "t"; });
  report.AddSep();
  EXPECT_EQ(report.Text(), " " + kDashes);
}

TEST(DiagReport, FullStopsAreAddedUnlessTheTextEndsInOneOrADigit) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"NOT FIXED", "NOT FIXED."},
               {"FIXED", "FIXED."},
               {"", "."},
               {"Done.", "Done."},
               {"at least 6.0.81.76", "at least 6.0.81.76"},
               {"a)", "a)."},
               {"version 0", "version 0"}};
  for (const auto& c : cases) EXPECT_EQ(WithFullStop(c.in), c.out) << c.in;

  CDiagReport report([] { return "t"; });
  std::string status = "FIXED", description = "Too old 1.2", details = "";
  report.AddProblem(status, description, details);
  // AddProblem applies the rule to status and details in place; the description is unchanged here
  // because it ends in a digit.
  EXPECT_EQ(status, "FIXED.");
  EXPECT_EQ(description, "Too old 1.2");
  EXPECT_EQ(details, ".");
  ASSERT_EQ(report.Problems().size(), 1u);
  // Each problem is stored as NAME=value records, each ending in a tab, in the order status,
  // description, details.
  EXPECT_EQ(report.Problems()[0], "STATUS=FIXED.\tDESCRIPTION=Too old 1.2\tDETAILS=.\t");
}

TEST(DiagReport, SummaryWithoutProblems) {
  CDiagReport report([] { return "t"; });
  report.WriteSummary();
  EXPECT_EQ(report.Text(),
            "t: SUMMARY: No problems found.\r\n " + kDashes + "\r\n t: FINISHED\r\n " + kDashes);
}

TEST(DiagReport, SummaryNumbersTheProblemsInOrder) {
  CDiagReport report([] { return "t"; });
  report.AddProblem("NOT FIXED", "First", "File not found.", true);
  report.AddProblem("FIXED", "Second 2.0", "Copied", true);
  report.WriteSummary();
  // Problems are numbered in the order they were added; "First" gains a full stop in the summary
  // while "Second 2.0" keeps its digit ending.
  const std::string expected =
      "t: SUMMARY: A total of 2 problem(s) were found.\r\n"
      " t:     Problem 1:\r\n"
      " t:         Description: First.\r\n"
      " t:         Status: NOT FIXED.\r\n"
      " t:         Details: File not found.\r\n"
      " t:     Problem 2:\r\n"
      " t:         Description: Second 2.0\r\n"
      " t:         Status: FIXED.\r\n"
      " t:         Details: Copied.\r\n " +
      kDashes + "\r\n t: FINISHED\r\n " + kDashes;
  EXPECT_EQ(report.Text(), expected);
}

TEST(DiagReport, HeadingDateAndErrorText) {
  // Full month name, a two-digit day and the four-digit year.
  EXPECT_EQ(HeadingDate({2003, 12, 5}), "December 05 2003");
  EXPECT_EQ(HeadingDate({2026, 1, 31}), "January 31 2026");
  EXPECT_EQ(ApplicationErrorText("File not found", "MwDiag.FMain.Start", 104),
            "An error has occurred in MwDiag\r\n\r\nError description: File not found\r\n\r\n"
            "The error happened in component 'MwDiag.FMain.Start' at line 104");
}

TEST(DiagReport, StatusSentencePhasesAndLayout) {
  const auto finished = StatusSentence(StatusPhase::kFinished);
  EXPECT_EQ(finished[0].text, "Finished.");
  EXPECT_TRUE(finished[0].bold);
  EXPECT_EQ(finished[2].text, "Report");
  EXPECT_TRUE(finished[2].bold);
  EXPECT_FALSE(finished[3].bold);
  const auto ready = StatusSentence(StatusPhase::kReady);
  EXPECT_EQ(ready[1].text, "Start");
  EXPECT_EQ(ready[3].text, "");
  EXPECT_EQ(StatusSentence(StatusPhase::kReportShown)[2].text, "to store the report to a file.");
  EXPECT_EQ(StatusSentence(StatusPhase::kRunning)[1].text, "- please wait...");
  // Each start is the previous start plus its width plus 45: 120 + 300 + 45 = 465, 465 + 200 + 45
  // = 710, 710 + 100 + 45 = 855.
  EXPECT_EQ(StatusLayout(120, {300, 200, 100, 50}), (std::array<int, 4>{120, 465, 710, 855}));
}

TEST(DiagStringBag, WritesReadsAndRemovesRecords) {
  CStringBag bag;
  bag.WriteItem("Status", "NOT FIXED.");
  bag.WriteItem("Details", "x");
  bag.WriteItem("Status", "FIXED.");
  // Names are stored upper case; writing an existing name removes its record and appends the new
  // one, which is why DETAILS now comes first.
  EXPECT_EQ(bag.Contents(), "DETAILS=x\tSTATUS=FIXED.\t");
  // Reading ignores the case of the name, and an absent name gives the empty text.
  EXPECT_EQ(bag.ReadItem("status"), "FIXED.");
  EXPECT_EQ(bag.ReadItem("missing"), "");
  bag.RemoveItem("DETAILS");
  EXPECT_EQ(bag.Contents(), "STATUS=FIXED.\t");
  bag.RemoveItem("missing");
  EXPECT_EQ(bag.Contents(), "STATUS=FIXED.\t");
  bag.Clear();
  EXPECT_EQ(bag.Contents(), "");
}

// A name must match a whole record name: "STATUS=" inside a value and the record "XStatus" must
// not answer a lookup of "Status".
TEST(DiagStringBag, NamesMatchWholeRecordsOnly) {
  CStringBag bag;
  bag.WriteItem("Description", "STATUS=fake");
  bag.WriteItem("XStatus", "tail");
  EXPECT_EQ(bag.ReadItem("Status"), "");
  bag.WriteItem("Status", "real");
  EXPECT_EQ(bag.ReadItem("Status"), "real");
  EXPECT_EQ(bag.ReadItem("XStatus"), "tail");
}

TEST(DiagStringBag, ATabInAValueIsRefused) {
  CStringBag bag;
  try {
    bag.WriteItem("Status", "a\tb");
    FAIL() << "no error";
  } catch (const CError& e) {
    EXPECT_EQ(static_cast<std::uint32_t>(e.Number()), 0x80044719u);
    EXPECT_EQ(e.Description(), "CStringBag component failure");
  }
  // The refused write leaves nothing behind in the bag.
  EXPECT_EQ(bag.Contents(), "");
}

TEST(DiagEnvironment, OsNameFromVersionRecords) {
  const struct {
    std::optional<OsVersionRecord> record;
    const char* name;
  } cases[] = {{OsVersionRecord{1, 4, 0}, "Win95"},
               {OsVersionRecord{1, 4, 10}, "Win98"},
               {OsVersionRecord{1, 5, 0}, "Win98"},
               {OsVersionRecord{2, 5, 1}, "WinNT5"},
               {OsVersionRecord{2, 10, 0}, "WinNT10"},
               {OsVersionRecord{3, 6, 0}, ""},
               {std::nullopt, ""}};
  // The first field 1 gives Win95 for 4.0 and Win98 for 4.10 and 5.0; 2 gives "WinNT" followed by
  // the major number; 3 or no record gives the empty name.
  for (const auto& c : cases) EXPECT_EQ(OsName(c.record), c.name);
}

TEST(DiagEnvironment, RegistryValuesConvertByType) {
  FakeMachine machine;
  const std::string key = "Software\\T";
  machine.SetRaw(DiagRoot::LocalMachine, key, "dw", {4, std::string("\x01\x02\x00\x00", 4)});
  machine.SetRaw(DiagRoot::LocalMachine, key, "be", {5, std::string("\x00\x00\x01\x02", 4)});
  machine.SetString(DiagRoot::LocalMachine, key, "sz", "text");
  machine.SetString(DiagRoot::LocalMachine, key, "ex", "%SystemRoot%\\a.dll", 2);
  machine.SetRaw(DiagRoot::LocalMachine, key, "multi", {7, std::string("a\0b\0\0", 5)});
  machine.SetRaw(DiagRoot::LocalMachine, key, "bin", {3, std::string("\x01\xff", 2)});
  CRegistry registry(machine);
  registry.RootKey = DiagRoot::LocalMachine;
  // Type 4 reads its four bytes little-endian and type 5 big-endian, so the bytes 01 02 give
  // 0x0201 and 0x0102.
  EXPECT_EQ(std::get<std::int64_t>(*registry.GetValue(key, "dw")), 0x0201);
  EXPECT_EQ(std::get<std::int64_t>(*registry.GetValue(key, "be")), 0x0102);
  EXPECT_EQ(std::get<std::string>(*registry.GetValue(key, "sz")), "text");
  EXPECT_EQ(std::get<std::string>(*registry.GetValue(key, "ex")), "C:\\WINDOWS\\a.dll");
  // The multi-string value keeps its inner NUL, drops the final pair of NULs and comes back as one
  // string.
  EXPECT_EQ(std::get<std::string>(*registry.GetValue(key, "multi")), std::string("a\0b", 3));
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*registry.GetValue(key, "bin")),
            (std::vector<std::uint8_t>{1, 255}));
  EXPECT_FALSE(registry.GetValue(key, "none").has_value());
  EXPECT_FALSE(registry.GetValue("Software\\Missing", "").has_value());
  // 0x0201 is printed in decimal as 513; binary data has no text form.
  EXPECT_EQ(VariantText(*registry.GetValue(key, "dw")), "513");
  EXPECT_FALSE(VariantText(*registry.GetValue(key, "bin")).has_value());
}

TEST(DiagEnvironment, DriveLettersAndBadLetters) {
  FakeMachine machine;
  machine.SetDriveType('C', kDriveFixed);
  machine.SetDriveType('D', kDriveFixed);
  machine.SetDriveType('E', kDriveCdRom);
  CDrive drive(machine);
  // Letters of the asked type are joined in letter order; a type no drive has gives the empty
  // text.
  EXPECT_EQ(drive.GetDriveTypeLetters(kDriveFixed), "CD");
  EXPECT_EQ(drive.GetDriveTypeLetters(kDriveCdRom), "E");
  EXPECT_EQ(drive.GetDriveTypeLetters(kDriveRamDisk), "");
  EXPECT_EQ(drive.GetType("c"), kDriveFixed);
  // GetType accepts one letter in either case; an empty value, two letters, a digit or a colon
  // each throw this error.
  for (const char* bad : {"", "CD", "1", ":"}) {
    try {
      drive.GetType(bad);
      ADD_FAILURE() << bad;
    } catch (const CError& e) {
      EXPECT_EQ(static_cast<std::uint32_t>(e.Number()), 0x80043A9Au);
      EXPECT_EQ(e.Description(), "Invalid drive letter value");
    }
  }
}

TEST(DiagEnvironment, UninstallerPathAndFolder) {
  const struct {
    const char* in;
    const char* path;
    const char* folder;
  } cases[] = {{"\"C:\\Mw\\unins000.exe\"", "C:\\Mw\\unins000.exe", "C:\\Mw"},
               {"\"C:\\Mw\\unins000.exe\" /x", "C:\\Mw\\unins000.exe", "C:\\Mw"},
               {"C:\\Mw\\unins000.exe", "C:\\Mw\\unins000.exe", "C:\\Mw"},
               {"\"C:\\Mw\\open", "C:\\Mw\\open", "C:\\Mw"},
               {"unins.exe", "unins.exe", ""},
               {"\"\"", "", ""}};
  // A quoted path ends at its closing quote, dropping any arguments, and an unclosed quote takes
  // the rest; FolderPart cuts at the last backslash and gives the empty text when there is none.
  for (const auto& c : cases) {
    EXPECT_EQ(UninstallerPath(c.in), c.path) << c.in;
    EXPECT_EQ(FolderPart(UninstallerPath(c.in)), c.folder) << c.in;
  }
}

}  // namespace
}  // namespace mw::diag

#include "core/diag/diag_command_line.h"

namespace mw::diag {
namespace {

TEST(DiagCommandLine, ModesAndPaths) {
  using Mode = DiagCommandLine::Mode;
  const struct {
    std::vector<std::string> args;
    Mode mode;
    const char* path;
  } cases[] = {{{}, Mode::kWindow, ""},
               {{"/report=C:\\r.txt"}, Mode::kReport, "C:\\r.txt"},
               {{"-REPORT=a b.txt"}, Mode::kReport, "a b.txt"},
               {{"/?"}, Mode::kUsage, ""},
               {{"/report=x", "/?"}, Mode::kUsage, ""},
               {{"/report="}, Mode::kBad, ""},
               {{"report.txt"}, Mode::kBad, ""},
               {{"/reports=x"}, Mode::kBad, ""}};
  // Switches start with "/" or "-" and are matched without case; "/?" anywhere wins over a report
  // switch, while an empty report path, a bare word or an unknown switch makes the line bad.
  for (const auto& c : cases) {
    const DiagCommandLine line = ParseDiagCommandLine(c.args);
    EXPECT_EQ(line.mode, c.mode) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(line.reportPath, c.path);
  }
}

}  // namespace
}  // namespace mw::diag
