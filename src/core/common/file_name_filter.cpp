/*
 * Splits a filter text into wildcard patterns and matches file names against them.
 * ParseFilePatterns cuts the text at the separators. MatchesWildcard matches a whole text against
 * one pattern with a greedy scan that falls back to the last star, using MatchOne for each
 * single-character token. CFileNameFilter lower-cases each pattern once and wraps it in stars so
 * it may match anywhere. Admits tests the lower-cased name after the last backslash against each
 * wrapped pattern until one matches.
 */
#include "core/common/file_name_filter.h"

#include "core/common/strings.h"

namespace mw {

namespace {

constexpr CharSet kSeparators(", ;");

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether c is in the bracket list pattern[open+1 .. close-1] (after any "!").
bool InList(char c, std::string_view list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A range needs a character on both sides of the "-" and compares byte values, as in "a-z". A
    // leading or trailing "-" is an ordinary member of the list.
    if (i + 2 < list.size() && list[i + 1] == '-') {
      const auto low = static_cast<unsigned char>(list[i]);
      const auto high = static_cast<unsigned char>(list[i + 2]);
      const auto value = static_cast<unsigned char>(c);
      if (value >= low && value <= high) return true;
      i += 2;
    } else if (list[i] == c) {
      return true;
    }
  }
  return false;
}

// Matches one character against the token at pattern position p and
// advances p past the token.
enum class Step { kMatch, kMismatch, kMalformed };
Step MatchOne(char c, std::string_view pattern, std::size_t& p) {
  const char token = pattern[p];
  if (token == '?') {
    ++p;
    return Step::kMatch;
  }
  if (token == '#') {
    ++p;
    return IsDigit(c) ? Step::kMatch : Step::kMismatch;
  }
  if (token == '[') {
    // The list ends at the first "]" after the "[", so a list cannot hold "]".
    const std::size_t close = pattern.find(']', p + 1);
    if (close == std::string_view::npos) return Step::kMalformed;
    std::string_view list = pattern.substr(p + 1, close - p - 1);
    const bool negated = !list.empty() && list[0] == '!';
    if (negated) list.remove_prefix(1);
    p = close + 1;
    // Negation flips membership: "[!0-9]" matches "x" but not "5".
    return InList(c, list) != negated ? Step::kMatch : Step::kMismatch;
  }
  ++p;
  return token == c ? Step::kMatch : Step::kMismatch;
}

// Drops the "[]" tokens, which match the empty string.
std::string WithoutEmptyLists(std::string_view pattern) {
  std::string result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Dropping "[]" beforehand means MatchOne never sees an empty list: "a[]b" matches only "ab".
    if (pattern[i] == '[' && i + 1 < pattern.size() && pattern[i + 1] == ']') {
      ++i;
      continue;
    }
    result += pattern[i];
  }
  return result;
}

}  // namespace

std::vector<std::string> ParseFilePatterns(std::string_view text) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  while (start < text.size()) {
    // Neighbouring separators leave empty pieces, which are dropped: "a,,b" gives "a" and "b".
    std::size_t end = kSeparators.FindIn(text, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) patterns.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return patterns;
}

bool MatchesWildcard(std::string_view text, std::string_view rawPattern) {
  const std::string pattern = WithoutEmptyLists(rawPattern);
  // Greedy matching that returns to the last "*" on a mismatch: each "*"
  // after the first one that matched fixes everything before it.
  std::size_t t = 0, p = 0;
  std::size_t starAt = std::string::npos, resumeAt = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // Records the position just after the star and the text position the star has reached, so a
      // later mismatch can retry from there.
      starAt = ++p;
      resumeAt = t;
      continue;
    }
    if (p < pattern.size()) {
      std::size_t next = p;
      const Step step = MatchOne(text[t], pattern, next);
      if (step == Step::kMalformed) return false;
      if (step == Step::kMatch) {
        p = next;
        ++t;
        continue;
      }
    }
    // Without a star to fall back to, a mismatch is final. Otherwise the star takes one more text
    // character and the rest of the pattern is retried. For "*b" against "ab", "b" first fails on
    // "a", then the star takes "a" and "b" matches.
    if (starAt == std::string::npos) return false;
    p = starAt;
    t = ++resumeAt;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up, so after the trailing stars are skipped the pattern must be exhausted:
  // "a*" matches "a", but "a?" does not.
  return p == pattern.size();
}

// patterns_ keeps the typed case for Patterns(); only wrapped_ is lower-cased.
CFileNameFilter::CFileNameFilter(std::string_view text) : patterns_(ParseFilePatterns(text)) {
  wrapped_.reserve(patterns_.size());
  for (const auto& pattern : patterns_) wrapped_.push_back("*" + ToLower(pattern) + "*");
}

bool CFileNameFilter::Admits(std::string_view path) const {
  const auto slash = path.rfind('\\');
  // A path without a backslash is taken whole as the name.
  const std::string name = ToLower(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (const auto& pattern : wrapped_) {
    if (MatchesWildcard(name, pattern)) return true;
  }
  return false;
}

}  // namespace mw
