// The tab area under Wine, driven through window messages: double clicks,
// the tool tip, an image-list control, the pinnable mode of the gallery's
// docked areas, and the builder's own copies of the tab area and the link.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/controls/library_error_report.h"
#include "core/controls/tab_pin_layout.h"
#include "gui/gallery_window.h"
#include "programs/controls/control_window.h"
#include "support/recording_sink.h"

namespace mw::test {
namespace {

using controls::cTabCollection;

LPARAM Point(long x, long y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

RECT ChildRect(HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Integer midpoint, truncated. For example, Centre(10, 25) is 17.
long Centre(long a, long b) { return (a + b) / 2; }

// Sends a left press and release at one point; unlike the fixture helper in the other test file,
// it takes no button or key arguments.
void Click(HWND window, long x, long y) {
  ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  ::SendMessageA(window, WM_LBUTTONUP, 0, Point(x, y));
}

// Input and output of the tool-tip search: control names the tool to ask about, and text receives
// its tip text when a tip window answers.
struct TipSearch {
  HWND control;
  std::optional<std::string> text;
};

// Callback for EnumThreadWindows. It skips every window that is not of the tool-tip class and asks
// each tool-tip window for the text of the tool registered under the control's own handle.
BOOL CALLBACK AskToolTip(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<TipSearch*>(lParam);
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  if (::lstrcmpiA(name, TOOLTIPS_CLASSA) != 0) return TRUE;
  // The first byte is preset. A buffer left unchanged shows that this tip window did not write a
  // text for the tool.
  char text[256] = "\x01";
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = search.control;
  tool.uId = reinterpret_cast<UINT_PTR>(search.control);
  tool.lpszText = text;
  ::SendMessageA(window, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
  if (text[0] == '\x01') return TRUE;  // not this tip window's tool
  search.text = text;
  // Returning FALSE ends the enumeration at the first tip window that answers.
  return FALSE;
}

// The text the tool tip of a control shows now, or nullopt without a tip.
std::optional<std::string> TipOf(HWND control) {
  // text stays nullopt when no tip window on this thread knows the tool. It becomes an empty
  // string when a tip window answers with no text.
  TipSearch search{control, std::nullopt};
  ::EnumThreadWindows(::GetCurrentThreadId(), &AskToolTip, reinterpret_cast<LPARAM>(&search));
  return search.text;
}

// Tests the WS_VISIBLE style bit alone. Unlike IsWindowVisible, this does not also need every
// parent to be visible.
bool Visible(HWND window) { return (::GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

class TabAreaGui : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(gallery.Failed(), "");
    gallery.Show();
    gallery.Pump(50);
  }
  Gallery gallery;
};

TEST_F(TabAreaGui, DoubleClickOnAnEnabledTabRaisesTabDoubleClick) {
  cTabCollection tabs(gallery.tabArea);
  tabs.Add({}, {}, "One");
  tabs.Add({}, {}, "Two");
  // Only the second tab is disabled; the first stays enabled.
  tabs.Item(2.0).SetEnabled(false);
  HWND area = gallery.tabArea->hwnd();
  struct Case {
    int tab;  // 0: the free part of the strip
    std::vector<std::string> events;
  };
  // Only the enabled tab raises TabDoubleClick. The disabled tab and the free part at x = 300
  // raise nothing.
  const Case cases[] = {{1, {"TabDoubleClick I1"}}, {2, {}}, {0, {}}};
  for (const Case& c : cases) {
    // The first tab's rectangle also supplies the row height when the free part is probed.
    RECT r = gallery.tabArea->TabRectangle(tabs.Item(1.0).Id());
    if (c.tab == 2) r = gallery.tabArea->TabRectangle(tabs.Item(2.0).Id());
    const long x = c.tab == 0 ? 300 : Centre(r.left, r.right);
    gallery.events.clear();
    ::SendMessageA(area, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(x, Centre(r.top, r.bottom)));
    EXPECT_EQ(gallery.events, c.events) << c.tab;
  }
}

TEST_F(TabAreaGui, ToolTipFollowsTheMouse) {
  cTabCollection tabs(gallery.tabArea);
  // Seven long captions make the strip overflow, which is why the scroll-right button has a tip in
  // the cases below.
  for (const char* caption : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta"})
    tabs.Add({}, {}, std::string(caption) + " settings");
  tabs.Item(1.0).SetToolTipText("The first tab");
  HWND area = gallery.tabArea->hwnd();
  RECT client{};
  ::GetClientRect(area, &client);
  const RECT first = gallery.tabArea->TabRectangle(tabs.Item(1.0).Id());
  const RECT second = gallery.tabArea->TabRectangle(tabs.Item(2.0).Id());
  // The strip buttons are 16 pixels square and start 3 pixels below the top of a tab, so adding 8
  // reaches their centre.
  const long buttonY = first.top + 3 + 8;
  struct Case {
    long x, y;
    const char* tip;
  };
  // The button centres step left in 16-pixel units from a 2-pixel margin: 8, 24 and 40. For
  // example, client.right 360 gives 350 for Close, 334 for Scroll Right and 318 for scroll left.
  const Case cases[] = {
      {Centre(first.left, first.right), Centre(first.top, first.bottom), "The first tab"},
      {client.right - 2 - 8, buttonY, "Close"},
      {client.right - 2 - 24, buttonY, "Scroll Right"},
      {client.right - 2 - 40, buttonY, ""},  // scroll-left is disabled at the start
      {Centre(second.left, second.right), Centre(second.top, second.bottom), ""},
      {100, 50, ""},
  };
  for (const Case& c : cases) {
    ::SendMessageA(area, WM_MOUSEMOVE, 0, Point(c.x, c.y));
    // value_or tells "no tip window" apart from an empty tip text.
    EXPECT_EQ(TipOf(area).value_or("<no tip window>"), c.tip) << c.x << "," << c.y;
  }
}

// An image-list control of the host, recording what it is asked to draw.
class FakeImageListControl : public controls::IImageListControl {
 public:
  // The 32-by-16 bitmap added to a list of 16-by-16 images splits into two images. The list
  // therefore holds 2 images while count_ says what the control reports.
  FakeImageListControl(std::string typeName, int count)
      : typeName_(std::move(typeName)), count_(count) {
    list_ = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    HDC screen = ::GetDC(nullptr);
    HBITMAP image = ::CreateCompatibleBitmap(screen, 32, 16);
    ::ReleaseDC(nullptr, screen);
    ImageList_Add(list_, image, nullptr);
    ::DeleteObject(image);
  }
  // Destroys the list that the constructor created.
  ~FakeImageListControl() { ImageList_Destroy(list_); }
  std::string TypeName() const override { return typeName_; }
  // Always hands out its own list and reports success.
  bool GetImageListHandle(HIMAGELIST& handle) override {
    handle = list_;
    return true;
  }
  int ListImagesCount() override { return count_; }
  // The reported image size, 20, differs from the list's 16, so the width check below shows which
  // of the two sizes the tab used.
  int ImageWidth() override { return 20; }
  int ImageHeight() override { return 20; }
  // Records every request and draws nothing. The last argument is ignored.
  bool Draw(int number, HDC dc, long x, long y, int) override {
    draws.push_back({number, dc != nullptr, x, y});
    return true;
  }
  struct DrawCall {
    int number;
    bool withDc;
    long x, y;
  };
  std::vector<DrawCall> draws;

 private:
  std::string typeName_;
  int count_;
  HIMAGELIST list_;
};

TEST_F(TabAreaGui, AnImageListControlDrawsItsOwnImagesOnlyWhenItsCountDiffers) {
  cTabCollection tabs(gallery.tabArea);
  // The tab uses image 1. When the control draws it, the request arrives as number 2, which is
  // what the check below looks for.
  tabs.Add({}, {}, "Icon", 1);
  struct Case {
    const char* typeName;
    int count;
    bool drawsItself;
  };
  // The control draws the tab's image itself only when its type name is "ImageList" and its count,
  // 3, differs from the list's 2 images.
  const Case cases[] = {{"ImageList", 3, true}, {"ImageList", 2, false}, {"Other", 3, false}};
  for (const Case& c : cases) {
    FakeImageListControl images(c.typeName, c.count);
    gallery.tabArea->SetImageListControl(&images);
    // Setting the control first probes it by asking for image 1 with no device context.
    ASSERT_FALSE(images.draws.empty()) << "probed by drawing image 1 nowhere";
    EXPECT_EQ(images.draws.front().number, 1);
    EXPECT_FALSE(images.draws.front().withDc);
    // The scan starts after the probe and looks for a real draw of image number 2 with a device
    // context.
    const bool drewTab = std::any_of(images.draws.begin() + 1, images.draws.end(),
                                     [](const auto& d) { return d.withDc && d.number == 2; });
    EXPECT_EQ(drewTab, c.drawsItself) << c.typeName << " " << c.count;
    if (c.drawsItself) {
      const auto& d = images.draws.back();
      const RECT tab = gallery.tabArea->TabRectangle(tabs.Item(1.0).Id());
      // The point is passed in twips at 15 per pixel. For example, tab.left 4 gives (4 + 8 + 2) *
      // 15 = 210.
      EXPECT_EQ(d.x, (tab.left + 8 + 2) * 15) << "the point in twips";
    }
    // The icon takes the control's image width when it draws, else the list's.
    const RECT tab = gallery.tabArea->TabRectangle(tabs.Item(1.0).Id());
    gallery.tabArea->SetImageList(nullptr);
    const RECT plain = gallery.tabArea->TabRectangle(tabs.Item(1.0).Id());
    // The icon adds its width plus 4 pixels to the tab: 20 + 4 = 24 when the control draws, and 16
    // + 4 = 20 with the list's images.
    EXPECT_EQ((tab.right - tab.left) - (plain.right - plain.left), c.drawsItself ? 24 : 20);
  }
}

// The pinnable areas' title bar for an area of their client rectangle.
controls::TitleBarGeometry TitleBarOf(controls::IVsTabArea& area, const controls::Rect& where,
                                      long tabHeight) {
  // Uses the same LayOutTitleBar from tab_pin_layout with the area's own ShowCloseButton flag, so
  // the test aims at the button rectangles the pinnable area lays out.
  return controls::LayOutTitleBar(where, tabHeight, area.ShowCloseButton());
}

TEST_F(TabAreaGui, PinButtonCollapsesTheAreaWhichSlidesOutAndPinsBack) {
  controls::IVsTabArea& area = *gallery.leftDock;
  HWND window = area.hwnd();
  cTabCollection tabs(&area);
  // The gallery's left dock already has at least two tabs, each with its own panel.
  HWND firstPanel = tabs.Item(1.0).Panel();
  HWND secondPanel = tabs.Item(2.0).Panel();
  ASSERT_TRUE(area.Pinned());
  // The client area starts one pixel below a title bar as high as a tab. For example, a top of 25
  // gives a tabHeight of 24.
  const long tabHeight = area.ClientRectangle().top - 1;
  ASSERT_GT(tabHeight, 20) << "the title bar lowers the client area";
  EXPECT_TRUE(Visible(firstPanel));
  const RECT pinnedBounds = ChildRect(window);

  RECT client{};
  ::GetClientRect(window, &client);
  controls::TitleBarGeometry title =
      TitleBarOf(area, {0, 0, client.right, client.bottom}, tabHeight);
  ::SendMessageA(window, WM_MOUSEMOVE, 0,
                 Point(Centre(title.pinButton.left, title.pinButton.right),
                       Centre(title.pinButton.top, title.pinButton.bottom)));
  // Hovering the pin button of a pinned area shows the "Autohide" tip.
  EXPECT_EQ(TipOf(window).value_or(""), "Autohide");
  gallery.events.clear();
  // Clicking the pin button unpins the area and collapses it to a strip as wide as tabHeight.
  Click(window, Centre(title.pinButton.left, title.pinButton.right),
        Centre(title.pinButton.top, title.pinButton.bottom));
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"UnPinned"}));
  EXPECT_FALSE(area.Pinned());
  EXPECT_FALSE(area.Shown());
  RECT collapsed = ChildRect(window);
  EXPECT_EQ(collapsed.left, pinnedBounds.left) << "docked left: the left edge stays";
  EXPECT_EQ(collapsed.right - collapsed.left, tabHeight);
  EXPECT_FALSE(Visible(firstPanel));

  // Hovering the second cell selects its tab and slides its panel out.
  const RECT cell = area.TabRectangle(tabs.Item(2.0).Id());
  ASSERT_GT(cell.bottom, cell.top);
  gallery.events.clear();
  ::SendMessageA(window, WM_MOUSEMOVE, 0, Point(5, Centre(cell.top, cell.bottom)));
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabSelected I2"}));
  EXPECT_TRUE(area.Shown());
  const RECT slid = ChildRect(window);
  EXPECT_EQ(slid.left, pinnedBounds.left);
  // The slid-out window holds the strip plus a panel of UnpinnedWidth.
  EXPECT_EQ(slid.right - slid.left, tabHeight + area.UnpinnedWidth());
  EXPECT_TRUE(Visible(secondPanel));
  EXPECT_FALSE(Visible(firstPanel));
  EXPECT_GE(ChildRect(secondPanel).left, slid.left + tabHeight) << "beside the collapsed strip";

  // Pinning from the slid-out title bar.
  ::GetClientRect(window, &client);
  // The part of the client area beside the left strip, where the slid-out title bar and its pin
  // button lie.
  const controls::Rect slideArea = controls::SlideArea({0, 0, client.right, client.bottom},
                                                       controls::DockEdge::kLeft, tabHeight);
  title = TitleBarOf(area, slideArea, tabHeight);
  gallery.events.clear();
  Click(window, Centre(title.pinButton.left, title.pinButton.right),
        Centre(title.pinButton.top, title.pinButton.bottom));
  // Pinning raises TabSelected for the current tab again before Pinned.
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabSelected I2", "Pinned"}));
  EXPECT_TRUE(area.Pinned());
  const RECT repinned = ChildRect(window);
  // Once pinned again, the area keeps UnpinnedWidth as its width, with no strip.
  EXPECT_EQ(repinned.right - repinned.left, area.UnpinnedWidth());
  EXPECT_TRUE(Visible(secondPanel));
}

TEST_F(TabAreaGui, SlidOutPanelSlidesBackOnceTheMouseHasLeft) {
  controls::IVsTabArea& area = *gallery.leftDock;
  HWND window = area.hwnd();
  const long tabHeight = area.ClientRectangle().top - 1;
  // Unpinning from code leaves the area collapsed.
  area.SetPinned(false);
  ASSERT_FALSE(area.Shown());
  RECT r{};
  ::GetWindowRect(window, &r);
  ::SetCursorPos(r.left + 5, r.top + 5);
  ::SendMessageA(window, WM_MOUSEMOVE, 0, Point(5, 5));
  ASSERT_TRUE(area.Shown());
  // After 1.3 seconds of pumping with the cursor inside, the panel is still out.
  gallery.Pump(1300);
  EXPECT_TRUE(area.Shown()) << "the mouse is still over the control";
  ::SetCursorPos(r.right + 300, r.bottom + 50);
  // Polls for up to 150 passes of 20 ms each, 3 seconds, for the panel to slide back after the
  // cursor leaves.
  for (int i = 0; i < 150 && area.Shown(); ++i) gallery.Pump(20);
  EXPECT_FALSE(area.Shown());
  const RECT collapsed = ChildRect(window);
  EXPECT_EQ(collapsed.right - collapsed.left, tabHeight);
}

TEST_F(TabAreaGui, AreaDockedRightCollapsesToItsRightEdgeAndShowsOnRequest) {
  controls::IVsTabArea& area = *gallery.rightDock;
  HWND window = area.hwnd();
  // The tab height is read from the left dock, so both docks are assumed to share it.
  const long tabHeight = gallery.leftDock->ClientRectangle().top - 1;
  RECT form{};
  ::GetClientRect(gallery.dockForm, &form);
  const RECT collapsed = ChildRect(window);
  // A right-docked area collapses against the form's right edge.
  EXPECT_EQ(collapsed.right, form.right);
  EXPECT_EQ(collapsed.right - collapsed.left, tabHeight);

  area.SetShown(true);
  EXPECT_TRUE(area.Shown());
  const RECT slid = ChildRect(window);
  EXPECT_EQ(slid.right, form.right);
  // The window grows leftwards. For example, a form 800 wide, a tabHeight of 24 and an
  // UnpinnedWidth of 200 give a left edge of 576.
  EXPECT_EQ(slid.left, form.right - tabHeight - area.UnpinnedWidth()) << "grown to the left";
  EXPECT_TRUE(Visible(cTabCollection(&area).Item(1.0).Panel()));

  area.SetShown(false);
  EXPECT_FALSE(area.Shown());
  // Hiding returns the window to its collapsed left edge.
  EXPECT_EQ(ChildRect(window).left, collapsed.left);
  EXPECT_FALSE(Visible(cTabCollection(&area).Item(1.0).Panel()));
}

TEST_F(TabAreaGui, TitleBarCloseRaisesTabCloseAndRemovesUnlessCancelled) {
  controls::IVsTabArea& area = *gallery.leftDock;
  HWND window = area.hwnd();
  cTabCollection tabs(&area);
  const long tabHeight = area.ClientRectangle().top - 1;
  RECT client{};
  ::GetClientRect(window, &client);
  const controls::TitleBarGeometry title =
      TitleBarOf(area, {0, 0, client.right, client.bottom}, tabHeight);
  // The centre of the title bar's close button in the pinned layout.
  const long x = Centre(title.closeButton.left, title.closeButton.right);
  const long y = Centre(title.closeButton.top, title.closeButton.bottom);
  gallery.events.clear();
  // The first close is cancelled by the gallery's handler, and the tab count stays at 2.
  gallery.cancelNextClose = true;
  Click(window, x, y);
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabClose I1"}));
  EXPECT_EQ(tabs.Count(), 2);
  gallery.events.clear();
  Click(window, x, y);
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabClose I1"}));
  EXPECT_EQ(tabs.Count(), 1);
  // Closing I1 leaves I2 at position 1, with its panel shown.
  EXPECT_EQ(tabs.Item(1.0).Key(), "I2");
  EXPECT_TRUE(Visible(tabs.Item(1.0).Panel()));
}

TEST(ControlsLibrary, CarriesTheTitleBarIcons) {
  HMODULE library = ::LoadLibraryA(LibraryBesideProgram().c_str());
  ASSERT_NE(library, nullptr);
  // Each of the three icon resources must load at 16 by 16. LoadImageA without LR_SHARED returns
  // icons the caller owns, hence DestroyIcon.
  for (int number : {64, 65, 66}) {
    HICON icon = static_cast<HICON>(
        ::LoadImageA(library, MAKEINTRESOURCEA(number), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    EXPECT_NE(icon, nullptr) << number;
    if (icon) ::DestroyIcon(icon);
  }
}

// Adds to the tab-area fixture the builder's control classes, registered in the test program's own
// module. TearDown passes an empty value to SetControlErrorRouting.
class BuilderCopies : public TabAreaGui {
 protected:
  void SetUp() override {
    TabAreaGui::SetUp();
    controls::RegisterBuilderControlClasses(::GetModuleHandleA(nullptr));
  }
  void TearDown() override { controls::SetControlErrorRouting({}); }
  // Creates a control by ProgID as a child of the gallery window, with the gallery as the receiver
  // of its events, which the tests read from gallery.events.
  controls::IControl* Create(const char* progId, int x, int y, int cx, int cy) {
    return controls::CreateControl(::GetModuleHandleA(nullptr), progId, gallery.Window(), x, y, cx,
                                   cy, 0, &gallery, nullptr);
  }
  // The builder's error log while the test runs.
  RecordingSink sink;
};

TEST_F(BuilderCopies, TabAreaHandlesTheMouseWhenTheButtonGoesDown) {
  auto* area =
      static_cast<controls::IVsTabArea*>(Create("QvPatchManager.VsTabArea", 10, 240, 360, 120));
  ASSERT_NE(area, nullptr);
  EXPECT_STREQ(area->ClassName(), "VsTabArea");
  area->SetPinnable(true);
  // Pinnable mode is refused: the flag reads back false after being set.
  EXPECT_FALSE(area->Pinnable()) << "no pinnable mode";
  area->SetShowCloseButton(true);
  cTabCollection tabs(area);
  for (const char* caption : {"First", "Second", "Third"}) tabs.Add({}, {}, caption);
  HWND window = area->hwnd();

  const RECT second = area->TabRectangle(tabs.Item(2.0).Id());
  const long y = Centre(second.top, second.bottom);
  gallery.events.clear();
  ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(Centre(second.left, second.right), y));
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabSelected I2", "TabClick I2 1"}));
  gallery.events.clear();
  ::SendMessageA(window, WM_LBUTTONUP, 0, Point(Centre(second.left, second.right), y));
  EXPECT_TRUE(gallery.events.empty()) << "the release does nothing";

  // No drag reordering.
  const RECT first = area->TabRectangle(tabs.Item(1.0).Id());
  ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(first.left + 5, y));
  ::SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, Point(second.right - 5, y));
  ::SendMessageA(window, WM_LBUTTONUP, 0, Point(second.right - 5, y));
  // The drag leaves the order as it was.
  EXPECT_EQ(tabs.Item(1.0).Key(), "I1");

  gallery.events.clear();
  ::SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, Point(300, y));
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabBarClick 2"}));

  // The close button closes the selected tab at once.
  RECT client{};
  ::GetClientRect(window, &client);
  gallery.events.clear();
  ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(client.right - 2 - 8, first.top + 11));
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"TabClose I1"}));
  EXPECT_EQ(tabs.Count(), 2);

  // A handle of a removed tab is reported to the builder's error log.
  controls::cTab gone = tabs.Item(1.0);
  tabs.Remove(1.0);
  const std::size_t before = sink.Entries().size();
  EXPECT_EQ(gone.Caption(), "");
  ASSERT_EQ(sink.Entries().size(), before + 1);
  EXPECT_EQ(sink.Entries().back().source, "QvPatchManager.cTab.Tab");
  // The logged text carries the error number in parentheses before the message.
  EXPECT_EQ(sink.Entries().back().text, "(9) 'Subscript out of range'");
  ::DestroyWindow(window);
}

TEST_F(BuilderCopies, LinkIsRegisteredUnderTheBuildersNameOnly) {
  auto* link = static_cast<controls::ILinkEx*>(Create("QvPatchManager.QvLinkEx", 10, 240, 10, 10));
  ASSERT_NE(link, nullptr);
  EXPECT_STREQ(link->ClassName(), "QvLinkEx");
  gallery.events.clear();
  ::SendMessageA(link->hwnd(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(gallery.events, (std::vector<std::string>{"Click"}));
  ::DestroyWindow(link->hwnd());

  // The library itself does not make the builder's copies.
  auto create = reinterpret_cast<controls::QvCreateControlProc>(
      reinterpret_cast<void (*)()>(::GetProcAddress(gallery.Library(), "QvCreateControl")));
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create("QvPatchManager.QvLinkEx", gallery.Window(), 0, 0, 10, 10, 0, &gallery, nullptr),
            nullptr);
}

}  // namespace
}  // namespace mw::test
