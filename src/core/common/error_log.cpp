#include "core/common/error_log.h"

#include <charconv>
#include <limits>
#include <utility>

#include "core/common/strings.h"
#include "platform/file_system.h"
#include "platform/log_folder.h"

namespace mw {

namespace {
constexpr const char* kBoxTitle = "Quiverly Mendwell 2001";
constexpr const char* kLineEnd = "\r\n";

std::string LinePrefix(const platform::LocalTimestamp& when) {
  return when.date + "  - " + when.time + " --- ";
}

// The classic number-to-text conversion: a blank takes the place of the sign
// of a number that is not negative.
std::string SignedNumberText(int number) {
  return number >= 0 ? " " + std::to_string(number) : std::to_string(number);
}
}  // namespace

std::string DefaultErrorLogPath() {
  return platform::LogFolder() + platform::PathSeparator() + kErrorLogFileName;
}

std::string ErrorLogEntryLine(const platform::LocalTimestamp& when, const std::string& text,
                              const std::string& source, int line) {
  return LinePrefix(when) + text + " --- in " + source + " / " + SignedNumberText(line);
}

std::string ErrorLogSessionLine(const platform::LocalTimestamp& when) {
  return LinePrefix(when) + "New session" + std::string(53, '.');
}

std::string ErrorBoxText(const std::string& text, const std::string& source, int line) {
  return "Error: " + text + kLineEnd + kLineEnd + "The error happened in component '" + source +
         "' at line " + std::to_string(line) + " and was logged (if configured so) to the '" +
         kErrorLogFileName + "' file.";
}

std::optional<bool> ParseSettingBoolean(const std::string& value) {
  if (EqualsNoCase(value, "True")) return true;
  if (EqualsNoCase(value, "False")) return false;
  return std::nullopt;
}

std::optional<std::uint32_t> ParseLogFileSize(const std::string& value) {
  const std::string_view digits = TrimBlanks(value);
  if (digits.empty()) return std::nullopt;
  std::uint32_t size = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return size;
}

CErrorLog::CErrorLog(std::string logPath, SettingReader settings, platform::IPrompt* prompt,
                     Clock clock)
    : logPath_(std::move(logPath)),
      settings_(std::move(settings)),
      prompt_(prompt),
      clock_(std::move(clock)) {}

void CErrorLog::Write(const std::string& text, const std::string& source, int line) noexcept {
  // A wait cursor must not outlive the failure that interrupted its operation.
  RunHook(hooks_.restoreNormalPointer);
  const Settings settings = ReadSettings();
  if (settings.logging) AppendEntry(text, source, line, settings.limitBytes);
  if (settings.reportErrors) ShowErrorBox(text, source, line);
}

std::optional<std::string> CErrorLog::ReadSetting(const char* key) const noexcept {
  if (!settings_) return std::nullopt;
  try {
    return settings_(kErrorLogSettingsSection, key);
  } catch (...) {
    return std::nullopt;
  }
}

CErrorLog::Settings CErrorLog::ReadSettings() const noexcept {
  Settings settings;
  if (const auto value = ReadSetting("ReportErrors")) {
    settings.reportErrors = ParseSettingBoolean(*value).value_or(settings.reportErrors);
  }
  if (const auto value = ReadSetting("Logging")) {
    settings.logging = ParseSettingBoolean(*value).value_or(settings.logging);
  }
  if (settings.logging) {
    if (const auto value = ReadSetting("LogFileSize")) {
      if (const auto sizeKb = ParseLogFileSize(*value))
        settings.limitBytes = std::uint64_t{*sizeKb} * 1024;
    }
  }
  return settings;
}

void CErrorLog::AppendEntry(const std::string& text, const std::string& source, int line,
                            std::uint64_t limitBytes) noexcept {
  try {
    const auto size = platform::FileSize(logPath_);
    if (size && *size >= limitBytes) {
      platform::RemoveFile(logPath_);
      // Other events may run here, including failures that re-enter the writer.
      RunHook(hooks_.processPendingMessages);
    }
    const platform::LocalTimestamp now = clock_ ? clock_() : platform::LocalTimestamp{};
    std::string lines;
    const bool firstEntryOfRun = !sessionLineWritten_;
    if (firstEntryOfRun) lines += ErrorLogSessionLine(now) + kLineEnd;
    lines += ErrorLogEntryLine(now, text, source, line) + kLineEnd;
    // The session line belongs to the run's first entry that reached the file.
    if (platform::AppendToFile(logPath_, lines) && firstEntryOfRun) sessionLineWritten_ = true;
  } catch (...) {
    // The entry is lost; the box may still tell the user.
  }
}

void CErrorLog::ShowErrorBox(const std::string& text, const std::string& source,
                             int line) noexcept {
  // A splash window stays on top and would cover the box.
  RunHook(hooks_.hideSplashIfVisible);
  if (!prompt_) return;
  try {
    platform::PromptRequest request;
    request.text = ErrorBoxText(text, source, line);
    request.title = kBoxTitle;
    request.buttons = platform::PromptButtons::Ok;
    request.icon = platform::PromptIcon::Critical;
    request.defaultButton = 1;
    prompt_->Ask(request);
  } catch (...) {
    // Nothing more can be done for this failure.
  }
}

void CErrorLog::RunHook(const std::function<void()>& hook) noexcept {
  if (!hook) return;
  try {
    hook();
  } catch (...) {
    // A hook's own failure must not stop the failure being logged.
  }
}

}  // namespace mw
