/*
 * Checks CFileFinder, which walks a folder tree from StartPath matching FilePattern and either
 * reports each entry to an IFileFinderEvents listener or collects the matches into a 1-based list.
 * Init sets the pattern, start path, recursion and style, FindFiles runs the search, and Count and
 * Files read the result. The two variants raise the same faults with different numbers and texts,
 * always with CFileFinder as the source.
 */
#include "core/common/file_finder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/common/error.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Turns every callback into a line, so a whole search can be compared with one expected list.
class Recorder : public IFileFinderEvents {
 public:
  void SearchingDirectory(const std::string& path) override { events.push_back("dir " + path); }
  void FoundFile(const std::string& fileName) override { events.push_back("file " + fileName); }
  void Finished() override { events.push_back("finished"); }
  std::vector<std::string> events;
};

// low\B.txt, low\a.txt, low\sub\c.dll, low\.hidden\d.dll
std::string MakeTree(const test::TempDir& dir) {
  // The dot-named folder shows that the walk lists it but does not enter it.
  const auto root = std::filesystem::path(dir.File("low"));
  std::filesystem::create_directories(root / "sub");
  std::filesystem::create_directories(root / ".hidden");
  for (const char* name : {"B.txt", "a.txt", "sub/c.dll", ".hidden/d.dll"}) {
    std::ofstream(root / name) << name;
  }
  return platform::FromNativePath(root.string());
}

// Returns the raised number as an offset from kObjectErrorBase, or 0 when nothing is raised, and
// stores the description if asked; the source check runs for every raised error.
std::uint32_t NumberOf(const std::function<void()>& operation, std::string* text = nullptr) {
  try {
    operation();
  } catch (const CError& error) {
    if (text) *text = error.Description();
    EXPECT_EQ(error.Source(), ProgramName() + ".CFileFinder");
    return static_cast<std::uint32_t>(error.Number()) - kObjectErrorBase;
  }
  return 0;
}

TEST(FileFinderTest, EventsInNameOrderWithSubfolders) {
  test::TempDir dir;
  const std::string low = MakeTree(dir);
  Recorder recorder;
  CFileFinder finder(&recorder);
  finder.Init("*.*", low, true, kFinderEvents);
  finder.FindFiles();
  // Entries come in case-insensitive name order, so a.txt precedes B.txt. The '.' and '..' entries
  // and folders are reported as files, each dir event ends in a backslash, and sub is entered
  // right after it is listed. Count is the number of file events, nine.
  const std::vector<std::string> expected = {
      "dir " + low + "\\",         "file " + low + "\\.",          "file " + low + "\\..",
      "file " + low + "\\.hidden", "file " + low + "\\a.txt",      "file " + low + "\\B.txt",
      "file " + low + "\\sub",     "dir " + low + "\\sub\\",       "file " + low + "\\sub\\.",
      "file " + low + "\\sub\\..", "file " + low + "\\sub\\c.dll", "finished",
  };
  EXPECT_EQ(recorder.events, expected);
  EXPECT_EQ(finder.Count(), 9);
}

TEST(FileFinderTest, ListStyleWithAPattern) {
  test::TempDir dir;
  const std::string low = MakeTree(dir);
  CFileFinder finder;
  int folders = 0;
  finder.EnteringFolder = [&] { ++folders; };
  // The pattern matches regardless of case, and a start path that already ends in a backslash
  // gives no doubled separator in the results.
  finder.Init("*.TXT", low + "\\", true, kFinderList);
  finder.FindFiles();
  ASSERT_EQ(finder.Count(), 2);
  EXPECT_EQ(finder.Files(1), low + "\\a.txt");
  EXPECT_EQ(finder.Files(2), low + "\\B.txt");
  EXPECT_EQ(folders, 2);  // low and sub; .hidden is not entered
  // A non-recursive *.* lists the six entries of low itself: ., .., .hidden, a.txt, B.txt and sub.
  finder.Init("*.*", low, false, kFinderList);
  finder.FindFiles();
  EXPECT_EQ(finder.Count(), 6);
}

TEST(FileFinderTest, ErrorsOfBothVariants) {
  struct Case {
    const char* what;
    std::function<void(CFileFinder&)> operation;
    std::uint32_t builder;
    std::uint32_t diagnostics;
  };
  test::TempDir dir;
  const std::string folder = platform::FromNativePath(dir.Path());
  // Each fault has a different offset in the two variants; for example an empty pattern is 17442
  // in the default variant but 17441 in diagnostics. Style 0 reports events, 1 builds the list,
  // and 2 is refused.
  const Case cases[] = {
      {"FindFiles uninitialised",
       [](CFileFinder& f) {
         f.FilePattern.clear();
         f.FindFiles();
       },
       17441, 17447},
      {"empty pattern", [&](CFileFinder& f) { f.Init("", folder, false, 0); }, 17442, 17441},
      {"empty start path", [](CFileFinder& f) { f.Init("*", "", false, 0); }, 17443, 17442},
      {"bad style", [&](CFileFinder& f) { f.Init("*", folder, false, 2); }, 17444, 17443},
      {"subscript",
       [&](CFileFinder& f) {
         f.Init("*.none", folder, false, 1);
         f.FindFiles();
         (void)f.Files(1);
       },
       17445, 17444},
      {"files in event style",
       [&](CFileFinder& f) {
         f.Init("*", folder, false, 0);
         f.FindFiles();
         (void)f.Files(1);
       },
       17446, 17445},
      {"count before a search", [](CFileFinder& f) { (void)f.Count(); }, 17447, 17446},
  };
  for (const auto& c : cases) {
    // Fresh objects for each case, so nothing from one operation affects the next.
    CFileFinder builder;
    CFileFinder diagnostics(nullptr, FinderVariant::kDiagnostics);
    EXPECT_EQ(NumberOf([&] { c.operation(builder); }), c.builder) << c.what;
    EXPECT_EQ(NumberOf([&] { c.operation(diagnostics); }), c.diagnostics) << c.what;
  }
  // The two variants also word the not-initialized error differently.
  std::string text;
  CFileFinder diagnostics(nullptr, FinderVariant::kDiagnostics);
  diagnostics.StartPath.clear();
  NumberOf([&] { diagnostics.FindFiles(); }, &text);
  EXPECT_EQ(text, "Object not initialized - please set FilePattern and StartPath");
  CFileFinder builder;
  NumberOf([&] { builder.FindFiles(); }, &text);
  EXPECT_EQ(text,
            "Object not properly initialized. Set the FilePattern and StartPath properties first");
}

}  // namespace
}  // namespace mw
