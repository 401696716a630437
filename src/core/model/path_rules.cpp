/*
 * Checks names and destination paths against sets of forbidden characters, and converts stored
 * paths between a form relative to the patch set file's folder and a full long-form path. Several
 * helpers run their work in a ProcedureTrap step and return their empty starting value when that
 * step fails. Two settings helpers read and store the last folder used under the "LastPaths"
 * section.
 */
#include "core/model/path_rules.h"

#include <algorithm>

#include "core/common/strings.h"
#include "core/common/trap.h"
#include "core/model/folder_tokens.h"
#include "platform/file_system.h"
#include "platform/locale.h"

namespace mw {

namespace {
constexpr std::string_view kFileNameWarning =
    "Invalid file name. A file name cannot contain any of the following characters:\r\n"
    "\t\t\\ / : * ? \" < > |";

// A folder name may contain a backslash; a file name may not.
constexpr CharSet kBadInFolderName("/:*?\"<>|");
constexpr CharSet kBadInFileName("\\/:*?\"<>|");
// A path keeps backslash and colon allowed, the colon being needed for a drive such as C:\.
constexpr CharSet kBadInPath("/*?\"<>|");

std::string ItemKeyOfPath(std::string_view path) {
  return ToLower(std::string("{root}\\") + std::string(path));
}
}  // namespace

bool MatchesDrivePattern(std::string_view path) {
  return path.size() >= 3 && path[0] >= 'A' && path[0] <= 'z' && path[1] == ':' && path[2] == '\\';
}

bool IsFolderValid(std::string_view name) { return !kBadInFolderName.AnyIn(name); }

bool IsFileNameValid(std::string_view name, platform::IPrompt& prompt) {
  if (!kBadInFileName.AnyIn(name)) return true;
  ProcedureTrap trap("MMain", "IsFileNameValid");
  trap.Step([&] {
    prompt.Ask({std::string(kFileNameWarning), std::string(kMessageTitle),
                platform::PromptButtons::Ok, platform::PromptIcon::Exclamation});
  });
  return false;
}

bool IsPathValid(std::string_view path,
                 const std::function<bool(const std::string& itemKey)>& itemKeyExists) {
  // A doubled backslash would mean an empty folder name inside the path.
  if (path.find("\\\\") != std::string_view::npos || kBadInPath.AnyIn(path)) {
    return false;
  }
  if (!IsSpecialFolder(path) && !IsSpecialFolderChild(path) && !MatchesDrivePattern(path)) {
    return false;
  }
  // Without a lookup the item check is skipped and only the form of the path is judged.
  if (!itemKeyExists) return true;
  // A destination must not run through a file of the set: neither the path
  // itself nor any folder above it may be an item.
  if (itemKeyExists(ItemKeyOfPath(path))) return false;
  // Walks up from the deepest folder, e.g. "{app}\bin\x" also checks "{app}\bin" and then "{app}";
  // stopping at cut 0 skips an empty prefix before a leading backslash.
  for (std::size_t cut = path.rfind('\\'); cut != std::string_view::npos && cut > 0;
       cut = path.rfind('\\', cut - 1)) {
    if (itemKeyExists(ItemKeyOfPath(path.substr(0, cut)))) return false;
  }
  return true;
}

std::string MakeRelativeFromFullPath(std::string_view base, std::string_view full) {
  std::size_t prefix = 0;
  // Grows the shared prefix one folder at a time, e.g. base "C:\Sets\Mine\" and full
  // "C:\Sets\Other\app.exe" share "C:\Sets\" (8 characters); one backslash remains in "Mine\", so
  // the result is "..\Other\app.exe".
  for (std::size_t slash = full.find('\\'); slash != std::string_view::npos;
       slash = full.find('\\', slash + 1)) {
    const std::size_t length = slash + 1;
    if (base.size() < length || !EqualsNoCase(full.substr(0, length), base.substr(0, length)))
      break;
    prefix = length;
  }
  // No shared folder, such as a different drive, keeps the full path as it is.
  if (prefix == 0) return std::string(full);
  const auto upSteps =
      std::count(base.begin() + static_cast<std::ptrdiff_t>(prefix), base.end(), '\\');
  std::string relative;
  for (std::ptrdiff_t i = 0; i < upSteps; ++i) relative += "..\\";
  relative += full.substr(prefix);
  return relative;
}

std::string MakeFullFromRelativePath(std::string_view base, std::string_view rel,
                                     platform::LongPathResolver* resolver) {
  if (TrimBlanks(rel).empty()) return {};
  std::string path;
  ProcedureTrap trap("MMain", "MakeFullFromRelativePath");
  trap.Step([&] {
    // Rooted paths skip the joining but still pass through the long-name step below.
    if (MatchesDrivePattern(rel) || rel.substr(0, 2) == "\\\\" ||
        platform::StartsAtFileSystemRoot(std::string(rel))) {
      path = rel;
      return;
    }
    // Every "..\" in rel is counted and stripped, not only leading ones. E.g. base "C:\Sets\Mine\"
    // and rel "..\Other\a.exe" cut base back to "C:\Sets" and give "C:\Sets\Other\a.exe".
    const int upSteps = StrCount(rel, "..\\");
    std::string folder(base);
    std::string stripped(rel);
    if (upSteps > 0) {
      stripped.clear();
      for (std::size_t at = 0; at < rel.size();) {
        if (rel.substr(at, 3) == "..\\") {
          at += 3;
        } else {
          stripped += rel[at++];
        }
      }
      // From the last backslash of base, step back one folder per "..\"; when
      // base has too few folders the text lands in base itself.
      std::size_t slash = folder.rfind('\\');
      for (int step = 0; step < upSteps && slash != std::string::npos; ++step) {
        // Checking for 0 keeps slash - 1 from wrapping around below zero.
        slash = slash == 0 ? std::string::npos : folder.rfind('\\', slash - 1);
      }
      if (slash != std::string::npos) folder.erase(slash);
    }
    path = folder;
    if (path.empty() || path.back() != '\\') path += '\\';
    path += stripped;
  });
  // A separate step means a failed long-name lookup leaves the joined path in place instead of "".
  trap.Step([&] {
    path =
        platform::FromNativePath(resolver ? resolver->Resolve(path) : platform::LongPathName(path));
  });
  return path;
}

std::int16_t StrCount(std::string_view text, std::string_view find) {
  // An empty find would match at every position, so it counts as 0.
  if (find.empty()) return 0;
  std::int16_t count = 0;
  // The count stops at INT16_MAX so that it fits the 16-bit result; "aaaa" searched for "aa" gives
  // 2.
  for (std::size_t at = text.find(find); at != std::string_view::npos && count < INT16_MAX;
       at = text.find(find, at + find.size())) {
    ++count;
  }
  return count;
}

std::string GetExtension(std::string_view name) {
  const auto dot = name.rfind('.');
  // E.g. "a.tar.gz" gives "gz".
  return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

std::string FormatSize(std::int32_t bytes) {
  if (bytes <= 0) return {};
  std::string text;
  ProcedureTrap trap("MMain", "FormatSize");
  trap.Step([&] {
    const std::string exact = platform::FormatNumber(bytes, 0);
    if (bytes < 1024) {
      text = exact + " bytes";
    } else if (bytes < 1048576) {
      // E.g. 1536 bytes is 1.50 KB.
      text = platform::FormatNumber(bytes / 1024.0, 2) + " KB (" + exact + " bytes)";
    } else {
      text = platform::FormatNumber(bytes / 1048576.0, 2) + " MB (" + exact + " bytes)";
    }
  });
  return text;
}

namespace {
constexpr std::string_view kLastPathsSection = "LastPaths";
}  // namespace

std::string GetLastUsedPath(const CAppSettings* settings, std::string_view key) {
  if (!settings) return {};
  std::string folder;
  ProcedureTrap trap("MMain", "GetLastUsedPath");
  trap.Step([&] { folder = settings->GetText(kLastPathsSection, key, ""); });
  return folder;
}

void SaveLastUsedPath(CAppSettings* settings, std::string_view key, std::string& folder) {
  if (!settings || TrimBlanks(folder).empty()) return;
  ProcedureTrap trap("MMain", "SaveLastUsedPath");
  trap.Step([&] {
    // folder cannot be empty here because blank text returned above; the caller's string keeps the
    // added backslash even when the store then fails.
    if (folder.back() != '\\') folder += '\\';
  });
  trap.Step([&] { settings->SaveSetting(kLastPathsSection, key, folder); });
}

}  // namespace mw
