/*
 * Checks three parts of the file name filter. The first splits the typed text into patterns. The
 * second matches one name against one wildcard pattern. The third is the filter object, which
 * judges a whole path. Each test runs a table of cases and prints the failing input beside the
 * assertion.
 */
#include "core/common/file_name_filter.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// Semicolons, commas and spaces all separate patterns, and empty pieces are dropped. Brackets do
// not group anything, so "[a b]" splits at its space into two patterns.
TEST(FileNameFilterTest, PatternsFromTheTypedText) {
  struct Case {
    const char* text;
    std::vector<std::string> patterns;
  };
  const Case cases[] = {
      {"*.exe; *.dll", {"*.exe", "*.dll"}},
      {"*.exe;*.dll", {"*.exe", "*.dll"}},
      {"*.exe, *.dll", {"*.exe", "*.dll"}},
      {";", {}},
      {"", {}},
      {" ,; a ,,b;", {"a", "b"}},
      {"*.*", {"*.*"}},
      {"[a b]", {"[a", "b]"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFilePatterns(c.text), c.patterns) << c.text;
}

// Matching is case-sensitive. "?" takes one character, "#" takes one digit, and a bracket takes
// one listed character (or, after "!", one not listed); "a-z" works as a range, while "[-]" and
// "[*]" match those characters literally. A bracket that is never closed, as in "a[bc", makes the
// pattern match nothing here.
TEST(FileNameFilterTest, WildcardMatching) {
  struct Case {
    const char* text;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"abc", "abc", true},
      {"abc", "ABC", false},
      {"abc", "a*", true},
      {"abc", "*c", true},
      {"abc", "*", true},
      {"", "*", true},
      {"", "", true},
      {"a", "", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"a1c", "a#c", true},
      {"abc", "a#c", false},
      {"abc", "a[bx]c", true},
      {"axc", "a[!bx]c", false},
      {"ayc", "a[!bx]c", true},
      {"a-c", "a[a-z]c", false},
      {"amc", "a[a-z]c", true},
      {"a-c", "a[-]c", true},
      {"abc", "a[]bc", true},
      {"abc", "a[bc", false},
      {"aXbXc", "a*b*c", true},
      {"abcbd", "a*b?", true},
      {"mississippi", "*sip*", true},
      {"abc", "*a*b*c*d", false},
      {"a*c", "a[*]c", true},
      {"abc", "a[*]c", false},
  };
  // Printing the text and the pattern together shows which pair failed.
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
  }
}

// Only the part of the path after the last backslash is judged, and case is ignored. A filter
// without wildcards admits any name that contains it, so "dll" admits "dllhost.exe". "*.*" needs a
// dot in the name itself. An empty filter, or one made only of separators, admits nothing.
TEST(FileNameFilterTest, AdmitsByTheNameOfThePath) {
  struct Case {
    const char* filter;
    const char* path;
    bool admitted;
  };
  const Case cases[] = {
      {"*.*", "C:\\Old\\README", false},
      {"*", "C:\\Old\\README", true},
      {"*.*", "C:\\Old\\a.txt", true},
      {"*.*", "C:\\Old.d\\README", false},  // only the name counts
      {"dll", "C:\\x\\old.dll", true},
      {"dll", "C:\\x\\dllhost.exe", true},
      {"DLL", "C:\\x\\Old.Dll", true},
      {"*.exe;*.dll", "a.dll", true},
      {"*.exe, *.dll", "a.dll", true},
      {"*.exe, *.dll", "a.txt", false},
      {";", "a.dll", false},
      {"", "a.dll", false},
      {"file#.txt", "x\\file7.txt", true},
      {"[!a]*.txt", "x\\a.txt", false},  // no character before ".txt" but an "a"
      {"[!a]*.txt", "x\\ba.txt", true},  // the added "*" in front takes any start
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CFileNameFilter(c.filter).Admits(c.path), c.admitted) << c.filter << " " << c.path;
  }
}

}  // namespace
}  // namespace mw
