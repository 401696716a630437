/*
 * Keeps registry data in a REGEDIT4-style text file. SerializeRegistry writes a MemoryRegistry as
 * key headers and value lines, and ParseRegistry reads that text back, refusing any line it would
 * not have written. FileRegistry holds no data between calls: each query loads the file, and each
 * change loads it, edits the in-memory copy and writes the whole file again.
 */
#include "platform/file_registry.h"

#include <filesystem>
#include <system_error>

#include "core/common/strings.h"
#include "platform/file_system.h"

namespace mw::platform {

namespace {
constexpr std::string_view kSignature = "REGEDIT4";
constexpr std::string_view kDwordPrefix = "dword:";
constexpr char kHexDigits[] = "0123456789abcdef";

// Backslash and quote get a backslash, and control bytes become \x with two lower-case hex digits
// (a tab becomes \x09), so every string stays on one line.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      out += kHexDigits[u >> 4];
      out += kHexDigits[u & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text at the start of `line` and removes it from `line`.
std::optional<std::string> TakeQuoted(std::string_view& line) {
  if (line.empty() || line.front() != '"') return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      line.remove_prefix(i + 1);
      return text;
    }
    if (c != '\\') {
      // Control characters are always written escaped; a raw one (a NUL from
      // a torn write, say) means the file is not what we wrote.
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return std::nullopt;
      text += c;
      continue;
    }
    // A backslash as the last character means the escape is cut off.
    if (++i == line.size()) return std::nullopt;
    // Only the escapes AppendQuoted writes are accepted: \\, \" and \x with two hex digits in
    // either case, so \x0A gives a line feed; any other escape fails.
    if (line[i] == '\\' || line[i] == '"') {
      text += line[i];
    } else if (line[i] == 'x' && i + 2 < line.size() && HexDigitValue(line[i + 1]) >= 0 &&
               HexDigitValue(line[i + 2]) >= 0) {
      text += static_cast<char>(HexDigitValue(line[i + 1]) * 16 + HexDigitValue(line[i + 2]));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no closing quote
}

std::optional<std::uint32_t> ParseDword(std::string_view digits) {
  // At most eight hex digits, so the number always fits 32 bits: "FFFFFFFF" gives 4294967295, and
  // nine digits are refused even with leading zeros.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t number = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    number = number * 16 + static_cast<std::uint32_t>(digit);
  }
  return number;
}

std::string_view TrimLine(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  // Trims blanks, tabs and CR, so files with CR LF line ends read the same.
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// "[ROOT\path]" or "[ROOT]": creates the key and tells its root and path.
bool ParseKeyHeader(std::string_view line, MemoryRegistry& registry, RegistryRoot& root,
                    std::string& path) {
  // With no backslash the whole inner text is the root's name and the path is empty; a trailing
  // backslash, as in "[ROOT\]", leaves an empty path and is refused.
  if (line.size() < 2 || line.back() != ']') return false;
  const std::string_view inner = line.substr(1, line.size() - 2);
  const auto slash = inner.find('\\');
  const auto parsedRoot = RegistryRootFromName(inner.substr(0, slash));
  if (!parsedRoot) return false;
  root = *parsedRoot;
  path = slash == std::string_view::npos ? std::string() : std::string(inner.substr(slash + 1));
  if (slash != std::string_view::npos && path.empty()) return false;
  // The key is created here, so a header with no value lines still yields the key.
  return registry.CreateKey(root, path);
}

// "name"="text", "name"=dword:hhhhhhhh, with @ for the unnamed value.
bool ParseValueLine(std::string_view line, MemoryRegistry& registry, RegistryRoot root,
                    const std::string& path) {
  std::string name;
  // '@' stands for the unnamed value, stored under the empty name.
  if (line.starts_with('@')) {
    line.remove_prefix(1);
  } else {
    const auto quoted = TakeQuoted(line);
    if (!quoted) return false;
    name = *quoted;
  }
  // Blanks around the equals sign are tolerated for hand-edited files.
  line = TrimLine(line);
  if (!line.starts_with('=')) return false;
  line = TrimLine(line.substr(1));
  if (line.starts_with('"')) {
    const auto text = TakeQuoted(line);
    // Nothing may follow the closing quote of the text.
    return text && line.empty() && registry.SetString(root, path, name, *text);
  }
  if (!line.starts_with(kDwordPrefix)) return false;
  const auto number = ParseDword(line.substr(kDwordPrefix.size()));
  // "dword:0000001a" sets 26; ParseDword refuses a missing number, a bad digit or more than eight
  // digits.
  return number && registry.SetDword(root, path, name, *number);
}
}  // namespace

std::string SerializeRegistry(const MemoryRegistry& registry) {
  std::string text(kSignature);
  text += "\n\n";
  for (const auto& key : registry.Keys()) {
    text += '[';
    text += RegistryRootName(key.root).value_or("");
    // The root itself is written as "[ROOT]" and a subkey as "[ROOT\path]", the two forms
    // ParseKeyHeader accepts.
    if (!key.path.empty()) text += '\\' + key.path;
    text += "]\n";
    for (const auto& value : key.values) {
      if (value.name.empty()) {
        text += '@';
      } else {
        AppendQuoted(text, value.name);
      }
      text += '=';
      if (value.value.type == RegistryValue::Type::Dword) {
        text += kDwordPrefix;
        // Dwords are always eight lower-case hex digits, most significant first: 26 gives
        // "0000001a".
        for (int shift = 28; shift >= 0; shift -= 4)
          text += kHexDigits[(value.value.number >> shift) & 0xF];
      } else {
        AppendQuoted(text, value.value.text);
      }
      text += '\n';
    }
    text += '\n';
  }
  return text;
}

std::optional<MemoryRegistry> ParseRegistry(const std::string& text) {
  MemoryRegistry registry;
  bool signatureSeen = false;
  bool inKey = false;
  RegistryRoot root = RegistryRoot::CurrentUser;
  std::string path;
  // Lines are split on LF only; TrimLine removes the CR of a CR LF end.
  for (const auto& rawLine : Split(text, "\n")) {
    const std::string_view line = TrimLine(rawLine);
    // Blank lines and ';' comment lines are skipped anywhere, also before the signature.
    if (line.empty() || line.front() == ';') continue;
    if (!signatureSeen) {
      if (line != kSignature) return std::nullopt;
      signatureSeen = true;
    } else if (line.front() == '[') {
      if (!ParseKeyHeader(line, registry, root, path)) return std::nullopt;
      inKey = true;
    } else if (!inKey || !ParseValueLine(line, registry, root, path)) {
      return std::nullopt;
    }
  }
  // Any refused line returns nullopt for the whole text, never a partial registry.
  return registry;
}

std::optional<MemoryRegistry> FileRegistry::Load() const {
  // A folder at the path is an error, while a missing file reads as an empty registry, so the
  // first write creates the file.
  if (FolderExists(path_)) return std::nullopt;
  if (!FileExists(path_)) return MemoryRegistry();
  const auto text = ReadWholeFile(path_);
  // A failed read or parse makes every change return false in Modify, so a file that cannot be
  // parsed is never overwritten.
  if (!text) return std::nullopt;
  return ParseRegistry(*text);
}

template <class Change>
bool FileRegistry::Modify(Change&& change) {
  auto registry = Load();
  // When the change itself reports failure, nothing is written.
  if (!registry || !change(*registry)) return false;
  // The file's folder is created first, so the first write into a new folder can succeed.
  const auto folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) {
    std::error_code ignored;  // a folder that cannot be made fails the write below
    std::filesystem::create_directories(folder, ignored);
  }
  // Returns the write's result; on failure the file keeps its earlier contents only as far as
  // WriteWholeFile ensures, and the in-memory change is dropped.
  return WriteWholeFile(path_, SerializeRegistry(*registry));
}

std::optional<RegistryValue> FileRegistry::QueryValue(RegistryRoot root, std::string_view keyPath,
                                                      std::string_view valueName) {
  auto registry = Load();
  if (!registry) return std::nullopt;
  // Each query reads and parses the file afresh, so changes written by other FileRegistry objects
  // are seen at once.
  return registry->QueryValue(root, keyPath, valueName);
}

bool FileRegistry::SetString(RegistryRoot root, std::string_view keyPath,
                             std::string_view valueName, std::string_view text) {
  // The lambda captures the views by reference; Modify calls it before returning, while they are
  // still valid.
  return Modify(
      [&](MemoryRegistry& registry) { return registry.SetString(root, keyPath, valueName, text); });
}

bool FileRegistry::SetDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                            std::uint32_t number) {
  return Modify([&](MemoryRegistry& registry) {
    return registry.SetDword(root, keyPath, valueName, number);
  });
}

bool FileRegistry::DeleteKey(RegistryRoot root, std::string_view keyPath) {
  return Modify([&](MemoryRegistry& registry) { return registry.DeleteKey(root, keyPath); });
}

bool FileRegistry::DeleteValue(RegistryRoot root, std::string_view keyPath,
                               std::string_view valueName) {
  return Modify(
      [&](MemoryRegistry& registry) { return registry.DeleteValue(root, keyPath, valueName); });
}

}  // namespace mw::platform
