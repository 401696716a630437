// CFile, CTempFile, CShell and CResourceBinaryFile against the real system.
#include <gtest/gtest.h>

#include "core/common/error.h"
#include "core/engine/helpers/file.h"
#include "core/engine/helpers/resource_binary_file.h"
#include "core/engine/helpers/shell.h"
#include "core/engine/helpers/temp_file.h"
#include "platform/command_line.h"
#include "platform/file_system.h"
#include "support/engine_doubles.h"
#include "support/raised.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// CError::Number is a signed 32-bit value, so expected codes written as unsigned hex are cast the
// same way; any code with the top bit set, like 0x8004440F, compares as a negative number.
std::int32_t Number(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// Each test gets its own fresh test::TempDir in dir_, so names such as missing.txt are absent when
// the test starts.
class EngineHelpersTest : public ::testing::Test {
 protected:
  // Turns the native path of a file in the test folder into the path form the helpers take, the
  // same form used for the expected values below.
  std::string Path(const std::string& name) const {
    return platform::FromNativePath(dir_.File(name));
  }
  // Uses EXPECT rather than ASSERT, so a failed write is reported but the test goes on. Returning
  // the path lets a case list create and name a file in one step.
  std::string Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(platform::WriteWholeFile(Path(name), bytes));
    return Path(name);
  }
  test::TempDir dir_;
};

TEST_F(EngineHelpersTest, FileAnswersAboutFilesFoldersAndWildcards) {
  // 16 raw bytes: 5 for the first line, 4 for the second with a lone CR, 7 for the third. Contents
  // is expected to give every line a CR LF and drop the final break, while Size counts the bytes
  // as stored.
  const std::string file = Write("notes.txt", "one\r\ntwo\rthree\r\n");
  const std::string folder = platform::FromNativePath(dir_.Path());
  CFile info;
  info.Init(file);
  EXPECT_TRUE(info.Exists());
  EXPECT_EQ(info.Size(), 16);
  EXPECT_EQ(info.Contents(), "one\r\ntwo\r\nthree");
  EXPECT_EQ(info.Attributes() & platform::kAttrDirectory, 0u);
  // FilePath is the containing folder with no trailing separator, so for a file in the test folder
  // it equals that folder's path.
  EXPECT_EQ(info.FilePath(), folder);

  struct ExistsCase {
    std::string path;
    bool exists;
  };
  // A wildcard pattern exists when at least one file matches it; an empty path is reported as
  // absent rather than raising.
  const ExistsCase cases[] = {{folder, true},
                              {Path("*.txt"), true},
                              {Path("*.none"), false},
                              {Path("missing.txt"), false},
                              {"", false}};
  for (const ExistsCase& c : cases) {
    CFile probe;
    probe.Init(c.path);
    EXPECT_EQ(probe.Exists(), c.exists) << c.path;
  }
  // Attributes also works on a folder and sets the directory bit there, unlike on the plain file
  // above.
  CFile dirInfo;
  dirInfo.Init(folder);
  EXPECT_NE(dirInfo.Attributes() & platform::kAttrDirectory, 0u);
}

// Every case uses a fresh CFile, so one failure leaves no state for the next; every raised error
// must name CFile, prefixed by the program name, as its source.
TEST_F(EngineHelpersTest, FileRaisesItsNumberedErrors) {
  const std::string missing = Path("missing.txt");
  const std::string notInitialized =
      "Object not properly initialized. Set the PathFileName property to a non-empty value first";
  struct Case {
    const char* name;
    std::function<void(CFile&)> operation;
    std::string path;
    std::uint32_t number;
    std::string message;
  };
  // Init accepts an empty path and the check waits until a property needs it, which raises the
  // not-initialized error. A missing file gives a different number. SetPathFileName refuses an
  // empty name at once, even on an object set up with a valid path.
  const Case cases[] = {
      {"Size, missing", [](CFile& f) { f.Size(); }, missing, 0x8004440F, "File not found"},
      {"Contents, missing", [](CFile& f) { f.Contents(); }, missing, 0x8004440F, "File not found"},
      {"Attributes, missing", [](CFile& f) { f.Attributes(); }, missing, 0x8004440F,
       "File not found"},
      {"Size, empty", [](CFile& f) { f.Size(); }, "", 0x8004440D, notInitialized},
      {"FilePath, empty", [](CFile& f) { f.FilePath(); }, "", 0x8004440D, notInitialized},
      {"PathFileName empty", [](CFile& f) { f.SetPathFileName(""); }, missing, 0x8004440E,
       "Invalid file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFile file;
    file.Init(c.path);
    // RaisedBy runs the call and hands back the CError it raised for the checks below.
    const CError error = test::RaisedBy([&] { c.operation(file); });
    EXPECT_EQ(error.Number(), Number(c.number));
    EXPECT_EQ(error.Description(), c.message);
    EXPECT_EQ(error.Source(), ProgramName() + ".CFile");
  }
}

TEST_F(EngineHelpersTest, FilePathAndIsFolderFollowTheirRules) {
  // FilePath cuts at the last separator, so C:\Sets\x.pts gives C:\Sets. A path that already ends
  // in a separator comes back unchanged, and a bare name with no separator comes back whole.
  const std::pair<std::string, std::string> paths[] = {
      {"C:\\Sets\\x.pts", "C:\\Sets"}, {"C:\\Sets\\", "C:\\Sets\\"}, {"x.pts", "x.pts"}};
  for (const auto& [path, folder] : paths) {
    CFile file;
    file.Init(path);
    EXPECT_EQ(file.FilePath(), folder) << path;
  }
  const std::string folder = platform::FromNativePath(dir_.Path());
  // IsFolder trims surrounding blanks before testing, so the padded folder name still counts;
  // empty, blank, plain-file and missing names are all false. On Windows a drive root counts with
  // or without its separator; elsewhere a single backslash names a folder.
  const std::pair<std::string, bool> names[] = {
      {folder, true},
      {"  " + folder + " ", true},
      {Write("f.txt", "x"), false},
      {"", false},
      {"   ", false},
      {Path("missing"), false},
#ifdef _WIN32
      {"C:\\", true},
      {"C:", true},
#else
      {"\\", true},
#endif
  };
  for (const auto& [name, isFolder] : names) {
    EXPECT_EQ(CFile::IsFolder(name), isFolder) << "'" << name << "'";
  }
}

TEST_F(EngineHelpersTest, TempFileMakesNewEmptyFilesWithThePrefix) {
  CTempFile temp;
  EXPECT_EQ(temp.Prefix(), "???");
  const std::string tempPath = temp.GetTempPath();
  EXPECT_EQ(tempPath.back(), '\\');
  EXPECT_EQ(temp.Path(), tempPath);
  temp.SetPath(platform::FromNativePath(dir_.Path()));
  temp.SetPrefix("ptcextra");
  // Each call creates a new empty file, so two calls in a row must give two different names, both
  // zero bytes long.
  const std::string first = temp.GetTempFile();
  const std::string second = temp.GetTempFile();
  EXPECT_NE(first, second);
  for (const std::string& name : {first, second}) {
    EXPECT_EQ(platform::FileSize(name), 0u) << name;
    const std::string fileName = name.substr(name.find_last_of('\\') + 1);
    EXPECT_TRUE(fileName.starts_with("ptc")) << fileName;
    // Only three characters of the prefix are used.
    EXPECT_FALSE(fileName.starts_with("ptcextra")) << fileName;
  }

  // An empty prefix is refused when it is set, but a folder that does not exist is only found when
  // GetTempFile tries to make a name there.
  const CError prefix = test::RaisedBy([&] { temp.SetPrefix(""); });
  EXPECT_EQ(prefix.Number(), Number(0x8004477D));
  EXPECT_EQ(prefix.Description(), "Invalid prefix. Use a 3 characters string");
  temp.SetPath(Path("missing_folder"));
  const CError name = test::RaisedBy([&] { temp.GetTempFile(); });
  EXPECT_EQ(name.Number(), Number(0x8004477F));
  EXPECT_EQ(name.Description(), "Cannot get temporary file name");
}

TEST_F(EngineHelpersTest, ShellRunsAProgramToItsEndAndReportsWhatFails) {
  CShell shell;
  // LaunchProgram waits for the program to end and returns its exit code; the compiler built
  // beside the test binary is the program run here.
  const std::string compiler = test::SiblingProgram("QvPC");
  // The compiler's own usage error (exit code 2) proves it ran with the arguments.
  EXPECT_EQ(shell.LaunchProgram(compiler, "\"only one\"", "", platform::WindowShow::kHidden), 2);
  // The third argument is the working folder; the call above shows that an empty one is accepted.
  EXPECT_EQ(shell.LaunchProgram(compiler, "--help", dir_.Path(), platform::WindowShow::kHidden), 0);

  // A path that does not exist gives File not found with CShell as the source. A file that exists
  // but holds plain text reaches process creation and fails there with a different number.
  const CError missing = test::RaisedBy(
      [&] { shell.LaunchProgram(Path("none.exe"), "", "", platform::WindowShow::kHidden); });
  EXPECT_EQ(missing.Number(), Number(0x80044679));
  EXPECT_EQ(missing.Description(), "File not found");
  EXPECT_EQ(missing.Source(), ProgramName() + ".CShell");
  const std::string notAProgram = Write("text.exe", "plain text");
  const CError refused = test::RaisedBy(
      [&] { shell.LaunchProgram(notAProgram, "", "", platform::WindowShow::kHidden); });
  EXPECT_EQ(refused.Number(), Number(0x80044685));
  EXPECT_EQ(refused.Description(), "Cannot create process");

  // OpenFolder on a missing folder may fail at either of two points, so either number is accepted,
  // and the actual one is printed in hex when neither matches.
  const CError folder = test::RaisedBy([&] { shell.OpenFolder(Path("no such folder")); });
  EXPECT_TRUE(folder.Number() == Number(0x80044679) || folder.Number() == Number(0x8004467A))
      << std::hex << folder.Number() << " " << folder.Description();
}

TEST_F(EngineHelpersTest, ResourceExportReplacesOrAppends) {
  // The in-memory library gives resource 101 seven bytes and resource 7 none.
  test::MemoryResources library;
  library.Add(101, "RUNTIME");
  library.Add(7, "");
  CResourceBinaryFile resource(library);
  // The id is 0 until SetResourceID is called.
  EXPECT_EQ(resource.ResourceID(), platform::ResourceId(std::uint16_t{0}));
  resource.SetResourceID(101);
  resource.SetFileName(Write("out.exe", std::string(5000, 'x')));
  // With true the export replaces the 5000-byte file, leaving only the resource bytes.
  resource.ExportToFile(true);
  EXPECT_EQ(platform::ReadWholeFile(resource.FileName()), "RUNTIME");
  // With false the export appends, so the resource text now appears twice.
  resource.ExportToFile(false);
  EXPECT_EQ(platform::ReadWholeFile(resource.FileName()), "RUNTIMERUNTIME");
  resource.SetResourceID(7);
  // An empty resource exported with true truncates the file to zero bytes.
  resource.ExportToFile(true);
  EXPECT_EQ(platform::FileSize(resource.FileName()), 0u);

  struct Case {
    const char* name;
    std::function<void()> operation;
    std::uint32_t number;
    std::string message;
  };
  // 70000 does not fit the 16-bit id and -1 is negative, and both are refused with the same
  // number. SetFileName refuses an empty name at once, but a blank one is only caught when
  // ExportToFile runs. An id with no resource behind it raises the general component failure.
  const Case cases[] = {
      {"id too large", [&] { resource.SetResourceID(70000); }, 0x800447E2,
       "Invalid resource identifier"},
      {"negative id", [&] { resource.SetResourceID(-1); }, 0x800447E2,
       "Invalid resource identifier"},
      {"empty name", [&] { resource.SetFileName(""); }, 0x800447E1, "Invalid file name"},
      {"blank name at export",
       [&] {
         // A separate object, so the blank name does not carry over to resource in the next case.
         CResourceBinaryFile blank(library);
         blank.SetResourceID(101);
         blank.SetFileName("   ");
         blank.ExportToFile(true);
       },
       0x800447E1, "Invalid file name"},
      {"no such resource",
       [&] {
         // This changes resource's id as a side effect; as the last case it affects no later
         // check.
         resource.SetResourceID(102);
         resource.ExportToFile(true);
       },
       0x800447E3, "CResourceBinaryFile component failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CError error = test::RaisedBy(c.operation);
    EXPECT_EQ(error.Number(), Number(c.number));
    EXPECT_EQ(error.Description(), c.message);
  }
}

// Splits as the Windows C runtime does: blanks and tabs separate, quotes group and vanish, and
// backslashes stay literal unless a quote follows. In the traced cases a\\b keeps both
// backslashes. Two backslashes before a quote give one backslash and open a quoted run, so the
// result is \q q. A backslash before a quote gives a literal quote, and quotes inside a word join
// ab, c d and ef into one argument. Empty text gives no arguments.
TEST(SplitArgumentTextTest, FollowsTheWindowsRuntimeRules) {
  struct Case {
    std::string text;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", {}},
      {"  a  b\tc ", {"a", "b", "c"}},
      {"\"C:\\Program Files\\x.exe\" \"\" end", {"C:\\Program Files\\x.exe", "", "end"}},
      {"a\\\\b \\\\\"q q\"", {"a\\\\b", "\\q q"}},
      {"\\\"lit\\\"", {"\"lit\""}},
      {"ab\"c d\"ef", {"abc def"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SplitArgumentText(c.text), c.arguments) << c.text;
  }
}

}  // namespace
}  // namespace mw
