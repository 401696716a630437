// DetailView (ctlView): the title band and the five panes, and which pane
// shows what.
#include "programs/builder/ui/detail_view.h"

#include <array>

#include "core/common/trap.h"
#include "programs/builder/ui/detail_panes.h"
#include "programs/builder/ui/drop_target.h"
#include "programs/builder/ui/tree_detail_resources.h"
#include "programs/controls/control_window.h"
#include "programs/controls/gdi.h"
#include "programs/win/gdi.h"
#include "programs/win/text.h"
#include "programs/win/window_base.h"

namespace mw::builder {

namespace {

constexpr wchar_t kViewClass[] = L"MwDetailView";
constexpr wchar_t kTitleClass[] = L"MwDetailTitle";

// Twips of the layout: the band is 300 high less 30; the pane starts 30
// below it and ends 30 above the view's bottom.
constexpr long kTitleHeightTwips = 270;
constexpr long kGapTwips = 30;
constexpr COLORREF kTitleBlue = RGB(49, 97, 214);

// ctlTitle: a blue band with the title in white, Verdana 9.75 points bold,
// and a small picture at either end.
class TitleBand final : public win::WindowBase {
 public:
  // dropped gets the non-empty path list of each drop onto the band.
  explicit TitleBand(std::function<void(std::vector<std::string>)> dropped)
      : win::WindowBase("ctlTitle"), dropped_(std::move(dropped)) {}
  // The band owns the font made in CreateIn.
  ~TitleBand() override {
    if (font_) ::DeleteObject(font_);
  }

  // Creates the band hidden at 10 by 10 pixels; Impl::Layout gives it its real size.
  bool CreateIn(HWND parent) {
    if (!RegisterWindowClass(kTitleClass, nullptr, nullptr)) return false;
    if (!Create(kTitleClass, L"", WS_CHILD, 0, 0, 0, 10, 10, parent,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_DETAIL_TITLE)))) {
      return false;
    }
    // 975/7200 inch is 9.75 points. At 96 pixels per inch, MulDiv gives 13, and the negative -13
    // asks for the character height rather than the cell height.
    const int pixelsHigh = -::MulDiv(975, win::ScreenLogPixels(LOGPIXELSY), 7200);
    font_ = ::CreateFontW(pixelsHigh, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, L"Verdana");
    AcceptDroppedFiles(Window());
    return true;
  }

  // SetTitle
  void SetTitle(const std::string& text) {
    text_ = text;
    ::InvalidateRect(Window(), nullptr, TRUE);
  }
  const std::string& Title() const { return text_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // Skips the class background erase, because Paint fills the whole client rectangle in blue
      // anyway.
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        controls::PaintDc paint(Window());
        Paint(paint.get());
        return 0;
      }
      case WM_DROPFILES: {
        std::vector<std::string> paths = TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
        if (!paths.empty() && dropped_) dropped_(std::move(paths));
        return 0;
      }
    }
    return Default(message, wParam, lParam);
  }

 private:
  void Paint(HDC dc) {
    RECT client{};
    ::GetClientRect(Window(), &client);
    controls::FillSolid(dc, client, kTitleBlue);
    // The pictures: three white bars at the left, a ring at the right.
    const int mid = client.bottom / 2;
    for (int i = 0; i < 3; ++i) {
      // Each bar is 2 pixels wide, 3 apart, and one pixel shorter at each end than the last. With
      // client.bottom 18 (mid 9) the bars are {2,5,4,14}, {5,6,7,13} and {8,7,10,12}.
      const RECT bar{2 + i * 3, mid - 4 + i, 4 + i * 3, mid + 5 - i};
      controls::FillSolid(dc, bar, RGB(255, 255, 255));
    }
    {
      // The pen and its selections live in this block, so they are undone before the font is
      // selected. The hollow brush makes Ellipse draw only the ring at the right end.
      controls::GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 2, RGB(160, 190, 250)));
      controls::Selection selectedPen(dc, pen.get());
      controls::Selection hollow(dc, ::GetStockObject(HOLLOW_BRUSH));
      ::Ellipse(dc, client.right - mid * 2 + 2, 2, client.right - 2, client.bottom - 2);
    }
    controls::Selection selectedFont(dc, font_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    const std::wstring text = win::Widen(text_);
    // The text runs from just past the bars to where the ring starts; a title too long for that
    // span ends in an ellipsis.
    RECT textRect{controls::TwipsToPixelsX(60) + 12, 0, client.right - mid * 2, client.bottom};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }

  std::function<void(std::vector<std::string>)> dropped_;
  std::string text_;
  HFONT font_ = nullptr;
};

// One pane per style except kBlank.
constexpr std::array<ViewStyle, 5> kPaneStyles = {ViewStyle::kPatchSet, ViewStyle::kFolder,
                                                  ViewStyle::kAddItem, ViewStyle::kUpdateItem,
                                                  ViewStyle::kRemoveItem};

// Assumes the pane styles have the underlying values 1 to 5 (value 1 goes to slot 0). Callers keep
// kBlank away from it.
std::size_t PaneIndex(ViewStyle style) { return static_cast<std::size_t>(style) - 1; }

}  // namespace

// The view's own window: it owns the band and the five panes, lays them out, and turns their link
// clicks and drops into calls on the owner.
class DetailView::Impl final : public win::WindowBase {
 public:
  explicit Impl(IDetailViewOwner& owner) : win::WindowBase("ctlView"), owner_(owner) {}
  ~Impl() override {
    panes_ = {};
    title_.reset();
    if (Window()) ::DestroyWindow(Window());
  }

  bool CreateIn(HWND parent, const RECT& bounds, int id) {
    // The builder's control classes are registered before any pane is created, because the pane
    // dialogs are built from templates.
    controls::RegisterBuilderControlClasses(::GetModuleHandleW(nullptr));
    if (!RegisterWindowClass(kViewClass, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) {
      return false;
    }
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation pass into the child panes. Each failure
    // from here on returns false at once.
    if (!Create(kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)))) {
      return false;
    }
    // The band and every pane share this handler, so a drop anywhere in the view ends in
    // owner_.OLEDragDrop.
    const auto dropped = [this](std::vector<std::string> paths) { owner_.OLEDragDrop(paths); };
    title_ = std::make_unique<TitleBand>(dropped);
    if (!title_->CreateIn(Window())) return false;
    for (ViewStyle style : kPaneStyles) {
      DetailPaneEvents events;
      events.linkClicked = [this](DetailLink link) { Raise(link); };
      events.filesDropped = dropped;
      auto pane = std::make_unique<DetailPane>(style, std::move(events));
      if (!pane->CreateIn(Window())) return false;
      panes_[PaneIndex(style)] = std::move(pane);
    }
    AcceptDroppedFiles(Window());
    // Layout returns early while title_ is unset, so any WM_SIZE during Create placed nothing;
    // this first layout happens once all children exist.
    Layout();
    return true;
  }

  // Forgetting the shown node means the next OnShowStyle refills even without force.
  void Attach(CPatchTree* tree) {
    tree_ = tree;
    selection_.Forget();
    SetViewStyle(ViewStyle::kBlank);
  }

  void OnShowStyle(const TreeNode* node, bool force) {
    if (!tree_) {
      SetViewStyle(ViewStyle::kBlank);
      return;
    }
    // DetailSelection returns no style when nothing needs to change, and the visible pane is then
    // left as it is.
    if (const std::optional<ViewStyle> style = selection_.Show(*tree_, node, force)) {
      SetViewStyle(*style);
    }
  }

  void SetViewStyle(ViewStyle style) {
    ProcedureTrap trap("ctlView", "SetViewStyle");
    style_ = style;
    Layout();
    // All panes are hidden first, so at most one is visible afterwards.
    for (auto& pane : panes_) {
      if (pane) pane->Show(false);
    }
    // The node comes from the selection's shown key and may be null; the title then falls back to
    // the model's title, or to "".
    const TreeNode* node = tree_ ? tree_->Find(selection_.ShownKey()) : nullptr;
    if (style == ViewStyle::kBlank || !tree_) {
      ::ShowWindow(title_->Window(), SW_HIDE);
      title_->SetTitle("");
      return;
    }
    // When DescribePane returns no model, the pane keeps its earlier values but is still shown
    // below.
    trap.Step([&] {
      const std::optional<DetailPaneModel> model = DescribePane(style, *tree_, node);
      if (model) panes_[PaneIndex(style)]->Fill(*model);
      title_->SetTitle(model ? model->title : (node ? node->text : std::string()));
    });
    ::ShowWindow(title_->Window(), SW_SHOW);
    panes_[PaneIndex(style)]->Show(true);
  }

  void UpdatePatchSetProperties() {
    if (!tree_) return;
    ProcedureTrap trap("ctlView", "UpdatePatchSetProperties");
    trap.Step([&] {
      // Always fills from the root. The title changes only when the patch set pane is the visible
      // one.
      if (auto model = DescribePane(ViewStyle::kPatchSet, *tree_, tree_->Root())) {
        panes_[PaneIndex(ViewStyle::kPatchSet)]->Fill(*model);
        if (style_ == ViewStyle::kPatchSet) title_->SetTitle(model->title);
      }
    });
  }

  void UpdatePatchItemProperties(std::int16_t action) {
    if (!tree_) return;
    // An action with no matching style changes nothing.
    const std::optional<ViewStyle> style = StyleForAction(action);
    if (!style) return;
    ProcedureTrap trap("ctlView", "UpdatePatchItemProperties");
    trap.Step([&] {
      if (auto model = DescribePane(*style, *tree_, tree_->Selected())) {
        panes_[PaneIndex(*style)]->Fill(*model);
        if (style_ == *style) title_->SetTitle(model->title);
      }
    });
  }

  void EnableSaveLabel(bool enabled) {
    // The pane takes the opposite sense: disabled is the negation of enabled.
    panes_[PaneIndex(ViewStyle::kPatchSet)]->SetLinkDisabled(DetailLink::kSavePatchSet, !enabled);
  }

  ViewStyle Style() const { return style_; }
  const TitleBand& Title() const { return *title_; }
  DetailPane* Pane(ViewStyle style) const {
    // kBlank has no pane.
    return style == ViewStyle::kBlank ? nullptr : panes_[PaneIndex(style)].get();
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SIZE:
        Layout();
        return 0;
      case WM_SHOWWINDOW:
        // Shown again: show the tree's selection afresh.
        if (wParam && tree_) OnShowStyle(tree_->Selected(), true);
        // Breaks rather than returning, so Default also sees WM_SHOWWINDOW.
        break;
      case WM_DROPFILES: {
        std::vector<std::string> paths = TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
        if (!paths.empty()) owner_.OLEDragDrop(paths);
        return 0;
      }
    }
    return Default(message, wParam, lParam);
  }

 private:
  // At 96 pixels per inch, 270 twips is 18 pixels and 30 twips is 2. With a client height of 400,
  // the band spans 0 to 18 and the pane runs from 20 to 398. The pane height is clamped at zero on
  // a tiny view.
  void Layout() {
    if (!Window() || !title_) return;
    RECT client{};
    ::GetClientRect(Window(), &client);
    const long titleHeight = controls::TwipsToPixelsY(kTitleHeightTwips);
    const long gap = controls::TwipsToPixelsY(kGapTwips);
    ::MoveWindow(title_->Window(), 0, 0, client.right, titleHeight, TRUE);
    const RECT pane{0, titleHeight + gap, client.right,
                    titleHeight + gap +
                        std::max<long>(0, client.bottom - titleHeight - 2 * gap)};
    for (auto& each : panes_) {
      if (each) each->Place(pane);
    }
  }

  // Each of the seven links maps to one owner request. Any other value does nothing.
  void Raise(DetailLink link) {
    switch (link) {
      case DetailLink::kAddItems:
        owner_.AddItemInFolderReq();
        break;
      case DetailLink::kDeleteFolder:
        owner_.DeleteFolderReq();
        break;
      case DetailLink::kEditItem:
        owner_.EditItemReq();
        break;
      case DetailLink::kDeleteItem:
        owner_.DeleteItemReq();
        break;
      case DetailLink::kBuildPatcher:
        owner_.BuildPatcher();
        break;
      case DetailLink::kEditPatchSet:
        owner_.EditPatchSetProperties();
        break;
      case DetailLink::kSavePatchSet:
        owner_.SavePatchSet();
        break;
    }
  }

  IDetailViewOwner& owner_;
  // Not owned; Attach sets it, and the caller must keep it alive.
  CPatchTree* tree_ = nullptr;
  DetailSelection selection_;
  ViewStyle style_ = ViewStyle::kBlank;
  std::unique_ptr<TitleBand> title_;
  // Indexed by PaneIndex; all five are filled once CreateIn succeeds.
  std::array<std::unique_ptr<DetailPane>, 5> panes_;
};

// The window is made later, by Create.
DetailView::DetailView(IDetailViewOwner& owner) : impl_(std::make_unique<Impl>(owner)) {}
DetailView::~DetailView() = default;

bool DetailView::Create(HWND parent, const RECT& bounds, int id) {
  return impl_->CreateIn(parent, bounds, id);
}
HWND DetailView::Window() const { return impl_->Window(); }
void DetailView::Attach(CPatchTree* tree) { impl_->Attach(tree); }
void DetailView::OnShowStyle(const TreeNode* node, bool force) { impl_->OnShowStyle(node, force); }
void DetailView::SetViewStyle(ViewStyle style) { impl_->SetViewStyle(style); }
ViewStyle DetailView::Style() const { return impl_->Style(); }
void DetailView::UpdatePatchSetProperties() { impl_->UpdatePatchSetProperties(); }
void DetailView::UpdatePatchItemProperties(std::int16_t action) {
  impl_->UpdatePatchItemProperties(action);
}
void DetailView::EnableSaveLabel(bool enabled) { impl_->EnableSaveLabel(enabled); }

std::string DetailView::TitleText() const {
  // A hidden band reports "", even if text is left in it.
  return TitleVisible() ? impl_->Title().Title() : std::string();
}
bool DetailView::TitleVisible() const {
  // Reads only the band's own WS_VISIBLE bit, not whether its parents are shown.
  return (::GetWindowLongW(impl_->Title().Window(), GWL_STYLE) & WS_VISIBLE) != 0;
}
HWND DetailView::PaneWindow(ViewStyle style) const {
  DetailPane* pane = impl_->Pane(style);
  return pane ? pane->Window() : nullptr;
}
std::vector<std::string> DetailView::VisibleValues() const {
  // In the blank style there is no pane, so the result is an empty list.
  DetailPane* pane = impl_->Pane(impl_->Style());
  return pane ? pane->Values() : std::vector<std::string>();
}

}  // namespace mw::builder
