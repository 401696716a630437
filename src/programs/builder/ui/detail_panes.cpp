/*
 * Shows captioned values under section headings, an optional list of old versions and a set of
 * action links in a dialog pane whose template and owner name follow the view style. The
 * constructor counts headings and fields from PaneLayout, and the controls are then reached by
 * consecutive ids from IDC_PANE_HEADING, IDC_PANE_VALUE and IDC_PANE_CAPTION. OnInit makes the
 * brushes, the bold font and the versions columns, and hooks up each link control with a LinkHover
 * that tracks the pointer. Fill then writes the values and old versions. Link looks (normal, hot,
 * disabled) all go through MakeLabel, which is driven by LinkHover, the pane's own mouse moves and
 * SetLinkDisabled. Link clicks and dropped files reach the caller through events_.
 */
#include "programs/builder/ui/detail_panes.h"

#include <commctrl.h>

#include "core/common/trap.h"
#include "programs/builder/ui/drop_target.h"
#include "programs/builder/ui/tree_detail_resources.h"
#include "programs/controls/control_window.h"
#include "programs/controls/gdi.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {

// The links' colours (0x00BBGGRR).
constexpr std::uint32_t kLinkBlue = 0x00DD6131;   // normal text: red 49, green 97, blue 221
constexpr std::uint32_t kHotBlue = 0x00D66131;    // hot fill: red 49, green 97, blue 214
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kDisabledGrey = 0x00808080;

// Each style not named here takes the remove pane's template.
int TemplateOf(ViewStyle style) {
  switch (style) {
    case ViewStyle::kPatchSet:
      return IDD_PANE_PATCHSET;
    case ViewStyle::kFolder:
      return IDD_PANE_FOLDER;
    case ViewStyle::kAddItem:
      return IDD_PANE_ADD;
    case ViewStyle::kUpdateItem:
      return IDD_PANE_UPDATE;
    default:
      return IDD_PANE_REMOVE;
  }
}

const char* OwnerOf(ViewStyle style) {
  switch (style) {
    case ViewStyle::kPatchSet:
      return "ctlPropertiesPatchSet";
    case ViewStyle::kFolder:
      return "ctlPropertiesFolder";
    case ViewStyle::kAddItem:
      return "ctlPropertiesAdd";
    case ViewStyle::kUpdateItem:
      return "ctlProperties";
    default:
      return "ctlPropertiesDel";
  }
}

std::string TextOf(HWND window) { return win::Narrow(win::WindowText(window)); }

}  // namespace

// Returns 0 for a value outside the listed links.
int LinkControlId(DetailLink link) {
  switch (link) {
    case DetailLink::kEditPatchSet:
      return IDC_LINK_EDIT_PATCHSET;
    case DetailLink::kBuildPatcher:
      return IDC_LINK_BUILD;
    case DetailLink::kSavePatchSet:
      return IDC_LINK_SAVE;
    case DetailLink::kAddItems:
      return IDC_LINK_ADD_ITEMS;
    case DetailLink::kDeleteFolder:
      return IDC_LINK_DELETE_FOLDER;
    case DetailLink::kEditItem:
      return IDC_LINK_EDIT_ITEM;
    case DetailLink::kDeleteItem:
      return IDC_LINK_DELETE_ITEM;
  }
  return 0;
}

DetailPane::DetailPane(ViewStyle style, DetailPaneEvents events)
    : win::DialogBase(OwnerOf(style), TemplateOf(style)), style_(style), events_(std::move(events)) {
  const DetailPaneModel layout = PaneLayout(style);
  // There is one heading per section, and the fields of all sections are counted together, so
  // value and caption ids run on across sections. Sections of 3 and 2 fields give headingCount_ 2
  // and fieldCount_ 5, with values at IDC_PANE_VALUE + 0 to + 4.
  for (const auto& section : layout.sections) {
    ++headingCount_;
    fieldCount_ += static_cast<int>(section.fields.size());
  }
}

DetailPane::~DetailPane() {
  // Links are let go before the window is destroyed. The brushes are deleted only after it, since
  // the colour messages hand them to the controls.
  ReleaseLinks();
  if (Window()) ::DestroyWindow(Window());
  if (windowBrush_) ::DeleteObject(windowBrush_);
  if (bandBrush_) ::DeleteObject(bandBrush_);
}

// The link objects die with their windows, which die with the pane's: let
// go of them while they are still there.
void DetailPane::ReleaseLinks() {
  for (Link& link : links_) {
    // The control is reached only while its window lives and still has a ControlWindow. Control
    // and window are then cleared, so the later call (WM_DESTROY, then the destructor) does not
    // reach the control again.
    if (link.window && ::IsWindow(link.window) && link.control &&
        controls::ControlWindow::FromWindow(link.window)) {
      link.control->SetSite(nullptr);
    }
    if (link.hover) link.hover->Detach();
    link.control = nullptr;
    link.window = nullptr;
  }
}

bool DetailPane::CreateIn(HWND parent) { return CreateChild(parent) != nullptr; }

bool DetailPane::OnInit() {
  // The brushes take the system colours at creation, and PaintBackground and the WM_CTLCOLOR
  // answers use them.
  windowBrush_ = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
  bandBrush_ = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  boldFont_.Make(Window());
  for (int i = 0; i < headingCount_; ++i) {
    ::SendMessageW(Item(IDC_PANE_HEADING + i), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()),
                   FALSE);
  }
  const DetailPaneModel layout = PaneLayout(style_);
  for (const DetailLinkRow& row : layout.links) {
    Link link;
    link.link = row.link;
    // Only a window whose control implements ILinkEx gets a site, font, caption and hover
    // tracking; other link windows are merely shown or hidden.
    link.id = LinkControlId(row.link);
    link.window = Item(link.id);
    if (auto* window = controls::ControlWindow::FromWindow(link.window)) {
      link.control = dynamic_cast<controls::ILinkEx*>(&window->Control());
    }
    if (link.control) {
      link.control->SetSite(this);
      controls::FontSpec tahoma;
      tahoma.name = "Tahoma";
      tahoma.points = 8.25;
      link.control->SetFont(tahoma);
      link.control->SetCaption(row.caption);
      link.hover = std::make_unique<LinkHover>(*this);
      link.hover->Attach(link.window);
    }
    // The patch set pane's save link is there but never shown.
    ::ShowWindow(link.window, row.visible ? SW_SHOWNA : SW_HIDE);
    links_.push_back(std::move(link));
  }
  // Every link starts with the normal look, or with the disabled look if it is already marked
  // disabled.
  for (Link& link : links_) MakeLabel(link, LinkLook::kNormal);
  if (HWND versions = Item(IDC_PANE_VERSIONS)) {
    ::SendMessageW(Item(IDC_PANE_VERSIONS_HEADING), WM_SETFONT,
                   reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    ::SendMessageW(versions, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                   LVS_EX_FULLROWSELECT);
    const std::vector<std::string> columns = OldVersionColumns();
    // Column widths are in pixels, one for each of OldVersionColumns.
    const int widths[] = {85, 200, 80, 160};
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
      std::wstring text = win::Widen(columns[i]);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.cx = widths[i];
      column.iSubItem = i;
      column.pszText = text.data();
      ::SendMessageW(versions, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&column));
    }
  }
  // Lets files be dropped on the pane; WM_DROPFILES hands them on.
  AcceptDroppedFiles(Window());
  Stretch();
  return false;
}

void DetailPane::Place(const RECT& bounds) {
  if (!Window()) return;
  ::MoveWindow(Window(), bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, TRUE);
}

void DetailPane::Show(bool visible) {
  if (!Window()) return;
  ::ShowWindow(Window(), visible ? SW_SHOW : SW_HIDE);
  // A hidden pane's links get no leave notice: none stays hot behind it.
  if (!visible) SetHotLink(nullptr);
}

void DetailPane::Fill(const DetailPaneModel& model) {
  ProcedureTrap trap(Owner(), "UpdateInfo");
  int index = 0;
  for (const auto& section : model.sections) {
    for (const auto& field : section.fields) {
      // index counts fields in the same order as the constructor, so the n-th field fills
      // IDC_PANE_VALUE + n. Each write is its own step of the trap.
      trap.Step([&] { SetItemText(IDC_PANE_VALUE + index, win::Widen(field.value)); });
      ++index;
    }
  }
  // Only templates that contain a versions list fill it.
  if (Item(IDC_PANE_VERSIONS)) trap.Step([&] { FillOldVersions(model.oldVersions); });
}

void DetailPane::FillOldVersions(const std::vector<OldVersionRow>& rows) {
  HWND list = Item(IDC_PANE_VERSIONS);
  // An empty list hides both the list and its heading.
  const int show = rows.empty() ? SW_HIDE : SW_SHOWNA;
  ::ShowWindow(Item(IDC_PANE_VERSIONS_HEADING), show);
  ::ShowWindow(list, show);
  // The versions take the place of Actions, which moves below them.
  RECT section{0, 0, 0, rows.empty() ? 0 : kVersionsSectionUnits};
  ::MapDialogRect(Window(), &section);
  // actionsShift_ holds how far the Actions heading and links already sit moved down, so only the
  // difference is applied. With actionsShift_ at 0 and a 40-pixel section, a non-empty fill moves
  // them 40 down, a second one moves nothing, and an empty fill moves them 40 back up.
  if (const int by = section.bottom - actionsShift_; by != 0) {
    // The last heading is the Actions heading.
    std::vector<HWND> actions{Item(IDC_PANE_HEADING + headingCount_ - 1)};
    for (const Link& link : links_) actions.push_back(link.window);
    for (HWND control : actions) {
      RECT r{};
      ::GetWindowRect(control, &r);
      ::MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
      ::SetWindowPos(control, nullptr, r.left, r.top + by, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    actionsShift_ = section.bottom;
  }
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  // Column 0 inserts the row; later columns set its sub-items.
  int row = 0;
  for (const OldVersionRow& version : rows) {
    const std::vector<std::string> cells = OldVersionCells(version);
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      std::wstring text = win::Widen(cells[column]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.iSubItem = column;
      item.pszText = text.data();
      ::SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0,
                     reinterpret_cast<LPARAM>(&item));
    }
    ++row;
  }
  ::InvalidateRect(Window(), nullptr, TRUE);
}

// Headings and values reach to the pane's right edge.
void DetailPane::Stretch() {
  RECT client{};
  ::GetClientRect(Window(), &client);
  const auto widen = [&](int id, int rightMargin) {
    HWND item = Item(id);
    if (!item) return;
    RECT r{};
    ::GetWindowRect(item, &r);
    ::MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
    // The width runs to the client edge less the margin, with at least 10. A value at left 120 in
    // a 300-pixel client with margin 6 gets 174.
    const int width = std::max<int>(10, client.right - r.left - rightMargin);
    ::SetWindowPos(item, nullptr, 0, 0, width, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  for (int i = 0; i < headingCount_; ++i) widen(IDC_PANE_HEADING + i, 0);
  for (int i = 0; i < fieldCount_; ++i) widen(IDC_PANE_VALUE + i, 6);
  // widen skips ids with no control, as in templates without a versions list.
  widen(IDC_PANE_VERSIONS_HEADING, 0);
  widen(IDC_PANE_VERSIONS, 6);
  ::InvalidateRect(Window(), nullptr, TRUE);
}

void DetailPane::PaintBackground(HDC dc) {
  RECT client{};
  ::GetClientRect(Window(), &client);
  ::FillRect(dc, &client, windowBrush_);
  // Each heading sits on a grey band across the pane with a thin rule below.
  std::vector<HWND> headings;
  for (int i = 0; i < headingCount_; ++i) headings.push_back(Item(IDC_PANE_HEADING + i));
  HWND versions = Item(IDC_PANE_VERSIONS_HEADING);
  // The control's own WS_VISIBLE bit is read, not IsWindowVisible, so the band follows
  // FillOldVersions even while the pane itself is hidden.
  if (versions && (::GetWindowLongW(versions, GWL_STYLE) & WS_VISIBLE)) headings.push_back(versions);
  for (HWND heading : headings) {
    RECT r{};
    ::GetWindowRect(heading, &r);
    ::MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
    // The band reaches one pixel above and below the heading across the whole width, and the rule
    // lies one pixel under the band.
    const RECT band{0, r.top - 1, client.right, r.bottom + 1};
    ::FillRect(dc, &band, bandBrush_);
    controls::DrawLine(dc, 0, band.bottom + 1, client.right, band.bottom + 1,
                       ::GetSysColor(COLOR_BTNSHADOW));
  }
}

void DetailPane::MakeLabel(Link& link, LinkLook look) {
  if (!link.control) return;
  // A disabled link keeps the disabled look whatever is asked, and asking again for the present
  // look does nothing.
  if (link.disabled) look = LinkLook::kDisabled;
  if (link.styled && link.look == look) return;
  link.styled = true;
  link.look = look;
  switch (look) {
    case LinkLook::kNormal:
      link.control->SetBackStyle(0);
      link.control->SetForeColor(kLinkBlue);
      break;
    case LinkLook::kHot:
      // The hot look has an opaque fill; the normal and disabled looks are transparent.
      link.control->SetBackColor(kHotBlue);
      link.control->SetBackStyle(1);
      link.control->SetForeColor(kWhite);
      break;
    case LinkLook::kDisabled:
      link.control->SetBackStyle(0);
      link.control->SetForeColor(kDisabledGrey);
      break;
  }
  // A transparent label leaves its background to the pane: repaint it there.
  RECT r{};
  ::GetWindowRect(link.window, &r);
  ::MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
  ::RedrawWindow(Window(), &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void DetailPane::SetHotLink(HWND window) {
  for (Link& link : links_) {
    // A null window makes every link normal, and disabled links stay disabled through MakeLabel.
    MakeLabel(link, link.window == window ? LinkLook::kHot : LinkLook::kNormal);
  }
}

void DetailPane::SetLinkDisabled(DetailLink which, bool disabled) {
  for (Link& link : links_) {
    if (link.link != which) continue;
    // Re-enabling returns the link to normal, not hot, even with the pointer on it.
    link.disabled = disabled;
    MakeLabel(link, disabled ? LinkLook::kDisabled : LinkLook::kNormal);
  }
}

// The leave notice of one link can arrive after the move onto the next has
// made that one hot: only the link that left loses its hot look.
void DetailPane::LinkLeft(HWND window) {
  for (Link& link : links_) {
    if (link.window == window && link.look == LinkLook::kHot) MakeLabel(link, LinkLook::kNormal);
  }
}

LinkLook DetailPane::LookOf(DetailLink which) const {
  for (const Link& link : links_) {
    if (link.link == which) return link.look;
  }
  // A link this pane doesn't have reads as normal.
  return LinkLook::kNormal;
}

HWND DetailPane::LinkWindow(DetailLink which) const {
  for (const Link& link : links_) {
    if (link.link == which) return link.window;
  }
  return nullptr;
}

std::vector<std::string> DetailPane::Values() const {
  std::vector<std::string> values;
  // The controls are read back by the same consecutive ids and converted to UTF-8.
  for (int i = 0; i < fieldCount_; ++i) values.push_back(TextOf(Item(IDC_PANE_VALUE + i)));
  return values;
}

std::vector<std::string> DetailPane::Captions() const {
  std::vector<std::string> captions;
  for (int i = 0; i < fieldCount_; ++i) captions.push_back(TextOf(Item(IDC_PANE_CAPTION + i)));
  return captions;
}

std::vector<std::string> DetailPane::Headings() const {
  std::vector<std::string> headings;
  for (int i = 0; i < headingCount_; ++i) headings.push_back(TextOf(Item(IDC_PANE_HEADING + i)));
  return headings;
}

std::vector<std::string> DetailPane::LinkCaptions() const {
  std::vector<std::string> captions;
  for (const Link& link : links_) {
    // A link without a control gives an empty caption, so positions still match links_.
    captions.push_back(link.control ? link.control->Caption() : std::string());
  }
  return captions;
}

void DetailPane::Click(controls::IControl& control) {
  // Only the first link on the clicked window is reported, and only if a handler is set.
  for (const Link& link : links_) {
    if (link.window == control.hwnd() && events_.linkClicked) {
      events_.linkClicked(link.link);
      return;
    }
  }
}

// No command notices are handled here.
bool DetailPane::OnCommand(int, int, HWND) { return false; }

INT_PTR DetailPane::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Stretch();
      return TRUE;
    case WM_DESTROY:
      // Links are let go while their windows still exist, and break lets the message count as not
      // handled.
      ReleaseLinks();
      break;
    case WM_ERASEBKGND:
      // A dialog procedure returns its result through DWLP_MSGRESULT, and 1 reports the background
      // as erased.
      PaintBackground(reinterpret_cast<HDC>(wParam));
      ::SetWindowLongPtrW(Window(), DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(windowBrush_);
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      // Headings and the versions heading sit on the grey band, so their text background and brush
      // match it. Other statics use the window colour.
      const bool heading = (id >= IDC_PANE_HEADING && id < IDC_PANE_HEADING + headingCount_) ||
                           id == IDC_PANE_VERSIONS_HEADING;
      ::SetBkColor(dc, ::GetSysColor(heading ? COLOR_BTNFACE : COLOR_WINDOW));
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<INT_PTR>(heading ? bandBrush_ : windowBrush_);
    }
    case WM_MOUSEMOVE:
      // Over the pane itself, not over a link.
      SetHotLink(nullptr);
      return TRUE;
    case WM_DROPFILES: {
      std::vector<std::string> paths = TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
      if (!paths.empty() && events_.filesDropped) events_.filesDropped(std::move(paths));
      return TRUE;
    }
  }
  return FALSE;
}

// The system tells the link once the pointer has left it (TME_LEAVE), so no
// timer has to look for the pointer: leaving the pane from a link, or moving
// onto another link, ends the hot look at once. Moves over the pane itself
// make all links normal (the pane's WM_MOUSEMOVE).
LRESULT DetailPane::LinkHover::OnMessage(UINT message, WPARAM, LPARAM, bool& /*handled*/) {
  switch (message) {
    case WM_MOUSEMOVE: {
      // The link under the pointer turns hot and every other link normal.
      pane_.SetHotLink(Window());
      // Asked again on every move: a request made while the pointer is
      // already elsewhere is answered at once with the leave notice.
      TRACKMOUSEEVENT leave{};
      leave.cbSize = sizeof leave;
      leave.dwFlags = TME_LEAVE;
      leave.hwndTrack = Window();
      ::TrackMouseEvent(&leave);
      break;
    }
    case WM_MOUSELEAVE:
      pane_.LinkLeft(Window());
      break;
  }
  // handled is never set here, and the answer is always 0.
  return 0;
}

void DetailPane::LinkHover::OnProcedureFailure() noexcept {
  // Hovering never reports a failure.
}

}  // namespace mw::builder
