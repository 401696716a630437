/*
 * Checks CErrorLog, which turns each reported failure into a timestamped line in a log file and,
 * unless turned off, a critical message box. It reads its settings through a SettingReader
 * callback on each write, takes the time from an injected clock and shows the box through an
 * IPrompt, so a fixed clock and a scripted prompt make every expected string exact. A session line
 * comes before each object's first written entry. A log at or above its size limit is deleted
 * first, and optional GUI hooks run in a fixed order around the box.
 */
#include "core/common/error_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/file_system.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

using platform::PromptAnswer;
using platform::PromptRequest;
using Values = std::map<std::string, std::string>;

// One fixed timestamp for every line, so the expected text can be written out in full; FixedClock
// below returns it.
const platform::LocalTimestamp kNow{"5/17/2001", "3:04:05 PM"};
// Written before the first entry each object logs, so each new object writes it again; every line
// ends with CR LF.
const std::string kSessionLine =
    "5/17/2001  - 3:04:05 PM --- New "
    "session.....................................................\r\n";
// The entry WriteExample produces: the timestamp, the text as given, the source after 'in', then '
// / ' and the line number in a sign column.
const std::string kExampleLine =
    "5/17/2001  - 3:04:05 PM --- (53) 'File not found' --- in "
    "QvPatchManager.CPatchEngine.BuildPatcher /  104\r\n";
const std::string kExampleBoxText =
    "Error: (53) 'File not found'\r\n\r\nThe error happened in component "
    "'QvPatchManager.CPatchEngine.BuildPatcher' at line 104 and was logged (if configured so) to "
    "the "
    "'Mendwell Builder Log.txt' file.";

platform::LocalTimestamp FixedClock() { return kNow; }

// A settings store holding `values` in the writer's section only.
CErrorLog::SettingReader ReaderOf(Values values) {
  // Only keys asked for in the Settings\EH section get an answer; any other section or absent key
  // gives nullopt, which the writer treats as its default.
  return
      [values](const std::string& section, const std::string& key) -> std::optional<std::string> {
        if (section != "Settings\\EH") return std::nullopt;
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
      };
}

void WriteExample(CErrorLog& log) {
  log.Write("(53) 'File not found'", "QvPatchManager.CPatchEngine.BuildPatcher", 104);
}

// Each test gets a log in a fresh temp folder and a scripted prompt that records each box request.
class ErrorLogTest : public ::testing::Test {
 protected:
  std::string LogPath() const { return dir_.File("Mendwell Builder Log.txt"); }
  std::string LogText() const { return platform::ReadWholeFile(LogPath()).value_or("<no file>"); }
  // Each CErrorLog built here counts as one run for the session-line rule.
  CErrorLog MakeLog(CErrorLog::SettingReader settings) {
    return CErrorLog(LogPath(), std::move(settings), &prompt_, &FixedClock);
  }

  test::TempDir dir_;
  test::ScriptedPrompt prompt_;
};

TEST_F(ErrorLogTest, FirstFailureOfARunWritesTheSessionLineAndTheExampleEntry) {
  // Turning ReportErrors off keeps the prompt quiet; Logging is left unset and so stays on.
  CErrorLog log = MakeLog(ReaderOf({{"ReportErrors", "False"}}));
  WriteExample(log);
  EXPECT_EQ(LogText(), kSessionLine + kExampleLine);
}

TEST_F(ErrorLogTest, EntryLineWritesTheStatementNumberWithASignPlace) {
  struct Case {
    int line;
    const char* ending;
  };
  // The number gets a sign place: a blank before zero and positive values, a minus sign for
  // negatives, so 104 ends in ' /  104' and -7 ends in ' / -7'. ErrorLogEntryLine adds no CR LF;
  // Write does.
  const Case cases[] = {
      {104, " /  104"}, {0, " /  0"}, {-7, " / -7"}, {2147483647, " /  2147483647"}};
  for (const auto& c : cases) {
    EXPECT_EQ(
        ErrorLogEntryLine(kNow, "(5) 'x'", "QvPatchManager.M.P", c.line),
        std::string("5/17/2001  - 3:04:05 PM --- (5) 'x' --- in QvPatchManager.M.P") + c.ending);
  }
}

TEST_F(ErrorLogTest, SessionLineComesOncePerRunBeforeItsFirstEntry) {
  {
    CErrorLog firstRun = MakeLog(ReaderOf({{"ReportErrors", "False"}}));
    WriteExample(firstRun);
    firstRun.Write("A", "QvPatchManager.M.P", 100);
  }
  CErrorLog secondRun = MakeLog(ReaderOf({{"ReportErrors", "False"}}));
  secondRun.Write("B", "QvPatchManager.M.Q", 101);

  const std::string lineA = "5/17/2001  - 3:04:05 PM --- A --- in QvPatchManager.M.P /  100\r\n";
  const std::string lineB = "5/17/2001  - 3:04:05 PM --- B --- in QvPatchManager.M.Q /  101\r\n";
  EXPECT_EQ(LogText(), kSessionLine + kExampleLine + lineA + kSessionLine + lineB);
}

TEST_F(ErrorLogTest, SettingsDecideWhetherToLogAndWhetherToReport) {
  // A reader that throws must be treated like one that has no values.
  const auto throwing = [](const std::string&, const std::string&) -> std::optional<std::string> {
    throw std::runtime_error("registry unavailable");
  };
  struct Case {
    const char* name;
    CErrorLog::SettingReader settings;
    bool logged;
    bool reported;
  };
  // Both flags default to on. Only True or False, in any letter case, change them; 'no', '0',
  // empty and ' False' with its leading blank leave the default.
  const Case cases[] = {
      {"no settings store yet", nullptr, true, true},
      {"values missing", ReaderOf({}), true, true},
      {"reading fails", throwing, true, true},
      {"logging off", ReaderOf({{"Logging", "False"}}), false, true},
      {"reporting off", ReaderOf({{"ReportErrors", "False"}}), true, false},
      {"both off", ReaderOf({{"Logging", "False"}, {"ReportErrors", "False"}}), false, false},
      {"any case", ReaderOf({{"Logging", "fALSE"}, {"ReportErrors", "TRUE"}}), false, true},
      {"explicitly on", ReaderOf({{"Logging", "True"}, {"ReportErrors", "true"}}), true, true},
      {"not convertible", ReaderOf({{"Logging", "no"}, {"ReportErrors", "0"}}), true, true},
      {"blank", ReaderOf({{"Logging", ""}, {"ReportErrors", " False"}}), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder and prompt for each case, so no log or box carries over.
    test::TempDir dir;
    test::ScriptedPrompt prompt;
    const std::string path = dir.File("log.txt");
    CErrorLog log(path, c.settings, &prompt, &FixedClock);
    WriteExample(log);
    EXPECT_EQ(platform::FileExists(path), c.logged);
    if (c.logged) {
      EXPECT_EQ(platform::ReadWholeFile(path), kSessionLine + kExampleLine);
    }
    // Reporting shows exactly one box per write.
    EXPECT_EQ(prompt.Asked().size(), c.reported ? 1u : 0u);
  }
}

TEST_F(ErrorLogTest, FullLogIsDeletedBeforeTheEntryIsWritten) {
  struct Case {
    const char* name;
    CErrorLog::SettingReader settings;
    std::size_t existingBytes;
    bool deleted;
  };
  // LogFileSize is in kilobytes, and the log is deleted when its size is at or above that many
  // times 1024 bytes. So '1' deletes at 1024 bytes but keeps 1023, and ' 3 ' is trimmed to 3072.
  // No store, a non-number, a negative value or an oversized one all fall back to 512 KB, which is
  // 524288 bytes. '0' deletes even an empty file.
  const Case cases[] = {
      {"1 KB, below", ReaderOf({{"LogFileSize", "1"}}), 1023, false},
      {"1 KB, at the limit", ReaderOf({{"LogFileSize", "1"}}), 1024, true},
      {"1 KB, above", ReaderOf({{"LogFileSize", "1"}}), 5000, true},
      {"3 KB with blanks, below", ReaderOf({{"LogFileSize", " 3 "}}), 3071, false},
      {"3 KB with blanks, at", ReaderOf({{"LogFileSize", " 3 "}}), 3072, true},
      {"no store: 512 KB, below", nullptr, 524287, false},
      {"no store: 512 KB, at", nullptr, 524288, true},
      {"not a number: 512 KB", ReaderOf({{"LogFileSize", "1x"}}), 524287, false},
      {"negative: 512 KB", ReaderOf({{"LogFileSize", "-1"}}), 2048, false},
      {"too big: 512 KB", ReaderOf({{"LogFileSize", "99999999999"}}), 524288, true},
      {"empty file, 0 KB", ReaderOf({{"LogFileSize", "0"}}), 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.File("log.txt");
    const std::string existing(c.existingBytes, 'x');
    ASSERT_TRUE(platform::WriteWholeFile(path, existing));
    int messageRounds = 0;
    // No prompt, so only the file and the message hook are observed.
    CErrorLog log(path, c.settings, nullptr, &FixedClock);
    CErrorLog::GuiHooks hooks;
    hooks.processPendingMessages = [&] { ++messageRounds; };
    log.SetGuiHooks(hooks);
    WriteExample(log);
    // A deleted log starts over, but the session line still comes first because this is the
    // object's first entry.
    EXPECT_EQ(platform::ReadWholeFile(path),
              (c.deleted ? "" : existing) + kSessionLine + kExampleLine);
    // processPendingMessages runs once, and only when the log was deleted.
    EXPECT_EQ(messageRounds, c.deleted ? 1 : 0);
  }
}

TEST_F(ErrorLogTest, WithOneKilobyteTheLogRestartsWithoutASessionLineUnlessARunBegins) {
  // With this text each entry is 463 bytes, so under the 1 KB limit the check before the fourth
  // write finds the file past 1024 bytes.
  const std::string text(400, 't');
  const std::string entry =
      "5/17/2001  - 3:04:05 PM --- " + text + " --- in QvPatchManager.M.P /  100\r\n";
  const auto settings = ReaderOf({{"LogFileSize", "1"}, {"ReportErrors", "False"}});
  {
    CErrorLog run = MakeLog(settings);
    run.Write(text, "QvPatchManager.M.P", 100);
    run.Write(text, "QvPatchManager.M.P", 100);
    ASSERT_EQ(LogText(), kSessionLine + entry + entry);
    run.Write(text, "QvPatchManager.M.P", 100);  // finds about 1000 bytes: still below
    ASSERT_EQ(LogText(), kSessionLine + entry + entry + entry);
    ASSERT_GE(LogText().size(), 1024u);
    // The file now exceeds 1024 bytes and is deleted first; this run already wrote its session
    // line, so only the entry follows.
    run.Write(text, "QvPatchManager.M.P", 100);
    EXPECT_EQ(LogText(), entry);
  }
  ASSERT_TRUE(platform::WriteWholeFile(LogPath(), std::string(1024, 'x')));
  // A new object meets a file already at the limit, deletes it and, as a new run, writes the
  // session line before its entry.
  CErrorLog nextRun = MakeLog(settings);
  nextRun.Write(text, "QvPatchManager.M.P", 100);
  EXPECT_EQ(LogText(), kSessionLine + entry);
}

TEST_F(ErrorLogTest, ErrorBoxShowsTheFailureWithTitleCriticalIconAndOk) {
  // The box appears even with logging off; its text names the failure, source and line, and it
  // uses the critical icon, an OK button and button 1 as default.
  CErrorLog log = MakeLog(ReaderOf({{"Logging", "False"}}));
  WriteExample(log);
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  const PromptRequest& box = prompt_.Asked()[0];
  EXPECT_EQ(box.text, kExampleBoxText);
  EXPECT_EQ(box.title, "Quiverly Mendwell 2001");
  EXPECT_EQ(box.icon, platform::PromptIcon::Critical);
  EXPECT_EQ(box.buttons, platform::PromptButtons::Ok);
  EXPECT_EQ(box.defaultButton, 1);
  // Unlike the log line, the box writes the line number with no sign place: 104 and -3 each follow
  // a single blank.
  EXPECT_EQ(
      ErrorBoxText("(5) 'x'", "S", -3),
      "Error: (5) 'x'\r\n\r\nThe error happened in component 'S' at line -3 and was logged (if "
      "configured so) to the 'Mendwell Builder Log.txt' file.");
}

// Records the order in which the writer reaches out: settings, hooks, the box.
class EventPrompt : public platform::IPrompt {
 public:
  // Keeps a reference to the caller's event list, which must outlive the prompt; each Ask appends
  // 'box' and answers OK.
  explicit EventPrompt(std::vector<std::string>& events) : events_(events) {}
  PromptAnswer Ask(const PromptRequest&) override {
    events_.push_back("box");
    return PromptAnswer::Ok;
  }

 private:
  std::vector<std::string>& events_;
};

TEST_F(ErrorLogTest, PointerComesFirstAndTheSplashIsHiddenBeforeTheBox) {
  for (const bool logIsFull : {true, false}) {
    SCOPED_TRACE(logIsFull ? "full log" : "log below its limit");
    test::TempDir dir;
    const std::string path = dir.File("log.txt");
    // 1024 bytes reaches the 1 KB limit the reader below returns; 1023 stays under it.
    ASSERT_TRUE(platform::WriteWholeFile(path, std::string(logIsFull ? 1024 : 1023, 'x')));
    std::vector<std::string> events;
    EventPrompt prompt(events);
    const auto settings = [&](const std::string&,
                              const std::string& key) -> std::optional<std::string> {
      events.push_back("read " + key);
      return key == "LogFileSize" ? std::optional<std::string>("1") : std::nullopt;
    };
    CErrorLog log(path, settings, &prompt, [&] {
      events.push_back("clock");
      return kNow;
    });
    // The brace list fills the hooks in their declared order, labelled pointer, messages and
    // splash here.
    log.SetGuiHooks({[&] { events.push_back("pointer"); }, [&] { events.push_back("messages"); },
                     [&] { events.push_back("splash"); }});
    WriteExample(log);

    // On each write the pointer hook runs first and the three settings are read. The message hook
    // runs only when a full log is deleted. Then the clock is read once, the splash hook runs, and
    // the box comes last.
    std::vector<std::string> expected = {"pointer", "read ReportErrors", "read Logging",
                                         "read LogFileSize"};
    if (logIsFull) expected.push_back("messages");
    expected.insert(expected.end(), {"clock", "splash", "box"});
    EXPECT_EQ(events, expected);
  }
}

TEST_F(ErrorLogTest, UnwritableLogLosesTheEntryButStillShowsTheBox) {
  const std::string folder = dir_.File("not yet");
  const std::string path = folder + platform::PathSeparator() + "log.txt";
  // The log's folder does not exist, so the write fails without raising and the box is still
  // shown.
  CErrorLog log(path, nullptr, &prompt_, &FixedClock);
  WriteExample(log);
  EXPECT_FALSE(platform::FileExists(path));
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  EXPECT_EQ(prompt_.Asked()[0].text, kExampleBoxText);

  // The lost entry did not use up the run's session line.
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  // The same object tries again, finds the folder and writes both lines.
  WriteExample(log);
  EXPECT_EQ(platform::ReadWholeFile(path), kSessionLine + kExampleLine);
}

TEST_F(ErrorLogTest, FailingHooksAndPromptDoNotStopTheWriter) {
  class ThrowingPrompt : public platform::IPrompt {
   public:
    PromptAnswer Ask(const PromptRequest&) override { throw std::runtime_error("no desktop"); }
  } prompt;
  CErrorLog log(LogPath(), nullptr, &prompt, &FixedClock);
  const auto fail = [] { throw std::runtime_error("window gone"); };
  log.SetGuiHooks({fail, fail, fail});
  // 600 KB is above the default 512 KB limit, so every hook is called and throws, the prompt
  // throws too, and the log is still deleted and rewritten.
  ASSERT_TRUE(platform::WriteWholeFile(LogPath(), std::string(600 * 1024, 'x')));
  WriteExample(log);
  EXPECT_EQ(LogText(), kSessionLine + kExampleLine);
}

TEST_F(ErrorLogTest, WithoutAPromptReportingShowsNothingAndStillLogs) {
  // Reporting is on by default, but with no prompt nothing is shown and the write still completes.
  CErrorLog log(LogPath(), nullptr, nullptr, &FixedClock);
  WriteExample(log);
  EXPECT_EQ(LogText(), kSessionLine + kExampleLine);
}

TEST_F(ErrorLogTest, TrappedFailureReachesTheLogThroughTheSink) {
  CErrorLog log = MakeLog(ReaderOf({{"ReportErrors", "False"}}));
  IErrorSink* previous = CurrentErrorSink();
  // Makes the log receive the failures ProcedureTrap catches; the previous sink is put back below
  // so later tests see the usual one.
  SetErrorSink(&log);
  int failingLine = 0;
  {
    ProcedureTrap trap("CPatchEngine", "BuildPatcher");
    // The logged line is the line of the Step call, so it is taken from __LINE__ one line above
    // that call.
    failingLine = __LINE__ + 1;
    trap.Step([&] { throw CError(53, "MwBuilder.CFile", "File not found"); });
  }
  SetErrorSink(previous);
  // The entry's source comes from the program prefix and the trap's class and procedure, not from
  // the CError's own source; the text pairs the number with the description.
  EXPECT_EQ(LogText(), kSessionLine +
                           "5/17/2001  - 3:04:05 PM --- (53) 'File not found' --- in "
                           "QvPatchManager.CPatchEngine.BuildPatcher /  " +
                           std::to_string(failingLine) + "\r\n");
}

}  // namespace
}  // namespace mw
