// Driving MwBuilder.exe's dialogs from outside, as a user does: the wizard's
// pages, typing into boxes of the other process, pressing its buttons.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "programs/builder/dialogs/dialog_resources.h"
#include "unit/win32/builder_fixture.h"

namespace mw::test {

using gui::Command;
using gui::State;
using gui::WaitFor;
using gui::WaitUntil;

inline constexpr int kEnabled = 1;
inline constexpr int kVisible = 4;

struct ChildSearch {
  int id;
  bool visibleOnly;
  HWND found;
};

inline BOOL CALLBACK MatchPage(HWND child, LPARAM parameter) {
  auto* search = reinterpret_cast<ChildSearch*>(parameter);
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (std::wstring(name) == L"#32770" && (!search->visibleOnly || IsWindowVisible(child)) &&
      GetDlgItem(child, search->id)) {
    search->found = child;
    return FALSE;
  }
  return TRUE;
}

// The child dialog (a wizard page, a tab page) that holds control `id`.
inline HWND PageWith(HWND dialog, int id, bool visibleOnly) {
  ChildSearch search{id, visibleOnly, nullptr};
  EnumChildWindows(dialog, MatchPage, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
inline HWND VisiblePage(HWND dialog, int id) { return PageWith(dialog, id, true); }

// Typing into a box of another process: its change notification runs there.
inline void Type(HWND dialog, int id, const std::string& text) {
  SetDlgItemTextA(dialog, id, text.c_str());
}

// A button pressed as a click would: posted, since it may open modal windows.
inline void Press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

inline HWND WaitForDialog(DWORD process, HWND owner, const std::string& caption) {
  return WaitFor([&]() -> HWND {
    HWND found = gui::FindDialog(process, owner);
    return found && gui::WindowText(found).rfind(caption, 0) == 0 ? found : nullptr;
  });
}

inline const gui::TreeItemView* FindItem(const std::vector<gui::TreeItemView>& items,
                                  const std::string& text, int depth) {
  for (const gui::TreeItemView& item : items) {
    if (item.text == text && item.depth == depth) return &item;
  }
  return nullptr;
}

class BuilderDialogsDriver : public BuilderTest {
 protected:
  // The main window once the splash, which stands in front of it for a
  // moment, has gone: photographs show the builder's own windows.
  static HWND MainWindowInFront(gui::Launch& builder) {
    HWND main = builder.MainWindow(kMainClass);
    EXPECT_TRUE(WaitUntil([&] {
      HWND splash = gui::FindTopWindow(builder.Id(), kSplashClass);
      return !splash || !IsWindowVisible(splash);
    })) << "the splash stayed";
    return main;
  }
  // Page 1 of the wizard: choose the option, then Next; the details page.
  HWND WizardDetails(HWND wizard, int option, int pageControl) {
    HWND type = WaitFor([&] { return VisiblePage(wizard, IDC_TYPE_UPDATE); });
    EXPECT_NE(type, nullptr);
    for (int id : {IDC_TYPE_UPDATE, IDC_TYPE_ADD, IDC_TYPE_REMOVE, IDC_TYPE_FOLDER}) {
      SendDlgItemMessageW(type, id, BM_SETCHECK, id == option ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    Press(wizard, IDOK);
    return WaitFor([&] { return VisiblePage(wizard, pageControl); });
  }

  HWND OpenWizard(const gui::Launch& builder, HWND main) {
    EXPECT_TRUE(WaitUntil([&] { return (State(main, "ID_AddItems") & kEnabled) != 0; }));
    Command(main, "ID_AddItems");
    return WaitForDialog(builder.Id(), main, "Add Items");
  }

  // Finish on page 2; the wizard goes away once the main window has the items.
  void Finish(HWND wizard) {
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(wizard, IDOK)) != FALSE; }))
        << "Finish stays disabled";
    Press(wizard, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(wizard); }, 60000)) << "the wizard stayed";
  }

};

}  // namespace mw::test
