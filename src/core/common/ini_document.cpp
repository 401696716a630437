/*
 * Parses INI text into sections, each holding its header line, its body lines with their original
 * line breaks, and two case-insensitive indexes: the first section of each name, and within a
 * section the first line of each key. Reads look a name up in these indexes and reparse only the
 * one line found. Writes edit that line in place or insert a new one, so Text() can join every
 * line back byte for byte. sections_[0] is the nameless leading section, created before any
 * parsing; later sections are only appended.
 */
#include "core/common/ini_document.h"

#include <utility>

#include "core/common/ini_syntax.h"

namespace mw {

namespace {
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A name as the profile functions take it: a C string, then trimmed.
std::string_view LookupName(std::string_view name) { return ini::TrimBlanks(ini::CutAtNul(name)); }

constexpr CharSet kLineBreaks("\r\n");
// The explicit length keeps the NUL in the set; built from the literal alone, the view would stop
// at the NUL.
constexpr CharSet kLineBreaksAndNul(std::string_view("\r\n\0", 3));

bool HasLineBreakOrNul(std::string_view text) { return kLineBreaksAndNul.AnyIn(text); }
}  // namespace

IniDocument::IniDocument() {
  // The nameless section and its "" index entry exist from the start, so text before any header,
  // and reads or writes with section "", use index 0.
  sections_.emplace_back();
  firstSectionNamed_.emplace(std::string(), 0);
}

IniDocument::IniDocument(std::string_view text) : IniDocument() {
  if (text.starts_with(kUtf8ByteOrderMark)) {
    byteOrderMark_ = kUtf8ByteOrderMark;
    text.remove_prefix(kUtf8ByteOrderMark.size());
  }

  std::size_t start = 0;
  while (start < text.size()) {
    Line line;
    // FindIn stops at the first CR or LF, and the cases below tell the break apart: "a\r\r\nb"
    // gives "a" with Cr, then "" with CrLf, then "b" with None.
    const auto lineEnd = kLineBreaks.FindIn(text, start);
    std::size_t next = text.size();
    if (lineEnd == std::string_view::npos) {
      line.text = text.substr(start);
    } else {
      line.text = text.substr(start, lineEnd - start);
      if (text[lineEnd] == '\n') {
        line.lineBreak = LineBreak::Lf;
        next = lineEnd + 1;
      } else if (lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n') {
        line.lineBreak = LineBreak::CrLf;
        next = lineEnd + 2;
      } else {
        line.lineBreak = LineBreak::Cr;
        next = lineEnd + 1;
      }
    }
    start = next;

    const ini::ParsedLine parsed = ini::ParseLine(line.text);
    if (parsed.kind == ini::ParsedLine::Kind::Header) {
      Section section;
      section.name = parsed.name;
      section.header = std::move(line);
      // try_emplace keeps the first section of a name; a later duplicate is still stored for
      // Text() but never found. A "[]" header's name "" is already taken by index 0.
      firstSectionNamed_.try_emplace(section.name, sections_.size());
      sections_.push_back(std::move(section));
      continue;
    }
    Section& section = sections_.back();
    if (parsed.kind == ini::ParsedLine::Kind::Entry) {
      // contentEnd becomes the index just past the latest entry, comment lines included, so only
      // blank lines sit at or after it.
      section.firstLineOfKey.try_emplace(std::string(parsed.name), section.lines.size());
      section.contentEnd = section.lines.size() + 1;
    }
    section.lines.push_back(std::move(line));
  }
}

std::string IniDocument::Text() const {
  std::string text = byteOrderMark_;
  const auto append = [&text](const Line& line) {
    text += line.text;
    switch (line.lineBreak) {
      case LineBreak::None:
        break;
      case LineBreak::CrLf:
        text += "\r\n";
        break;
      case LineBreak::Lf:
        text += '\n';
        break;
      case LineBreak::Cr:
        text += '\r';
        break;
    }
  };
  for (const Section& section : sections_) {
    if (section.header) append(*section.header);
    for (const Line& line : section.lines) append(line);
  }
  return text;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
  const auto found = firstSectionNamed_.find(std::string(name));
  return found == firstSectionNamed_.end() ? nullptr : &sections_[found->second];
}

std::optional<std::string> IniDocument::GetString(std::string_view section,
                                                  std::string_view key) const {
  const Section* found = FindSection(LookupName(section));
  if (!found) return std::nullopt;
  const auto keyLine = found->firstLineOfKey.find(std::string(LookupName(key)));
  if (keyLine == found->firstLineOfKey.end()) return std::nullopt;

  // The line is parsed again to find the value: for ` k = "a b" ` the trimmed value is `"a b"` and
  // ReadableValue returns a b.
  const std::string_view text = found->lines[keyLine->second].text;
  const ini::ParsedLine parsed = ini::ParseLine(text);
  // A line "k" without '=' is the key's first line, so it reads as missing and hides any later
  // "k=v".
  if (!parsed.hasValue) return std::nullopt;
  return std::string(
      ini::ReadableValue(text.substr(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin)));
}

std::int32_t IniDocument::GetInt(std::string_view section, std::string_view key,
                                 std::int32_t defaultValue) const {
  const auto value = GetString(section, key);
  return value ? ini::ParseProfileInt(*value, defaultValue) : defaultValue;
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  // Starting at 1 skips the nameless section; the empty-name check drops "[]" headers, while
  // duplicate names stay.
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (!sections_[i].name.empty()) names.push_back(sections_[i].name);
  }
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const Section* found = FindSection(ini::CutAtNul(section));
  if (!found) return names;
  for (const Line& line : found->lines) {
    const ini::ParsedLine parsed = ini::ParseLine(line.text);
    // Each line is reparsed because firstLineOfKey keeps only one line per key, while the list
    // needs duplicates and must skip comments.
    if (ini::IsListedEntry(parsed)) names.emplace_back(parsed.name);
  }
  // The profile functions hand back such a list as if it were empty.
  if (!names.empty() && names.front().empty()) names.clear();
  return names;
}

bool IniDocument::CanWrite(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) {
    return false;
  }
  const std::string_view keyName = ini::TrimBlanks(key);
  if (keyName.find('=') != std::string_view::npos) return false;
  // "[k=v]" or "[k]=v" would read back as a section header.
  if (keyName.starts_with('[') &&
      (keyName.find(']') != std::string_view::npos || value.find(']') != std::string_view::npos)) {
    return false;
  }
  return true;
}

bool IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  if (!CanWrite(section, key, value)) return false;
  const std::string_view keyName = ini::TrimBlanks(key);
  Section& target = SectionForWriting(ini::TrimBlanks(section));

  const auto keyLine = target.firstLineOfKey.find(std::string(keyName));
  if (keyLine == target.firstLineOfKey.end()) {
    std::string text;
    text.reserve(keyName.size() + 1 + value.size());
    text.append(keyName).append("=").append(value);
    AddLine(target, text);
    // AddLine leaves the new line at contentEnd - 1. Only blanks followed the old contentEnd, so
    // no stored key index shifts.
    target.firstLineOfKey.emplace(std::string(keyName), target.contentEnd - 1);
    return true;
  }

  // For "k=   " the empty value sits at offset 2, so writing "v" gives "k=v   "; for "k" without
  // '=', "=v" goes right after the trimmed key text.
  std::string& text = target.lines[keyLine->second].text;
  const ini::ParsedLine parsed = ini::ParseLine(text);
  if (parsed.hasValue) {
    text.replace(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin, value);
  } else {
    text.insert(parsed.valueBegin, "=" + std::string(value));
  }
  return true;
}

IniDocument::Section& IniDocument::SectionForWriting(std::string_view name) {
  const auto found = firstSectionNamed_.find(std::string(name));
  if (found != firstSectionNamed_.end()) return sections_[found->second];

  // A new section goes at the end of the document; a last line without a break would otherwise run
  // into the new header.
  if (Line* last = LastLine(); last && last->lineBreak == LineBreak::None) {
    last->lineBreak = LineBreak::CrLf;
  }
  Section section;
  section.name = name;
  section.header = Line{"[" + section.name + "]", LineBreak::CrLf};
  firstSectionNamed_.emplace(section.name, sections_.size());
  sections_.push_back(std::move(section));
  return sections_.back();
}

void IniDocument::AddLine(Section& section, std::string_view text) {
  Line* previous = nullptr;
  // The line before the insertion point is the last entry or, without entries, the header. The
  // nameless section may have neither, and the new line then simply goes first.
  if (section.contentEnd > 0) {
    previous = &section.lines[section.contentEnd - 1];
  } else if (section.header) {
    previous = &*section.header;
  }
  if (previous && previous->lineBreak == LineBreak::None) previous->lineBreak = LineBreak::CrLf;

  // Inserting at contentEnd puts the key after the last entry and before trailing blanks: lines
  // "a=1", "", "" have contentEnd 1, so the new line becomes index 1.
  section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(section.contentEnd),
                       Line{std::string(text), LineBreak::CrLf});
  ++section.contentEnd;
}

IniDocument::Line* IniDocument::LastLine() {
  // Searches from the end: a section without lines still ends with its header, and only the
  // nameless section can lack both.
  for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
    if (!section->lines.empty()) return &section->lines.back();
    if (section->header) return &*section->header;
  }
  return nullptr;
}

}  // namespace mw
