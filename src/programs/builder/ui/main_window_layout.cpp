// The main window's parts and their places: the outer splitter (Splitter2)
// with the inner splitter (Splitter1: tree panel beside detail panel) above
// the status pane's panel, the status bar with its progress bar, and the
// layout that runs on every resize, activation and status-bar toggle.
#include <windows.h>

#include <commctrl.h>

#include "core/app/main_layout.h"
#include "core/common/error.h"
#include "programs/builder/app/control_library.h"
#include "programs/builder/ui/main_window.h"
#include "programs/builder/ui/main_window_ids.h"
#include "programs/builder/ui/ui_metrics.h"

namespace mw::builder {

namespace {
// The status bar's parts are this width and then the rest (-1): part 0 holds the progress bar, and
// part 1 holds the text that SetStatusBarText writes.
constexpr int kProgressPartWidth = 200;  // pixels: the status bar's first part

// The control is created at a 100 by 100 placeholder size, and Resize and the splitters set its
// real size later. A failed creation throws, so CreateChildren never goes on with a null panel.
controls::IPanel* MakePanel(ControlLibrary& library, HWND parent, int id,
                            controls::IControlSite* site) {
  auto* panel = static_cast<controls::IPanel*>(
      library.Create("QvSupportCtls.ctlPanel", parent, 0, 0, 100, 100, id, site));
  if (!panel) throw CError(kErrInternal, "MwBuilder", "Cannot create a panel");
  panel->SetBackStyle(controls::dbpnOpaque);
  panel->SetBorderType(controls::dbpnInset);
  return panel;
}

// The bar's thickness is set on the axis the splitter divides: its height for a horizontal
// splitter and its width for a vertical one, 30 in both cases.
controls::ISplitter* MakeSplitter(ControlLibrary& library, HWND parent, int id,
                                  controls::vbuSplitterOrientation orientation,
                                  controls::IControlSite* site) {
  auto* splitter = static_cast<controls::ISplitter*>(
      library.Create("QvSupportCtls.Splitter", parent, 0, 0, 400, 300, id, site));
  if (!splitter) throw CError(kErrInternal, "MwBuilder", "Cannot create a splitter");
  splitter->SetSplitterOrientation(orientation);
  splitter->SetStyle(controls::vbuDoublePane);
  if (orientation == controls::vbuHorizontal) {
    splitter->SetSplitterHeight(30);
  } else {
    splitter->SetSplitterWidth(30);
  }
  return splitter;
}

// Turns a width and height into RECT's right and bottom edges. For example, left 2, top 2, width
// 96 and height 96 give {2, 2, 98, 98}.
RECT Bounds(const LayoutRect& r) { return RECT{r.left, r.top, r.left + r.width, r.top + r.height}; }
}  // namespace

// The command bar comes first because LayOut reads its height. Splitters come before panels
// because each panel's parent is a splitter's window, and the inner splitter is itself a child of
// the outer one. Every failure throws, so a return means all parts exist.
bool MainWindow::CreateChildren() {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!commandBar_.Create(Window(), instance)) {
    throw CError(kErrInternal, "MwBuilder", "Cannot create the menus and toolbars");
  }
  commandBar_.SetClickHandler([this](const builder::ToolClick& click) { OnToolClick(click); });
  commandBar_.SetMenuHelpHandler([this](std::string_view text) { SetStatusBarText(std::string(text)); });
  commandBar_.SetRefreshHandler([this] { UpdateCommandStates(); });
  commandBar_.SetHeightChangedHandler([this] { LayOut(); });
  statusBar_ = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP,
                                 0, 0, 0, 0, Window(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)),
                                 instance, nullptr);
  // SB_SETPARTS takes right edges, and -1 stretches the last part to the bar's right end.
  int parts[2] = {kProgressPartWidth, -1};
  ::SendMessageW(statusBar_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  // The progress bar is created without WS_VISIBLE and stays a child of the main window until
  // ShowProgressInStatusBar first moves it into the status bar. Its 0 to 100 range matches
  // ProgressOn.
  progress_ = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 0, 0, Window(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProgressBarId)),
                                instance, nullptr);
  ::SendMessageW(progress_, PBM_SETRANGE32, 0, 100);

  ControlLibrary& library = *app_.controls;
  outerSplitter_ =
      MakeSplitter(library, Window(), kOuterSplitterId, controls::vbuHorizontal, this);
  outerSplitter_->SetMinTopSplit(static_cast<std::int16_t>(kDefaultSplitterTop));
  innerSplitter_ =
      MakeSplitter(library, outerSplitter_->hwnd(), kInnerSplitterId, controls::vbuVertical, this);
  statusPanel_ = MakePanel(library, outerSplitter_->hwnd(), kStatusPanelId, this);
  treePanel_ = MakePanel(library, innerSplitter_->hwnd(), kTreePanelId, this);
  detailPanel_ = MakePanel(library, innerSplitter_->hwnd(), kDetailPanelId, this);

  // The views start inside a 100 by 100 panel. Resize gives them the panel's real size once
  // SizeControls runs.
  const TwipScale scale = ScreenTwipScale();
  treeView_ = std::make_unique<PatchTreeView>(*this, *app_.prompt);
  if (!treeView_->Create(treePanel_->hwnd(), Bounds(PanelChildRect(100, 100, scale)), kTreeViewId)) {
    throw CError(kErrInternal, "MwBuilder", "Cannot create the patch tree");
  }
  detailView_ = std::make_unique<DetailView>(*this);
  if (!detailView_->Create(detailPanel_->hwnd(), Bounds(PanelChildRect(100, 100, scale)),
                           kDetailViewId)) {
    throw CError(kErrInternal, "MwBuilder", "Cannot create the detail view");
  }
  if (!status_.Create(statusPanel_->hwnd(), kStatusPaneId)) {
    throw CError(kErrInternal, "MwBuilder", "Cannot create the status pane");
  }
  // The panes take their places now that every control exists.
  outerSplitter_->SizeControls();
  innerSplitter_->SizeControls();
  return true;
}

// Names the pane a splitter's child fills. Under the outer splitter the inner splitter is Pane0
// and the status panel is Pane1; under the inner splitter the tree panel is Pane0 and the detail
// panel is Pane1. Any other control or child gets an empty tag.
std::string MainWindow::TagOf(controls::IControl& control, HWND child) {
  if (outerSplitter_ && &control == outerSplitter_) {
    if (innerSplitter_ && child == innerSplitter_->hwnd()) return "Pane0";
    if (statusPanel_ && child == statusPanel_->hwnd()) return "Pane1";
  } else if (innerSplitter_ && &control == innerSplitter_) {
    if (treePanel_ && child == treePanel_->hwnd()) return "Pane0";
    if (detailPanel_ && child == detailPanel_->hwnd()) return "Pane1";
  }
  return {};
}

// A panel's single child fills it, less its border.
void MainWindow::Resize(controls::IControl& control) {
  HWND child = nullptr;
  if (treePanel_ && &control == treePanel_) {
    child = treeView_ ? treeView_->Window() : nullptr;
  } else if (detailPanel_ && &control == detailPanel_) {
    child = detailView_ ? detailView_->Window() : nullptr;
  } else if (statusPanel_ && &control == statusPanel_) {
    child = status_.Window();
  }
  // A view that is not created yet, or any other control, is left alone.
  if (!child) return;
  RECT client{};
  ::GetClientRect(control.hwnd(), &client);
  // The child rectangle is worked out from the panel's client size and the screen's twip scale,
  // leaving room for the inset border.
  const LayoutRect r = PanelChildRect(client.right, client.bottom, ScreenTwipScale());
  ::MoveWindow(child, r.left, r.top, r.width, r.height, TRUE);
}

int MainWindow::ToolbarHeight() const { return commandBar_.Height(); }

// Reads the bar's own WS_VISIBLE style and not IsWindowVisible, so the answer does not depend on
// whether the main window itself is shown.
bool MainWindow::StatusBarVisible() const {
  return statusBar_ && (::GetWindowLongW(statusBar_, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Only the outer splitter is placed here; the inner splitter and the panels follow through the
// splitters' own sizing.
void MainWindow::LayOut() {
  if (!outerSplitter_) return;
  RECT client{};
  ::GetClientRect(Window(), &client);
  if (client.right <= 0 || client.bottom <= 0) return;  // minimised
  int statusHeight = 0;
  // WM_SIZE first lets the status bar settle at the bottom at its own height before that height is
  // measured.
  if (StatusBarVisible()) {
    ::SendMessageW(statusBar_, WM_SIZE, 0, 0);
    RECT bar{};
    ::GetWindowRect(statusBar_, &bar);
    statusHeight = bar.bottom - bar.top;
  }
  MainLayoutInput input;
  input.clientWidth = client.right;
  input.clientHeight = client.bottom;
  input.toolbarHeight = ToolbarHeight();
  input.statusBarHeight = statusHeight;
  input.scale = ScreenTwipScale();
  const LayoutRect r = MainSplitterRect(input);
  ::MoveWindow(outerSplitter_->hwnd(), r.left, r.top, r.width, r.height, TRUE);
}

// Both positions come from the "Settings" section, with the defaults used when a value is absent.
// They are then cast to the 16-bit values the splitters take.
void MainWindow::ApplySplitterPositions() {
  if (!outerSplitter_ || !innerSplitter_) return;
  const CAppSettings& settings = *app_.settings;
  outerSplitter_->SetSplitterTop(static_cast<std::int16_t>(SplitterPositionFromSetting(
      settings.GetNumber("Settings", "SplitterTop", kDefaultSplitterTop), kDefaultSplitterTop)));
  innerSplitter_->SetSplitterLeft(static_cast<std::int16_t>(SplitterPositionFromSetting(
      settings.GetNumber("Settings", "Splitter", kDefaultSplitterLeft), kDefaultSplitterLeft)));
}

// LayOut hands the bar's height to the splitter, or takes it back.
void MainWindow::ShowStatusBar(bool show) {
  if (!statusBar_) return;
  ::ShowWindow(statusBar_, show ? SW_SHOW : SW_HIDE);
  LayOut();
}

}  // namespace mw::builder
