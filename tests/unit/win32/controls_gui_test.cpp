// The controls of QvSupportCtls.ocx driven through window messages in the
// gallery window, and the library's registration in the registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "core/controls/library_registration.h"
#include "gui/gallery_window.h"
#include "platform/win32/handle.h"

namespace mw::test {
namespace {

using controls::cTab;
using controls::cTabCollection;

LPARAM Point(long x, long y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

bool Has(const std::vector<std::string>& events, const std::string& event) {
  return std::find(events.begin(), events.end(), event) != events.end();
}

// GetWindowRect gives screen coordinates; MapWindowPoints with a count of 2 treats the RECT as two
// POINTs and converts both corners to the parent's client coordinates, so results compare directly
// with the positions the gallery lays out.
RECT ChildRect(HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class ControlsGui : public ::testing::Test {
 protected:
  // Fails the test at once if the gallery reported an error while being built, then shows it and
  // pumps messages so that layout has happened before any message is sent.
  void SetUp() override {
    ASSERT_EQ(gallery.Failed(), "");
    gallery.Show();
    gallery.Pump(50);
  }
  // SendMessage is synchronous, so every event the press and release raise is already in
  // gallery.events when this returns. The release carries no key flags, as after a real release.
  void Click(HWND window, UINT down, UINT up, long x, long y, WPARAM keys = MK_LBUTTON) {
    ::SendMessageA(window, down, keys, Point(x, y));
    ::SendMessageA(window, up, 0, Point(x, y));
  }

  // Google Test builds a new fixture for each test, so each test starts from a freshly built
  // gallery and an empty event list.
  Gallery gallery;
};

TEST_F(ControlsGui, DraggingTheSplitterBarMovesThePanes) {
  HWND splitter = gallery.splitter->hwnd();
  const RECT leftBefore = ChildRect(gallery.leftPanel->hwnd());
  const RECT rightBefore = ChildRect(gallery.rightPanel->hwnd());
  ASSERT_LT(leftBefore.right, rightBefore.left) << "the bar lies between the panes";
  // The midpoint of the gap between the panes. For example, a left pane ending at 200 and a right
  // pane starting at 206 give 203.
  const long barX = (leftBefore.right + rightBefore.left) / 2;

  ::SendMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, Point(barX, 50));
  // Six moves in steps of 10 pixels, from barX+10 to barX+60. The count check below expects one
  // SplitBarMoved per move.
  for (long x = barX + 10; x <= barX + 60; x += 10) {
    ::SendMessageA(splitter, WM_MOUSEMOVE, MK_LBUTTON, Point(x, 50));
  }
  ::SendMessageA(splitter, WM_LBUTTONUP, 0, Point(barX + 60, 50));

  const RECT leftAfter = ChildRect(gallery.leftPanel->hwnd());
  const RECT rightAfter = ChildRect(gallery.rightPanel->hwnd());
  // The drag covered 60 pixels, and each inner edge must follow by more than 20 of them.
  EXPECT_GT(leftAfter.right, leftBefore.right + 20);
  EXPECT_GT(rightAfter.left, rightBefore.left + 20);
  // The outer edge of the right pane stays put; only the split between the panes moves.
  EXPECT_EQ(rightAfter.right, rightBefore.right);
  EXPECT_LT(leftAfter.right, rightAfter.left);
  EXPECT_EQ(std::count(gallery.events.begin(), gallery.events.end(), "SplitBarMoved"), 6);

  // A drag far past the end stops MinHorizontalSize (300 twips) before it;
  // the proportional layout that follows keeps the bar there or before it.
  RECT client{};
  ::GetClientRect(splitter, &client);
  // The bar position is taken again from the panes as they stand after the first drag.
  const long bar = (leftAfter.right + rightAfter.left) / 2;
  ::SendMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, Point(bar, 50));
  ::SendMessageA(splitter, WM_MOUSEMOVE, MK_LBUTTON, Point(client.right + 100, 50));
  ::SendMessageA(splitter, WM_LBUTTONUP, 0, Point(client.right + 100, 50));
  // Converts the client width from pixels to twips at 15 per pixel. For example, 400 pixels give
  // 6000 twips, so SplitterLeft may be at most 5700.
  const long widthTwips = client.right * 15;
  EXPECT_LE(gallery.splitter->Properties().SplitterLeft, widthTwips - 300);
  EXPECT_GT(ChildRect(gallery.leftPanel->hwnd()).right, leftAfter.right);
  EXPECT_LT(ChildRect(gallery.leftPanel->hwnd()).right, ChildRect(gallery.rightPanel->hwnd()).left);
}

TEST_F(ControlsGui, TabsAreAddedSelectedClosedAndReordered) {
  cTabCollection tabs(gallery.tabArea);
  tabs.Add({}, {}, "First");
  tabs.Add({}, {}, "Second");
  // The first two tabs get generated keys, I1 and I2 in the events below; the third has the
  // explicit key "third".
  tabs.Add(std::string("third"), {}, "Third");
  EXPECT_EQ(tabs.Count(), 3);
  // Adding the first tab to an empty strip selects it.
  EXPECT_TRUE(Has(gallery.events, "TabSelected I1"));

  // A key made only of digits is refused with CError number 13, and the tab count stays at 3.
  try {
    tabs.Add(std::string("12"));
    ADD_FAILURE() << "numeric key accepted";
  } catch (const CError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  // A key that is already in the collection is refused with CError number 457.
  try {
    tabs.Add(std::string("third"));
    ADD_FAILURE() << "duplicate key accepted";
  } catch (const CError& e) {
    EXPECT_EQ(e.Number(), 457);
  }

  HWND area = gallery.tabArea->hwnd();
  // A double argument makes Item look the tab up by 1-based position; a string argument, as at the
  // selection check below, looks it up by key.
  const RECT second = gallery.tabArea->TabRectangle(tabs.Item(2.0).Id());
  gallery.events.clear();
  Click(area, WM_LBUTTONDOWN, WM_LBUTTONUP, (second.left + second.right) / 2,
        (second.top + second.bottom) / 2);
  // Selection is raised before TabClick, and both name the clicked tab's key.
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabSelected I2", "TabClick I2 1"}));
  EXPECT_TRUE(tabs.Item(std::string("I2")).Selected());

  // The strip's free part raises TabBarClick.
  gallery.events.clear();
  Click(area, WM_RBUTTONDOWN, WM_RBUTTONUP, 10, 10, MK_RBUTTON);
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabBarClick 2"}));

  // Close button: cancelled once, then the tab goes and its neighbour is selected.
  RECT client{};
  ::GetClientRect(area, &client);
  const RECT firstTab = gallery.tabArea->TabRectangle(tabs.Item(1.0).Id());
  // The centre of the close button, 2 pixels in from the right edge plus half of a 16-pixel
  // button. For example, client.right 400 gives 390. closeY is 3 pixels below the tab's top plus
  // half the button height.
  const long closeX = client.right - 2 - 8;  // the last of the three strip buttons
  const long closeY = firstTab.top + 3 + 8;
  gallery.events.clear();
  // The gallery's TabClose handler cancels the next close only, so the second click below goes
  // through.
  gallery.cancelNextClose = true;
  Click(area, WM_LBUTTONDOWN, WM_LBUTTONUP, closeX, closeY);
  // The close button acts on the selected tab, which is I2 after the click above.
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabClose I2"}));
  EXPECT_EQ(tabs.Count(), 3);
  gallery.events.clear();
  Click(area, WM_LBUTTONDOWN, WM_LBUTTONUP, closeX, closeY);
  // The selected position stays 2, so the redraw sees no change of selection.
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabClose I2"}));
  EXPECT_EQ(tabs.Count(), 2);
  // Removing I2 leaves "third" at position 2, and that tab is now the selected one.
  EXPECT_TRUE(tabs.Item(std::string("third")).Selected());

  // Dragging the first tab right past its neighbour swaps them.
  const RECT one = gallery.tabArea->TabRectangle(tabs.Item(1.0).Id());
  // Positions after the removal: 1 is I1 and 2 is "third".
  const RECT two = gallery.tabArea->TabRectangle(tabs.Item(2.0).Id());
  const long y = (one.top + one.bottom) / 2;
  ::SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, Point(one.left + 5, y));
  ::SendMessageA(area, WM_MOUSEMOVE, MK_LBUTTON, Point(two.left + 5, y));
  ::SendMessageA(area, WM_LBUTTONUP, 0, Point(two.left + 5, y));
  // The drop past the neighbour's left edge swaps the two positions.
  EXPECT_EQ(tabs.Item(1.0).Key(), "third");
  EXPECT_EQ(tabs.Item(2.0).Key(), "I1");
  // The button press that started the drag selected I1.
  EXPECT_TRUE(tabs.Item(std::string("I1")).Selected());

  gallery.events.clear();
  // Clearing the collection reports the loss of selection as "-".
  tabs.Clear();
  EXPECT_EQ(tabs.Count(), 0);
  EXPECT_TRUE(Has(gallery.events, "TabSelected -"));
}

TEST_F(ControlsGui, LinkClicksWithMouseEnterAndSpace) {
  HWND link = gallery.link->hwnd();
  struct Case {
    UINT message;
    WPARAM key;
    bool clicks;
  };
  // Releases of the left and right buttons click, and so do key-downs of Enter and Space. The
  // key-up of Space and a key-down of any other key do not.
  const Case cases[] = {
      {WM_LBUTTONUP, 0, true},      {WM_RBUTTONUP, 0, true},     {WM_KEYDOWN, VK_RETURN, true},
      {WM_KEYDOWN, VK_SPACE, true}, {WM_KEYUP, VK_SPACE, false}, {WM_KEYDOWN, 'A', false},
  };
  for (const Case& c : cases) {
    gallery.events.clear();
    ::SendMessageA(link, c.message, c.key, Point(3, 3));
    // On a failure, the message and key of the failing case are printed.
    EXPECT_EQ(Has(gallery.events, "Click"), c.clicks) << c.message << " " << c.key;
  }
  gallery.events.clear();
  // Two access-key presses, with codes 13 and 32, must give exactly one Click between them.
  gallery.link->AccessKeyPress(13);
  gallery.link->AccessKeyPress(32);
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"Click"}));

  const RECT before = ChildRect(link);
  // A longer caption widens the link while its left edge stays fixed.
  gallery.link->SetCaption("[Change the settings]");
  const RECT after = ChildRect(link);
  EXPECT_GT(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.left, before.left);
}

TEST_F(ControlsGui, LinkHoverUnderlinesInTheSelectedColour) {
  HWND link = gallery.link->hwnd();
  // SetCursorPos takes screen coordinates, so the window rectangle is read in screen terms rather
  // than through ChildRect.
  RECT r{};
  ::GetWindowRect(link, &r);
  ::SetCursorPos(r.left + 3, r.top + 3);
  // Hover is noticed only while messages are pumped. The loop polls for up to 100 passes of 20 ms
  // each, about 2 seconds.
  for (int i = 0; i < 100 && !gallery.link->CaptionUnderlined(); ++i) gallery.Pump(20);
  EXPECT_TRUE(gallery.link->CaptionUnderlined());
  EXPECT_EQ(gallery.link->CaptionColour(), 0x00FF0000u);
  ::SetCursorPos(r.right + 200, r.bottom + 100);
  for (int i = 0; i < 100 && gallery.link->CaptionUnderlined(); ++i) gallery.Pump(20);
  EXPECT_FALSE(gallery.link->CaptionUnderlined());
  EXPECT_EQ(gallery.link->CaptionColour(), 0x00000000u);
}

TEST_F(ControlsGui, UpDownStepsTheMirroredValue) {
  controls::IUpDown& upDown = *gallery.upDown;
  upDown.SetMinValue(0);
  upDown.SetMaxValue(10);
  upDown.SetStep(2);
  // Starts the value at the upper limit, so the first step up has nowhere to go.
  upDown.SetValue(10);
  gallery.events.clear();
  HWND window = upDown.hwnd();
  ::SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(upDown.Value(), 10) << "at the upper limit";
  EXPECT_TRUE(gallery.events.empty());
  ::SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
  // A step down subtracts Step: 10 - 2 = 8.
  EXPECT_EQ(upDown.Value(), 8);
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"Change 8"}));
  ::SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(upDown.Value(), 10);

  RECT r = ChildRect(window);
  ::MoveWindow(window, r.left, r.top, 16, 40, TRUE);
  r = ChildRect(window);
  EXPECT_EQ(r.bottom - r.top, 32) << "480 twips at most";
}

// Reads the default value of HKLM\Software\Classes\key. It returns nullopt when the key cannot be
// opened, and an empty string when the key opens but the query fails, for instance when there is
// no default value or it needs more than 1024 bytes.
std::optional<std::string> DefaultValue(const std::string& key) {
  platform::UniqueKey opened;
  const std::string path = "Software\\Classes\\" + key;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, opened.receive()) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Because the buffer is zero-filled, the text ends at the first NUL even if the stored value has
  // no terminator of its own.
  char text[1024] = {};
  DWORD size = sizeof text;
  if (::RegQueryValueExA(opened.get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                         &size) != ERROR_SUCCESS) {
    return std::string();
  }
  return std::string(text);
}

TEST(ControlsLibrary, RegistersAndUnregistersItsClasses) {
  HMODULE library = ::LoadLibraryA(LibraryBesideProgram().c_str());
  ASSERT_NE(library, nullptr);
  using Entry = HRESULT(__stdcall*)();
  // GetProcAddress returns FARPROC. The cast passes through a plain function-pointer type before
  // reaching the real signature of the export.
  auto reg = reinterpret_cast<Entry>(
      reinterpret_cast<void (*)()>(::GetProcAddress(library, "DllRegisterServer")));
  auto unreg = reinterpret_cast<Entry>(
      reinterpret_cast<void (*)()>(::GetProcAddress(library, "DllUnregisterServer")));
  ASSERT_TRUE(reg && unreg);

  ASSERT_EQ(reg(), S_OK);
  // GetModuleFileNameA gives the full path of the loaded module, and the registration must have
  // written exactly that path.
  char path[MAX_PATH * 2] = {};
  ::GetModuleFileNameA(library, path, sizeof path);
  const std::string link = "CLSID\\{2655BE63-1A39-4225-847E-114F1FD2F382}";
  EXPECT_EQ(DefaultValue(link + "\\InprocServer32"), std::string(path));
  EXPECT_EQ(DefaultValue("QvSupportCtls.Splitter\\CLSID"),
            "{E42D4EF8-5968-49DE-B2B3-3A44DA793557}");
  EXPECT_EQ(
      DefaultValue(std::string("TypeLib\\") + controls::kControlLibraryId + "\\1.0\\0\\win64"),
      std::string(path));

  // Unregistering must remove the keys themselves, not only their values: DefaultValue then gives
  // nullopt because the keys no longer open.
  ASSERT_EQ(unreg(), S_OK);
  EXPECT_FALSE(DefaultValue(link));
  EXPECT_FALSE(DefaultValue("QvSupportCtls.Splitter"));
  EXPECT_FALSE(DefaultValue(std::string("TypeLib\\") + controls::kControlLibraryId));
}

}  // namespace
}  // namespace mw::test
