// The error log: where every trapped failure of the builder ends up.
//
// CErrorLog is the program's error sink (see trap.h). For each failure it
//   1. restores the normal mouse pointer,
//   2. reads "Logging" and "ReportErrors" (section "Settings\EH"),
//   3. when logging is on, appends an entry line to the log file, deleting the
//      file first when it has reached "LogFileSize" KB, and writing the run's
//      session line before the run's first entry,
//   4. when reporting is on, hides the splash window and shows the failure in
//      a modal error box.
//
// Log lines end with CR LF:
//   <date>  - <time> --- New session.....................................................
//   <date>  - <time> --- (53) 'File not found' --- in QvPatchManager.MMain.Main /  104
//
// The file lives in platform::LogFolder() (see platform/log_folder.h): the
// program's folder on Windows, $XDG_STATE_HOME/mendwell on Linux.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/common/trap.h"
#include "platform/clock.h"
#include "platform/prompt.h"

namespace mw {

inline constexpr const char* kErrorLogFileName = "Mendwell Builder Log.txt";

// LogFolder() joined with kErrorLogFileName.
std::string DefaultErrorLogPath();

// The settings the writer reads, in this section, with these defaults.
inline constexpr const char* kErrorLogSettingsSection = "Settings\\EH";
inline constexpr std::uint32_t kDefaultLogFileSizeKb = 512;

class CErrorLog : public IErrorSink {
 public:
  // Reads one setting's text; nullopt when the value is missing. May throw,
  // which counts as a missing value. An empty function means there is no
  // settings store yet: logging and reporting are on, the limit is the default.
  using SettingReader =
      std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;
  using Clock = std::function<platform::LocalTimestamp()>;

  // What the builder's windows do for the writer; each may be left empty.
  struct GuiHooks {
    std::function<void()> restoreNormalPointer;    // before anything else
    std::function<void()> processPendingMessages;  // after the full log was deleted
    std::function<void()> hideSplashIfVisible;     // before the error box
  };

  // logPath: the log file. prompt: shows the error box; nullptr shows none. The
  // prompt must outlive the writer. clock: the date and time texts of a line.
  CErrorLog(std::string logPath, SettingReader settings, platform::IPrompt* prompt,
            Clock clock = &platform::LogTimestamp);

  void SetGuiHooks(GuiHooks hooks) { hooks_ = std::move(hooks); }

  // Logs and reports one failure. Never throws: whatever fails inside is
  // skipped (a failed write loses the entry; the box is still shown).
  void Write(const std::string& text, const std::string& source, int line) noexcept override;

  const std::string& LogPath() const { return logPath_; }

 private:
  struct Settings {
    bool logging = true;
    bool reportErrors = true;
    std::uint64_t limitBytes = std::uint64_t{kDefaultLogFileSizeKb} * 1024;
  };

  Settings ReadSettings() const noexcept;
  std::optional<std::string> ReadSetting(const char* key) const noexcept;
  void AppendEntry(const std::string& text, const std::string& source, int line,
                   std::uint64_t limitBytes) noexcept;
  void ShowErrorBox(const std::string& text, const std::string& source, int line) noexcept;
  static void RunHook(const std::function<void()>& hook) noexcept;

  std::string logPath_;
  SettingReader settings_;
  platform::IPrompt* prompt_;
  Clock clock_;
  GuiHooks hooks_;
  bool sessionLineWritten_ = false;
};

// The pieces of the writer, for its users and tests.

// date + "  - " + time + " --- " + text + " --- in " + source + " / " + line,
// where a non-negative line is preceded by a blank; no line end.
std::string ErrorLogEntryLine(const platform::LocalTimestamp& when, const std::string& text,
                              const std::string& source, int line);
// date + "  - " + time + " --- New session" + 53 full stops; no line end.
std::string ErrorLogSessionLine(const platform::LocalTimestamp& when);
// The text of the error box.
std::string ErrorBoxText(const std::string& text, const std::string& source, int line);

// "True"/"False" in any case; anything else is nullopt.
std::optional<bool> ParseSettingBoolean(const std::string& value);
// A whole number of KB, 0 to 2147483647, in decimal digits with optional
// surrounding blanks; anything else is nullopt.
std::optional<std::uint32_t> ParseLogFileSize(const std::string& value);

}  // namespace mw
