/*
 * Implements CCommandArgs. Every setter validates its input and clears parsed_, so the next Count,
 * Name or Value call runs Parse again over the current settings. Lookups go through EntryAt or
 * EntryWithKey, and then NameOf or ValueOf. Each public operation runs inside Guard, so a CError
 * passes through unchanged and any other failure becomes 18224.
 */
#include "core/common/command_args.h"

#include <limits>

#include "core/common/error.h"
#include "platform/command_line.h"

namespace mw {

namespace {
constexpr std::string_view kClass = "CCommandArgs";
// ObjectError adds these to 0x80040000, so 18221 (0x472D) is logged as 0x8004472D.
constexpr std::uint32_t kErrInvalidStyle = 18221;
constexpr std::uint32_t kErrInvalidArgument = 18222;
constexpr std::uint32_t kErrInvalidCharacter = 18223;
constexpr std::uint32_t kErrComponentFailure = 18224;

template <class Operation>
auto Guard(Operation&& operation) {
  return GuardComponent(kClass, kErrComponentFailure, std::forward<Operation>(operation));
}

// Only emptiness is checked, so a text longer than one character is accepted.
void RequireCharacter(std::string_view text) {
  if (text.empty()) RaiseComponentError(kClass, kErrInvalidCharacter, "Invalid character");
}

void RequireStyle(std::int32_t style) {
  if (style != 1 && style != 2)
    RaiseComponentError(kClass, kErrInvalidStyle, "Invalid argument style");
}
}  // namespace

// Example: `  "/a=1 /b"  ` is trimmed, then loses both quotes and becomes `/a=1 /b`. Each quote is
// removed on its own, so a lone leading quote goes as well.
std::string CommandLineFromArgumentText(std::string_view argumentText) {
  std::string_view text = TrimBlanks(argumentText);
  if (text.starts_with('"')) text.remove_prefix(1);
  if (text.ends_with('"')) text.remove_suffix(1);
  return std::string(text);
}

void CCommandArgs::Init(std::optional<std::string_view> commandLine, std::int32_t argumentStyle,
                        std::string_view delimiterChar, std::string_view assignmentChar) {
  Guard([&] {
    // Cleared first, and the command line is stored before any check, so a later failing check
    // still leaves the new line in place and unparsed.
    parsed_ = false;
    commandLine_ = commandLine ? std::string(*commandLine)
                               : CommandLineFromArgumentText(platform::ProcessArgumentText());
    RequireStyle(argumentStyle);
    argumentStyle_ = argumentStyle;
    RequireCharacter(delimiterChar);
    delimiterChar_ = std::string(delimiterChar);
    RequireCharacter(assignmentChar);
    assignmentChar_ = std::string(assignmentChar);
  });
}

void CCommandArgs::SetCommandLine(std::string_view commandLine) {
  Guard([&] {
    commandLine_ = std::string(commandLine);
    parsed_ = false;
  });
}

void CCommandArgs::SetDelimiterChar(std::string_view delimiter) {
  Guard([&] {
    RequireCharacter(delimiter);
    delimiterChar_ = std::string(delimiter);
    parsed_ = false;
  });
}

void CCommandArgs::SetAssignmentChar(std::string_view assignment) {
  Guard([&] {
    RequireCharacter(assignment);
    assignmentChar_ = std::string(assignment);
    parsed_ = false;
  });
}

void CCommandArgs::SetArgumentStyle(std::int32_t style) {
  Guard([&] {
    RequireStyle(style);
    argumentStyle_ = style;
    parsed_ = false;
  });
}

// Example with "/" and "=": the pieces "a=1 ", "A=2 " and "b" give the keys "a", "A" and "b". "A"
// is a duplicate that matches without regard to case, so only two entries remain.
void CCommandArgs::Parse() {
  entries_.clear();
  positionOfKey_.clear();
  if (!TrimBlanks(commandLine_).empty()) {
    for (auto& piece : Split(commandLine_, delimiterChar_)) {
      if (TrimBlanks(piece).empty()) continue;
      // When there is no assignment character, find returns npos and the key is the whole piece.
      // The key is taken this way in both styles.
      std::string key = piece.substr(0, piece.find(assignmentChar_));
      // The position is stored only when the key is new, and the entry is pushed only then, so the
      // stored positions stay equal to the indexes in entries_.
      if (positionOfKey_.try_emplace(std::move(key), entries_.size()).second) {
        entries_.push_back(std::move(piece));
      }
    }
  }
  parsed_ = true;
}

std::int16_t CCommandArgs::Count() {
  return Guard([&] {
    if (!parsed_) Parse();
    // The limit is 32767 entries, because the count is returned as a 16-bit number.
    if (entries_.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
      RaiseComponentError(kClass, kErrComponentFailure, "CCommandArgs component failure");
    }
    return static_cast<std::int16_t>(entries_.size());
  });
}

const std::string& CCommandArgs::EntryAt(std::int32_t position) {
  // This is not guarded here; its callers run it inside Guard. Position 0 fails just like a
  // position beyond the count.
  if (!parsed_) Parse();
  if (position < 1 || static_cast<std::size_t>(position) > entries_.size()) {
    RaiseComponentError(kClass, kErrInvalidArgument, "Invalid argument");
  }
  return entries_[static_cast<std::size_t>(position) - 1];
}

const std::string& CCommandArgs::EntryWithKey(std::string_view key) {
  if (!parsed_) Parse();
  const auto found = positionOfKey_.find(std::string(key));
  if (found == positionOfKey_.end()) {
    // A key that is not in the list raises the general failure, not "Invalid argument".
    RaiseComponentError(kClass, kErrComponentFailure, "CCommandArgs component failure");
  }
  return entries_[found->second];
}

std::string CCommandArgs::NameOf(const std::string& entry) const {
  if (argumentStyle_ == 2) return entry;
  return entry.substr(0, entry.find(assignmentChar_));
}

// Example: "size= 512 " gives "512". "flag=" has only blanks after the assignment character, so it
// returns "flag=" whole.
std::string CCommandArgs::ValueOf(const std::string& entry) const {
  if (argumentStyle_ == 2) return entry;
  const auto assignment = entry.find(assignmentChar_);
  if (assignment == std::string::npos) return entry;
  const std::string_view value =
      TrimBlanks(std::string_view(entry).substr(assignment + assignmentChar_.size()));
  return value.empty() ? entry : std::string(value);
}

std::string CCommandArgs::Name(std::int32_t position) {
  return Guard([&] { return NameOf(EntryAt(position)); });
}

std::string CCommandArgs::Name(std::string_view key) {
  return Guard([&] { return NameOf(EntryWithKey(key)); });
}

std::string CCommandArgs::Value(std::int32_t position) {
  return Guard([&] { return ValueOf(EntryAt(position)); });
}

std::string CCommandArgs::Value(std::string_view key) {
  return Guard([&] { return ValueOf(EntryWithKey(key)); });
}

}  // namespace mw
