// Where an item goes, and the refusal of anything that would leave its folder.
#include <array>

#include "core/common/strings.h"
#include "core/engine/patch_applier.h"
#include "platform/file_system.h"

namespace mw {

namespace {

// Backslash is not listed because Path is split on it and Name is checked for it separately;
// control characters are caught by the `< 32` test below.
constexpr std::string_view kForbiddenCharacters = "/:*?\"<>|";

// Why one folder or file name cannot be used, or "" when it can.
std::string StepRefusal(std::string_view step) {
  // Returns the words that ResolveDestination puts after "it has", or "" when the name can be
  // used. An empty step comes from a doubled or trailing backslash, as in "{app}\\bin\\".
  if (step.empty()) return "an empty folder name";
  // Refuses any step made only of dots, such as ".", ".." or "...", so a path cannot climb out of
  // its root.
  if (step.find_first_not_of('.') == std::string_view::npos)
    return "a \"" + std::string(step) + "\" step";
  for (const char c : step) {
    if (static_cast<unsigned char>(c) < 32 ||
        kForbiddenCharacters.find(c) != std::string_view::npos) {
      return "the name \"" + std::string(step) + "\", which holds a character names cannot hold";
    }
  }
  // Windows drops trailing dots and blanks, which would make it another name.
  if (step.back() == '.' || step.back() == ' ') {
    return "the name \"" + std::string(step) + "\", which ends with a dot or a blank";
  }
  // This runs last, after the character and trailing-dot checks.
  if (IsReservedDeviceName(step)) return "the device name \"" + std::string(step) + "\"";
  return {};
}

// Only a letter followed by a colon counts, as in "C:" or "d:". "C:x" and "1:" do not.
bool IsDriveStep(std::string_view step) {
  return step.size() == 2 && step[1] == ':' &&
         ((step[0] >= 'A' && step[0] <= 'Z') || (step[0] >= 'a' && step[0] <= 'z'));
}

}  // namespace

// Only the part before the first dot is compared, without regard to case and with trailing blanks
// dropped. For example, "com1 .log" has the base "com1 " and then "com1", which matches COM1.
bool IsReservedDeviceName(std::string_view step) {
  static constexpr std::array<std::string_view, 24> kDevices = {
      "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3",   "COM4",
      "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2",   "LPT3",
      "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};
  // Windows maps "nul.txt" and "NUL  " to the device as well.
  std::string_view base = step.substr(0, step.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (const auto device : kDevices) {
    if (EqualsAsciiNoCase(base, device)) return true;
  }
  return false;
}

// Splits Path at each backslash and resolves the first step as a drive or as a {token} from the
// map. Every further step and the Name must pass StepRefusal. For example, Path "{app}\bin" with
// Name "x.dll" gives the mapped folder + "\bin\x.dll". On refusal, `refusal` holds the sentence
// and nullopt is returned.
std::optional<std::string> ResolveDestination(const PatcherItemRecord& item,
                                              const FolderMap& folders, std::string& refusal) {
  const std::string where = item.Path + "\\" + item.Name;
  auto refuse = [&](const std::string& why) -> std::optional<std::string> {
    refusal = "The destination " + where + " is refused: it has " + why + ".";
    return std::nullopt;
  };
  std::vector<std::string_view> steps;
  std::string_view rest = item.Path;
  for (;;) {
    // At least one step is always pushed, so steps.front() below is valid. An empty Path yields
    // one empty step, which is refused as having neither a token nor a drive.
    const auto slash = rest.find('\\');
    steps.push_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }

  std::string folder;
  const std::string_view root = steps.front();
  if (IsDriveStep(root)) {
    // "C:" alone, with nothing after the drive, is refused.
    if (steps.size() < 2) return refuse("no folder after its drive");
    folder = std::string(root);
  } else if (!root.empty() && root.front() == '{') {
    // The token is lower-cased before the lookup, so "{App}" finds "{app}". Only keys stored in
    // lower case can match.
    const auto found = folders.find(AsciiToLower(root));
    if (found == folders.end())
      return refuse("the folder " + std::string(root) + ", which is not known here");
    folder = platform::FromNativePath(found->second);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  } else {
    return refuse("neither a folder token nor a drive at its start");
  }
  for (std::size_t i = 1; i < steps.size(); ++i) {
    if (const std::string why = StepRefusal(steps[i]); !why.empty()) return refuse(why);
    folder += '\\';
    folder += steps[i];
  }
  // A backslash in Name would add folder steps that were never checked.
  if (item.Name.find('\\') != std::string::npos) return refuse("a file name with a backslash");
  if (const std::string why = StepRefusal(item.Name); !why.empty()) return refuse(why);
  return folder + "\\" + item.Name;
}

// Returns the root an item may not leave: the mapped folder for a token, or the drive plus its
// first folder. For example, "C:\Tools\sub" gives "C:\Tools". Returns "" when the item is refused.
std::string DestinationRoot(const PatcherItemRecord& item, const FolderMap& folders) {
  std::string refusal;
  const auto target = ResolveDestination(item, folders, refusal);
  if (!target) return {};
  const std::string_view path = item.Path;
  const auto slash = path.find('\\');
  // Resolution has already succeeded, so Path is non-empty, the token is in the map, and a drive
  // path has at least one folder step.
  if (path.front() == '{') {
    std::string folder = platform::FromNativePath(
        folders.find(AsciiToLower(path.substr(0, slash)))->second);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
  }
  // When there is no third step, `second` is npos and the whole Path is the root.
  const auto second = path.find('\\', slash + 1);
  return std::string(path.substr(0, second));
}

const char* ItemOutcomeName(ItemOutcome outcome) {
  switch (outcome) {
    case ItemOutcome::kDone:
      return "done";
    case ItemOutcome::kAlreadyCurrent:
      return "already current";
    case ItemOutcome::kSkipped:
      return "skipped";
    case ItemOutcome::kRefused:
      return "refused";
    case ItemOutcome::kNotApplicable:
      return "not applicable";
    case ItemOutcome::kFailed:
      return "failed";
    case ItemOutcome::kPendingRestart:
      return "pending restart";
  }
  // Reached only for a value outside the enumerators.
  return "unknown";
}

}  // namespace mw
