// The Update Wizard's pages driven as a user would: started without /S, each
// page checked and photographed, a file held open by another program on the
// way, and the result compared with the new version. The pictures go to
// $MW_ARTEFACTS (or "artefacts" beside the runner) for people to look at.
#include <windows.h>

#include <commctrl.h>

#include "gui/driver.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"
#include "programs/runtime/runtime_resources.h"
#include "unit/win32/update_wizard_fixture.h"

namespace mw {
namespace {

using test::gui::ControlText;
using test::gui::FindDialog;
using test::gui::kPatience;
using test::gui::WaitFor;

HWND CurrentPage(HWND sheet) {
  return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Waits for the page that holds control `id`.
HWND WaitForPage(HWND sheet, int id) {
  return WaitFor([&]() -> HWND {
    HWND page = CurrentPage(sheet);
    return page && GetDlgItem(page, id) ? page : nullptr;
  });
}

void Photograph(HWND window, const std::string& name) {
  EXPECT_TRUE(test::gui::Photograph(window, name)) << name;
}

void PressButton(HWND sheet, int button) { PostMessageW(sheet, PSM_PRESSBUTTON, button, 0); }

class UpdateWizardGuiTest : public UpdateWizardTest {
 protected:
  // Walks through every page of `patcher`, photographing each as
  // <prefix>-<n>-<page>.png; returns the patcher's exit code.
  int WalkThrough(const std::string& patcher, const std::string& prefix,
                  const std::string& target) {
    WriteTree(target, oldTree_);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = platform::WideText("\"" + patcher + "\" /D=\"" + target + "\"");
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      ADD_FAILURE() << "cannot start " << patcher;
      return -1;
    }
    platform::UniqueHandle processHandle(process.hProcess), thread(process.hThread);
    HWND sheet = WaitFor([&] { return FindDialog(process.dwProcessId, nullptr); });
    if (!sheet) {
      TerminateProcess(process.hProcess, 99);
      ADD_FAILURE() << "no wizard window";
      return -1;
    }
    Drive(sheet, process.dwProcessId, prefix, target);
    if (WaitForSingleObject(process.hProcess, kPatience) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, 99);
      ADD_FAILURE() << "the wizard did not close";
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    return static_cast<int>(exitCode);
  }

  void Drive(HWND sheet, DWORD processId, const std::string& prefix, const std::string& target) {
    HWND page = WaitForPage(sheet, IDC_TEXT);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(ControlText(page, IDC_TEXT).find("Demo"), std::string::npos);
    Photograph(sheet, prefix + "-1-welcome");

    PressButton(sheet, PSBTN_NEXT);
    ASSERT_NE(page = WaitForPage(sheet, IDC_README_VIEW), nullptr);
    Photograph(sheet, prefix + "-2-description");

    PressButton(sheet, PSBTN_NEXT);
    ASSERT_NE(page = WaitForPage(sheet, IDC_FOLDER_EDIT), nullptr);
    EXPECT_EQ(ControlText(page, IDC_FOLDER_EDIT), target);
    Photograph(sheet, prefix + "-3-folder");

    PressButton(sheet, PSBTN_NEXT);
    ASSERT_NE(page = WaitForPage(sheet, IDC_BACKUPS), nullptr);
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_BACKUPS), BST_UNCHECKED);  // as the set says
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_LOG), BST_CHECKED);
    Photograph(sheet, prefix + "-4-options");

    // Another program holds a file that the update replaces: the wizard asks
    // on its progress page, and goes on once the file is free.
    platform::UniqueHandle held(CreateFileW(platform::WidePath(target + "\\bin\\core.dll").c_str(),
                                            GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            0, nullptr));
    ASSERT_TRUE(held);
    PressButton(sheet, PSBTN_NEXT);
    HWND question = WaitFor([&] { return FindDialog(processId, sheet); });
    ASSERT_NE(question, nullptr) << "no question about the file in use";
    EXPECT_NE(ControlText(question, 0xFFFF).find("core.dll"), std::string::npos);
    Photograph(sheet, prefix + "-5-progress");
    held = platform::UniqueHandle();
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDTRYAGAIN, BN_CLICKED), 0);

    ASSERT_NE(page = WaitForPage(sheet, IDC_SUMMARY), nullptr);
    EXPECT_NE(ControlText(page, IDC_SUMMARY).find("notes.txt"), std::string::npos);
    Photograph(sheet, prefix + "-6-finish");
    PressButton(sheet, PSBTN_FINISH);
  }
};

// The English walk goes to a folder named in Cyrillic and Japanese with an
// emoji, as below a user's profile: the folder page shows it whole.
TEST_F(UpdateWizardGuiTest, EveryPageInEnglishAndFrench) {
  const std::string english = BuildPatcher(
      "UpdateWizard_en", "DemoEnglish",
      "Version 2.0\r\n\r\n- Faster start\r\n- Notes\r\n- \u0418\u043C\u0435\u043D\u0430 "
      "\u65E5\u672C\u8A9E");
  const std::string target =
      dir_.File("\u0414\u043C\u0438\u0442\u0440\u0438\u0439\\\u65E5\u672C\u8A9E App \U0001F389");
  EXPECT_EQ(WalkThrough(english, "wizard-en", target), static_cast<int>(PatcherExitCode::kSuccess));
  EXPECT_EQ(ReadTree(target), newTree_);

  const std::string french =
      BuildPatcher("UpdateWizard_fr", "DemoFrench",
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Version 2.0}\\par\\par "
                   "D\\'e9marrage plus rapide.\\par {\\i Notes} ajout\\'e9es.}",
                   true);
  const std::string frenchTarget = dir_.File("french");
  EXPECT_EQ(WalkThrough(french, "wizard-fr", frenchTarget),
            static_cast<int>(PatcherExitCode::kSuccess));
  EXPECT_EQ(ReadTree(frenchTarget), newTree_);
}

// The property sheet's own buttons, as the wizard relabels them.
constexpr int kBackButton = 0x3023;
constexpr int kNextButton = 0x3024;
constexpr int kFinishButton = 0x3025;

// A visible button's text; "" for a hidden one.
std::string VisibleButton(HWND sheet, int id) {
  HWND button = GetDlgItem(sheet, id);
  return button && IsWindowVisible(button) ? ControlText(sheet, id) : std::string();
}

// On an English Windows (as Wine's prefix is) every language's patcher
// labels the buttons in its own language, on every page it shows.
TEST_F(UpdateWizardGuiTest, ButtonsSpeakThePatchersLanguage) {
  struct Case {
    const char* runtime;
    const char* back;
    const char* next;
    const char* update;  // the Next button on the options page
    const char* cancel;
    const char* finish;
  };
  const Case cases[] = {
      {"UpdateWizard_fr",
       "< &Pr\xC3\xA9"
       "c\xC3\xA9"
       "dent",
       "&Suivant >", "&Mettre \xC3\xA0 jour", "Annuler", "&Terminer"},
      {"UpdateWizard_de",
       "< &Zur\xC3\xBC"
       "ck",
       "&Weiter >", "&Aktualisieren", "Abbrechen", "&Fertig stellen"},
      {"UpdateWizard_en", "< &Back", "&Next >", "&Update", "Cancel", "&Finish"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runtime);
    const std::string language = std::string(c.runtime).substr(13);
    const std::string patcher = BuildPatcher(c.runtime, "Buttons" + language);
    const std::string target = dir_.File("buttons-" + language);
    WriteTree(target, oldTree_);
    test::gui::Launch wizard("\"" + patcher + "\" /D=\"" + target + "\"");
    ASSERT_TRUE(wizard.Started());
    HWND sheet = WaitFor([&] { return FindDialog(wizard.Id(), nullptr); });
    ASSERT_NE(sheet, nullptr);

    ASSERT_NE(WaitForPage(sheet, IDC_TEXT), nullptr);
    EXPECT_EQ(ControlText(sheet, kBackButton), c.back);
    EXPECT_EQ(VisibleButton(sheet, kNextButton), c.next);
    EXPECT_EQ(ControlText(sheet, IDCANCEL), c.cancel);
    Photograph(sheet, "buttons-" + language + "-1-welcome");

    PressButton(sheet, PSBTN_NEXT);
    ASSERT_NE(WaitForPage(sheet, IDC_FOLDER_EDIT), nullptr);
    EXPECT_EQ(VisibleButton(sheet, kNextButton), c.next);
    EXPECT_EQ(ControlText(sheet, kBackButton), c.back);

    PressButton(sheet, PSBTN_NEXT);
    ASSERT_NE(WaitForPage(sheet, IDC_BACKUPS), nullptr);
    EXPECT_EQ(VisibleButton(sheet, kNextButton), c.update);
    Photograph(sheet, "buttons-" + language + "-2-options");

    PressButton(sheet, PSBTN_NEXT);
    ASSERT_NE(WaitForPage(sheet, IDC_SUMMARY), nullptr);
    ASSERT_TRUE(test::gui::WaitUntil([&] { return !VisibleButton(sheet, kFinishButton).empty(); }));
    EXPECT_EQ(VisibleButton(sheet, kFinishButton), c.finish);
    EXPECT_EQ(ControlText(sheet, IDCANCEL), c.cancel);
    Photograph(sheet, "buttons-" + language + "-3-finish");
    PressButton(sheet, PSBTN_FINISH);
    EXPECT_EQ(wizard.Wait(), static_cast<DWORD>(PatcherExitCode::kSuccess));
    EXPECT_EQ(ReadTree(target), newTree_);
  }
}

}  // namespace
}  // namespace mw
