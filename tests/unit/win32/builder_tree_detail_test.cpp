// The builder's detail view beside the tree in a test frame: which pane shows
// what for the selected node, the panes' texts, their links' requests and
// looks, and the screenshots of the pair.
#include "core/app/detail_model.h"
#include "programs/builder/ui/detail_panes.h"
#include "programs/builder/ui/tree_detail_resources.h"
#include "programs/controls/control_window.h"
#include "unit/win32/builder_tree_fixture.h"

namespace mw::test {
namespace {

// Flattens a pane model into its field values, section by section and row by row. This gives the
// same order as the detail view's VisibleValues, so the two lists compare index for index.
std::vector<std::string> ModelValues(const DetailPaneModel& pane) {
  std::vector<std::string> values;
  for (const auto& section : pane.sections) {
    for (const auto& field : section.fields) values.push_back(field.value);
  }
  return values;
}

// Reads a dialog item's text into a zeroed buffer of 256 wide characters and narrows it. A longer
// text is cut short. An id that names no item leaves the buffer zeroed, so the result is an empty
// string.
std::string DialogText(HWND dialog, int id) {
  wchar_t text[256] = {};
  ::GetDlgItemTextW(dialog, id, text, 256);
  return win::Narrow(text);
}

// Gets the control object behind a child window of the pane. Returns null when the id names no
// wrapped control window or when its control does not implement ILinkEx.
controls::ILinkEx* LinkIn(HWND pane, int id) {
  auto* window = controls::ControlWindow::FromWindow(::GetDlgItem(pane, id));
  return window ? dynamic_cast<controls::ILinkEx*>(&window->Control()) : nullptr;
}

// Each of the five node kinds is checked in turn. Selecting it must show that kind's pane, the
// node's title and exactly the values DescribePane builds for that style and node. The update
// item's values are then checked one by one.
TEST_F(BuilderTreeTest, EachKindOfNodeShowsItsPaneWithTheModelsValues) {
  struct Case {
    const char* key;
    ViewStyle style;
    const char* title;
  };
  const Case cases[] = {
      {"{root}", ViewStyle::kPatchSet, "sample.pts"},
      {"{root}\\{app}\\bin", ViewStyle::kFolder, "bin"},
      {"{root}\\{app}\\docs\\notes.txt", ViewStyle::kAddItem, "notes.txt"},
      {"{root}\\{app}\\app.exe", ViewStyle::kUpdateItem, "app.exe"},
      {"{root}\\{app}\\legacy.txt", ViewStyle::kRemoveItem, "legacy.txt"},
  };
  for (const auto& c : cases) {
    UserSelects(c.key);
    EXPECT_EQ(detail.Style(), c.style) << c.key;
    EXPECT_EQ(detail.TitleText(), c.title) << c.key;
    // The expected values are built from the model for the same style and node, so the check is
    // that the view shows the model's values.
    const auto model = DescribePane(c.style, tree, tree.Find(c.key));
    ASSERT_TRUE(model) << c.key;
    EXPECT_EQ(detail.VisibleValues(), ModelValues(*model)) << c.key;
    // Only one pane may be visible: each of the five is visible exactly when its style is the
    // selected node's style.
    for (ViewStyle other : {ViewStyle::kPatchSet, ViewStyle::kFolder, ViewStyle::kAddItem,
                            ViewStyle::kUpdateItem, ViewStyle::kRemoveItem}) {
      const bool visible =
          (::GetWindowLongW(detail.PaneWindow(other), GWL_STYLE) & WS_VISIBLE) != 0;
      EXPECT_EQ(visible, other == c.style) << c.key;
    }
  }
  // Selects app.exe again and reads the update pane by index: 0 is the item's path, 1 the action
  // text, 4 reads N/A, and 5 holds a text containing "bytes)".
  const std::vector<std::string> update = [&] {
    UserSelects("{root}\\{app}\\app.exe");
    return detail.VisibleValues();
  }();
  EXPECT_EQ(update[0], "{app}\\app.exe");
  EXPECT_EQ(update[1], "Update this file on the destination computer");
  EXPECT_EQ(update[4], "N/A");
  EXPECT_NE(update[5].find("bytes)"), std::string::npos) << update[5];
}

// system.ini's source file was never written. It still shows the add pane, with the last two of
// its five values replaced by the not-found text. Showing a null node then blanks the view and
// hides the title.
TEST_F(BuilderTreeTest, AMissingFileShowsFileNotFoundAndNothingSelectedIsBlank) {
  UserSelects("{root}\\{win}\\system.ini");
  EXPECT_EQ(detail.Style(), ViewStyle::kAddItem);
  const auto values = detail.VisibleValues();
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[3], "<File not found>");
  EXPECT_EQ(values[4], "<File not found>");
  detail.OnShowStyle(nullptr, false);
  EXPECT_EQ(detail.Style(), ViewStyle::kBlank);
  EXPECT_FALSE(detail.TitleVisible());
}

// Showing the node already on display does not refill the pane unless the second argument is true.
// The model changes behind the view here, and only the forced call shows the change.
TEST_F(BuilderTreeTest, TheSameNodeIsRefilledOnlyWhenForced) {
  UserSelects("{root}\\{app}\\app.exe");
  // Points the update item at a file that does not exist in the temporary folder. After the forced
  // refill, value 3 shows that path and value 6 the not-found text.
  set.Items.Item("{root}\\{app}\\app.exe")->NewFileName = folder.File("elsewhere.exe");
  detail.OnShowStyle(tree.Find("{root}\\{app}\\app.exe"), false);
  EXPECT_NE(detail.VisibleValues()[3], folder.File("elsewhere.exe"));
  detail.OnShowStyle(tree.Find("{root}\\{app}\\app.exe"), true);
  EXPECT_EQ(detail.VisibleValues()[3], folder.File("elsewhere.exe"));
  EXPECT_EQ(detail.VisibleValues()[6], "<File not found>");
}

// Each pane's static texts must mirror PaneLayout for its style. Headings and captions take
// consecutive ids from their own base, and the first id past the last one used must not exist.
TEST_F(BuilderTreeTest, ThePanesTextsAreTheModelsLayout) {
  for (ViewStyle style : {ViewStyle::kPatchSet, ViewStyle::kFolder, ViewStyle::kAddItem,
                          ViewStyle::kUpdateItem, ViewStyle::kRemoveItem}) {
    HWND pane = detail.PaneWindow(style);
    ASSERT_NE(pane, nullptr);
    const DetailPaneModel layout = PaneLayout(style);
    // The counters run across all sections, not per section. For example, two sections of three
    // and two rows use caption ids IDC_PANE_CAPTION+0 to +4, and the pane must then have no item
    // at IDC_PANE_VALUE+5.
    int heading = 0, field = 0;
    for (const auto& section : layout.sections) {
      EXPECT_EQ(DialogText(pane, IDC_PANE_HEADING + heading++), section.heading);
      for (const auto& row : section.fields) {
        EXPECT_EQ(DialogText(pane, IDC_PANE_CAPTION + field++), row.caption);
      }
    }
    EXPECT_EQ(::GetDlgItem(pane, IDC_PANE_HEADING + heading), nullptr);
    EXPECT_EQ(::GetDlgItem(pane, IDC_PANE_VALUE + field), nullptr);
    // Each link the layout lists must be an ILinkEx at the id LinkControlId gives, with the
    // layout's caption and visibility.
    for (const auto& link : layout.links) {
      controls::ILinkEx* control = LinkIn(pane, builder::LinkControlId(link.link));
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->Caption(), link.caption);
      EXPECT_EQ((::GetWindowLongW(control->hwnd(), GWL_STYLE) & WS_VISIBLE) != 0, link.visible);
    }
  }
}

// A left-button release on a link must make exactly one owner call, the request named for that
// link. The log is cleared before each case, so a case sees only its own call.
TEST_F(BuilderTreeTest, LinksRaiseTheViewsRequests) {
  struct Case {
    ViewStyle style;
    int id;
    const char* request;
  };
  const Case cases[] = {
      {ViewStyle::kPatchSet, IDC_LINK_EDIT_PATCHSET, "EditPatchSetProperties"},
      {ViewStyle::kPatchSet, IDC_LINK_BUILD, "BuildPatcher"},
      {ViewStyle::kPatchSet, IDC_LINK_SAVE, "SavePatchSet"},
      {ViewStyle::kFolder, IDC_LINK_ADD_ITEMS, "AddItemInFolderReq"},
      {ViewStyle::kFolder, IDC_LINK_DELETE_FOLDER, "DeleteFolderReq"},
      {ViewStyle::kAddItem, IDC_LINK_EDIT_ITEM, "EditItemReq"},
      {ViewStyle::kUpdateItem, IDC_LINK_DELETE_ITEM, "DeleteItemReq"},
      {ViewStyle::kRemoveItem, IDC_LINK_DELETE_ITEM, "DeleteItemReq"},
  };
  for (const auto& c : cases) {
    owner.calls.clear();
    HWND link = ::GetDlgItem(detail.PaneWindow(c.style), c.id);
    ASSERT_NE(link, nullptr);
    ::SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{c.request})) << c.request;
  }
}

// A link has a normal look (BackStyle 0, the link text colour) and a hot look (BackStyle 1, a
// filled back, white text) while the pointer is over it. A disabled save link is grey. No look
// underlines the caption.
TEST_F(BuilderTreeTest, LinksHaveThreeLooksAndAreNeverUnderlined) {
  UserSelects("{root}\\{app}\\app.exe");
  HWND pane = detail.PaneWindow(ViewStyle::kUpdateItem);
  controls::ILinkEx* edit = LinkIn(pane, IDC_LINK_EDIT_ITEM);
  controls::ILinkEx* remove = LinkIn(pane, IDC_LINK_DELETE_ITEM);
  ASSERT_TRUE(edit && remove);
  const auto normal = [](controls::ILinkEx* link) {
    return link->BackStyle() == 0 && link->ForeColor() == 0x00DD6131u;
  };
  const auto hot = [](controls::ILinkEx* link) {
    return link->BackStyle() == 1 && link->BackColor() == 0x00D66131u &&
           link->ForeColor() == 0x00FFFFFFu;
  };
  // The pointer moves for real: the links see the system's own moves and
  // leave notices. It moves a pixel to and fro until the look arrives (a
  // move left over from an earlier test may still put it back once).
  const auto moveUntil = [this](POINT screen, const std::function<bool()>& done) {
    // Alternates between x and x+1, so each round is a real move that the system reports. Each
    // Pump takes at least 30 ms, so the 100 rounds give up after at least 3 seconds.
    for (int round = 0; round < 100; ++round) {
      ::SetCursorPos(screen.x + round % 2, screen.y);
      Pump();
      if (done()) return true;
    }
    return false;
  };
  const auto over = [](HWND window, POINT client) {
    ::ClientToScreen(window, &client);
    return client;
  };
  EXPECT_TRUE(normal(edit));
  // Hovering over the edit link alone must turn it hot.
  EXPECT_TRUE(moveUntil(over(edit->hwnd(), {2, 2}), [&] { return hot(edit); }));
  EXPECT_TRUE(normal(remove));
  // Moving straight from the edit link to the remove link must make remove hot and return edit to
  // normal.
  EXPECT_TRUE(moveUntil(over(remove->hwnd(), {2, 2}), [&] { return hot(remove) && normal(edit); }));
  Photograph("tree-detail-link-hot");
  EXPECT_TRUE(hot(remove)) << "the pointer is still over it";
  // Over the pane itself (its empty bottom corner).
  RECT client{};
  ::GetClientRect(pane, &client);
  // Moving onto the pane's empty bottom-right corner, off every link, must return the remove link
  // to normal.
  EXPECT_TRUE(
      moveUntil(over(pane, {client.right - 6, client.bottom - 4}), [&] { return normal(remove); }));
  // Straight from a link out of the pane.
  EXPECT_TRUE(moveUntil(over(remove->hwnd(), {2, 2}), [&] { return hot(remove); }));
  // The pane's rectangle in screen coordinates, used to find a screen corner that lies outside it.
  RECT paneRect{};
  ::GetWindowRect(pane, &paneRect);
  // A corner of the screen that the pane does not cover (a point past the
  // pane's corner could be clamped back onto it at the screen's edge).
  const int right = ::GetSystemMetrics(SM_CXSCREEN) - 2;
  const int bottom = ::GetSystemMetrics(SM_CYSCREEN) - 1;
  // Falls back to the top-left corner when all four corners lie inside the pane.
  POINT outside{0, 0};
  for (const POINT& corner :
       {POINT{0, 0}, POINT{right, bottom}, POINT{0, bottom}, POINT{right, 0}}) {
    if (!::PtInRect(&paneRect, corner)) {
      outside = corner;
      break;
    }
  }
  // Leaving the pane directly from a hot link must still clear the hot look.
  EXPECT_TRUE(moveUntil(outside, [&] { return normal(remove); }));
  EXPECT_FALSE(edit->CaptionUnderlined());
  EXPECT_FALSE(remove->CaptionUnderlined());

  controls::ILinkEx* save = LinkIn(detail.PaneWindow(ViewStyle::kPatchSet), IDC_LINK_SAVE);
  ASSERT_NE(save, nullptr);
  // EnableSaveLabel(false) turns the save link grey, and true restores the normal link colour.
  detail.EnableSaveLabel(false);
  EXPECT_EQ(save->ForeColor(), 0x00808080u);
  detail.EnableSaveLabel(true);
  EXPECT_EQ(save->ForeColor(), 0x00DD6131u);
}

// The update calls refill panes from the changed model without a new selection. The patch-set pane
// is refilled at once. The remove pane is refilled even while the patch-set pane stays the visible
// one.
TEST_F(BuilderTreeTest, UpdatesRefillThePanesInPlace) {
  UserSelects("{root}");
  set.ApplicationName = "Renamed";
  detail.UpdatePatchSetProperties();
  EXPECT_EQ(detail.VisibleValues()[0], "Renamed");
  // The model's own Select sends no click to the owner, so the detail view keeps the patch-set
  // pane.
  tree.Select(tree.Find("{root}\\{app}\\legacy.txt"));
  set.Items.Item("{root}\\{app}\\legacy.txt")->Path = "{app}\\old";
  detail.UpdatePatchItemProperties(kActionRemove);
  EXPECT_EQ(detail.Style(), ViewStyle::kPatchSet) << "the visible pane stays";
  // IDC_PANE_VALUE with no offset is the remove pane's first value: the item's Path joined with
  // its Name.
  wchar_t text[256] = {};
  ::GetDlgItemTextW(detail.PaneWindow(ViewStyle::kRemoveItem), IDC_PANE_VALUE, text, 256);
  EXPECT_EQ(win::Narrow(text), "{app}\\old\\legacy.txt");
}

// Saves a PNG of the frame for four selections. system.ini is marked missing and every folder is
// expanded, so the pictures show all the nodes.
TEST_F(BuilderTreeTest, Screenshots) {
  TreeNode* ini = tree.Find("{root}\\{win}\\system.ini");
  tree.SetMissingMark(*ini, true);
  view.ExpandAll();
  struct Shot {
    const char* key;
    const char* name;
  };
  const Shot shots[] = {
      {"{root}", "tree-detail-root"},
      {"{root}\\{app}\\bin", "tree-detail-folder"},
      {"{root}\\{app}\\app.exe", "tree-detail-update-item"},
      {"{root}\\{win}\\system.ini", "tree-detail-missing-item"},
  };
  for (const auto& shot : shots) {
    UserSelects(shot.key);
    Photograph(shot.name);
  }
}

}  // namespace
}  // namespace mw::test
