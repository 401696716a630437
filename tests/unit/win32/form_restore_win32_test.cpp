/*
 * Tests the Win32 side of form restore against real hidden windows. Positions are saved and
 * restored through CFormRestore, whose settings live in an in-memory registry. A saved window
 * state selects the show command, and a window with nothing stored is centred. FormSizeConstraint
 * enforces a minimum size through WM_GETMINMAXINFO and lets go of the window when it is destroyed
 * or when the window dies first. CFormEx moves a window in and out of the topmost band. Misuse
 * raises errors with fixed numbers.
 */
#include "programs/win/form_restore_win32.h"

#include <gtest/gtest.h>

#include "platform/memory_registry.h"
#include "support/raised.h"

namespace mw {
namespace {

using win::CFormEx;
using win::FormSizeConstraint;

// A plain top-level window of the test's own class, destroyed at the end.
class TestWindow {
 public:
  // The style has no WS_VISIBLE, so the window stays hidden; the 700 by 560 size is what the
  // centring test expects.
  explicit TestWindow(DWORD style = WS_OVERLAPPEDWINDOW) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "MwFormRestoreTest";
    ::RegisterClassA(&windowClass);  // a second registration fails harmlessly
    window_ = ::CreateWindowExA(0, "MwFormRestoreTest", "Placement", style, 100, 80, 700, 560,
                                nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
  }
  ~TestWindow() {
    if (window_) ::DestroyWindow(window_);
  }
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// Gives an empty rect when the placement cannot be read.
PixelRect NormalRect(HWND window) {
  const auto placement = win::ReadPlacement(window);
  return placement ? placement->normal : PixelRect{};
}

SIZE WindowSize(HWND window) {
  RECT rect = {};
  ::GetWindowRect(window, &rect);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void ExpectError(const CError& error, const char* className, std::uint32_t number,
                 const char* text) {
  // The error number is 0x80040000 plus the class's own number, so 17581 is expected as 0x80040000
  // + 17581.
  EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), 0x80040000u + number);
  EXPECT_EQ(error.Source(), ComponentSource(className));
  EXPECT_EQ(error.Description(), text);
}

class FormRestoreWin32Test : public ::testing::Test {
 protected:
  // All settings are kept in memory under the current-user root, so no test touches the real
  // registry.
  FormRestoreWin32Test() : settings_(registry_) {
    settings_.SetRootKey(platform::RegistryRoot::CurrentUser);
    settings_.Init("Quiverly", "Mendwell 2001");
    restore_.Init(&settings_, true);
  }

  platform::MemoryRegistry registry_;
  CAppSettings settings_;
  CFormRestore restore_;
};

TEST_F(FormRestoreWin32Test, AWindowReopensWhereItWasClosed) {
  TestWindow window;
  ASSERT_TRUE(window.get());
  const PixelRect saved = NormalRect(window.get());
  win::SaveWindowPosition(restore_, window.get(), "FTest");
  ::SetWindowPos(window.get(), nullptr, 300, 300, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  // The window is first moved and resized so that a restore that did nothing would still fail the
  // check below.
  ASSERT_NE(NormalRect(window.get()), saved);
  EXPECT_EQ(win::RestoreWindowPosition(restore_, window.get(), "FTest"), SW_SHOWNORMAL);
  EXPECT_EQ(NormalRect(window.get()), saved);
  EXPECT_FALSE(::IsWindowVisible(window.get()));  // restoring does not show it early
}

TEST_F(FormRestoreWin32Test, AWindowClosedMaximizedOrMinimizedOpensSo) {
  const std::pair<const char*, int> cases[] = {
      {"3", SW_SHOWMAXIMIZED}, {"2", SW_SHOWMINIMIZED}, {"1", SW_SHOWNORMAL}};
  for (const auto& [state, show] : cases) {
    TestWindow window;
    win::SaveWindowPosition(restore_, window.get(), "FTest");
    // Saving writes a state first; this overwrites it so that each stored value picks its show
    // command.
    settings_.SaveSetting("Windows settings\\FTest", "WindowState", state);
    EXPECT_EQ(win::RestoreWindowPosition(restore_, window.get(), "FTest"), show) << state;
  }
}

TEST_F(FormRestoreWin32Test, AWindowWithNothingStoredIsCentred) {
  TestWindow window;
  EXPECT_EQ(win::RestoreWindowPosition(restore_, window.get(), "FNeverSaved"), std::nullopt);
  RECT desktop = {};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  const PixelRect normal = NormalRect(window.get());
  EXPECT_EQ(normal.Width(), 700);
  EXPECT_EQ(normal.Height(), 560);
  // Only the position changes; the 700 by 560 size from creation is kept.
  EXPECT_EQ(normal.left, CentredOffset(desktop.right - desktop.left, 700));
  EXPECT_EQ(normal.top, CentredOffset(desktop.bottom - desktop.top, 560));
}

TEST(FormSizeConstraintWin32Test, TheWindowCannotBeMadeSmallerThanTheMinimum) {
  TestWindow window;
  {
    FormSizeConstraint constraint;
    constraint.SetMinWidth(640);
    constraint.SetMinHeight(526);
    constraint.Init(window.get());
    EXPECT_EQ(constraint.Window(), window.get());
    MINMAXINFO info = {};
    // A maximum is preset so the test can see it is left as it was.
    info.ptMaxTrackSize = {5000, 5000};
    ::SendMessageA(window.get(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 640);
    EXPECT_EQ(info.ptMinTrackSize.y, 526);
    EXPECT_EQ(info.ptMaxTrackSize.x, 5000);  // no maximum set: the window's own

    ::SetWindowPos(window.get(), nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE size = WindowSize(window.get());
    EXPECT_GE(size.cx, 640);
    EXPECT_GE(size.cy, 526);
  }
  // Released with the object: the window is free again.
  ::SetWindowPos(window.get(), nullptr, 0, 0, 300, 250, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // 300 is below the 640 minimum, so a width of 300 shows the constraint has let go.
  EXPECT_EQ(WindowSize(window.get()).cx, 300);
}

TEST(FormSizeConstraintWin32Test, OnlyWindowsCanBeConstrained) {
  FormSizeConstraint constraint;
  ExpectError(test::RaisedBy([&] { constraint.Init(nullptr); }), "CFormSizeConstraint", 17581,
              "Invalid window handle");
  // A value that is no window is refused like null, and Window stays unset.
  ExpectError(test::RaisedBy([&] { constraint.Init(reinterpret_cast<HWND>(0x7654)); }),
              "CFormSizeConstraint", 17581, "Invalid window handle");
  EXPECT_EQ(constraint.Window(), nullptr);
}

// The constraint outlives the window and must drop it when the window is destroyed.
TEST(FormSizeConstraintWin32Test, AWindowDestroyedFirstLeavesNothingAttached) {
  FormSizeConstraint constraint;
  constraint.SetMinWidth(640);
  {
    TestWindow window;
    constraint.Init(window.get());
  }
  EXPECT_EQ(constraint.Window(), nullptr);
}

TEST(FormExWin32Test, OnTopMovesTheWindowInAndOutOfTheTopmostBand) {
  TestWindow window;
  CFormEx form;
  ExpectError(test::RaisedBy([&] { form.SetOnTop(true); }), "CFormEx", 17541,
              "Object not properly initialized");
  ExpectError(test::RaisedBy([&] { form.Init(reinterpret_cast<HWND>(0x7654)); }), "CFormEx", 17542,
              "Invalid window handle");
  form.Init(window.get());
  const PixelRect before = NormalRect(window.get());
  form.SetOnTop(true);
  EXPECT_TRUE(::GetWindowLongA(window.get(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(form.OnTop());
  form.SetOnTop(false);
  EXPECT_FALSE(::GetWindowLongA(window.get(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Toggling topmost must not move the window or show it.
  EXPECT_EQ(NormalRect(window.get()), before);
  EXPECT_FALSE(::IsWindowVisible(window.get()));
}

}  // namespace
}  // namespace mw
