/*
 * Loads and saves the Options dialog's settings across four sections. Each value goes through its
 * own trap step, so one failing read or write does not stop the rest. LoadOptions checks the MRU
 * count against its bounds and parses the log size as a 16-bit number. SaveOptions writes in a
 * fixed order: the check boxes, the MRU size applied to the recent-files list, the error flags,
 * and last the clamped log size.
 */
#include "core/dialogs/options_rules.h"

#include <charconv>
#include <optional>

#include "core/common/strings.h"
#include "core/common/trap.h"
#include "core/engine/difference_cache.h"

namespace mw {
namespace {

// Every read in LoadOptions uses the same section and key as its write in SaveOptions.
constexpr std::string_view kActions = "Settings\\Actions";
constexpr std::string_view kPersistence = "Settings\\Persistence";
constexpr std::string_view kMru = "Settings\\MRU";
constexpr std::string_view kErrors = "Settings\\EH";

// The text as a 16-bit integer (blanks around it allowed), or nullopt.
std::optional<int> SixteenBitValue(std::string_view text) {
  text = TrimBlanks(text);
  // The '+' is stripped because std::from_chars does not accept one, so " +12 " gives 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text fails because end must reach the text's end, so "12kb" gives nullopt. An empty
  // text is rejected outright.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // "70000" parses as an int but falls outside the 16-bit range, giving nullopt.
  if (value < -32768 || value > 32767) return std::nullopt;
  return value;
}

// Removes last entries until at most `count` are left; stops when a removal
// does not shrink the list, so a failing list cannot hold the dialog in a loop.
void RemoveEntriesDownTo(IRecentFilesTarget& list, int count) {
  // Count is read again on each pass. Example: 7 entries with a count of 4 take three removals.
  for (int before = list.Count(); before > count; before = list.Count()) {
    list.RemoveLastEntry();
    if (list.Count() >= before) break;
  }
}

}  // namespace

OptionsValues LoadOptions(const CAppSettings& settings) {
  OptionsValues v;
  ProcedureTrap trap("FOptions", "Form_Load");
  trap.Step([&] { v.autoExpand = settings.GetBoolean(kActions, "AutoExpand", true); });
  trap.Step([&] { v.loadLast = settings.GetBoolean(kActions, "LoadLast", true); });
  trap.Step([&] { v.autoSave = settings.GetBoolean(kActions, "AutoSave", false); });
  trap.Step([&] { v.warnOverwrite = settings.GetBoolean(kActions, "WarnOverwrite", true); });
  trap.Step([&] { v.msgBoxAfterBuild = settings.GetBoolean(kActions, "MsgBoxAfterBuild", false); });
  trap.Step([&] { v.useBuildCache = settings.GetBoolean(kActions, kUseBuildCacheSetting, true); });
  trap.Step([&] { v.mainWindow = settings.GetBoolean(kPersistence, "MainWindow", true); });
  trap.Step([&] { v.eachWindow = settings.GetBoolean(kPersistence, "EachWindow", true); });
  trap.Step([&] {
    const auto stored = AsNumber(settings.GetSetting(kMru, "MRUEntries", kMinMruEntries));
    v.mruEntries =
        stored && *stored >= kMinMruEntries && *stored <= kMaxMruEntries ? *stored : kMinMruEntries;
  });
  trap.Step([&] { v.reportErrors = settings.GetBoolean(kErrors, "ReportErrors", true); });
  trap.Step([&] { v.logging = settings.GetBoolean(kErrors, "Logging", true); });
  trap.Step([&] {
    const std::string stored =
        AsText(settings.GetSetting(kErrors, "LogFileSize", std::string(kDefaultLogFileSizeText)));
    const auto size = SixteenBitValue(stored);
    // Loading accepts 0, but ClampLogFileSizeText replaces it with "512" at OK. to_string rewrites
    // "+12" as "12".
    v.logFileSize = size && *size >= 0 && *size <= kMaxLogFileSizeKb
                        ? std::to_string(*size)
                        : std::string(kDefaultLogFileSizeText);
  });
  return v;
}

std::string ClampLogFileSizeText(std::string_view text) {
  const auto size = SixteenBitValue(text);
  // The text is returned trimmed but otherwise as typed.
  if (!size || *size <= 0 || *size > kMaxLogFileSizeKb) return std::string(kDefaultLogFileSizeText);
  return std::string(TrimBlanks(text));
}

void SaveOptions(OptionsValues& v, CAppSettings& settings, IRecentFilesTarget* recentFiles) {
  ProcedureTrap trap("FOptions", "cmdOK_Click");
  trap.Step([&] {
    settings.SaveSetting(kActions, "AutoExpand", v.autoExpand);
    settings.SaveSetting(kActions, "AutoSave", v.autoSave);
    settings.SaveSetting(kActions, "LoadLast", v.loadLast);
    settings.SaveSetting(kActions, "WarnOverwrite", v.warnOverwrite);
    settings.SaveSetting(kActions, "MsgBoxAfterBuild", v.msgBoxAfterBuild);
    settings.SaveSetting(kActions, kUseBuildCacheSetting, v.useBuildCache);
    settings.SaveSetting(kPersistence, "MainWindow", v.mainWindow);
    settings.SaveSetting(kPersistence, "EachWindow", v.eachWindow);
  });
  trap.Step([&] { settings.SaveSetting(kMru, "MRUEntries", v.mruEntries); });
  // Without a list, only its step is skipped and the error settings are still saved.
  if (recentFiles) {
    trap.Step([&] {
      // Entries are removed before the new maximum is set. Example: 9 entries and a new size of 5
      // remove four, then set 5.
      RemoveEntriesDownTo(*recentFiles, v.mruEntries);
      recentFiles->SetMaxCount(v.mruEntries);
      recentFiles->RefreshMenu();
    });
  }
  trap.Step([&] {
    settings.SaveSetting(kErrors, "ReportErrors", v.reportErrors);
    settings.SaveSetting(kErrors, "Logging", v.logging);
  });
  trap.Step([&] {
    // The values are written back so the dialog's box shows the same text that was stored.
    v.logFileSize = ClampLogFileSizeText(v.logFileSize);
    settings.SaveSetting(kErrors, "LogFileSize", v.logFileSize);
  });
}

void ClearRecentFiles(IRecentFilesTarget& recentFiles) {
  ProcedureTrap trap("FOptions", "cmdClearMRU_Click");
  // A count of 0 removes every entry; the menu is rebuilt in its own step, so it still runs if the
  // removal fails.
  trap.Step([&] { RemoveEntriesDownTo(recentFiles, 0); });
  trap.Step([&] { recentFiles.RefreshMenu(); });
}

}  // namespace mw
