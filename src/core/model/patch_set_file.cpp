// The patch set file (.pts): an INI text with the sections "General" and
// "List". It is read and written in one go through an IniDocument, so sets of
// any size load and save in time linear in their size.
#include <charconv>
#include <cmath>

#include "core/common/ini_document.h"
#include "core/common/ini_syntax.h"
#include "core/common/strings.h"
#include "core/common/trap.h"
#include "core/common/utf8.h"
#include "core/model/patch_set.h"
#include "core/model/patch_set_encoding.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"

namespace mw {

namespace {
constexpr std::string_view kGeneral = "General";
constexpr std::string_view kList = "List";
constexpr std::string_view kItemCount = "List item count";

// The folder of a patch set file, with its trailing backslash.
std::string BaseFolder(const std::string& pathFileName) {
  const auto slash = pathFileName.rfind('\\');
  return slash == std::string::npos ? pathFileName : pathFileName.substr(0, slash + 1);
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

// A field of an item line after its label (the label itself is not
// compared): as many characters as the label has, not bytes, so that a
// character in the label's place is skipped whole.
std::string_view AfterLabel(std::string_view field, std::size_t labelLength) {
  std::size_t at = 0;
  for (std::size_t skipped = 0; skipped < labelLength && at < field.size(); ++skipped) {
    utf8::Next(field, at);
  }
  return field.substr(at);
}

// A number as the item lines hold it: blanks around, an optional sign,
// digits and an optional fraction, rounded half to even like a 16-bit
// conversion. nullopt when the text is not a number or does not fit 16 bits.
std::optional<std::int16_t> ParseNumber16(std::string_view text) {
  text = TrimBlanks(text);
  const bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || (plus && text[0] == '-')) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // the default mode rounds half to even
  if (rounded < INT16_MIN || rounded > INT16_MAX) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::int16_t InRangeOrZero(std::string_view text, int low, int high) {
  const auto number = ParseNumber16(text);
  return number && *number >= low && *number <= high ? *number : std::int16_t{0};
}

// The profile integer reader's answer for a 16-bit property; a value that
// does not fit makes the step fail.
std::int16_t ReadInt16(const IniDocument& document, std::string_view key) {
  const std::int32_t value = document.GetInt(kGeneral, key, -1);
  if (value < INT16_MIN || value > INT16_MAX) {
    throw CError(6, "CPatchSet", "Overflow");
  }
  return static_cast<std::int16_t>(value);
}

// The key of the name of old version `number` (1 is the first) and the label
// of its old file in an item line. The first keeps the names that a set of
// one old version has always had.
std::string OldVersionNameKey(std::size_t number) {
  return number == 1 ? "OldVersionName" : "OldVersionName" + std::to_string(number);
}
std::string OldFileLabel(std::size_t number) {
  return number == 1 ? "Old:" : "Old" + std::to_string(number) + ":";
}

// An update item of a set of several old versions names the old file of
// each further version in a field of its own after "Force:"; other lines
// stay as a set of one old version writes them.
std::string ItemLine(const CPatchItem& item, const std::string& base, std::size_t oldVersions) {
  std::string line = "Action:" + std::to_string(item.PatchAction) + "|Name:" + item.Name +
                     "|Old:" + MakeRelativeFromFullPath(base, item.OldFilename) +
                     "|New:" + MakeRelativeFromFullPath(base, item.NewFileName) +
                     "|Dest:" + item.Path + "|Reg:" + std::to_string(item.RegisterServer) +
                     "|Force:" + std::to_string(item.Force);
  if (item.PatchAction == kActionUpdate) {
    for (std::size_t version = 2; version <= oldVersions; ++version) {
      const std::size_t extra = version - 2;
      const std::string file =
          extra < item.ExtraOldFilenames.size() ? item.ExtraOldFilenames[extra] : std::string();
      line += "|" + OldFileLabel(version) + MakeRelativeFromFullPath(base, file);
    }
  }
  for (char& c : line) {
    if (c == '\t') c = ' ';
  }
  return line;
}

// The fields of an item line: its pieces between "|", empty ones left out;
// at most `most` + 1 of them (enough to tell that a line has too many).
std::vector<std::string_view> ItemFields(std::string_view line, std::size_t most) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size() && fields.size() <= most) {
    auto end = line.find('|', start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}
}  // namespace

bool IsPatchSetText(std::string_view text) {
  const auto sections = IniDocument(text).SectionNames();
  return sections.size() == 2 && EqualsNoCase(sections[0], kGeneral) &&
         EqualsNoCase(sections[1], kList);
}

std::optional<std::string> CPatchSet::SaveToText(std::string existingText) const {
  const std::string base = BaseFolder(PathFileName);
  IniDocument document(existingText);
  ProcedureTrap trap("CPatchSet", "SaveToFile", FailureTextStyle::kDescriptionOnly);
  // A value that cannot be written stops the save; a failure to compute one
  // is logged and the save goes on with the next value.
  bool unwritable = false;
  const auto write = [&](std::string_view section, std::string_view key, auto&& value) {
    std::string text;
    if (unwritable || !trap.Step([&] { text = value(); })) return;
    unwritable = !document.WriteString(section, key, text);
  };

  write(kGeneral, "ApplicationName", [&] { return ApplicationName; });
  write(kGeneral, "HasAppPath", [&] { return std::to_string(HasAppPath); });
  write(kGeneral, "DefaultAppPath", [&] { return DefaultAppPath; });
  write(kGeneral, "OldVersionName", [&] { return OldVersionName; });
  for (std::size_t extra = 0; extra < ExtraOldVersionNames.size(); ++extra) {
    write(kGeneral, OldVersionNameKey(extra + 2), [&] { return ExtraOldVersionNames[extra]; });
  }
  write(kGeneral, "NewVersionName", [&] { return NewVersionName; });
  write(kGeneral, "ReadmeFile", [&] { return MakeRelativeFromFullPath(base, ReadmeFile); });
  write(kGeneral, "RtfReadme", [&] { return std::to_string(RtfReadme); });
  write(kGeneral, "PartialUpdateAllowed", [&] { return std::to_string(PartialUpdateAllowed); });
  write(kGeneral, "OutputFile", [&] { return MakeRelativeFromFullPath(base, OutputFile); });
  write(kGeneral, "CreateBackupsCheckboxSet", [&] { return BoolText(CreateBackupsCheckboxSet); });
  write(kGeneral, "CreateLogCheckboxSet", [&] { return BoolText(CreateLogCheckboxSet); });
  write(kGeneral, "Language", [&] { return std::to_string(Language); });
  write(kGeneral, "ForceReadOnlyFilesDeletion",
        [&] { return std::to_string(ForceReadOnlyFilesDeletion); });
  write(kList, kItemCount, [&] { return std::to_string(Items.Count()); });
  std::int32_t number = 0;
  for (const auto& item : Items) {
    write(kList, std::to_string(++number),
          [&] { return ItemLine(*item, base, OldVersionCount()); });
  }
  if (unwritable) return std::nullopt;
  return document.Text();
}

bool CPatchSet::SaveToFile() {
  if (PathFileName.empty()) return true;
  // Like a profile write, the save adds to a file that is still there; the
  // main window deletes the old file first.
  std::string existing;
  if (platform::FileExists(PathFileName)) {
    auto read = ReadPatchSetFile(PathFileName);
    if (!read.text) return false;
    existing = std::move(*read.text);
  }
  const auto text = SaveToText(std::move(existing));
  return text && WritePatchSetFile(PathFileName, *text);
}

bool CPatchSet::LoadFromFile() {
  if (PathFileName.empty()) return false;
  const auto read = ReadPatchSetFile(PathFileName);
  if (!read.text) {
    Items.Clear();
    return false;
  }
  return LoadFromText(*read.text);
}

bool CPatchSet::LoadFromText(std::string_view text) {
  const std::string base = BaseFolder(PathFileName);
  platform::LongPathResolver resolver;
  const auto makeFull = [&](std::string_view stored) {
    return MakeFullFromRelativePath(base, stored, &resolver);
  };
  try {
    const IniDocument document(text);
    const auto get = [&](std::string_view key) {
      return document.GetString(kGeneral, key).value_or(std::string());
    };
    ApplicationName = get("ApplicationName");
    HasAppPath = ReadInt16(document, "HasAppPath");
    DefaultAppPath = get("DefaultAppPath");
    OldVersionName = get("OldVersionName");
    ExtraOldVersionNames.clear();
    for (std::size_t number = 2;; ++number) {
      auto name = document.GetString(kGeneral, OldVersionNameKey(number));
      if (!name) break;
      ExtraOldVersionNames.push_back(std::move(*name));
    }
    NewVersionName = get("NewVersionName");
    RtfReadme = ReadInt16(document, "RtfReadme");
    ReadmeFile = makeFull(get("ReadmeFile"));
    PartialUpdateAllowed = ReadInt16(document, "PartialUpdateAllowed");
    OutputFile = makeFull(get("OutputFile"));

    // These may fail without effect: the property keeps its value.
    const auto readFlag = [&](std::string_view key, bool& flag) {
      const std::string value = get(key);
      if (EqualsNoCase(value, "True")) flag = true;
      if (EqualsNoCase(value, "False")) flag = false;
    };
    readFlag("CreateBackupsCheckboxSet", CreateBackupsCheckboxSet);
    readFlag("CreateLogCheckboxSet", CreateLogCheckboxSet);
    Language = document.GetInt(kGeneral, "Language", -1);
    if (Language == -1) Language = kLanguageEnglish;
    try {
      ForceReadOnlyFilesDeletion = ReadInt16(document, "ForceReadOnlyFilesDeletion");
    } catch (const CError&) {
    }

    const auto itemKeyExists = [&](const std::string& key) { return Items.Exists(key); };
    const auto keys = document.KeyNames(kList);
    Items.Reserve(keys.size());
    for (const auto& key : keys) {
      const auto line = document.GetString(kList, key);
      if (!line || line->empty()) continue;
      const auto fields = ItemFields(*line, 7 + ExtraOldVersionNames.size());
      if (fields.size() < 6) continue;
      // Fields after the seventh name the old files of further versions,
      // each under its own label, never more than the set has.
      const std::size_t extraFields = fields.size() > 7 ? fields.size() - 7 : 0;
      if (extraFields > ExtraOldVersionNames.size()) continue;
      bool labelled = true;
      for (std::size_t extra = 0; extra < extraFields; ++extra) {
        const std::string label = OldFileLabel(extra + 2);
        labelled = labelled && EqualsAsciiNoCase(fields[7 + extra].substr(0, label.size()), label);
      }
      if (!labelled) continue;
      const auto action = ParseNumber16(AfterLabel(fields[0], 7));
      if (!action || *action < kActionAdd || *action > kActionUpdate) continue;
      const std::string name(TrimBlanks(AfterLabel(fields[1], 5)));
      if (name.empty() || name.find('\\') != std::string::npos || !IsFolderValid(name)) continue;
      const std::string path(TrimBlanks(AfterLabel(fields[4], 5)));
      if (path.empty() || !IsPathValid(path, itemKeyExists)) continue;

      auto item = std::make_shared<CPatchItem>();
      item->PatchAction = *action;
      item->Name = name;
      item->Path = path;
      item->OldFilename = makeFull(TrimBlanks(AfterLabel(fields[2], 4)));
      item->NewFileName = makeFull(TrimBlanks(AfterLabel(fields[3], 4)));
      item->RegisterServer = InRangeOrZero(AfterLabel(fields[5], 4), 0, 3);
      item->Force = fields.size() >= 7 ? InRangeOrZero(AfterLabel(fields[6], 6), 0, 1) : 0;
      if (*action == kActionUpdate && !ExtraOldVersionNames.empty()) {
        item->ExtraOldFilenames.resize(ExtraOldVersionNames.size());
        for (std::size_t extra = 0; extra < extraFields; ++extra) {
          item->ExtraOldFilenames[extra] = makeFull(
              TrimBlanks(AfterLabel(fields[7 + extra], OldFileLabel(extra + 2).size())));
        }
      }
      Items.Add(std::move(item), ItemKey(path, name));
    }
  } catch (...) {
    Items.Clear();
    return false;
  }
  return true;
}

}  // namespace mw
