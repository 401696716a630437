// An INI text held in memory that answers and edits as the Windows profile
// functions do on the same file, without their buffer limits.
//
// Load a file once, read and write as often as needed, save the Text() once:
// every read and write costs time in proportion to the names and the value
// involved, not to the size of the document.
//
// What a reader observes (the rules of the profile functions):
//   - Section and key names compare without regard to case. Names given to a
//     read or a write lose their blanks (ini::IsBlank) at both ends.
//   - The first section of a name wins: the keys of a later section with the
//     same name are never found and never listed. Within a section the first
//     line of a key wins, even a line "key" without '=' (which reads as
//     missing).
//   - Lines before the first section header form a nameless section: reached
//     with the section name "", never listed. A "[]" header is never reached.
//   - Values lose their blanks at both ends, are cut at their first NUL and
//     lose one pair of matching surrounding quotes.
//   - CRLF, LF and lone CR all end a line; a UTF-8 byte-order mark is skipped
//     (and kept). Text is taken byte for byte, never converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/strings.h"

namespace mw {

class IniDocument {
 public:
  // An empty document.
  IniDocument();
  // The document of `text` (the whole content of a file, any line endings).
  explicit IniDocument(std::string_view text);

  // The text with every edit applied: lines that were not written to come
  // back byte for byte; new lines end with CRLF.
  std::string Text() const;

  // The value of the key, or nullopt when the section or the key is missing
  // or the key's line has no '='.
  std::optional<std::string> GetString(std::string_view section, std::string_view key) const;

  // The value read as GetPrivateProfileIntA reads it (ini::ParseProfileInt):
  // `defaultValue` when the key is missing or its value is empty.
  std::int32_t GetInt(std::string_view section, std::string_view key,
                      std::int32_t defaultValue) const;

  // The names of all named sections in file order, duplicates included.
  std::vector<std::string> SectionNames() const;

  // The keys of a section in file order, as the profile functions list them:
  // duplicates included, keys without '=' and comments (';') left out, an
  // empty key name kept as "". The section name is matched as given (not
  // trimmed). A missing section, or a list whose first name is empty, gives
  // an empty list (the profile functions answer with the caller's default).
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Writes key=value into the section. An existing key keeps its line: only
  // the value text is replaced. A missing key is added after the last
  // non-blank line of its section; a missing section is added at the end.
  // Returns false, and changes nothing, when the write cannot be expressed in
  // a file: CR, LF or NUL in any of the three, or a key that would read back
  // as another line ('=' in it, or "[...]").
  [[nodiscard]] bool WriteString(std::string_view section, std::string_view key,
                                 std::string_view value);

  // True when WriteString accepts these names and value.
  static bool CanWrite(std::string_view section, std::string_view key, std::string_view value);

 private:
  enum class LineBreak : std::uint8_t { None, CrLf, Lf, Cr };
  struct Line {
    std::string text;
    LineBreak lineBreak = LineBreak::None;
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual>;
  struct Section {
    std::string name;
    std::optional<Line> header;  // none for the nameless leading section
    std::vector<Line> lines;
    // Lines after this index are blank; a new key goes here.
    std::size_t contentEnd = 0;
    // The first line of each key name.
    NameIndex firstLineOfKey;
  };

  const Section* FindSection(std::string_view trimmedName) const;
  Section& SectionForWriting(std::string_view trimmedName);
  void AddLine(Section& section, std::string_view text);
  Line* LastLine();

  std::string byteOrderMark_;
  std::vector<Section> sections_;  // [0] is the nameless leading section
  NameIndex firstSectionNamed_;
};

}  // namespace mw
