#include "core/engine/backup_folders.h"

#include "core/common/strings.h"
#include "core/engine/patch_applier.h"
#include "platform/file_system.h"
#include "platform/user_data.h"

namespace mw {

namespace {

constexpr std::string_view kStampShape = "0000-00-00 00.00.00";

// Cuts the name to `limit` bytes at the start of a UTF-8 character, then
// drops what Windows would drop from its end.
void Shorten(std::string& name, std::size_t limit) {
  if (name.size() > limit) {
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
}

void AppendDigits(std::string& text, int value, std::size_t digits) {
  std::string number(digits, '0');
  for (std::size_t i = digits; i-- > 0 && value > 0; value /= 10) {
    number[i] = static_cast<char>('0' + value % 10);
  }
  text += number;
}

// A run's place in time, from its folder's name: the time stamp as written
// and the number that tells runs of the same second apart (1 without one),
// in six digits, so that later runs sort later as text. "" for a name of any
// other form.
std::string RunKeyOf(std::string_view name) {
  std::string counter = "000001";
  if (!name.empty() && name.back() == ')') {
    const auto open = name.rfind(" (");
    if (open == std::string_view::npos) return {};
    const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
    if (digits.empty() || digits.size() > counter.size() ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return {};
    }
    counter.replace(counter.size() - digits.size(), digits.size(), digits);
    name = name.substr(0, open);
  }
  if (name.size() <= kStampShape.size()) return {};
  const std::string_view stamp = name.substr(name.size() - kStampShape.size());
  for (std::size_t i = 0; i < kStampShape.size(); ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    if (kStampShape[i] == '0' ? !digit : stamp[i] != kStampShape[i]) return {};
  }
  const std::string_view versions = name.substr(0, name.size() - kStampShape.size());
  if (versions.back() != ' ' || versions.find(" to ") == std::string_view::npos) return {};
  return std::string(stamp) + counter;
}

}  // namespace

std::string SafeFolderName(std::string_view text, std::size_t limit) {
  std::string name;
  for (const char c : text) {
    const bool forbidden = static_cast<unsigned char>(c) < 32 ||
                           std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    name.push_back(forbidden ? '_' : c);
  }
  name.erase(0, name.find_first_not_of(' '));
  Shorten(name, limit);
  if (name.empty()) return "_";
  if (IsReservedDeviceName(name)) {
    name.insert(0, 1, '_');
    Shorten(name, limit);
  }
  return name;
}

std::string BackupRunName(std::string_view oldVersion, std::string_view newVersion,
                          const platform::LocalTimestamp& now) {
  std::string name = SafeFolderName(oldVersion, kBackupVersionLimit) + " to " +
                     SafeFolderName(newVersion, kBackupVersionLimit) + " ";
  AppendDigits(name, now.year, 4);
  name += '-';
  AppendDigits(name, now.month, 2);
  name += '-';
  AppendDigits(name, now.day, 2);
  name += ' ';
  AppendDigits(name, now.hour, 2);
  name += '.';
  AppendDigits(name, now.minute, 2);
  name += '.';
  AppendDigits(name, now.second, 2);
  return name;
}

// A run goes when `keep` others are newer; the few folders of one
// application need no sorting.
std::vector<std::string> BackupsToRemove(const std::vector<std::string>& names,
                                         const std::string& current, std::size_t keep) {
  std::vector<std::string> keys;
  for (const auto& name : names) {
    if (name == current) {
      if (keep > 0) --keep;
      keys.emplace_back();
    } else {
      // The name after the fixed-length key orders runs of the same second.
      const std::string key = RunKeyOf(name);
      keys.push_back(key.empty() ? key : key + name);
    }
  }
  std::vector<std::string> older;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (keys[i].empty()) continue;
    std::size_t newer = 0;
    for (const auto& key : keys) newer += key > keys[i];
    if (newer >= keep) older.push_back(names[i]);
  }
  return older;
}

std::string DefaultBackupRoot() {
  const std::string data = platform::UserDataFolder();
  return data.empty() ? data : platform::FromNativePath(data) + "\\Backups";
}

std::string ApplicationBackupFolder(const std::string& root, std::string_view application) {
  return root + "\\" + SafeFolderName(application, kBackupApplicationLimit);
}

std::string UnusedRunFolder(const std::string& applicationFolder, const std::string& runName) {
  const std::string first = applicationFolder + "\\" + runName;
  std::string path = first;
  for (std::size_t copy = 2; platform::FileAttributes(path); ++copy) {
    path = first + " (" + DecimalText(copy) + ")";
  }
  return path;
}

bool RemoveFolderTree(const std::string& folder) {
  for (const auto& entry : platform::ListDirectory(folder, "*")) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = folder + "\\" + entry.name;
    if (entry.isDirectory && !entry.isLink) {
      RemoveFolderTree(path);
    } else if (!platform::RemoveFile(path)) {
      // A read-only copy, or a link to a folder, which goes as a folder does.
      platform::SetReadOnly(path, false);
      platform::RemoveFile(path) || platform::RemoveEmptyFolder(path);
    }
  }
  return platform::RemoveEmptyFolder(folder);
}

}  // namespace mw
