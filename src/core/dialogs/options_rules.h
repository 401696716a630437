// The rules of the Options dialog that need no window: the settings it
// shows with their defaults and clamping, and what OK stores, in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/app_settings.h"

namespace mw {

// The recent-files list as the dialog changes it; implemented by the main
// window over its CMruList and its recent-files menu.
class IRecentFilesTarget {
 public:
  virtual ~IRecentFilesTarget() = default;
  virtual int Count() const = 0;
  virtual void RemoveLastEntry() = 0;
  virtual void SetMaxCount(int count) = 0;
  // Rebuilds the main window's recent-files menu (UpdateMRUMenu).
  virtual void RefreshMenu() = 0;
};

inline constexpr int kMinMruEntries = 4;
inline constexpr int kMaxMruEntries = 10;
inline constexpr int kMaxLogFileSizeKb = 10240;
inline constexpr std::string_view kDefaultLogFileSizeText = "512";

struct OptionsValues {
  bool autoExpand = true;
  bool loadLast = true;
  bool autoSave = false;
  bool warnOverwrite = true;
  bool msgBoxAfterBuild = false;
  bool useBuildCache = true;
  bool mainWindow = true;
  bool eachWindow = true;
  int mruEntries = kMinMruEntries;
  bool reportErrors = true;
  bool logging = true;
  std::string logFileSize = std::string(kDefaultLogFileSizeText);
};

// Reads every setting with its default; an MRU size outside 4 to 10 (or not
// a number) reads as 4, a log size above 10240, below 0 or not a 16-bit
// number reads as "512".
OptionsValues LoadOptions(const CAppSettings& settings);

// The size box's text after it loses the focus (and at OK): "512" for 0, a
// value above 10240, a negative value or no 16-bit number; else the text.
std::string ClampLogFileSizeText(std::string_view text);

// OK: saves the check boxes, "MRUEntries", applies the size to the list
// (removing its last entries first), saves "ReportErrors" and "Logging",
// then the clamped log size. Each step that fails is logged and the next
// runs. values.logFileSize is updated as the box is.
void SaveOptions(OptionsValues& values, CAppSettings& settings, IRecentFilesTarget* recentFiles);

// "C&lear the MRU List": removes every entry, last first, and rebuilds the menu.
void ClearRecentFiles(IRecentFilesTarget& recentFiles);

}  // namespace mw
