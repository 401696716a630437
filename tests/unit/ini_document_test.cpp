/*
 * Tests IniDocument, which keeps INI text in memory, answers lookups and listings, and edits that
 * text in place. Each test builds a document from a string. It then compares GetString, GetInt,
 * SectionNames or KeyNames with expected answers, or applies WriteString and compares Text() byte
 * for byte. The shared kOddText sample mixes CRLF, LF and lone CR line ends with duplicates,
 * quotes, comment-like keys, an empty header and a missing final line break.
 */
#include "core/common/ini_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mw {
namespace {

using namespace std::string_literals;
using Names = std::vector<std::string>;

// One document with most of the oddities a hand-edited file can have.
const std::string kOddText =
    "pre=1\r\n"
    "\r\n"
    "[A]\r\n"
    "k=1\r\n"
    "  spaced  =  val  \r\n"
    "\tkt\t=\tv\t\n"
    "noeq\r\n"
    ";comment=3\r\n"
    "empty=\r\n"
    "q1=\"x\"\r\n"
    "q2='y'\r\n"
    "q3=\"z\r\n"
    "q4=\" in \"\r\n"
    "k=dup\r\n"
    "shadow\r\n"
    "shadow=hidden\r\n"
    "[B]\rb=2\r"
    "[a]\r\n"
    "k=3\r\n"
    "late=4\r\n"
    "[ C D ]\n"
    "c=5\n"
    "[]\r\n"
    "never=6\r\n"
    "[E]\r\n"
    "=first\r\n"
    "e=7";

TEST(IniDocumentTest, ReadsAnswerAsTheProfileFunctions) {
  const IniDocument document(kOddText);
  struct Case {
    std::string section;
    std::string key;
    std::optional<std::string> value;
  };
  // nullopt marks a miss. Traced from the sample: "noeq" and "shadow" hit lines without '=' and so
  // read as missing, and the later "shadow=hidden" is never reached. The section opened by "[]" is
  // not the one an empty section name reads. The last case is kept whole by the s suffix and still
  // matches "k", because a name counts only up to its first NUL.
  const Case cases[] = {
      {"A", "k", "1"},
      {"a", "K", "1"},       // case-insensitive; the first [A] wins
      {" A ", "\tk ", "1"},  // names given are trimmed
      {"A", "spaced", "val"},
      {"A", "kt", "v"},
      {"A", "noeq", std::nullopt},  // no '=': missing
      {"A", ";comment", "3"},       // comments are found by name
      {"A", "comment", std::nullopt},
      {"A", "empty", ""},
      {"A", "q1", "x"},
      {"A", "q2", "y"},
      {"A", "q3", "\"z"},
      {"A", "q4", " in "},
      {"A", "shadow", std::nullopt},  // the first line of a key wins
      {"A", "late", std::nullopt},    // only in the second [a]
      {"B", "b", "2"},                // lone CR ends lines
      {"C D", "c", "5"},
      {"", "pre", "1"},  // text before the first header
      {"", "never", std::nullopt},
      {"E", "", "first"},
      {"E", "e", "7"},  // no final line break
      {"Z", "k", std::nullopt},
      {"A", "k\0ignored"s, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section + "/" + c.key);
    EXPECT_EQ(document.GetString(c.section, c.key), c.value);
  }
}

TEST(IniDocumentTest, EnumeratesAsTheProfileFunctions) {
  const IniDocument document(kOddText);
  // Sections are listed in file order, and "A" and "a" stay separate entries. The empty "[]"
  // header and the text before the first header are left out.
  EXPECT_EQ(document.SectionNames(), (Names{"A", "B", "a", "C D", "E"}));
  // Lines without '=' and lines starting with ';' are left out, while duplicate keys are kept.
  // "shadow" appears once, from its valued line.
  EXPECT_EQ(document.KeyNames("A"),
            (Names{"k", "spaced", "kt", "empty", "q1", "q2", "q3", "q4", "k", "shadow"}));
  // Both names list the first section matching ignoring case, so "late" from the second [a] never
  // shows up.
  EXPECT_EQ(document.KeyNames("a"), document.KeyNames("A"));
  EXPECT_EQ(document.KeyNames("C D"), (Names{"c"}));
  EXPECT_EQ(document.KeyNames(" C D "), Names{});  // listing does not trim the name
  EXPECT_EQ(document.KeyNames(""), (Names{"pre"}));
  EXPECT_EQ(document.KeyNames("E"), Names{});  // a list that starts with an empty name
  EXPECT_EQ(document.KeyNames("Z"), Names{});

  // Together with [E], an empty key name leaves the list empty only when it comes first. Here it
  // is listed in place, and the comment line is skipped.
  const IniDocument middleEmpty("[H]\r\nk=1\r\n=v\r\n;c=2\r\nj=3\r\n");
  EXPECT_EQ(middleEmpty.KeyNames("H"), (Names{"k", "", "j"}));
}

// Text() must return the construction input unchanged, including a byte order mark, stray CR
// bytes, a trailing 0x1A byte and an embedded NUL (hence the s suffix).
TEST(IniDocumentTest, TextComesBackByteForByte) {
  const std::string texts[] = {
      kOddText, "", "\xEF\xBB\xBF[A]\nk=1", "k=v\r\r\n\n\r[x]\x1a", "[A]\r\nk=a\0b\r\n"s,
  };
  for (const auto& text : texts) EXPECT_EQ(IniDocument(text).Text(), text);
}

TEST(IniDocumentTest, ByteOrderMarkIsSkippedAndKept) {
  // The three-byte UTF-8 byte order mark is skipped for parsing, so "k0" is found in the nameless
  // section.
  IniDocument document("\xEF\xBB\xBFk0=1\n[A]\nk=2\n");
  EXPECT_EQ(document.GetString("", "k0"), "1");
  EXPECT_EQ(document.SectionNames(), (Names{"A"}));
  ASSERT_TRUE(document.WriteString("", "k1", "x"));
  // The new key goes after the last line of the nameless section, before [A]. It ends in CRLF
  // although the rest uses LF, and the mark stays at the front.
  EXPECT_EQ(document.Text(), "\xEF\xBB\xBFk0=1\nk1=x\r\n[A]\nk=2\n");
}

TEST(IniDocumentTest, WritesEditInPlace) {
  struct Write {
    std::string section, key, value;
  };
  struct Case {
    std::string name;
    std::string before;
    std::vector<Write> writes;
    std::string after;
  };
  // Traced: an empty value is filled in right after '=', before its blanks, and a write to "a"
  // edits the first [A]. A new key follows the last non-blank line, comments included, so blank
  // lines stay before the next header. A missing final break gets CRLF first, " " trims to the
  // nameless section, and a section name goes between brackets as given.
  const Case cases[] = {
      {"replace keeps the blanks around the value",
       "; settings\r\n[A]\r\n  k  =  old  \r\n",
       {{"A", "k", "new"}},
       "; settings\r\n[A]\r\n  k  =  new  \r\n"},
      {"replace an empty value", "[A]\r\nk=   \r\n", {{"a", "K", "v"}}, "[A]\r\nk=v   \r\n"},
      {"a key without '=' gets one",
       "[A]\nnoeq\nnoeq=later\n",
       {{"A", "noeq", "5"}},
       "[A]\nnoeq=5\nnoeq=later\n"},
      {"only the first of duplicate keys and sections",
       "[A]\nk=1\nk=2\n[a]\nk=3\n",
       {{"A", "k", "x"}, {"a", "late", "y"}},
       "[A]\nk=x\nk=2\nlate=y\r\n[a]\nk=3\n"},
      {"new key after the last non-blank line",
       "[A]\r\nk=1\r\n; about B\r\n\r\n\r\n[B]\r\n",
       {{"A", "n", "2"}},
       "[A]\r\nk=1\r\n; about B\r\nn=2\r\n\r\n\r\n[B]\r\n"},
      {"new key right after the header of an empty section",
       "[A]\n\n[B]\n",
       {{"A", "n", "2"}},
       "[A]\nn=2\r\n\n[B]\n"},
      {"missing final line break", "[A]\r\nk=1", {{"A", "n", "2"}}, "[A]\r\nk=1\r\nn=2\r\n"},
      {"missing final line break after a header", "[A]", {{"A", "n", "2"}}, "[A]\r\nn=2\r\n"},
      {"new section at the end", "[A]\nk=1", {{"B", "n", "2"}}, "[A]\nk=1\r\n[B]\r\nn=2\r\n"},
      {"new section in an empty text",
       "",
       {{"General", "ApplicationName", "Untitled"}},
       "[General]\r\nApplicationName=Untitled\r\n"},
      {"names are trimmed", "", {{" S ", "\tk ", "v"}, {"s", "k", "w"}}, "[S]\r\nk=w\r\n"},
      {"the nameless section",
       "\r\n[A]\r\n",
       {{"", "p", "1"}, {" ", "q", "2"}},
       "p=1\r\nq=2\r\n\r\n[A]\r\n"},
      {"a comment is a key", "[A]\r\n;c=1\r\n", {{"A", ";c", "2"}}, "[A]\r\n;c=2\r\n"},
      {"values are written as given", "", {{"A", "k", " \"q\" "}}, "[A]\r\nk= \"q\" \r\n"},
      {"a section name with brackets",
       "",
       {{"a]b", "k", "1"}, {"[x", "k", "2"}},
       "[a]b]\r\nk=1\r\n[[x]\r\nk=2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniDocument document(c.before);
    for (const auto& write : c.writes) {
      // After every write, the live document must answer as a fresh parse of its own Text() does,
      // so the stored lines and the text cannot drift apart.
      ASSERT_TRUE(document.WriteString(write.section, write.key, write.value));
      EXPECT_EQ(document.GetString(write.section, write.key),
                IniDocument(document.Text()).GetString(write.section, write.key));
    }
    EXPECT_EQ(document.Text(), c.after);
  }
}

TEST(IniDocumentTest, WritesThatWouldCreateOtherLinesAreRefused) {
  struct Case {
    std::string section, key, value;
  };
  // Refused are line breaks or NUL in any part, '=' in a key, and keys that would make the written
  // line a header. These are "[x]" and " [k] " after trimming, and "[x" with value "y]", which
  // would give the line "[x=y]".
  const Case cases[] = {
      {"A", "k", "a\r\nb=c"}, {"A", "k", "a\nb"}, {"A", "k", "a\rb"}, {"A", "k", "a\0b"s},
      {"A\r\n[B", "k", "v"},  {"A\0"s, "k", "v"}, {"A", "k\n", "v"},  {"A", "k\0"s, "v"},
      {"A", "a=b", "v"},      {"A", "[x]", "v"},  {"A", "[x", "y]"},  {"A", " [k] ", "v"},
  };
  const std::string text = "[A]\r\nk=1\r\n";
  for (const auto& c : cases) {
    IniDocument document(text);
    // The static CanWrite must agree with WriteString, which on refusal returns false and leaves
    // the text as it was.
    EXPECT_FALSE(IniDocument::CanWrite(c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_FALSE(document.WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_EQ(document.Text(), text);
  }
  // Brackets are harmless elsewhere.
  EXPECT_TRUE(IniDocument::CanWrite("A", "k]", "[v]"));
  // The written lines "k]=[v]" and "[k=v" do not read as headers, so both are allowed.
  EXPECT_TRUE(IniDocument::CanWrite("A", "[k", "v"));
}

TEST(IniDocumentTest, ReadsIntegersWithTheDefaultForMissingAndEmptyValues) {
  // Traced: " -12x " stops at 'x' to give -12, and "0x1f" loses its quotes and reads as hex 31. An
  // empty value, a line without '=', a missing key and a missing section all give the default.
  const IniDocument document("[I]\r\nn= -12x \r\nq=\"0x1f\"\r\nempty=\r\nnoeq\r\n");
  EXPECT_EQ(document.GetInt("I", "n", -1), -12);
  EXPECT_EQ(document.GetInt("I", "q", -1), 31);
  EXPECT_EQ(document.GetInt("I", "empty", -1), -1);
  EXPECT_EQ(document.GetInt("I", "noeq", 5), 5);
  EXPECT_EQ(document.GetInt("I", "missing", 5), 5);
  EXPECT_EQ(document.GetInt("J", "n", 5), 5);
}

// A quadratic step anywhere (rescanning the text or the section, shifting
// lines on every insert) would make these sizes take minutes instead of a
// moment.
TEST(IniDocumentTest, LargeDocumentsLoadReadAndWriteKeyByKey) {
  constexpr int kKeys = 100000;
  std::string text = "[First]\r\n";
  for (int i = 0; i < kKeys; ++i)
    text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  text += "\r\n[Last]\r\n";

  IniDocument document(text);
  for (int i = 0; i < kKeys; i += 1) {
    // The lookups use letter cases other than the file's, so each one also checks case-insensitive
    // matching.
    ASSERT_EQ(document.GetInt("first", "KEY" + std::to_string(i), -1), i);
  }
  // New keys land inside the document, before the blank line and [Last].
  for (int i = 0; i < kKeys; ++i) {
    // Each new key lands after the one written before it, so the "New" keys follow Key99999 in
    // write order.
    ASSERT_TRUE(document.WriteString("First", "New" + std::to_string(i), std::to_string(-i)));
  }
  for (int i = 0; i < kKeys; ++i) {
    ASSERT_TRUE(document.WriteString("First", "Key" + std::to_string(i), "v" + std::to_string(i)));
  }

  const IniDocument reloaded(document.Text());
  const Names keys = reloaded.KeyNames("First");
  // Twice kKeys: every original key plus every new one, with New0 right after the last original at
  // index kKeys.
  ASSERT_EQ(keys.size(), 2u * kKeys);
  EXPECT_EQ(keys.front(), "Key0");
  EXPECT_EQ(keys[kKeys], "New0");
  EXPECT_EQ(keys.back(), "New" + std::to_string(kKeys - 1));
  EXPECT_EQ(reloaded.GetString("First", "Key77777"), "v77777");
  EXPECT_EQ(reloaded.GetString("First", "New77777"), "-77777");
  EXPECT_EQ(reloaded.SectionNames(), (Names{"First", "Last"}));
  EXPECT_TRUE(document.Text().ends_with("New99999=-99999\r\n\r\n[Last]\r\n"));
}

TEST(IniDocumentTest, LongValuesAndKeyListsHaveNoLimit) {
  IniDocument document;
  const std::string value(100000, 'v');
  // Written with its quotes, the 100000-character value must read back without them.
  ASSERT_TRUE(document.WriteString("A", "long", "\"" + value + "\""));
  Names expected;
  for (int i = 0; i < 2000; ++i) {
    expected.push_back("SomewhatLongKeyName" + std::to_string(i));
    ASSERT_TRUE(document.WriteString("B", expected.back(), "1"));
  }
  const IniDocument reloaded(document.Text());
  EXPECT_EQ(reloaded.GetString("A", "long"), value);
  EXPECT_EQ(reloaded.KeyNames("B"), expected);
}

}  // namespace
}  // namespace mw
