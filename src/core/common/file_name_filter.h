// The file name filter of the folder comparison: a list of wildcard patterns
// typed as one text, and the test of a file name against them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mw {

// The patterns of a filter text: comma, space and semicolon separate; every
// run of other characters is one pattern, in order. "*.exe; *.dll" gives
// "*.exe" and "*.dll"; ";" gives none.
std::vector<std::string> ParseFilePatterns(std::string_view text);

// Wildcard matching of a whole text: "*" any run of characters (also none),
// "?" any one character, "#" any one digit, "[list]" one character of the
// list and "[!list]" one character not in it (a list may hold ranges such as
// a-z; "[]" matches nothing and takes no character); every other character
// stands for itself. Case matters. A "[" without its "]" matches nothing.
bool MatchesWildcard(std::string_view text, std::string_view pattern);

class CFileNameFilter {
 public:
  explicit CFileNameFilter(std::string_view text = {});

  const std::vector<std::string>& Patterns() const { return patterns_; }

  // True when the name of the path (the text after its last backslash)
  // matches at least one pattern with a "*" added at both ends, both in
  // lower case: "dll" admits old.dll and dllhost.exe, "*.*" only names with
  // a dot. No patterns admit nothing.
  bool Admits(std::string_view path) const;

 private:
  std::vector<std::string> patterns_;
  std::vector<std::string> wrapped_;  // "*" + lower-case pattern + "*"
};

}  // namespace mw
