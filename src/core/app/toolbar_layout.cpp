/*
 * Reads and writes two line-based text formats: the toolbar layout (each band's name, visibility,
 * line break, width and buttons) and the toolbar options (three on/off flags). The writers emit a
 * header line, one CRLF line per item and an end line. The parsers accept LF or CRLF, check the
 * header, and require an end line with nothing after it. They put the first problem into *error
 * when error is given. Layouts are checked by IsValidToolbarLayout both when written and when
 * parsed, so only layouts where each defined toolbar appears once, with known buttons that are not
 * repeated, pass through.
 */
#include "core/app/toolbar_layout.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>

#include "core/app/command_table.h"

namespace mw::app {

namespace {

constexpr std::string_view kLayoutHeader = "Mendwell toolbar layout 1";
constexpr std::string_view kOptionsHeader = "Mendwell toolbar options 1";
constexpr int kMaxWidth = 32767;

// Splits into lines at LF, dropping a CR before it and trailing blanks. A
// final line break leaves no empty last line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // find gives npos on the last line, and substr then takes the whole rest. So "a\nb\n" yields
    // two lines, not three.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Trailing spaces and tabs are trimmed but leading ones are not, so "button X \r" reads as
    // "button X".
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < line.size()) {
    // Only spaces split words. A run of spaces gives no empty words, but a tab stays inside a
    // word.
    const std::size_t end = std::min(line.find(' ', start), line.size());
    if (end > start) words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  // The whole text must be consumed, so "12x", "+3" and "" fail. Values out of int range fail too.
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  return code == std::errc() && end == text.data() + text.size();
}

bool ParseFlag(std::string_view text, bool& value) {
  if (text == "1")
    value = true;
  else if (text == "0")
    value = false;
  else
    return false;
  return true;
}

// "key=value" with the key given; the value goes to *value.
bool KeyValue(std::string_view word, std::string_view key, std::string_view* value) {
  // The key must be followed directly by '=', so "widths=3" is refused. An empty value passes here
  // and is then refused by ParseFlag or ParseInt.
  if (word.size() <= key.size() || !word.starts_with(key) || word[key.size()] != '=') return false;
  *value = word.substr(key.size() + 1);
  return true;
}

// Fail always returns false, so a caller can write return Fail(...).
bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

const char* Flag(bool value) { return value ? "1" : "0"; }

}  // namespace

ToolbarLayout DefaultToolbarLayout() {
  ToolbarLayout layout;
  for (const ToolbarDefinition& toolbar : Toolbars()) {
    ToolbarBandLayout band;
    band.name = toolbar.name;
    // Only the name and buttons come from the command table. Visibility, line break and width keep
    // ToolbarBandLayout's own defaults.
    for (std::string_view id : toolbar.buttons) band.buttons.emplace_back(id);
    layout.bands.push_back(std::move(band));
  }
  return layout;
}

bool IsValidToolbarLayout(const ToolbarLayout& layout, std::string* error) {
  std::set<std::string, std::less<>> seen;
  for (const ToolbarBandLayout& band : layout.bands) {
    // Bands are checked in order, and the first fault found is the one reported.
    if (!FindToolbar(band.name)) return Fail(error, "unknown toolbar '" + band.name + "'");
    if (!seen.insert(band.name).second) return Fail(error, "toolbar '" + band.name + "' twice");
    if (band.width < 0 || band.width > kMaxWidth) {
      return Fail(error, "width out of range in toolbar '" + band.name + "'");
    }
    std::set<std::string, std::less<>> buttons;
    for (const std::string& id : band.buttons) {
      // Separators may repeat and need no command. Every other id must be a command with an image
      // index of 0 or more.
      if (id == kSeparator) continue;
      const CommandInfo* command = FindCommand(id);
      if (!command || command->image < 0) return Fail(error, "'" + id + "' is not a button");
      if (!buttons.insert(id).second) return Fail(error, "button '" + id + "' twice");
    }
  }
  // Unknown and repeated names were already refused, so a count below Toolbars().size() means a
  // toolbar is missing.
  if (seen.size() != Toolbars().size()) return Fail(error, "a toolbar is missing");
  return true;
}

std::string WriteToolbarLayout(const ToolbarLayout& layout) {
  std::string reason;
  // An invalid layout throws invalid_argument with the reason, rather than producing text that
  // ParseToolbarLayout would refuse.
  if (!IsValidToolbarLayout(layout, &reason)) throw std::invalid_argument(reason);
  std::string text(kLayoutHeader);
  text += "\r\n";
  for (const ToolbarBandLayout& band : layout.bands) {
    text += "toolbar " + band.name + " visible=" + Flag(band.visible) +
            " break=" + Flag(band.lineBreak) + " width=" + std::to_string(band.width) + "\r\n";
    for (const std::string& id : band.buttons) text += "button " + id + "\r\n";
  }
  // The end line carries the band count, which the parser checks against the bands it has read.
  text += "end " + std::to_string(layout.bands.size()) + "\r\n";
  return text;
}

std::optional<ToolbarLayout> ParseToolbarLayout(std::string_view text, std::string* error) {
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty() || lines.front() != kLayoutHeader) {
    Fail(error, "not a toolbar layout file");
    return std::nullopt;
  }
  ToolbarLayout layout;
  bool ended = false;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::vector<std::string_view> words = Words(lines[n]);
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    if (ended) {
      Fail(error, where + "text after the end");
      return std::nullopt;
    }
    // A band name is a single word: a name containing a space makes six words, and the line is
    // refused.
    if (words.size() == 5 && words[0] == "toolbar") {
      ToolbarBandLayout band;
      band.name = words[1];
      std::string_view visible, lineBreak, width;
      if (!KeyValue(words[2], "visible", &visible) || !ParseFlag(visible, band.visible) ||
          !KeyValue(words[3], "break", &lineBreak) || !ParseFlag(lineBreak, band.lineBreak) ||
          !KeyValue(words[4], "width", &width) || !ParseInt(width, band.width)) {
        Fail(error, where + "damaged toolbar line");
        return std::nullopt;
      }
      layout.bands.push_back(std::move(band));
    } else if (words.size() == 2 && words[0] == "button" && !layout.bands.empty()) {
      layout.bands.back().buttons.emplace_back(words[1]);
    } else if (words.size() == 2 && words[0] == "end") {
      int count = 0;
      // "end 3" is accepted only after exactly three toolbar lines. After it, any further line is
      // refused, even a blank one.
      if (!ParseInt(words[1], count) || count != static_cast<int>(layout.bands.size())) {
        Fail(error, where + "the toolbar count does not match");
        return std::nullopt;
      }
      ended = true;
    } else {
      Fail(error, where + "not understood");
      return std::nullopt;
    }
  }
  if (!ended) {
    Fail(error, "the file ends early");
    return std::nullopt;
  }
  // Text that is well formed still passes the writer's own checks; a failure here leaves a reason
  // without a line number.
  if (!IsValidToolbarLayout(layout, error)) return std::nullopt;
  return layout;
}

std::string WriteToolbarOptions(const ToolbarOptions& options) {
  std::string text(kOptionsHeader);
  text += "\r\n";
  // The keys are written in a fixed order, but the parser accepts them in any order.
  text += std::string("tooltips=") + Flag(options.tooltips) + "\r\n";
  text += std::string("tooltip-keys=") + Flag(options.tooltipKeys) + "\r\n";
  text += std::string("large-icons=") + Flag(options.largeIcons) + "\r\n";
  text += "end\r\n";
  return text;
}

std::optional<ToolbarOptions> ParseToolbarOptions(std::string_view text, std::string* error) {
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty() || lines.front() != kOptionsHeader) {
    Fail(error, "not a toolbar options file");
    return std::nullopt;
  }
  ToolbarOptions options;
  struct Option {
    std::string_view key;
    bool* value;
    bool seen = false;
  };
  // Each entry points at a field of options, so a parsed flag goes straight into the result.
  Option known[] = {{"tooltips", &options.tooltips},
                    {"tooltip-keys", &options.tooltipKeys},
                    {"large-icons", &options.largeIcons}};
  bool ended = false;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    if (ended) {
      Fail(error, where + "text after the end");
      return std::nullopt;
    }
    // Only an exact "end" ends the file; Lines has already removed trailing blanks.
    if (lines[n] == "end") {
      ended = true;
      continue;
    }
    bool understood = false;
    for (Option& option : known) {
      std::string_view value;
      // The whole line must be key=value, with no spaces around '='.
      if (KeyValue(lines[n], option.key, &value)) {
        // A key given a second time is refused on that line, even when its value is valid.
        understood = !option.seen && ParseFlag(value, *option.value);
        option.seen = true;
        break;
      }
    }
    if (!understood) {
      Fail(error, where + "not understood");
      return std::nullopt;
    }
  }
  if (!ended) {
    Fail(error, "the file ends early");
    return std::nullopt;
  }
  // After the end line, each of the three keys must have appeared, and the first missing one is
  // named.
  for (const Option& option : known) {
    if (!option.seen) {
      Fail(error, "'" + std::string(option.key) + "' is missing");
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace mw::app
