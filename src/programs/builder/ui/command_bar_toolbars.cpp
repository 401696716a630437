// The command bar's toolbars: a rebar with one band per named toolbar, their
// pictures and tooltips, the customisation dialog, and the layout as data.
#include <algorithm>

#include "programs/builder/ui/command_bar.h"
#include "programs/builder/ui/command_bar_resources.h"
#include "programs/builder/ui/command_bar_state.h"

namespace mw::builder {

using app::CommandInfo;

namespace {

constexpr COLORREF kImageBackground = RGB(255, 0, 255);

// Loads one bitmap strip and cuts it into size-by-size images, with the magenta background as the
// mask. It returns null if the bitmap or list can't be made or the strip can't be added. Once
// loaded, the strip is deleted, since the image list keeps its own copy.
HIMAGELIST LoadImages(HINSTANCE instance, int resource, int size) {
  HBITMAP strip = static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!strip) return nullptr;
  HIMAGELIST list =
      ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, app::ToolbarImageCount(), 0);
  if (list && ImageList_AddMasked(list, strip, kImageBackground) < 0) {
    ImageList_Destroy(list);
    list = nullptr;
  }
  DeleteObject(strip);
  return list;
}

}  // namespace

TBBUTTON ToolbarButtonFor(std::string_view id) {
  TBBUTTON button{};
  // A separator needs only its style; its other fields stay zero.
  if (id == app::kSeparator) {
    button.fsStyle = BTNS_SEP;
    return button;
  }
  // The command number becomes the button's id, and tooltips, info tips and saved layouts map it
  // back with FindCommandByNumber. iString -1 gives the button no text label.
  const CommandInfo* command = app::FindCommand(id);
  button.iBitmap = command->image;
  button.idCommand = command->number;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = BTNS_BUTTON;
  button.iString = -1;
  return button;
}

bool CommandBar::State::BuildToolbars() {
  // Both sizes are loaded at once so SetOptions can switch between them without reloading; if
  // either is missing, the build fails.
  smallImages = LoadImages(instance, IDB_COMMAND_IMAGES_16, 16);
  largeImages = LoadImages(instance, IDB_COMMAND_IMAGES_32, 32);
  if (!smallImages || !largeImages) return false;
  rebar = CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, nullptr,
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                              RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP,
                          0, 0, 0, 0, frame, nullptr, instance, nullptr);
  if (!rebar) return false;
  // An empty REBARINFO means the rebar itself gets no image list.
  REBARINFO info{};
  info.cbSize = sizeof info;
  SendMessageW(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
  // Band ids start at 1 and follow the table's order. They stay with a toolbar when the user moves
  // its band, so bands are looked up through RB_IDTOINDEX.
  UINT bandId = 1;
  for (const app::ToolbarDefinition& definition : app::Toolbars()) {
    HWND window =
        CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                            CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_ADJUSTABLE,
                        0, 0, 0, 0, rebar, nullptr, instance, nullptr);
    if (!window) return false;
    // This must come before any button is added, so the control knows the TBBUTTON layout.
    SendMessageW(window, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Clicks, tooltips and customisation notices go to the frame, which
    // forwards them here.
    SendMessageW(window, TB_SETPARENT, reinterpret_cast<WPARAM>(frame), 0);
    SendMessageW(window, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_HIDECLIPPEDBUTTONS);
    // The entry is recorded before the band and buttons are made, since SetButtons and FitBand
    // work through it.
    toolbars.push_back({&definition, window, bandId});
    Toolbar& toolbar = toolbars.back();
    SendMessageW(window, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(smallImages));
    REBARBANDINFOW band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD | RBBIM_ID | RBBIM_STYLE;
    band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS;
    band.hwndChild = window;
    band.wID = bandId++;
    // Index -1 appends, so bands start in table order.
    SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    std::vector<std::string> buttons(definition.buttons.begin(), definition.buttons.end());
    // Buttons come after the band is inserted, so FitBand can find the band by its id.
    SetButtons(toolbar, buttons);
  }
  // Applies the chosen icon size and tooltip setting to every toolbar, replacing the small list
  // set above.
  UseImages();
  return true;
}

void CommandBar::State::SetButtons(Toolbar& toolbar, const std::vector<std::string>& buttons) {
  // Empties the toolbar by deleting its first button until none is left.
  while (SendMessageW(toolbar.window, TB_BUTTONCOUNT, 0, 0) > 0) {
    SendMessageW(toolbar.window, TB_DELETEBUTTON, 0, 0);
  }
  std::vector<TBBUTTON> added;
  for (const std::string& id : buttons) added.push_back(ToolbarButtonFor(id));
  if (!added.empty()) {
    SendMessageW(toolbar.window, TB_ADDBUTTONSW, added.size(),
                 reinterpret_cast<LPARAM>(added.data()));
  }
  // New buttons start enabled, so each command's current shown state is put on them here.
  // Separators have no row.
  for (const std::string& id : buttons) {
    if (id != app::kSeparator) ApplyButtonState(app::CommandIndex(id));
  }
  FitBand(toolbar);
}

// Tells the band the toolbar's present size: its minimum is the whole toolbar.
void CommandBar::State::FitBand(Toolbar& toolbar) {
  SendMessageW(toolbar.window, TB_AUTOSIZE, 0, 0);
  SIZE size{};
  // The whole toolbar's size becomes the band's minimum width, so the rebar can't narrow the band
  // and clip buttons. The height is at least the button height: with large icons the buttons are
  // 39 by 38, so cyMinChild is at least 38.
  SendMessageW(toolbar.window, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
  const int buttonHeight = HIWORD(SendMessageW(toolbar.window, TB_GETBUTTONSIZE, 0, 0));
  const int index = static_cast<int>(SendMessageW(rebar, RB_IDTOINDEX, toolbar.bandId, 0));
  REBARBANDINFOW band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
  band.cxMinChild = static_cast<UINT>(size.cx);
  band.cyMinChild = static_cast<UINT>(std::max<int>(size.cy, buttonHeight));
  band.cxIdeal = static_cast<UINT>(size.cx);
  SendMessageW(rebar, RB_SETBANDINFOW, index, reinterpret_cast<LPARAM>(&band));
  // A new band size may change the rebar's rows, so the owner is told.
  HeightMayHaveChanged();
}

void CommandBar::State::ApplyButtonState(int row) {
  if (row < 0) return;
  // Row indexes the command table; a command without an image has no button.
  const CommandInfo& command = app::Commands()[row];
  if (command.image < 0) return;
  const app::CommandState& state = shown.AtIndex(row);
  // A command may sit on several toolbars, so each one is checked; TB_COMMANDTOINDEX gives -1
  // where the command is absent.
  for (Toolbar& toolbar : toolbars) {
    const LRESULT index = SendMessageW(toolbar.window, TB_COMMANDTOINDEX, command.number, 0);
    if (index < 0) continue;
    BYTE flags = static_cast<BYTE>(SendMessageW(toolbar.window, TB_GETSTATE, command.number, 0));
    // Only the enabled, checked and hidden bits are replaced, and the button's other state bits
    // are kept.
    BYTE wanted = flags & ~(TBSTATE_ENABLED | TBSTATE_CHECKED | TBSTATE_HIDDEN);
    if (state.enabled) wanted |= TBSTATE_ENABLED;
    if (state.checked) wanted |= TBSTATE_CHECKED;
    if (!state.visible) wanted |= TBSTATE_HIDDEN;
    // Only a real change is sent, so unchanged buttons get no message.
    if (wanted != flags) SendMessageW(toolbar.window, TB_SETSTATE, command.number, wanted);
  }
}

void CommandBar::State::UseImages() {
  HIMAGELIST images = options.largeIcons ? largeImages : smallImages;
  const int size = options.largeIcons ? 32 : 16;
  for (Toolbar& toolbar : toolbars) {
    SendMessageW(toolbar.window, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    SendMessageW(toolbar.window, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));
    // Buttons are 7 pixels wider and 6 taller than their images: 23 by 22 for 16-pixel images, 39
    // by 38 for 32-pixel ones.
    SendMessageW(toolbar.window, TB_SETBUTTONSIZE, 0, MAKELPARAM(size + 7, size + 6));
    HWND tips = reinterpret_cast<HWND>(SendMessageW(toolbar.window, TB_GETTOOLTIPS, 0, 0));
    // TTM_ACTIVATE turns the toolbar's tooltips on or off as the options say.
    if (tips) SendMessageW(tips, TTM_ACTIVATE, options.tooltips, 0);
    // Each toolbar is refit, since the new button size changes its width and height.
    FitBand(toolbar);
  }
}

void CommandBar::State::HeightMayHaveChanged() {
  if (onHeightChanged) onHeightChanged();
}

CommandBar::State::Toolbar* CommandBar::State::FindToolbar(std::string_view name) {
  for (Toolbar& toolbar : toolbars) {
    if (toolbar.definition->name == name) return &toolbar;
  }
  return nullptr;
}

CommandBar::State::Toolbar* CommandBar::State::ToolbarOfWindow(HWND window) {
  for (Toolbar& toolbar : toolbars) {
    if (toolbar.window == window) return &toolbar;
  }
  return nullptr;
}

void CommandBar::State::DestroyToolbars() {
  // The image lists are destroyed only after the windows that use them are gone.
  if (rebar && IsWindow(rebar)) DestroyWindow(rebar);  // and the toolbars in it
  rebar = nullptr;
  toolbars.clear();
  customizing = nullptr;
  if (smallImages) ImageList_Destroy(smallImages);
  if (largeImages) ImageList_Destroy(largeImages);
  smallImages = largeImages = nullptr;
}

bool CommandBar::IsToolbarVisible(std::string_view name) const {
  State::Toolbar* toolbar = state_->FindToolbar(name);
  if (!toolbar) return false;
  const int index = static_cast<int>(SendMessageW(state_->rebar, RB_IDTOINDEX, toolbar->bandId, 0));
  REBARBANDINFOW band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_STYLE;
  SendMessageW(state_->rebar, RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&band));
  // A toolbar counts as visible unless its band carries RBBS_HIDDEN.
  return !(band.fStyle & RBBS_HIDDEN);
}

void CommandBar::ShowToolbar(std::string_view name, bool visible) {
  State& s = *state_;
  State::Toolbar* toolbar = s.FindToolbar(name);
  // Unknown names, and toolbars already in the wanted state, leave everything as it is.
  if (!toolbar || IsToolbarVisible(name) == visible) return;
  const int index = static_cast<int>(SendMessageW(s.rebar, RB_IDTOINDEX, toolbar->bandId, 0));
  SendMessageW(s.rebar, RB_SHOWBAND, index, visible);
  // When every band is hidden, the rebar window itself is hidden, and Height then reports 0.
  bool any = false;
  for (const app::ToolbarDefinition& definition : app::Toolbars()) {
    any = any || IsToolbarVisible(definition.name);
  }
  ShowWindow(s.rebar, any ? SW_SHOW : SW_HIDE);
  s.HeightMayHaveChanged();
}

void CommandBar::Customize(std::string_view name) {
  State& s = *state_;
  State::Toolbar* toolbar = s.FindToolbar(name);
  // With no name, the last right-clicked toolbar is taken, or else the first visible one in table
  // order. A name that matches no toolbar opens nothing.
  if (name.empty()) {
    toolbar = s.FindToolbar(s.lastToolbarClicked);
    for (std::size_t i = 0; !toolbar && i < s.toolbars.size(); ++i) {
      if (IsToolbarVisible(s.toolbars[i].definition->name)) toolbar = &s.toolbars[i];
    }
  }
  // The customizing flag blocks a second dialog. TB_CUSTOMIZE returns only when its dialog closes,
  // so the flag is cleared then and the band refit to the changed buttons.
  if (!toolbar || s.customizing) return;
  s.customizing = toolbar;
  SendMessageW(toolbar->window, TB_CUSTOMIZE, 0, 0);
  s.customizing = nullptr;
  s.FitBand(*toolbar);
}

int CommandBar::Height() const {
  HWND rebar = state_->rebar;
  // A missing or hidden rebar takes no height.
  if (!rebar || !IsWindowVisible(rebar)) return 0;
  RECT rect{};
  GetWindowRect(rebar, &rect);
  return rect.bottom - rect.top;
}

HWND CommandBar::RebarWindow() const { return state_->rebar; }

HWND CommandBar::ToolbarWindow(std::string_view name) const {
  State::Toolbar* toolbar = state_->FindToolbar(name);
  return toolbar ? toolbar->window : nullptr;
}

void CommandBar::OnSize() {
  // Lets the rebar lay itself out again against the frame's new size.
  if (state_->rebar) SendMessageW(state_->rebar, WM_SIZE, 0, 0);
}

app::ToolbarLayout CommandBar::CurrentLayout() const {
  State& s = *state_;
  app::ToolbarLayout layout;
  // Bands are read in the rebar's present order, which the user may have changed, and mapped to
  // toolbars by id. Buttons whose number matches no command are left out.
  const int count = static_cast<int>(SendMessageW(s.rebar, RB_GETBANDCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    REBARBANDINFOW band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_ID | RBBIM_STYLE | RBBIM_SIZE;
    SendMessageW(s.rebar, RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&band));
    State::Toolbar* toolbar = nullptr;
    for (State::Toolbar& candidate : s.toolbars) {
      if (candidate.bandId == band.wID) toolbar = &candidate;
    }
    if (!toolbar) continue;
    app::ToolbarBandLayout saved;
    saved.name = toolbar->definition->name;
    saved.visible = !(band.fStyle & RBBS_HIDDEN);
    saved.lineBreak = (band.fStyle & RBBS_BREAK) != 0;
    // The width is kept between 0 and 32767.
    saved.width = std::clamp<int>(static_cast<int>(band.cx), 0, 32767);
    const int buttons = static_cast<int>(SendMessageW(toolbar->window, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < buttons; ++i) {
      TBBUTTON button{};
      SendMessageW(toolbar->window, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
      if (button.fsStyle & BTNS_SEP) {
        saved.buttons.emplace_back(app::kSeparator);
      } else if (const CommandInfo* command = app::FindCommandByNumber(button.idCommand)) {
        saved.buttons.emplace_back(command->id);
      }
    }
    layout.bands.push_back(std::move(saved));
  }
  return layout;
}

void CommandBar::ApplyLayout(const app::ToolbarLayout& layout) {
  State& s = *state_;
  // An invalid layout changes nothing.
  if (!app::IsValidToolbarLayout(layout)) return;
  for (std::size_t position = 0; position < layout.bands.size(); ++position) {
    const app::ToolbarBandLayout& saved = layout.bands[position];
    State::Toolbar* toolbar = s.FindToolbar(saved.name);
    s.SetButtons(*toolbar, saved.buttons);
    const int index = static_cast<int>(SendMessageW(s.rebar, RB_IDTOINDEX, toolbar->bandId, 0));
    // Each saved band is moved to its place in the list. With saved order B, A over rebar order A,
    // B, B moves from index 1 to 0, and A is then already at 1.
    if (index != static_cast<int>(position)) {
      SendMessageW(s.rebar, RB_MOVEBAND, index, position);
    }
    REBARBANDINFOW band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE;
    SendMessageW(s.rebar, RB_GETBANDINFOW, position, reinterpret_cast<LPARAM>(&band));
    // Only the line-break bit comes from the saved layout; the other style bits stay.
    band.fStyle = (band.fStyle & ~RBBS_BREAK) | (saved.lineBreak ? RBBS_BREAK : 0);
    // A saved width of 0 leaves the band's present width.
    if (saved.width > 0) {
      band.fMask |= RBBIM_SIZE;
      band.cx = static_cast<UINT>(saved.width);
    }
    SendMessageW(s.rebar, RB_SETBANDINFOW, position, reinterpret_cast<LPARAM>(&band));
    // Visibility goes through ShowToolbar, which also hides the rebar when no band is left shown.
    ShowToolbar(saved.name, saved.visible);
  }
  s.HeightMayHaveChanged();
}

const app::ToolbarOptions& CommandBar::Options() const { return state_->options; }

void CommandBar::SetOptions(const app::ToolbarOptions& options) {
  state_->options = options;
  // Images, button sizes and tooltips are reapplied to every toolbar at once.
  state_->UseImages();
}

}  // namespace mw::builder
