/*
 * Tests the diagnosis run step by step against a fake machine and a scripted host, checking the
 * exact report lines it writes. Each test builds a Fixture with fixed drives C: and D:, a CD-ROM
 * drive E: and a system copy of a.dll. It then adds registry values, files, host answers or
 * failure switches, and calls Run. Run checks that the report the host received matches the
 * diagnosis's own report. Assertions then read the report lines and the fake's logs: searched
 * paths, copies, registrations, the host's step states, question boxes and error boxes.
 */
#include <gtest/gtest.h>

#include "core/controls/library_registration.h"
#include "core/diag/diagnosis.h"
#include "diag_fake_machine.h"

namespace mw::diag {
namespace {

using testing::FakeMachine;
using testing::ReportLines;
using testing::ScriptedHost;
using testing::Version;

// Separator line of 80 dashes, which the report writes between steps and around the summary.
const std::string kSep(80, '-');
// COM class key whose unnamed value holds the server path;
// RegisteredServerWithoutVersionIsNotSearched writes that value with an empty value name.
const std::string kCtlKey =
    "SOFTWARE\\Classes\\CLSID\\{2655BE63-1A39-4225-847E-114F1FD2F382}\\InprocServer32";
// Windows uninstall registry key; Install writes one subkey below it for each installed copy.
const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Gives a table with only a.dll at the given minimum version. Going by the expected paths, the
// true flag puts the file under C:\WINDOWS\system32, while hh.exe with false is looked for in
// C:\WINDOWS.
ComponentTables OneFileTables(const std::string& minimum = "1.0") {
  ComponentTables tables;
  tables.systemFiles = {{"a.dll", minimum, true}};
  return tables;
}

// Returns the lines from the first `first` through the first `last` at or after it, inclusive. If
// `last` is absent the slice runs to the end; if `first` is absent the result is empty. Example:
// with the lines STEP 1, x, kSep, STEP 2 and first = STEP 1, last = kSep, the result is {STEP 1,
// x, kSep}.
std::vector<std::string> Slice(const std::vector<std::string>& lines, const std::string& first,
                               const std::string& last) {
  auto from = std::find(lines.begin(), lines.end(), first);
  auto to = std::find(from, lines.end(), last);
  // Moves past `last` so that it is included in the slice.
  if (to != lines.end()) ++to;
  return {from, to};
}

struct Fixture {
  FakeMachine machine;
  ScriptedHost host;
  Fixture() {
    machine.SetDriveType('C', kDriveFixed);
    machine.SetDriveType('D', kDriveFixed);
    machine.SetDriveType('E', kDriveCdRom);
    machine.AddFile("C:\\WINDOWS\\system32\\a.dll", Version(1, 0, 0, 0));
  }
  // Adds one uninstall subkey. An empty name leaves DisplayName unset, which the report prints as
  // "Name not available".
  void Install(const std::string& subKey, const std::string& uninstall, const std::string& name) {
    const std::string key = kUninstall + "\\" + subKey;
    machine.SetString(DiagRoot::LocalMachine, key, "UninstallString", uninstall);
    if (!name.empty()) machine.SetString(DiagRoot::LocalMachine, key, "DisplayName", name);
  }
  // Runs one whole diagnosis and splits its report into lines. Before returning, it checks that
  // the last report handed to the host is the same text.
  std::vector<std::string> Run(ComponentTables tables) {
    CDiagnosis diagnosis(machine, host, std::move(tables));
    diagnosis.Run();
    EXPECT_EQ(host.lastReport, diagnosis.Report().Text());
    return ReportLines(diagnosis.Report().Text());
  }
};

// With no uninstall keys and no registered COM server, exactly two problems are found. The
// expected text lists all five steps and then the summary in order.
TEST(DiagSteps, NeverInstalledMachine) {
  Fixture f;
  ComponentTables tables = OneFileTables();
  tables.comServers = {{3, kCtlKey, "QvSupportCtls.ocx", "1.0.0.0"}};
  const std::vector<std::string> expected = {
      kSep,
      "STARTED Mendwell 2001 Diagnostics (December 05 2003, WinNT6)",
      kSep,
      "STEP 1: Analyzing system libraries",
      "    Checking 'a.dll' for proper version",
      "        The component 'a.dll' seems to be OK (version 1.0.0.0)",
      kSep,
      "STEP 2: Looking for installed copies of Mendwell 2001",
      "PROBLEM: Quiverly Mendwell 2001 does not seem to be properly installed on this machine.",
      kSep,
      "STEP 3: Analyzing the install directories",
      kSep,
      "STEP 4: Analyzing components",
      "    Checking 'QvSupportCtls.ocx' for proper version and COM registration",
      "        The system registry does not contain server information",
      "        Searching for the newest instance of 'QvSupportCtls.ocx' on all the local drives",
      "        PROBLEM: Could not find a physical COM server",
      kSep,
      "STEP 5: Analyzing Mendwell 2001 settings",
      "    Logging: Default",
      kSep,
      "SUMMARY: A total of 2 problem(s) were found.",
      "    Problem 1:",
      "        Description: Quiverly Mendwell 2001 does not seem to be properly installed on this "
      "machine.",
      "        Status: NOT FIXED.",
      "        Details: Uninstall key not found in the system registry.",
      "    Problem 2:",
      "        Description: The system registry does not contain server information for "
      "'QvSupportCtls.ocx'.",
      "        Status: NOT FIXED.",
      "        Details: Could not find a physical COM server for 'QvSupportCtls.ocx'.",
      kSep,
      "FINISHED",
      kSep};
  EXPECT_EQ(f.Run(tables), expected);
  // Each of the five steps reports state 0 first and then a final value. Here 2 follows the steps
  // without a problem, and 1 follows step 1 (no installation) and step 3 (no COM server).
  EXPECT_EQ(f.host.states, (std::vector<std::string>{"0:0", "0:2", "1:0", "1:1", "2:0", "2:2",
                                                     "3:0", "3:1", "4:0", "4:2"}));
  // The search tries only the roots of the two fixed drives, C: before D:, and never the CD-ROM
  // drive E:.
  EXPECT_EQ(f.machine.searches,
            (std::vector<std::string>{"C:\\QvSupportCtls.ocx", "D:\\QvSupportCtls.ocx"}));
  EXPECT_TRUE(f.host.questions.empty());
  EXPECT_TRUE(f.host.errors.empty());
}

// Subkeys whose names begin with the product name in any letter case are counted, and the
// unrelated Other Program is not. The folder comes from the quoted uninstaller path, without the
// file name.
TEST(DiagSteps, TwoInstallationsEachFolderListed) {
  Fixture f;
  f.Install("Quiverly Mendwell 2001_is1", "\"C:\\Mw\\unins000.exe\"", "Quiverly Mendwell 2001");
  f.Install("Other Program", "\"C:\\Other\\u.exe\"", "Other");
  // This entry has no display name, and no uninstaller exists in D:\Old, so it reports "Uninstall
  // exists: False, Name not available".
  f.Install("QUIVERLY MENDWELL 2001 old", "\"D:\\Old\\unins000.exe\"", "");
  f.machine.AddFile("C:\\Mw\\MwBuilder.exe", Version(1, 2, 3, 4));
  f.machine.AddFile("C:\\Mw\\QvPC.exe", std::nullopt);
  f.machine.AddFile("C:\\Mw\\unins000.exe", std::nullopt);
  f.machine.AddFile("D:\\Old\\MwBuilder.exe", Version(0, 9, 0, 0));
  // A stored Logging value of True is echoed in step 5 instead of Default.
  f.machine.SetString(DiagRoot::CurrentUser, "Software\\Quiverly\\Mendwell 2001\\Settings\\EH",
                      "Logging", "True");
  const auto lines = f.Run(OneFileTables());
  EXPECT_EQ(Slice(lines, "STEP 2: Looking for installed copies of Mendwell 2001", kSep),
            (std::vector<std::string>{"STEP 2: Looking for installed copies of Mendwell 2001",
                                      "    C:\\Mw, Uninstall exists: True, Quiverly Mendwell 2001",
                                      "    D:\\Old, Uninstall exists: False, Name not available",
                                      "2 copies installed", kSep}));
  // Files with a version show it in parentheses, and unversioned files show the bare name. D:\Old
  // lacks QvPC.exe, so a line says so after that folder's listing.
  EXPECT_EQ(
      Slice(lines, "STEP 3: Analyzing the install directories", "    Logging: True"),
      (std::vector<std::string>{
          "STEP 3: Analyzing the install directories",
          "    Listing files in install directory: C:\\Mw", "        MwBuilder.exe (1.2.3.4)",
          "        QvPC.exe", "        unins000.exe", kSep,
          "    Listing files in install directory: D:\\Old", "        MwBuilder.exe (0.9.0.0)",
          "QvPC.exe not found into the directory where Mendwell 2001 was installed.", kSep,
          "STEP 4: Analyzing components", kSep, "STEP 5: Analyzing Mendwell 2001 settings",
          "    Logging: True"}));
  // The step's icon follows the last folder.
  EXPECT_NE(std::find(f.host.states.begin(), f.host.states.end(), "2:1"), f.host.states.end());
  // Only one problem is counted in the summary for this machine.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SUMMARY: A total of 1 problem(s) were found."),
            lines.end());
}

// The order is reversed: the last folder listed, C:\Mw, holds both MwBuilder.exe and QvPC.exe.
// Step 2 therefore ends with state 2 even though the earlier D:\Old folder is incomplete.
TEST(DiagSteps, StepTwoIconFollowsTheLastFolder) {
  Fixture f;
  f.Install("Quiverly Mendwell 2001 a", "\"D:\\Old\\u.exe\"", "A");
  f.Install("Quiverly Mendwell 2001 b", "\"C:\\Mw\\u.exe\"", "B");
  f.machine.AddFile("C:\\Mw\\MwBuilder.exe", std::nullopt);
  f.machine.AddFile("C:\\Mw\\QvPC.exe", std::nullopt);
  f.Run(OneFileTables());
  EXPECT_NE(std::find(f.host.states.begin(), f.host.states.end(), "2:2"), f.host.states.end());
}

// A system file older than its minimum, newer copies on C: and D: and a
// newest one on a CD (not searched).
Fixture& OldFileMachine(Fixture& f) {
  // The system copy stays at 1.0.0.0. The C: copy at 1.5 and the D: copy at 2.1 are searched, and
  // the E: copy at 3.0 is never seen. With a minimum of 2.0, the D: copy wins.
  f.machine.AddFile("C:\\old\\a.dll", Version(1, 5, 0, 0));
  f.machine.AddFile("D:\\x\\a.dll", Version(2, 1, 0, 0));
  f.machine.AddFile("E:\\a.dll", Version(3, 0, 0, 0));
  return f;
}

// Answer 0 picks the first button, Yes. The newest copy is copied over the system file, and the
// problem is listed as FIXED.
TEST(DiagSteps, OlderSystemFileRepairedAfterYes) {
  Fixture f;
  OldFileMachine(f).host.answers = {0};
  const auto lines = f.Run(OneFileTables("2.0"));
  EXPECT_EQ(Slice(lines, "    Checking 'a.dll' for proper version", kSep),
            (std::vector<std::string>{
                "    Checking 'a.dll' for proper version",
                "        Too old version of 'a.dll' (1.0.0.0). Mendwell 2001 requires at least 2.0",
                "        Searching for the newest instance of 'a.dll' on all the local drives",
                "        The newest component: 'D:\\x\\a.dll'",
                "        SOLVED: Successfully copied the component 'D:\\x\\a.dll' to "
                "'C:\\WINDOWS\\system32\\a.dll'",
                kSep}));
  EXPECT_EQ(f.machine.copies,
            (std::vector<std::string>{"D:\\x\\a.dll -> C:\\WINDOWS\\system32\\a.dll"}));
  // Exactly one question is asked. Its box uses image type 3 and Yes/No buttons, and it does not
  // offer a "don't ask again" choice.
  ASSERT_EQ(f.host.questions.size(), 1u);
  const QuestionBox& box = f.host.questions[0];
  EXPECT_EQ(box.caption, "Confirmation request");
  EXPECT_EQ(box.title, "Try to replace the a.dll file?");
  EXPECT_EQ(box.text,
            "The component 'a.dll' currently found on your system is too old. A newer component "
            "was found at the following location:\r\n    D:\\x\\a.dll\r\n\r\nOverwrite the old "
            "version with the new one?");
  EXPECT_EQ(box.imageType, 3);
  EXPECT_EQ(box.button1, "&Yes");
  EXPECT_EQ(box.button2, "&No");
  EXPECT_FALSE(box.showDontAskAgain);
  EXPECT_EQ(Slice(lines, "    Problem 1:",
                  "        Details: Successfully copied the component "
                  "'D:\\x\\a.dll' to 'C:\\WINDOWS\\system32\\a.dll'."),
            (std::vector<std::string>{
                "    Problem 1:",
                "        Description: Too old version of 'a.dll' (1.0.0.0). Mendwell 2001 "
                "requires at least 2.0",
                "        Status: FIXED.",
                "        Details: Successfully copied the component 'D:\\x\\a.dll' to "
                "'C:\\WINDOWS\\system32\\a.dll'."}));
  // After the repair, step 1's final state is 2, as for a step without a remaining problem.
  EXPECT_EQ(f.host.states[1], "0:2");
}

// Answer 1 picks No. Nothing is copied, the refusal is the problem text in both the step and the
// summary, and the step ends with state 1.
TEST(DiagSteps, OlderSystemFileKeptAfterNo) {
  Fixture f;
  OldFileMachine(f).host.answers = {1};
  const auto lines = f.Run(OneFileTables("2.0"));
  EXPECT_TRUE(f.machine.copies.empty());
  const std::string refusal =
      "The user did not permit to copy the component 'D:\\x\\a.dll' to "
      "'C:\\WINDOWS\\system32\\a.dll'";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "        PROBLEM: " + refusal), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "        Details: " + refusal + "."),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "        Status: NOT FIXED."), lines.end());
  EXPECT_EQ(f.host.states[1], "0:1");
}

// The user agrees but the fake copy fails. The step reports a PROBLEM line instead of SOLVED and
// ends with state 1.
TEST(DiagSteps, FailedCopyIsAProblemNotASolution) {
  Fixture f;
  OldFileMachine(f).host.answers = {0};
  f.machine.failCopies = true;
  const auto lines = f.Run(OneFileTables("2.0"));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "        PROBLEM: Could not copy the component 'D:\\x\\a.dll' to "
                      "'C:\\WINDOWS\\system32\\a.dll'"),
            lines.end());
  EXPECT_EQ(f.host.states[1], "0:1");
}

// hh.exe is missing from C:\WINDOWS. The 6.0 backup meets the 5.0 minimum, so after Yes it is
// copied there and the file then exists.
TEST(DiagSteps, MissingSystemFileIsCreatedFromTheNewestCopy) {
  Fixture f;
  ComponentTables tables;
  tables.systemFiles = {{"hh.exe", "5.0", false}};
  f.machine.AddFile("C:\\backup\\hh.exe", Version(6, 0, 0, 0));
  f.host.answers = {0};
  const auto lines = f.Run(tables);
  EXPECT_EQ(Slice(lines, "    Checking 'hh.exe' for proper version", kSep)[1],
            "        The file 'C:\\WINDOWS\\hh.exe' does not exist");
  EXPECT_EQ(f.machine.copies,
            (std::vector<std::string>{"C:\\backup\\hh.exe -> C:\\WINDOWS\\hh.exe"}));
  EXPECT_TRUE(f.machine.Exists("C:\\WINDOWS\\hh.exe"));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "        Description: The file 'C:\\WINDOWS\\hh.exe' does not exist."),
            lines.end());
}

// The only other copy, at 1.9, is below the 2.0 minimum. The step records that problem without
// asking the user anything.
TEST(DiagSteps, NoCopyAndTooOldCopy) {
  Fixture f;
  f.machine.AddFile("D:\\a.dll", Version(1, 9, 0, 0));
  const auto lines = f.Run(OneFileTables("2.0"));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "        PROBLEM: The newest physical component is too old"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "        Details: The newest physical component is too old."),
            lines.end());
  EXPECT_TRUE(f.host.questions.empty());
}

// D:\a.dll and C:\z\a.dll tie at 2.0.0.0. Because C: is searched before D: and a tie does not
// replace the copy already found, the copy is taken from C:\z.
TEST(DiagSteps, SameNewestVersionOnTwoDrivesTakesTheFirstDrive) {
  Fixture f;
  f.machine.AddFile("D:\\a.dll", Version(2, 0, 0, 0));
  f.machine.AddFile("C:\\z\\a.dll", Version(2, 0, 0, 0));
  f.machine.AddFile("C:\\y\\a.dll", Version(0, 0, 0, 0));
  f.host.answers = {0};
  f.Run(OneFileTables("2.0"));
  EXPECT_EQ(f.machine.copies,
            (std::vector<std::string>{"C:\\z\\a.dll -> C:\\WINDOWS\\system32\\a.dll"}));
}

// Drive C: fails while it is being searched. One error box shows the fixed message, and the search
// goes on to D:, so the 2.1 copy there is still copied.
TEST(DiagSteps, VanishingDriveShowsTheErrorBoxAndTheSearchGoesOn) {
  Fixture f;
  OldFileMachine(f).machine.vanishingDrives = {'C'};
  f.host.answers = {0};
  f.Run(OneFileTables("2.0"));
  ASSERT_EQ(f.host.errors.size(), 1u);
  EXPECT_EQ(f.host.errors[0],
            "An error has occurred in MwDiag\r\n\r\nError description: The device is not "
            "ready.\r\n\r\nThe error happened in component "
            "'MwDiag.FMain.SearchForNewestComponent' at line 104");
  EXPECT_EQ(f.machine.copies.size(), 1u);
}

TEST(DiagSteps, EqualVersionPassesAndUnversionedFileIsPossiblyInvalid) {
  Fixture f;
  ComponentTables tables = OneFileTables("1.0.0.0");
  tables.systemFiles.push_back({"b.dll", "1.0", true});
  f.machine.AddFile("C:\\WINDOWS\\system32\\b.dll", std::nullopt);
  const auto lines = f.Run(tables);
  EXPECT_EQ(
      Slice(lines, "    Checking 'a.dll' for proper version", kSep),
      (std::vector<std::string>{"    Checking 'a.dll' for proper version",
                                "        The component 'a.dll' seems to be OK (version 1.0.0.0)",
                                "    Checking 'b.dll' for proper version",
                                "        PROBLEM: Could not extract version information for "
                                "'C:\\WINDOWS\\system32\\b.dll'",
                                kSep}));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "        Description: Possibly invalid 'C:\\WINDOWS\\system32\\b.dll' "
                      "component."),
            lines.end());
  EXPECT_TRUE(f.machine.searches.empty());
}

// The registry path exists but the file has no version, so the step stops at that problem. It
// neither searches for the file nor registers a server.
TEST(DiagSteps, RegisteredServerWithoutVersionIsNotSearched) {
  Fixture f;
  ComponentTables tables = OneFileTables();
  tables.comServers = {{3, kCtlKey, "QvSupportCtls.ocx", "1.0.0.0"}};
  f.machine.SetString(DiagRoot::LocalMachine, kCtlKey, "", "C:\\Mw\\QvSupportCtls.ocx");
  f.machine.AddFile("C:\\Mw\\QvSupportCtls.ocx", std::nullopt);
  const auto lines = f.Run(tables);
  EXPECT_EQ(Slice(lines, "STEP 4: Analyzing components", kSep),
            (std::vector<std::string>{
                "STEP 4: Analyzing components",
                "    Checking 'QvSupportCtls.ocx' for proper version and COM registration",
                "        The system registry references: 'C:\\Mw\\QvSupportCtls.ocx'",
                "        PROBLEM: Could not extract version information for "
                "'C:\\Mw\\QvSupportCtls.ocx'",
                kSep}));
  EXPECT_TRUE(f.machine.searches.empty());
  EXPECT_TRUE(f.machine.registrations.empty());
}

// Runs once for each registration result. The newer copy on D: is registered where it lies instead
// of being copied. The row's first field is 0, and the outcome shows in step 1's final state: 2
// when registered, 1 when registration fails.
TEST(DiagSteps, OldServerRegisteredFromANewerCopy) {
  for (const std::int32_t result : {kRegRegistered, kRegFailed}) {
    Fixture f;
    ComponentTables tables = OneFileTables();
    tables.comServers = {{0, "SOFTWARE\\Classes\\TypeLib\\{X}\\1.0\\0\\win32", "s.tlb", "2.0"}};
    // The stored path starts with %SystemRoot%. The expected report line shows it resolved to
    // C:\WINDOWS\s.tlb.
    f.machine.SetString(DiagRoot::LocalMachine, "SOFTWARE\\Classes\\TypeLib\\{X}\\1.0\\0\\win32",
                        "", "%SystemRoot%\\s.tlb", 2);
    f.machine.AddFile("C:\\WINDOWS\\s.tlb", Version(1, 0, 0, 0));
    f.machine.AddFile("D:\\new\\s.tlb", Version(2, 0, 0, 1));
    f.machine.registerResult = result;
    f.host.answers = {0};
    const auto lines = f.Run(tables);
    EXPECT_EQ(f.machine.registrations, (std::vector<std::string>{"D:\\new\\s.tlb"}));
    EXPECT_TRUE(f.machine.copies.empty());
    ASSERT_EQ(f.host.questions.size(), 1u);
    EXPECT_EQ(f.host.questions[0].title, "Try to register the new version of s.tlb?");
    const std::string outcome =
        result == kRegRegistered
            ? "        SOLVED: Successfully registered the COM server at 'D:\\new\\s.tlb'"
            : "        PROBLEM: Could not register the COM server at 'D:\\new\\s.tlb'";
    EXPECT_EQ(
        Slice(lines, "        The system registry references: 'C:\\WINDOWS\\s.tlb'", kSep),
        (std::vector<std::string>{
            "        The system registry references: 'C:\\WINDOWS\\s.tlb'",
            "        Too old version of 's.tlb' (1.0.0.0). Mendwell 2001 requires at least 2.0",
            "        Searching for the newest instance of 's.tlb' on all the local drives",
            "        The newest component: 'D:\\new\\s.tlb'", outcome, kSep}));
    EXPECT_EQ(f.host.states[1], result == kRegRegistered ? "0:2" : "0:1");
  }
}

TEST(DiagSteps, NewestServerTooOldKeepsItsVersionInTheDetails) {
  Fixture f;
  ComponentTables tables = OneFileTables();
  tables.comServers = {{3, kCtlKey, "QvSupportCtls.ocx", "2.0.0.0"}};
  f.machine.SetString(DiagRoot::LocalMachine, kCtlKey, "", "C:\\Gone\\QvSupportCtls.ocx");
  f.machine.AddFile("D:\\QvSupportCtls.ocx", Version(1, 5, 0, 0));
  const auto lines = f.Run(tables);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "        The file 'C:\\Gone\\QvSupportCtls.ocx' does not exist"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "        Details: The newest physical COM server is too old (1.5.0.0). "
                      "Mendwell 2001 requires at least 2.0.0.0"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "        Description: The file 'C:\\Gone\\QvSupportCtls.ocx' referenced by "
                      "the system registry does not exist."),
            lines.end());
}

// Each bad input becomes a report line and the run goes on. A non-text uninstall value, an empty
// uninstall string, a folder that cannot be listed and a non-text Logging value (shown as Default)
// each produce a line, and no error box appears.
TEST(DiagSteps, BadInputBecomesLinesAndTheRunGoesOn) {
  Fixture f;
  f.machine.SetRaw(DiagRoot::LocalMachine, kUninstall + "\\Quiverly Mendwell 2001 bin",
                   "UninstallString", {3, "\x01\x02"});
  f.Install("Quiverly Mendwell 2001 empty", "", "Named");
  f.Install("Quiverly Mendwell 2001 plain", "C:\\Locked\\unins000.exe", "Plain");
  f.machine.AddFolder("C:\\Locked");
  f.machine.unlistable = {"c:\\locked"};
  f.machine.SetRaw(DiagRoot::CurrentUser, "Software\\Quiverly\\Mendwell 2001\\Settings\\EH",
                   "Logging", {3, "\x01"});
  const auto lines = f.Run(OneFileTables());
  // Only the entry with a usable uninstall path counts as an installed copy, so the count is 1.
  EXPECT_EQ(Slice(lines, "STEP 2: Looking for installed copies of Mendwell 2001", kSep),
            (std::vector<std::string>{
                "STEP 2: Looking for installed copies of Mendwell 2001",
                "    The value 'UninstallString' of 'Quiverly Mendwell 2001 bin' is not a text, "
                "Name not available",
                "    The value 'UninstallString' of 'Quiverly Mendwell 2001 empty' is empty, Named",
                "    C:\\Locked, Uninstall exists: False, Plain", "1 copies installed", kSep}));
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "        The folder 'C:\\Locked' could not be listed"),
      lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    Logging: Default"), lines.end());
  EXPECT_TRUE(f.host.errors.empty());
  EXPECT_EQ(lines.back(), kSep);
}

// Checks both the 32-bit and the 64-bit tables. Each has 10 system files, and every TypeLib key
// ends in the matching win32 or win64 part. The only step-3 row is the InprocServer32 key of the
// class that FindControlClass returns for QvLinkEx.
TEST(DiagSteps, DefaultTablesFindTheControlLibraryByTheLinkLabel) {
  for (const bool win64 : {false, true}) {
    const ComponentTables tables = DefaultComponentTables(win64);
    EXPECT_EQ(tables.systemFiles.size(), 10u);
    std::vector<std::string> step3;
    for (const ComServerRow& row : tables.comServers) {
      if (row.step == 3) step3.push_back(row.key + "|" + row.name);
      if (row.key.find("TypeLib") != std::string::npos) {
        EXPECT_NE(row.key.find(win64 ? "\\win64" : "\\win32"), std::string::npos) << row.key;
      }
    }
    const std::string clsid = controls::FindControlClass("QvLinkEx")->clsid;
    EXPECT_EQ(step3, (std::vector<std::string>{"SOFTWARE\\Classes\\CLSID\\" + clsid +
                                               "\\InprocServer32|QvSupportCtls.ocx"}));
  }
}

}  // namespace
}  // namespace mw::diag
