/*
 * Builds the text that describes a read patcher. First comes a block of "Label: value" fields from
 * the header, then the description's lines indented under their label, then one line per item.
 * Field puts every value in column 17, and the padding helpers line up the item numbers and kind
 * names in columns. DataKindName and RegisterName turn the item codes into words: the first falls
 * back to "kind n", the second to an empty string that leaves the word out.
 */
#include "core/cli/patcher_info.h"

#include <cstdio>

#include "core/model/patch_item.h"

namespace mw::cli {

namespace {

std::string Field(const char* name, const std::string& value) {
  std::string line = std::string(name) + ":";
  // "Runtime:" is 8 characters and gets 9 blanks, so the value starts at column 17. A label of 16
  // characters or more gets a single blank.
  line.append(line.size() < 17 ? 17 - line.size() : 1, ' ');
  return line + value + "\n";
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Hex32(std::int32_t value) {
  char text[16];
  // Cast to unsigned so a negative checksum prints as eight hex digits: -1 gives 0xFFFFFFFF.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

std::string RegisterName(std::int32_t code) {
  switch (code) {
    case kRegisterAfterCopy:
      return "register";
    case kUnregisterBeforeRemove:
      return "unregister";
    case kReregister:
      return "re-register";
    default:
      // The empty string tells DescribePatcher to add no registration word.
      return "";
  }
}

// The description's lines, each indented under its label.
std::string DescriptionLines(const std::string& text) {
  std::string lines;
  std::size_t start = 0;
  // The text splits at CR LF only; a lone LF stays inside its line. "a\r\nb" gives "  | a\n  |
  // b\n". Because of <=, a text ending in "\r\n" adds a last empty line. The loop ends because
  // start passes size once end reaches size.
  while (start <= text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines += "  | " + text.substr(start, end - start) + "\n";
    start = end + 2;
  }
  return lines;
}

}  // namespace

std::string DataKindName(std::int32_t dataKind) {
  switch (dataKind) {
    case kDataAdd:
      return "add";
    case kDataRemove:
      return "remove";
    case kDataUpdate:
      return "update";
    case kDataVersions:
      return "versions";
    case kDataNone:
      return "no data";
    default:
      return "kind " + std::to_string(dataKind);
  }
}

std::string DescribePatcher(const PatcherData& data) {
  const PatcherHeader& header = data.header;
  std::string text;
  text += Field("Runtime", std::to_string(data.runtimeSize) + " bytes");
  text += Field("Checksum", Hex32(data.checksum) + " (verified)");
  text += Field("Application", header.ApplicationName);
  if (header.ExtraOldVersionNames.empty()) {
    text += Field("Old version", header.OldVersionName);
  } else {
    text += Field("Old versions", OldVersionsText(header));
  }
  text += Field("New version", header.NewVersionName);
  text += Field("Default folder", header.DefaultAppPath);
  text += Field("Partial update", header.PartialUpdateAllowed != 0 ? "allowed" : "not allowed");
  text += Field("Asks for folder", header.HasAppPath != 0 ? "yes" : "no");
  text += Field("Backups", OnOff(header.CreateBackupsCheckboxSet));
  text += Field("Log", OnOff(header.CreateLogCheckboxSet));
  text += Field("Read-only files",
                header.ForceReadOnlyFilesDeletion ? "deleted without asking" : "asked");
  if (header.description.empty()) {
    text += Field("Description", "none");
  } else {
    text += Field("Description", std::to_string(header.description.size()) + " characters" +
                                     (header.RtfReadme != 0 ? ", rich text" : ""));
    text += DescriptionLines(header.description);
  }
  text += Field("Items", std::to_string(data.items.size()));
  // The digit count of the item count, so 12 items give numbers right-aligned in two columns.
  const std::size_t numberWidth = std::to_string(data.items.size()).size();
  for (std::size_t i = 0; i < data.items.size(); ++i) {
    const PatcherItemRecord& item = data.items[i];
    // The kind is padded to 8 columns, the width of "versions" and "no data ", and the destination
    // is Path and Name joined by a backslash.
    std::string line = "  " + PadLeft(std::to_string(i + 1), numberWidth) + "  " +
                       PadRight(DataKindName(item.dataKind), 8) + " " + item.Path + "\\" +
                       item.Name;
    // Remove items carry no data, so no size is shown.
    if (item.dataKind != kDataRemove) line += "  " + std::to_string(item.dataSize) + " bytes";
    if (item.dataKind == kDataVersions) {
      // Singular only for exactly one difference.
      line += ", " + std::to_string(item.differenceCount) + " difference" +
              (item.differenceCount == 1 ? "" : "s");
    }
    const std::string registration = RegisterName(item.RegisterServer);
    if (!registration.empty()) line += "  " + registration;
    if (item.Force != 0) line += "  overwrite";
    text += line + "\n";
  }
  return text;
}

}  // namespace mw::cli
