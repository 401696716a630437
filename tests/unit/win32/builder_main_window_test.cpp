// The builder's main window in the runner's own process, with settings in
// memory and scripted answers: its layout, the engine's events on the status
// pane, status bar and progress bar, and the close with unsaved changes.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/app/main_layout.h"
#include "core/common/app_settings.h"
#include "core/common/error.h"
#include "platform/file_system.h"
#include "platform/memory_registry.h"
#include "programs/builder/app/control_library.h"
#include "programs/builder/ui/main_window.h"
#include "programs/builder/ui/ui_metrics.h"
#include "programs/win/message_loop.h"
#include "support/sample_patch_set.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw::builder {
namespace {

using platform::PromptAnswer;

// The main window created in this process, with settings in an in-memory registry, scripted
// answers to its questions, and no splash window.
class BuilderMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.SetRootKey(platform::RegistryRoot::CurrentUser);
    settings_.SetMainBranch("Software");
    // Settings are kept below CurrentUser\Software\Quiverly\Mendwell 2001 in the in-memory
    // registry.
    settings_.Init("Quiverly", "Mendwell 2001");
    settings_.SaveSetting("Settings\\Actions", "LoadLast", false);
    // The context holds pointers to the fixture's members; window_ is declared after them, so it
    // is destroyed first.
    app_.settings = &settings_;
    app_.prompt = &prompt_;
    app_.controls = &controls_;
    app_.options.Minimized = true;  // no splash window in these tests
  }

  void Open(const std::string& fileName = {}) {
    // The file name reaches the window through the options, as one given on the command line
    // would.
    app_.options.FileName = fileName;
    window_ = std::make_unique<MainWindow>(app_);
    ASSERT_TRUE(window_->Create());
    ::ShowWindow(window_->Window(), SW_SHOWNORMAL);
    ::SetWindowPos(window_->Window(), nullptr, 10, 10, 800, 600, SWP_NOZORDER);
    // Layout and notices arrive as messages, so they are pumped before any check.
    Pump();
  }

  static void Pump() {
    // Five rounds of pending messages with 20 ms pauses, about 100 ms in all, for posted messages
    // to settle.
    for (int i = 0; i < 5; ++i) {
      win::PumpPendingMessages();
      ::Sleep(20);
    }
  }

  static RECT ChildRect(HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  platform::MemoryRegistry registry_;
  CAppSettings settings_{registry_};
  test::ScriptedPrompt prompt_;
  ControlLibrary controls_;
  AppContext app_;
  std::unique_ptr<MainWindow> window_;
  test::TempDir dir_;
};

TEST_F(BuilderMainWindowTest, SplitterFillsTheClientAreaAndFollowsTheStatusBar) {
  Open();
  ASSERT_TRUE(controls_.FromLibrary()) << "QvSupportCtls.ocx beside the runner";
  HWND main = window_->Window();
  HWND splitter = ::GetDlgItem(main, 200);
  ASSERT_NE(splitter, nullptr);
  RECT client{};
  ::GetClientRect(main, &client);
  RECT bar{};
  ::GetWindowRect(window_->StatusBar(), &bar);
  // The expected rectangle comes from the same layout function with the window's measured sizes.
  MainLayoutInput input{client.right, client.bottom, window_->ToolbarHeight(), bar.bottom - bar.top,
                        ScreenTwipScale()};
  const LayoutRect expected = MainSplitterRect(input);
  RECT r = ChildRect(splitter);
  EXPECT_EQ((LayoutRect{r.left, r.top, r.right - r.left, r.bottom - r.top}), expected);

  window_->ToolClick("ID_StatusBar");  // hides it: the splitter takes its place
  Pump();
  EXPECT_FALSE(::IsWindowVisible(window_->StatusBar()));
  // With the status bar hidden the layout has no status bar height, so the splitter reaches down
  // to the bottom.
  input.statusBarHeight = 0;
  r = ChildRect(splitter);
  EXPECT_EQ((LayoutRect{r.left, r.top, r.right - r.left, r.bottom - r.top}), MainSplitterRect(input));
  window_->ToolClick("ID_StatusBar");
  Pump();
  EXPECT_TRUE(::IsWindowVisible(window_->StatusBar()));

  // Each panel's child fills the panel less its border.
  HWND statusPane = window_->Status().Window();
  RECT panel{};
  ::GetClientRect(::GetParent(statusPane), &panel);
  r = ChildRect(statusPane);
  EXPECT_EQ((LayoutRect{r.left, r.top, r.right - r.left, r.bottom - r.top}),
            PanelChildRect(panel.right, panel.bottom, ScreenTwipScale()));
}

TEST_F(BuilderMainWindowTest, EngineEventsFeedStatusPaneStatusBarAndProgress) {
  Open();
  window_->AddStatusLine("Build started...");
  window_->AddStatusLine("Testing patch item 'a'...");
  // AddStatusText appends to the last line instead of starting a new one, so there are two lines.
  window_->AddStatusText(" OK");
  window_->StatusText("Working");
  EXPECT_EQ(window_->Status().LineCount(), 2);
  EXPECT_EQ(window_->Status().Line(1), "Testing patch item 'a'... OK");
  EXPECT_EQ(window_->StatusBarText(), "Working");

  window_->ProgressOn();
  std::int16_t percent = 40;
  window_->Progress(percent);
  HWND progress = window_->ProgressBar();
  EXPECT_TRUE(::IsWindowVisible(progress));
  EXPECT_EQ(::GetParent(progress), window_->StatusBar());
  EXPECT_EQ(::SendMessageW(progress, PBM_GETPOS, 0, 0), 40);
  RECT part{};
  ::SendMessageW(window_->StatusBar(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
  const RECT r = ChildRect(progress);
  EXPECT_EQ((LayoutRect{r.left, r.top, r.right - r.left, r.bottom - r.top}),
            ProgressBarRect(part.left, part.top, part.right, part.bottom));
  std::int16_t tooMuch = 101;  // shown, value kept
  // 101 is out of range: the bar stays shown and keeps 40.
  window_->Progress(tooMuch);
  EXPECT_EQ(::SendMessageW(progress, PBM_GETPOS, 0, 0), 40);
  window_->ProgressOff();
  // Turning progress off hides the bar and resets its position to 0.
  EXPECT_FALSE(::IsWindowVisible(progress));
  EXPECT_EQ(::SendMessageW(progress, PBM_GETPOS, 0, 0), 0);
}

TEST_F(BuilderMainWindowTest, DamagedSetOnTheCommandLineIsRefusedAndANewSetOpens) {
  const std::string damaged = dir_.File("damaged.pts");
  // The section names are there but nothing in them, so the file fails to load.
  ASSERT_TRUE(platform::WriteWholeFile(damaged, "[General]\r\n[List]\r\n[Other]\r\n"));
  Open(damaged);
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  EXPECT_EQ(prompt_.Asked()[0].text, "Unable to load the patch set file '" + damaged +
                                         "'\r\nThis file is not in a recognizable format.");
  EXPECT_EQ(prompt_.Asked()[0].title, "Quiverly Mendwell 2001");
  ASSERT_NE(window_->PatchSet(), nullptr);
  // After the refusal the window opens a new set named Untitled.pts.
  EXPECT_EQ(window_->PatchSet()->PathFileName, "Untitled.pts");
  EXPECT_EQ(window_->StatusBarText(), "New empty patch set created.");
}

TEST_F(BuilderMainWindowTest, ClosingWithUnsavedChangesAsksAndEachAnswerDoesItsPart) {
  CPatchSet sample;
  test::WriteSampleSet(dir_.Path(), sample);
  sample.PathFileName = dir_.File("sample.pts");
  ASSERT_TRUE(sample.SaveToFile());
  const std::string original = platform::ReadWholeFile(sample.PathFileName).value_or("");

  struct Case {
    PromptAnswer answer;
    bool closes;
    bool saved;
  };
  const Case cases[] = {{PromptAnswer::Cancel, false, false},
                        {PromptAnswer::No, true, false},
                        {PromptAnswer::Yes, true, true}};
  for (const Case& c : cases) {
    // The file is restored each round, so a previous Yes does not leave "Changed" in it.
    ASSERT_TRUE(platform::WriteWholeFile(sample.PathFileName, original));
    try {
      settings_.DeleteSetting("Settings", "Splitter");
    } catch (const CError&) {
      // not stored yet
    }
    Open(sample.PathFileName);
    ASSERT_NE(window_->PatchSet(), nullptr);
    window_->PatchSet()->ApplicationName = "Changed";
    window_->PatchSet()->SetIsDirty(true);
    const std::size_t asked = prompt_.Asked().size();
    prompt_.Script({c.answer});
    ::SendMessageW(window_->Window(), WM_CLOSE, 0, 0);
    ASSERT_EQ(prompt_.Asked().size(), asked + 1);
    EXPECT_EQ(prompt_.Asked().back().text, "Save changes to sample.pts?");
    EXPECT_EQ(prompt_.Asked().back().buttons, platform::PromptButtons::YesNoCancel);
    // Only Cancel leaves the window open.
    EXPECT_EQ(::IsWindow(window_->Window()) == FALSE, c.closes);
    // The splitter positions are stored before the question, whatever the answer.
    EXPECT_NE(settings_.GetNumber("Settings", "Splitter", -1), -1);
    const std::string now = platform::ReadWholeFile(sample.PathFileName).value_or("");
    EXPECT_EQ(now.find("Changed") != std::string::npos, c.saved);
    if (c.closes) {
      // A closing window stores its set as the last one loaded.
      EXPECT_EQ(settings_.GetText("Settings\\Actions", "LoadLastName", ""), sample.PathFileName);
    } else {
      window_->PatchSet()->SetIsDirty(false);
    }
    window_.reset();
    MSG msg;
    // Removes any WM_QUIT the close posted, so it does not reach the next round's message pumping.
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
}

// The window follows the tree's notices: whatever selects a node, the user in
// the tree control or a command through the model, the detail view shows it
// and the commands follow it, with nothing else to call.
TEST_F(BuilderMainWindowTest, TheDetailViewAndTheCommandsFollowTheTreesSelection) {
  Open();
  HWND tree = window_->TreeView()->TreeWindow();
  ASSERT_NE(tree, nullptr);
  // Returns the tree item related to from, for example the root or a first child.
  const auto item = [&](HTREEITEM from, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        ::SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
  };
  HTREEITEM root = item(nullptr, TVGN_ROOT);
  HTREEITEM app = item(root, TVGN_CHILD);
  ASSERT_TRUE(root && app);
  const std::string setName = window_->PatchSet()->FileName();
  // Reads whether Rename is enabled in the command states the window shows.
  const auto renameEnabled = [&] { return window_->CommandStatesShown().Get("ID_Rename").enabled; };
  struct Step {
    const char* what;
    std::function<void()> act;
    ViewStyle style;
    const char* title;
    bool rename;
  };
  // Each step is done and checked in this order; setName outlives the loop, so its c_str stays
  // valid.
  const Step steps[] = {
      {"the user selects {app}",
       [&] { ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(app)); },
       ViewStyle::kFolder, "{app}", true},
      {"Collapse All keeps the folder", [&] { window_->ToolClick("ID_CollapseAll"); },
       ViewStyle::kFolder, "{app}", true},
      {"the user selects the root",
       [&] { ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root)); },
       ViewStyle::kPatchSet, setName.c_str(), false},
  };
  for (const Step& step : steps) {
    step.act();
    Pump();
    EXPECT_EQ(window_->Details()->Style(), step.style) << step.what;
    EXPECT_EQ(window_->Details()->TitleText(), step.title) << step.what;
    EXPECT_EQ(renameEnabled(), step.rename) << step.what;
  }
}

}  // namespace
}  // namespace mw::builder
