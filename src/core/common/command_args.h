// CCommandArgs: splits a command line into arguments at a delimiter, with no
// quoting rules (a delimiter inside double quotes splits too).
//
// Style 1: each argument is name<assignment>value; style 2: arguments are
// taken whole. Every non-blank piece becomes one entry, kept untrimmed
// ("build " keeps its blank), keyed by its text before the first assignment
// character (or by the whole piece). Keys compare without regard to case and
// the first argument with a key wins; later ones are dropped.
//
// The split is made on demand by Count, Name and Value and kept until the
// command line, a separator or the style changes.
//
// Errors (CError, source "<program>.CCommandArgs"):
//   0x8004472D "Invalid argument style"          a style other than 1 or 2
//   0x8004472E "Invalid argument"                a position outside 1..Count
//   0x8004472F "Invalid character"               an empty delimiter or assignment
//   0x80044730 "CCommandArgs component failure"  anything else, including a key
//                                                that is not in the list
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/strings.h"

namespace mw {

// The command line that CCommandArgs takes from a process's argument text:
// trimmed of blanks, then one leading and one trailing double quote removed.
std::string CommandLineFromArgumentText(std::string_view argumentText);

class CCommandArgs {
 public:
  // Stores the command line (without one, CommandLineFromArgumentText of
  // platform::ProcessArgumentText()), then validates and stores the style,
  // the delimiter and the assignment character in that order; a failing
  // check leaves the later ones unchanged.
  void Init(std::optional<std::string_view> commandLine = std::nullopt,
            std::int32_t argumentStyle = 1, std::string_view delimiterChar = "/",
            std::string_view assignmentChar = "=");

  const std::string& CommandLine() const { return commandLine_; }
  void SetCommandLine(std::string_view commandLine);
  const std::string& DelimiterChar() const { return delimiterChar_; }
  void SetDelimiterChar(std::string_view delimiter);  // "Invalid character" when empty
  const std::string& AssignmentChar() const { return assignmentChar_; }
  void SetAssignmentChar(std::string_view assignment);  // "Invalid character" when empty
  std::int32_t ArgumentStyle() const { return argumentStyle_; }
  void SetArgumentStyle(std::int32_t style);  // "Invalid argument style" unless 1 or 2

  // True while the kept split matches the current settings.
  bool Parsed() const { return parsed_; }

  // The number of entries (a component failure beyond 32767).
  std::int16_t Count();

  // By 1-based position or by key. Style 1: the text before the first
  // assignment character, untrimmed, or the whole entry when it has none.
  // Style 2: the whole entry.
  std::string Name(std::int32_t position);
  std::string Name(std::string_view key);

  // Style 1: the text after the first assignment character, trimmed; the
  // whole entry when it has no assignment character or nothing but blanks
  // after it. Style 2: the whole entry.
  std::string Value(std::int32_t position);
  std::string Value(std::string_view key);

 private:
  void Parse();
  const std::string& EntryAt(std::int32_t position);
  const std::string& EntryWithKey(std::string_view key);
  std::string NameOf(const std::string& entry) const;
  std::string ValueOf(const std::string& entry) const;

  std::string commandLine_;
  std::string delimiterChar_ = "/";
  std::string assignmentChar_ = "=";
  std::int32_t argumentStyle_ = 1;

  bool parsed_ = false;
  std::vector<std::string> entries_;
  std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual> positionOfKey_;  // 0-based
};

}  // namespace mw
