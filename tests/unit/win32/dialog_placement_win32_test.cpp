/*
 * Checks how DialogPlacement positions a dialog from settings kept in an in-memory registry. It
 * restores a stored position while the dialog loads and keeps the dialog's designed size. It
 * centres the dialog when nothing usable is stored, brings an off-screen position back into the
 * work area, opens the dialog normal whatever state was stored, and logs when its store was never
 * set up. The fixture's members are declared in the order registry_, settings_, restore_,
 * placement_, so each is built before the one that refers to it. TestDialog calls Restore from
 * WM_INITDIALOG and Save from Close, and the tests' checks depend on that order.
 */
#include "programs/builder/app/dialog_placement_win32.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory_registry.h"
#include "programs/builder/app/form_restore_win32.h"
#include "support/recording_sink.h"

namespace mw {
namespace {

using builder::DialogPlacement;

constexpr const char* kForm = "FEditItem";
constexpr const char* kSection = "Windows settings\\FEditItem";

// A fixed-size dialog built from an in-memory template; like the builder's
// dialogs it restores its place while it loads and stores it as it closes.
class TestDialog {
 public:
  // The placement is held by reference, so it must outlive the dialog.
  explicit TestDialog(builder::IDialogPlacement& placement) : placement_(placement) {
    // DLGTEMPLATE, then no menu, the default class and a one-letter title.
    alignas(4) WORD buffer[32] = {};
    auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer);
    // Without WS_VISIBLE the dialog is created hidden, so Restore runs before it is first shown,
    // and ShowWindow shows it afterwards.
    dialogTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // cx and cy are dialog units, so the size in pixels depends on the font and the display; the
    // tests compare against the measured size.
    dialogTemplate->cx = 200;
    dialogTemplate->cy = 100;
    WORD* tail = reinterpret_cast<WORD*>(dialogTemplate + 1);
    tail[0] = 0;    // menu
    tail[1] = 0;    // class
    tail[2] = L'D';  // title
    tail[3] = 0;
    // this is passed as the init parameter and comes back as lParam of WM_INITDIALOG.
    window_ = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), dialogTemplate, nullptr,
                                           Procedure, reinterpret_cast<LPARAM>(this));
    if (window_) ::ShowWindow(window_, SW_SHOWNORMAL);
  }
  // Destruction saves through Close, so every scope end stores where the dialog was.
  ~TestDialog() { Close(); }
  TestDialog(const TestDialog&) = delete;
  TestDialog& operator=(const TestDialog&) = delete;

  // Save comes before DestroyWindow because the placement is read from the live window; the null
  // check makes a second Close do nothing.
  void Close() {
    if (!window_) return;
    placement_.Save(window_, kForm);
    ::DestroyWindow(window_);
    window_ = nullptr;
  }
  HWND get() const { return window_; }
  RECT Rect() const {
    RECT rect = {};
    ::GetWindowRect(window_, &rect);
    return rect;
  }

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      auto* self = reinterpret_cast<TestDialog*>(lParam);
      self->initWasVisible_ = ::IsWindowVisible(window) != 0;
      self->placement_.Restore(window, kForm);
      // Returning TRUE lets the system set the default focus.
      return TRUE;
    }
    return FALSE;
  }

 public:
  // Starts true, so a dialog whose WM_INITDIALOG never ran fails the hidden-while-loading check.
  bool initWasVisible_ = true;

 private:
  builder::IDialogPlacement& placement_;
  HWND window_ = nullptr;
};

class DialogPlacementTest : public ::testing::Test {
 protected:
  // By the time this body runs, placement_ has been built on restore_. The body points the
  // settings at the current user's root under the given names and hands them to restore_.
  DialogPlacementTest() : settings_(registry_), placement_(restore_) {
    settings_.SetRootKey(platform::RegistryRoot::CurrentUser);
    settings_.Init("Quiverly", "Mendwell 2001");
    restore_.Init(&settings_, true);
  }

  void Store(const char* key, int value) {
    settings_.SaveSetting(kSection, key, std::to_string(value));
  }
  std::string Stored(const char* key) {
    return settings_.GetText(kSection, key, "");
  }
  // The primary monitor's work area, which leaves out the taskbar, is where off-screen positions
  // are brought back to.
  static RECT PrimaryWorkArea() {
    RECT area = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
  }

  platform::MemoryRegistry registry_;
  CAppSettings settings_;
  CFormRestore restore_;
  DialogPlacement placement_;
};

TEST_F(DialogPlacementTest, AMovedDialogOpensNextTimeWhereItWasClosedWithItsDesignedSize) {
  RECT designed = {};
  {
    TestDialog dialog(placement_);
    ASSERT_TRUE(dialog.get());
    EXPECT_FALSE(dialog.initWasVisible_);  // restored before it is shown
    designed = dialog.Rect();
    ::SetWindowPos(dialog.get(), nullptr, 150, 120, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Closing stored a normal state and the moved top-left corner.
  EXPECT_EQ(Stored("WindowState"), "1");
  EXPECT_EQ(Stored("NormalPosLeft"), "150");
  EXPECT_EQ(Stored("NormalPosTop"), "120");
  // A stored rectangle of another size does not resize a dialog.
  Store("NormalPosRight", 150 + 900);
  Store("NormalPosBottom", 120 + 700);

  TestDialog again(placement_);
  const RECT rect = again.Rect();
  EXPECT_EQ(rect.left, 150);
  EXPECT_EQ(rect.top, 120);
  // Width and height equal the designed size, not the 900 by 700 that was stored.
  EXPECT_EQ(rect.right - rect.left, designed.right - designed.left);
  EXPECT_EQ(rect.bottom - rect.top, designed.bottom - designed.top);
  EXPECT_TRUE(::IsWindowVisible(again.get()));
}

TEST_F(DialogPlacementTest, ADialogWithNothingUsableStoredOpensCentredOnTheScreen) {
  RECT desktop = {};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  const std::vector<std::pair<const char*, const char*>> stored = {
      {nullptr, nullptr}, {"WindowState", "x"}, {"NormalPosLeft", "left"}};
  for (const auto& [key, value] : stored) {
    // Each case starts from an empty registry_.
    registry_ = platform::MemoryRegistry();
    // When a key is given, a valid place is stored first, and then one of its values is replaced
    // by text that is not a number.
    if (key) {
      Store("WindowState", 1);
      Store("NormalPosLeft", 10);
      Store("NormalPosTop", 10);
      settings_.SaveSetting(kSection, key, value);
    }
    TestDialog dialog(placement_);
    const RECT rect = dialog.Rect();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The expected position comes from CentredOffset over the desktop window's size. The key
    // labels a failing case, with "-" for the empty store.
    EXPECT_EQ(rect.left, CentredOffset(desktop.right - desktop.left, width)) << (key ? key : "-");
    EXPECT_EQ(rect.top, CentredOffset(desktop.bottom - desktop.top, height)) << (key ? key : "-");
  }
}

TEST_F(DialogPlacementTest, AStoredPlaceOffTheScreenIsBroughtBackOntoIt) {
  const RECT area = PrimaryWorkArea();
  SIZE size = {};
  {
    TestDialog dialog(placement_);
    const RECT rect = dialog.Rect();
    size = {rect.right - rect.left, rect.bottom - rect.top};
  }
  struct Case {
    int left, top;
    LONG expectedLeft, expectedTop;
  };
  // Beyond the bottom right: the nearest place where it fits whole; above
  // and left of the screen: its top-left corner.
  const Case cases[] = {{area.right + 3000, area.bottom + 2000, area.right - size.cx,
                         area.bottom - size.cy},
                        {area.left - 5000, area.top - 4000, area.left, area.top},
                        {area.left + 40, area.top - 300, area.left + 40, area.top}};
  // Example: a place 3000 pixels right of and 2000 below the work area comes back with its right
  // and bottom edges on the work area's. Only the axis that is off screen moves: the third case
  // keeps its left of 40.
  for (const Case& c : cases) {
    Store("WindowState", 1);
    Store("NormalPosLeft", c.left);
    Store("NormalPosTop", c.top);
    Store("NormalPosRight", c.left + size.cx);
    Store("NormalPosBottom", c.top + size.cy);
    TestDialog dialog(placement_);
    const RECT rect = dialog.Rect();
    EXPECT_EQ(rect.left, c.expectedLeft) << c.left << "," << c.top;
    EXPECT_EQ(rect.top, c.expectedTop) << c.left << "," << c.top;
    EXPECT_EQ(rect.right - rect.left, size.cx);
  }
}

TEST_F(DialogPlacementTest, AStoredMinimizedOrMaximizedStateOpensTheDialogNormal) {
  // Each of these stored states must give a window that is neither minimized nor maximized, at the
  // stored position.
  for (const int state : {2, 3, 7}) {
    Store("WindowState", state);
    Store("NormalPosLeft", 60);
    Store("NormalPosTop", 50);
    Store("NormalPosRight", 400);
    Store("NormalPosBottom", 300);
    TestDialog dialog(placement_);
    EXPECT_FALSE(::IsIconic(dialog.get())) << state;
    EXPECT_FALSE(::IsZoomed(dialog.get())) << state;
    EXPECT_EQ(dialog.Rect().left, 60) << state;
    // Closing inside the loop stores the state again, and it is stored as 1 every time.
    dialog.Close();
    EXPECT_EQ(Stored("WindowState"), "1") << state;
  }
}

TEST(DialogPlacementFailureTest, AStoreThatFailsIsLoggedAndTheDialogKeepsItsDesignedPlace) {
  // The sink collects the log entries written while it exists.
  test::RecordingSink sink;
  CFormRestore notInitialized;  // no store
  DialogPlacement placement(notInitialized);
  RECT designed = {};
  {
    TestDialog dialog(placement);  // also saves as it closes
    ASSERT_TRUE(dialog.get());
    designed = dialog.Rect();
  }
  // The second dialog opens where the first did, since nothing could be restored either time.
  TestDialog dialog(placement);
  const RECT rect = dialog.Rect();
  EXPECT_EQ(rect.left, designed.left);
  EXPECT_EQ(rect.top, designed.top);
  // Three entries follow from the calls: the first dialog's restore, its save as it closes, and
  // the second dialog's restore. The second dialog's save comes only after these checks.
  ASSERT_GE(sink.Entries().size(), 3u);
  EXPECT_EQ(sink.Entries()[0].source, "QvPatchManager.FEditItem.GetPosition");
  EXPECT_EQ(sink.Entries()[1].source, "QvPatchManager.FEditItem.SavePosition");
  EXPECT_NE(sink.Entries()[0].text.find("Object not properly initialized"), std::string::npos);
}

}  // namespace
}  // namespace mw
