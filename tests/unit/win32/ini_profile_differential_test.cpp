// Our INI engine against the system's profile functions, on the same files:
// every answer a caller can observe must be the same.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/common/ini_document.h"
#include "core/common/ini_file.h"
#include "core/model/patch_set.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

using namespace std::string_literals;

// The default of a profile read; no file below holds this text.
constexpr char kMissing[] = "?missing?";

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f || c == '\\') {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out.size() > 120 ? out.substr(0, 100) + "...(" + std::to_string(text.size()) + " bytes)"
                          : out;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) out += "<" + Printable(name) + ">";
  return out;
}

// Entries of a NUL-separated list of `size` characters, each ended by a NUL.
std::vector<std::string> SplitList(const std::vector<char>& buffer, DWORD size) {
  std::vector<std::string> names;
  for (DWORD start = 0; start < size;) {
    const std::string name(buffer.data() + start);
    names.push_back(name);
    start += static_cast<DWORD>(name.size()) + 1;
  }
  return names;
}

// --- The profile functions, with buffers grown until the answer fits -------

std::optional<std::string> ProfileString(const std::string& path, const std::string& section,
                                         const std::string& key) {
  std::vector<char> buffer(64);
  for (;;) {
    const DWORD size =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buffer.data(),
                                 static_cast<DWORD>(buffer.size()), path.c_str());
    if (size + 1 < buffer.size()) {
      std::string value(buffer.data(), size);
      if (value == kMissing) return std::nullopt;
      return value;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::string> ProfileKeys(const std::string& path, const std::string& section) {
  std::vector<char> buffer(64);
  for (;;) {
    const DWORD size = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                                static_cast<DWORD>(buffer.size()), path.c_str());
    if (size + 2 < buffer.size()) return SplitList(buffer, size);
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::string> ProfileSections(const std::string& path) {
  std::vector<char> buffer(64);
  for (;;) {
    const DWORD size = GetPrivateProfileSectionNamesA(
        buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    if (size + 2 < buffer.size()) return SplitList(buffer, size);
    buffer.resize(buffer.size() * 2);
  }
}

// Drops the profile functions' cached copy, so that the next read sees the
// file on disk (and a pending write reaches it).
void FlushProfileCache(const std::string& path) {
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

// --- What to ask ----------------------------------------------------------

struct Probes {
  std::vector<std::string> sections;
  std::vector<std::string> keys;
};

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Padded(const std::string& name) { return " " + name + "\t"; }

// Names to ask about, taken from the lines of the texts: what stands before
// '=' (or the whole line) and what stands between the brackets, cut at a NUL
// as a C string would be. Of long texts only a sample of lines is asked about
// (the enumerations still cover every line): each question to the profile
// functions costs a check of the file.
Probes ProbesFor(const std::vector<std::string>& texts) {
  constexpr std::size_t kLinesAskedAbout = 40;
  constexpr std::size_t kSampleEvery = 97;
  std::set<std::string> sections{"", "Nowhere", " "};
  std::set<std::string> keys{"", "Nowhere"};
  const auto add = [](std::set<std::string>& names, const std::string& name) {
    names.insert(name.substr(0, name.find('\0')));
  };
  for (const auto& text : texts) {
    std::size_t start = 0;
    for (std::size_t lineNumber = 0; start < text.size(); ++lineNumber) {
      auto end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      if (lineNumber >= kLinesAskedAbout && lineNumber % kSampleEvery != 0) continue;
      add(keys, line.substr(0, line.find('=')));
      const auto open = line.find('[');
      const auto close = line.rfind(']');
      if (open != std::string::npos && close != std::string::npos && close > open) {
        add(sections, line.substr(open + 1, close - open - 1));
      }
    }
  }
  return {{sections.begin(), sections.end()}, {keys.begin(), keys.end()}};
}

// --- The answers of either engine, as comparable lines ---------------------

// One engine's answers to the questions a caller can ask.
struct Reader {
  std::function<std::vector<std::string>()> sections;
  std::function<std::vector<std::string>(const std::string&)> keys;
  std::function<std::optional<std::string>(const std::string&, const std::string&)> string;
  std::function<std::int32_t(const std::string&, const std::string&)> integer;
};

Reader ProfileReader(const std::string& path) {
  return {[path] { return ProfileSections(path); },
          [path](const std::string& section) { return ProfileKeys(path, section); },
          [path](const std::string& section, const std::string& key) {
            return ProfileString(path, section, key);
          },
          [path](const std::string& section, const std::string& key) {
            return static_cast<std::int32_t>(static_cast<INT>(
                GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, path.c_str())));
          }};
}

Reader OurReader(std::shared_ptr<const IniDocument> document) {
  return {[document] { return document->SectionNames(); },
          [document](const std::string& section) { return document->KeyNames(section); },
          [document](const std::string& section, const std::string& key) {
            return document->GetString(section, key);
          },
          [document](const std::string& section, const std::string& key) {
            return document->GetInt(section, key, -1);
          }};
}

// Every section's key list (also under other spellings of its name), every
// value of every section and key, its integer reading when it has a value,
// and a found value again under other spellings of both names. Lines stay
// aligned between engines whatever they answer.
std::vector<std::string> Answers(const Reader& reader, const Probes& probes) {
  std::vector<std::string> answers{"sections " + Joined(reader.sections())};
  const auto ask = [&](const std::string& section, const std::string& key) {
    const auto value = reader.string(section, key);
    answers.push_back("[" + Printable(section) + "] " + Printable(key) + " = " +
                      (value ? "<" + Printable(*value) + ">" : "missing"));
    answers.push_back(value ? "  as int " + std::to_string(reader.integer(section, key)) : "  -");
    return value.has_value();
  };
  for (const auto& section : probes.sections) {
    for (const auto& spelling : {section, AsciiUpper(section), Padded(section)}) {
      answers.push_back("keys [" + Printable(spelling) + "] " + Joined(reader.keys(spelling)));
    }
    for (const auto& key : probes.keys) {
      if (ask(section, key)) {
        ask(AsciiUpper(section), AsciiUpper(key));
        ask(Padded(section), Padded(key));
      } else {
        answers.insert(answers.end(), 4, "  -");
      }
    }
  }
  return answers;
}

std::vector<std::string> ProfileAnswers(const std::string& path, const Probes& probes) {
  return Answers(ProfileReader(path), probes);
}

std::vector<std::string> OurAnswers(IniDocument document, const Probes& probes) {
  return Answers(OurReader(std::make_shared<const IniDocument>(std::move(document))), probes);
}

IniDocument OurDocumentOf(const std::string& path) {
  const auto text = platform::ReadWholeFile(path);
  EXPECT_TRUE(text.has_value()) << path;
  return IniDocument(text.value_or(std::string()));
}

// Reports the first differences, with the question before them for context.
void ExpectSameAnswers(const std::string& what, const std::vector<std::string>& expected,
                       const std::vector<std::string>& actual) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  int reported = 0;
  for (std::size_t i = 0; i < expected.size() && reported < 8; ++i) {
    if (expected[i] == actual[i]) continue;
    ADD_FAILURE() << what << "\n  profile: " << expected[i] << "\n  ours:    " << actual[i]
                  << (i > 0 ? "\n  after:   " + expected[i - 1] : "");
    ++reported;
  }
}

// --- The files ------------------------------------------------------------

struct OddFile {
  std::string name;
  std::string text;
  // The profile functions rewrite the whole file on a write, from what they
  // parsed: they drop "[]" headers (so the keys below one move into the
  // section above) and cut lines at a NUL. A write to one key then changes
  // what other keys read, which we do not copy: our edits leave other lines
  // alone. For these files the two engines' files are not compared with each
  // other; each file is still read alike by both engines.
  bool rewriteChangesMeaning = false;
};

// The lines, each ended by CRLF.
std::string CrlfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string ManyKeys(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "AFairlyLongKeyName" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  }
  return text;
}

// clang-format off
const std::vector<OddFile>& OddFiles() {
  static const std::vector<OddFile> files = {
      {"blanks around names and values",
       CrlfLines({"[A]", "k = v", "  spaced  =  val  ", "\tkt\t=\tv\t", "\x0bvt\x0b=\x0cv\x0c",
                  "\x1az\x1a=\x1av\x1a", "nb=\xa0v\xa0", "ctl=\x01v\x01"})},
      {"duplicate sections and keys",
       CrlfLines({"[A]", "k=1", "k=2", "[B]", "b=1", "[a]", "k=3", "late=4", "[A]", "more=5"})},
      {"lines without '=' and comments",
       CrlfLines({"[A]", "noeq", "noeq=shadowed", ";comment=3", "  ;indented=4", "#hash=5",
                  "a;b=6", "[B]", ";only", "[C]", ""})},
      {"quoted values",
       CrlfLines({"[Q]", "q1=\"x\"", "q2='y'", "q3=\"z", "q4=\"a'", "q5=\"\"", "q6=\"",
                  "q7= \" in \" ", "q8=''x''", "q9=x\""})},
      {"empty values and empty names",
       CrlfLines({"[E]", "empty=", "blank=   ", "=v", "[F]", "=first", "k=1", "[G]", "k=1",
                  "=later", "[]", "hidden=1", "[ ]", "hidden2=1"}),
       true},
      {"LF endings and no final line break", "[A]\nk=1\nj=2\n[B]\nb=3"},
      {"lone CR and mixed endings", "[A]\rk=1\r\nj=2\n\r[B]\n\rb=3\r"},
      {"header forms",
       CrlfLines({"[ C D ]", "c=1", "  [s3]  ", "s=3", "[s2]tail", "t=2", "[a]b]c", "ab=4",
                  "[[s8]", "s8=8", "[s1", "k1=1", "[x=1]", "x=1", "[b]=5", "y=2"})},
      {"text before the first section", CrlfLines({"pre=1", "", ";c", "noeq", "[A]", "k=2"})},
      {"only a comment before a nameless header", CrlfLines({";c", "[]", "k=1"}), true},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + CrlfLines({"k0=0", "[A]", "k=1"})},
      {"NUL inside lines",
       CrlfLines({"[N]", "v=a\0b"s, "q=\" a \"\0x"s, "k8\0z=v8"s, " k \0 x = v"s}), true},
      {"accented names in exact case", CrlfLines({"[\xC9t\xE9]", "\xE9l\xE8ve=\xE9t\xE9"})},
      {"numbers",
       CrlfLines({"[N]", "a=12abc", "b=-5", "c=+7", "d=abc", "e=", "f=99999", "g=4294967297",
                  "h= 7 ", "i=0x10", "j=-0x10", "k=0o17", "l=0b101", "m=0X1F", "n=\"12\"",
                  "o='-3'", "p=\" 9\"", "q=99999999999999999999", "r=- 5", "s=--5",
                  "t=2147483648", "u=-2147483649", "v=4294967295", "w=1e3",
                  "x=" + std::string(29, '1') + "5", "y=\"" + std::string(35, '1') + "\"",
                  "z=0b" + std::string(27, '1') + "0"})},
      {"a 100,000-character value",
       CrlfLines({"[L]", "before=1", "long=" + std::string(100000, 'v'),
                  "quoted=\"" + std::string(99998, 'q') + "\"", "after=2"})},
      {"a key list longer than 8192 characters",
       "[Many]\r\n" + ManyKeys(1000) + CrlfLines({"[Next]", "n=1"})},
  };
  return files;
}
// clang-format on

class IniProfileDifferentialTest : public ::testing::Test {
 protected:
  // A fresh full path for each file: the profile functions cache by name.
  std::string NewPath() { return dir_.File("case" + std::to_string(++counter_) + ".ini"); }

  test::TempDir dir_;
  int counter_ = 0;
};

TEST_F(IniProfileDifferentialTest, ReadsOfOddFilesMatch) {
  for (const auto& file : OddFiles()) {
    SCOPED_TRACE(file.name);
    const std::string path = NewPath();
    ASSERT_TRUE(platform::WriteWholeFile(path, file.text));
    FlushProfileCache(path);
    const Probes probes = ProbesFor({file.text});
    ExpectSameAnswers(file.name, ProfileAnswers(path, probes),
                      OurAnswers(IniDocument(file.text), probes));
  }
}

struct Write {
  std::string section, key, value;
};

// Applies the writes through the profile functions to one copy of `before`
// and through our engine to another, then asks both engines about both files:
// each file must read alike by both, and (unless `compareFiles` is false) the
// two files alike.
void ExpectSameAfterWrites(const std::string& theirsPath, const std::string& oursPath,
                           const std::optional<std::string>& before,
                           const std::vector<Write>& writes, bool compareFiles = true) {
  if (before) {
    ASSERT_TRUE(platform::WriteWholeFile(theirsPath, *before));
  }
  FlushProfileCache(theirsPath);
  IniDocument ours(before.value_or(std::string()));
  for (const auto& write : writes) {
    ASSERT_TRUE(WritePrivateProfileStringA(write.section.c_str(), write.key.c_str(),
                                           write.value.c_str(), theirsPath.c_str()))
        << write.section << "/" << write.key;
    ASSERT_TRUE(ours.WriteString(write.section, write.key, write.value))
        << write.section << "/" << write.key;
  }
  FlushProfileCache(theirsPath);
  ASSERT_TRUE(platform::WriteWholeFile(oursPath, ours.Text()));
  FlushProfileCache(oursPath);

  const auto theirsText = platform::ReadWholeFile(theirsPath);
  ASSERT_TRUE(theirsText.has_value());
  Probes probes = ProbesFor({*theirsText, ours.Text()});
  for (const auto& write : writes) probes.keys.push_back(write.key);

  const auto theirFileByThem = ProfileAnswers(theirsPath, probes);
  const auto ourFileByThem = ProfileAnswers(oursPath, probes);
  ExpectSameAnswers("their file, read by us", theirFileByThem,
                    OurAnswers(OurDocumentOf(theirsPath), probes));
  ExpectSameAnswers("our file, read by us", ourFileByThem,
                    OurAnswers(OurDocumentOf(oursPath), probes));
  if (compareFiles) ExpectSameAnswers("our file against theirs", theirFileByThem, ourFileByThem);
}

TEST_F(IniProfileDifferentialTest, WritesIntoOddFilesMatch) {
  const std::vector<Write> writes = {
      {"A", "k", "new"},
      {"a", "SPACED", "  two words  "},
      {" A ", "\tkt ", "\"quoted\""},
      {"A", "noeq", "now"},
      {"A", ";comment", "c"},
      {"A", "late", "first A"},
      {"B", "added", "1"},
      {"New", "n", "x"},
      {"new", "N", "y"},
      {"A", "empty", ""},
      {"Q", "q", "'single'"},
      {"", "nameless", "1"},
      {"C D", "c", "-7"},
      {"A", "a;b", "semi"},
      {"E", "bracket]", "[v]"},
  };
  for (const auto& file : OddFiles()) {
    SCOPED_TRACE(file.name);
    ExpectSameAfterWrites(NewPath(), NewPath(), file.text, writes, !file.rewriteChangesMeaning);
  }
}

TEST_F(IniProfileDifferentialTest, ASavedSetMatchesOnANewFile) {
  std::vector<Write> writes = {
      {"General", "ApplicationName", "Untitled"},
      {"General", "HasAppPath", "0"},
      {"General", "DefaultAppPath", "{programfiles}\\Untitled"},
      {"General", "ReadmeFile", ""},
      {"General", "CreateBackupsCheckboxSet", "True"},
      {"List", "List item count", "200"},
  };
  for (int i = 1; i <= 200; ++i) {
    writes.push_back({"List", std::to_string(i),
                      "Action:3|Name:app" + std::to_string(i) +
                          ".exe|Old:old\\a.exe|New:new\\a.exe|Dest:{app}|Reg:0|Force:0"});
  }
  writes.push_back({"General", "ApplicationName", "Renamed"});
  ExpectSameAfterWrites(NewPath(), NewPath(), std::nullopt, writes);
}

TEST_F(IniProfileDifferentialTest, CIniFileSavesMatchTheProfileWrites) {
  const std::string theirs = NewPath();
  const std::string oursPath = NewPath();
  CIniFile ours;
  ours.Init(oursPath);
  const std::vector<Write> writes = {
      {"General", "ApplicationName", "App"},
      {"General", "Language", "3"},
      {"List", "1", "Action:1|Name:x"},
      {"general", "applicationname", " Spaced "},
      {"List", "2", "\"q\""},
  };
  for (const auto& write : writes) {
    ASSERT_TRUE(WritePrivateProfileStringA(write.section.c_str(), write.key.c_str(),
                                           write.value.c_str(), theirs.c_str()));
    ours.SaveStringValue(write.section, write.key, write.value);
  }
  FlushProfileCache(theirs);
  FlushProfileCache(oursPath);
  for (const auto& path : {theirs, oursPath}) {
    SCOPED_TRACE(path);
    CIniFile file;
    file.Init(path);
    EXPECT_EQ(file.EnumerateAllSections(), ProfileSections(theirs));
    for (const auto& section : file.EnumerateAllSections()) {
      EXPECT_EQ(file.EnumerateAllKeys(section), ProfileKeys(theirs, section));
      for (const auto& key : file.EnumerateAllKeys(section)) {
        EXPECT_EQ(file.GetStringValue(section, key),
                  ProfileString(theirs, section, key).value_or(""));
        EXPECT_EQ(file.GetNumericValue(section, key),
                  static_cast<INT>(
                      GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, theirs.c_str())));
      }
    }
  }
}

TEST_F(IniProfileDifferentialTest, APatchSetWeSaveReadsBackThroughTheProfileFunctions) {
  const std::string path = dir_.File("demo.pts");
  CPatchSet set;
  set.PathFileName = path;
  set.ApplicationName = "Demo \"quoted\" app";
  set.ReadmeFile = dir_.File("docs\\readme.txt");
  set.OutputFile = dir_.File("out\\demo.exe");
  for (int i = 1; i <= 300; ++i) {
    auto item = std::make_shared<CPatchItem>();
    item->PatchAction = static_cast<std::int16_t>(i % 3 + 1);
    item->Path = i % 2 ? "{app}\\bin" : "{sys}";
    item->Name = "file " + std::to_string(i) + ".dll";
    item->NewFileName = dir_.File("new\\" + item->Name);
    item->OldFilename = dir_.File("old\\" + item->Name);
    set.Items.Add(item, ItemKey(item->Path, item->Name));
  }
  ASSERT_TRUE(set.SaveToFile());
  FlushProfileCache(path);

  const IniDocument ours = OurDocumentOf(path);
  EXPECT_EQ(ProfileSections(path), (std::vector<std::string>{"General", "List"}));
  for (const std::string section : {"General", "List"}) {
    const auto keys = ProfileKeys(path, section);
    EXPECT_EQ(keys, ours.KeyNames(section));
    for (const auto& key : keys) {
      EXPECT_EQ(ProfileString(path, section, key), ours.GetString(section, key)) << key;
    }
  }
  EXPECT_EQ(ProfileKeys(path, "List").size(), 301u);

  CPatchSet loaded;
  loaded.PathFileName = path;
  ASSERT_TRUE(loaded.LoadFromFile());
  EXPECT_EQ(loaded.Items.Count(), 300);
  EXPECT_EQ(loaded.ApplicationName, set.ApplicationName);
  EXPECT_EQ(loaded.Items.Item(300)->OldFilename, dir_.File("old\\file 300.dll"));
}

}  // namespace
}  // namespace mw
