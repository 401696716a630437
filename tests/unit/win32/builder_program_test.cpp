// MwBuilder.exe started as a user or a script starts it, and driven from
// outside: a set opened from the command line and read back from the tree,
// a build watched in the status pane, Stop Build during a slow build, the
// save question when the window closes (each button), /build /quit without
// a person and /min. Screenshots go to $MW_ARTEFACTS.
#include <windows.h>

#include <commctrl.h>

#include "core/common/utf8.h"
#include "core/engine/patcher_reader.h"
#include "support/run_program.h"
#include "support/sample_patch_set.h"
#include "unit/win32/builder_fixture.h"

namespace mw::test {
namespace {

using gui::Command;
using gui::State;
using gui::WaitUntil;

constexpr int kEnabled = 1;

bool HasItem(const std::vector<gui::TreeItemView>& items, const std::string& text, int depth) {
  for (const gui::TreeItemView& item : items) {
    if (item.text == text && item.depth == depth) return true;
  }
  return false;
}

// The splash window of the builder, once it stands on the screen.
HWND VisibleSplash(const gui::Launch& builder) {
  return gui::WaitFor([&]() -> HWND {
    HWND w = gui::FindTopWindow(builder.Id(), kSplashClass);
    return w && IsWindowVisible(w) ? w : nullptr;
  });
}

// Photographs the splash and checks that the screen shows its own artwork:
// the title band's blue on both sides of the title and the grey status line
// along the bottom edge, not what was behind it.
void ExpectSplashPainted(HWND splash, const std::string& name) {
  const ScreenPicture picture = gui::TakePhotograph(splash, name);
  ASSERT_FALSE(picture.Empty()) << name;
  constexpr COLORREF kBand = RGB(49, 97, 214);
  EXPECT_EQ(picture.At(150, 16), kBand) << name;
  EXPECT_EQ(picture.At(340, 112), kBand) << name;
  EXPECT_EQ(picture.At(picture.width - 3, picture.height - 4), GetSysColor(COLOR_BTNFACE)) << name;
}

// Closes the window and answers the save question, when one comes, with `button`.
void RequestClose(HWND main) { PostMessageW(main, WM_CLOSE, 0, 0); }

TEST_F(BuilderTest, OpensTheSetNamedOnTheCommandLineAndShowsItsTree) {
  auto builder = Start("\"" + set_.PathFileName + "\"");
  ASSERT_TRUE(builder->Started());
  // The splash window stands while the builder loads, and in front of the
  // main window for a moment after that is shown.
  HWND splash = VisibleSplash(*builder);
  ASSERT_NE(splash, nullptr) << "no splash window";
  HWND main = builder->MainWindow(kMainClass);
  ASSERT_NE(main, nullptr);
  ExpectSplashPainted(splash, "builder-splash");
  EXPECT_TRUE(WaitUntil([&] {
    return gui::WindowText(main) == "Quiverly Mendwell 2001 - [sample.pts]";
  })) << gui::WindowText(main);
  HWND tree = Tree(main);
  ASSERT_NE(tree, nullptr);
  std::vector<gui::TreeItemView> items;
  ASSERT_TRUE(WaitUntil([&] {
    items = gui::ReadTree(tree);
    return HasItem(items, "notes.txt", 3);
  }));
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].text, "Destination Computer");
  EXPECT_TRUE(HasItem(items, "{app}", 1));
  EXPECT_TRUE(HasItem(items, "bin", 2));
  EXPECT_TRUE(HasItem(items, "core.dll", 3));
  EXPECT_TRUE(HasItem(items, "app.exe", 2));
  EXPECT_TRUE(HasItem(items, "legacy.txt", 2));
  EXPECT_EQ(StatusBarText(main), "Patch set '" + set_.PathFileName + "' loaded.");
  // The splash goes about a second after the window is first activated.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(splash); }));
  EXPECT_TRUE(gui::Photograph(main, "builder-main"));

  RequestClose(main);
  EXPECT_EQ(builder->Wait().value_or(12345), 0u);
  EXPECT_EQ(BuilderSettings().count("Settings\\Actions\\LoadLastName"), 1u);
}

TEST_F(BuilderTest, BuildsAndReportsInTheStatusPane) {
  auto builder = Start("\"" + set_.PathFileName + "\" /m");
  HWND main = builder->MainWindow(kMainClass);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return (State(main, "ID_BuildPatcher") & kEnabled) != 0; }));
  Command(main, "ID_BuildPatcher");
  ASSERT_TRUE(WaitUntil([&] { return StatusHas(main, "Done building"); }));
  const std::vector<std::string> lines = gui::ReadList(StatusList(main));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Build started...");
  EXPECT_TRUE(StatusHas(main, "Checking patch set consistency..."));
  EXPECT_TRUE(WaitUntil([&] { return StatusBarText(main) == "Build finished."; }))
      << StatusBarText(main);
  EXPECT_TRUE(platform::FileExists(dir_.File("sample.exe")));
  // Idle again: Build enabled, Stop Build disabled.
  EXPECT_TRUE(WaitUntil([&] { return (State(main, "ID_BuildPatcher") & kEnabled) != 0; }));
  EXPECT_EQ(State(main, "ID_StopBuild") & kEnabled, 0);
  RequestClose(main);
  EXPECT_EQ(builder->Wait().value_or(12345), 0u);
}

TEST_F(BuilderTest, StopBuildEndsASlowBuildWithoutAPatcher) {
  // Many large files keep the patch compiler busy for a while.
  CPatchSet slow;
  slow.PathFileName = dir_.File("slow.pts");
  slow.OutputFile = "slow.exe";
  for (int i = 0; i < 40; ++i) {
    const std::string name = "file" + std::to_string(i) + ".bin";
    std::string bytes(1 << 20, '\0');
    for (std::size_t j = 0; j < bytes.size(); ++j)
      bytes[j] = static_cast<char>((j * 2654435761u + i) >> 13);
    ASSERT_TRUE(platform::WriteWholeFile(dir_.File("old" + name), bytes));
    bytes[bytes.size() / 2] ^= 0x5A;
    bytes += "tail" + std::to_string(i);
    ASSERT_TRUE(platform::WriteWholeFile(dir_.File("new" + name), bytes));
    auto item = std::make_shared<CPatchItem>();
    item->PatchAction = kActionUpdate;
    item->Path = "{app}";
    item->Name = name;
    item->OldFilename = dir_.File("old" + name);
    item->NewFileName = dir_.File("new" + name);
    ASSERT_TRUE(slow.Items.Add(item, ItemKey(item->Path, item->Name)));
  }
  ASSERT_TRUE(slow.SaveToFile());
  // Differences kept from an earlier run would make the build quick.
  SetBuilderSetting("Settings\\Actions", "UseBuildCache", "False");

  auto builder = Start("\"" + slow.PathFileName + "\"");
  HWND main = builder->MainWindow(kMainClass);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return (State(main, "ID_BuildPatcher") & kEnabled) != 0; }));
  Command(main, "ID_BuildPatcher");
  HWND progress = gui::FindDescendant(StatusBar(main), L"msctls_progress32");
  ASSERT_TRUE(WaitUntil([&] {
    if (!progress) progress = gui::FindDescendant(StatusBar(main), L"msctls_progress32");
    return progress && IsWindowVisible(progress) && SendMessageW(progress, PBM_GETPOS, 0, 0) > 0;
  }));
  EXPECT_TRUE(gui::Photograph(main, "builder-build-progress"));
  // While the build runs: Build is disabled, Stop Build enabled, closing refused.
  EXPECT_EQ(State(main, "ID_BuildPatcher") & kEnabled, 0);
  EXPECT_NE(State(main, "ID_StopBuild") & kEnabled, 0);
  RequestClose(main);
  Command(main, "ID_StopBuild");
  ASSERT_TRUE(
      WaitUntil([&] { return StatusHas(main, "Build failed - canceled by user."); }, 60000));
  EXPECT_TRUE(IsWindow(main)) << "the close during the build was not refused";
  EXPECT_FALSE(platform::FileExists(dir_.File("slow.exe")));
  EXPECT_FALSE(StatusHas(main, "Done building"));
  RequestClose(main);
  EXPECT_EQ(builder->Wait().value_or(12345), 0u);
}

HTREEITEM NextItem(HWND tree, UINT relation, HTREEITEM from) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

// The item "legacy.txt" deleted from the tree: the set has unsaved changes.
// It is the last child of {app}: folders come first, then items by name.
void DeleteLegacyItem(const gui::Launch& builder, HWND main) {
  HWND tree = gui::FindDescendant(main, L"SysTreeView32");
  ASSERT_NE(tree, nullptr);
  HTREEITEM last = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    HTREEITEM app = NextItem(tree, TVGN_CHILD, NextItem(tree, TVGN_ROOT, nullptr));
    for (HTREEITEM item = NextItem(tree, TVGN_CHILD, app); item;
         item = NextItem(tree, TVGN_NEXT, item)) {
      last = item;
    }
    return last != nullptr;
  }));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(last));
  ASSERT_TRUE(WaitUntil([&] { return (State(main, "ID_Delete") & kEnabled) != 0; }));
  Command(main, "ID_Delete");
  ASSERT_TRUE(gui::AnswerBox(builder.Id(), main, "legacy.txt", IDYES).has_value())
      << "no delete question";
  ASSERT_TRUE(WaitUntil([&] { return (State(main, "ID_SavePatchSet") & kEnabled) != 0; }));
}

TEST_F(BuilderTest, ClosingWithUnsavedChangesAsksAndEachButtonDoesItsPart) {
  const std::string original = platform::ReadWholeFile(set_.PathFileName).value_or("");
  struct Case {
    int button;
    bool closes;
    bool saved;
  };
  const Case cases[] = {{IDCANCEL, false, false}, {IDNO, true, false}, {IDYES, true, true}};
  for (const Case& c : cases) {
    ResetSettings();
    ASSERT_TRUE(platform::WriteWholeFile(set_.PathFileName, original));
    auto builder = Start("\"" + set_.PathFileName + "\"");
    HWND main = builder->MainWindow(kMainClass);
    ASSERT_NE(main, nullptr);
    DeleteLegacyItem(*builder, main);
    RequestClose(main);
    ASSERT_TRUE(
        gui::AnswerBox(builder->Id(), main, "Save changes to sample.pts?", c.button).has_value())
        << "no save question";
    if (!c.closes) {
      EXPECT_FALSE(builder->Wait(1500).has_value()) << "closed after Cancel";
      // The window's settings were stored before the question.
      EXPECT_EQ(BuilderSettings().count("Settings\\SplitterTop"), 1u);
      EXPECT_EQ(BuilderSettings().count("Settings\\Actions\\LoadLastName"), 0u);
      // Closing again, discarding the changes, ends it.
      RequestClose(main);
      ASSERT_TRUE(gui::AnswerBox(builder->Id(), main, "Save changes", IDNO).has_value());
    }
    EXPECT_EQ(builder->Wait().value_or(12345), 0u);
    const std::string now = platform::ReadWholeFile(set_.PathFileName).value_or("");
    EXPECT_EQ(now.find("legacy.txt") == std::string::npos, c.saved) << c.button;
    EXPECT_EQ(BuilderSettings().count("Settings\\Actions\\LoadLastName"), 1u);
  }
}

TEST_F(BuilderTest, UnattendedBuildLeavesTheSettingsAlone) {
  SetBuilderSetting("Settings", "Splitter", "3000");
  const auto before = BuilderSettings();
  auto builder = Start("\"" + set_.PathFileName + "\" /b /q");
  EXPECT_EQ(builder->Wait(60000).value_or(12345), 0u);
  EXPECT_TRUE(platform::FileExists(dir_.File("sample.exe")));
  EXPECT_EQ(BuilderSettings(), before);
}

// A set written on Linux (UTF-8 after its mark) with names in other scripts,
// in a folder so named: the window shows every name as it is, and /b /q
// builds the same patcher, byte for byte, as the portable engine does.
TEST_F(BuilderTest, ASetInAnyLanguageOpensAndBuilds) {
  const std::string folder =
      dir_.File("\u65E5\u672C\u8A9E \u0414\u043C\u0438\u0442\u0440\u0438\u0439");
  CPatchSet set;
  WriteSampleSet(folder, set, true);
  set.PathFileName = folder + "\\\u66F4\u65B0.pts";
  const auto text = set.SaveToText();
  ASSERT_TRUE(text);
  ASSERT_TRUE(
      platform::WriteWholeFile(set.PathFileName, std::string(utf8::kByteOrderMark) + *text));

  auto builder = Start("\"" + set.PathFileName + "\"");
  HWND main = builder->MainWindow(kMainClass);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitUntil([&] {
    return gui::WindowText(main) == "Quiverly Mendwell 2001 - [\u66F4\u65B0.pts]";
  })) << gui::WindowText(main);
  std::vector<gui::TreeItemView> items;
  EXPECT_TRUE(WaitUntil([&] {
    items = gui::ReadTree(Tree(main));
    return HasItem(items, "\u0447\u0438\u0442\u0430\u0442\u044C \U0001F389.txt", 3);
  }));
  EXPECT_TRUE(HasItem(items, "\u0414\u043C\u0438\u0442\u0440\u0438\u0439", 2));
  EXPECT_TRUE(gui::Photograph(main, "builder-other-scripts"));
  RequestClose(main);
  EXPECT_EQ(builder->Wait().value_or(12345), 0u);

  auto build = Start("\"" + set.PathFileName + "\" /b /q");
  ASSERT_EQ(build->Wait(60000).value_or(12345), 0u) << Log();
  const std::string patcher = folder + "\\sample.exe";
  const PatcherData data = ReadPatcherFile(patcher);
  EXPECT_EQ(data.header.ApplicationName, "Sample \u65E5\u672C\u8A9E");
  ASSERT_EQ(data.items.size(), 5u);
  EXPECT_EQ(data.items[4].Name, "\u0447\u0438\u0442\u0430\u0442\u044C \U0001F389.txt");

  const std::string engine = dir_.File("engine");
  ASSERT_EQ(RunCommandLine("\"" + SiblingProgram("build_sample_patcher") + "\" \"" + engine +
                               "\" --other-scripts",
                           dir_.File("errors.txt")),
            0);
  EXPECT_EQ(platform::ReadWholeFile(engine + "\\sample.exe"), platform::ReadWholeFile(patcher));
}

TEST_F(BuilderTest, UnattendedBuildRefusesAMissingOrDamagedSetWithoutAsking) {
  struct Case {
    std::string file;
    const char* contents;  // nullptr: the file does not exist
    const char* logged;
  };
  const Case cases[] = {
      {dir_.File("missing.pts"), nullptr, "could not be found"},
      {dir_.File("damaged.pts"), "[General]\r\n[List]\r\n[Other]\r\n",
       "not in a recognizable format"},
  };
  for (const Case& c : cases) {
    platform::RemoveFile(LogPath());
    if (c.contents) {
      ASSERT_TRUE(platform::WriteWholeFile(c.file, c.contents));
    }
    auto builder = Start("\"" + c.file + "\" /build /quit");
    EXPECT_EQ(builder->Wait(60000).value_or(12345), 1u) << c.file;
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    EXPECT_NE(Log().find(c.file), std::string::npos) << Log();
  }
}

// A second start over a builder that already stands: its splash shows its
// own picture, not the windows behind it, also once its own main window
// has been shown under it.
TEST_F(BuilderTest, SplashPaintsOverARunningBuilder) {
  auto first = Start("\"" + set_.PathFileName + "\"");
  HWND firstMain = first->MainWindow(kMainClass);
  ASSERT_NE(firstMain, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return HasItem(gui::ReadTree(Tree(firstMain)), "notes.txt", 3); }));
  HWND firstSplash = gui::FindTopWindow(first->Id(), kSplashClass);
  EXPECT_TRUE(WaitUntil([&] { return !firstSplash || !IsWindowVisible(firstSplash); }));

  auto second = Start("");
  HWND splash = VisibleSplash(*second);
  ASSERT_NE(splash, nullptr) << "no splash window";
  HWND secondMain = second->MainWindow(kMainClass);
  ASSERT_NE(secondMain, nullptr);
  ExpectSplashPainted(splash, "builder-splash-over-builder");
  RequestClose(secondMain);
  EXPECT_EQ(second->Wait().value_or(12345), 0u);
  RequestClose(firstMain);
  EXPECT_EQ(first->Wait().value_or(12345), 0u);
}

TEST_F(BuilderTest, MinimisedStartShowsNoSplash) {
  auto builder = Start("\"" + set_.PathFileName + "\" /m");
  HWND main = builder->MainWindow(kMainClass);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(main) != FALSE; }));
  // Past the start-up timer: a splash window was never made.
  Sleep(1500);
  gui::Settle(main);
  EXPECT_EQ(gui::FindTopWindow(builder->Id(), kSplashClass), nullptr);
  EXPECT_TRUE(IsIconic(main));
  RequestClose(main);
  EXPECT_EQ(builder->Wait().value_or(12345), 0u);
}

}  // namespace
}  // namespace mw::test
