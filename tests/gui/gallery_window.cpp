/*
 * Loads the controls library from the program's folder, takes its exported creation function and
 * builds one top-level window with every control at fixed positions, plus a child dock form
 * holding two pinnable tab areas. Each failure stops construction and keeps only the first reason
 * in failure_; a failed step leaves the remaining control pointers null. The Gallery is the site
 * passed to most controls, so their handlers append strings to events. The two DockedSite objects
 * are the sites of the dock form's areas, with Align 3 and 4, and they write into the same list. A
 * test may set cancelNextClose, and the next TabClose from either site cancels and clears it.
 */
#include "gui/gallery_window.h"

namespace mw::test {

namespace {

constexpr const char* kGalleryClass = "MwControlsGallery";

LRESULT CALLBACK GalleryProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // For WM_ERASEBKGND the wParam is the device context; returning 1 tells the system the
  // background is erased, here with the button-face colour.
  if (message == WM_ERASEBKGND) {
    RECT r{};
    ::GetClientRect(window, &r);
    ::FillRect(reinterpret_cast<HDC>(wParam), &r, ::GetSysColorBrush(COLOR_BTNFACE));
    return 1;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Cuts the module path after its last backslash: "C:\t\ctls_gallery.exe" gives
// "C:\t\QvSupportCtls.ocx". With no backslash, npos + 1 is 0 and the whole path is erased, leaving
// the bare file name.
std::string LibraryBesideProgram() {
  char path[MAX_PATH * 2] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, length);
  folder.erase(folder.find_last_of('\\') + 1);
  return folder + "QvSupportCtls.ocx";
}

Gallery::Gallery() {
  library_ = ::LoadLibraryA(LibraryBesideProgram().c_str());
  if (!library_) {
    failure_ = "cannot load " + LibraryBesideProgram();
    return;
  }
  // GetProcAddress gives a generic function pointer; going through void(*)() before the final cast
  // avoids the cast-between-function-types warning.
  create_ = reinterpret_cast<controls::QvCreateControlProc>(
      reinterpret_cast<void (*)()>(::GetProcAddress(library_, "QvCreateControl")));
  if (!create_) {
    failure_ = "QvCreateControl is not exported";
    return;
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = &GalleryProcedure;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kGalleryClass;
  ::RegisterClassA(&wc);
  // WS_CLIPCHILDREN keeps the background fill from painting over the controls; without WS_VISIBLE
  // the window stays hidden until Show.
  window_ = ::CreateWindowExA(0, kGalleryClass, "QvSupportCtls gallery",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20, 780, 600, nullptr,
                              nullptr, wc.hInstance, nullptr);
  if (!window_) {
    failure_ = "cannot create the gallery window";
    return;
  }
  Build();
}

Gallery::~Gallery() {
  if (window_) ::DestroyWindow(window_);
  // The library stays loaded: it says it cannot be unloaded while windows of
  // its classes may exist.
}

// Passes the Gallery itself as the site, so events of controls made here reach its handlers; only
// the first failure's message is kept.
controls::IControl* Gallery::Create(const char* progId, HWND parent, int x, int y, int cx, int cy) {
  controls::IControl* control = create_(progId, parent, x, y, cx, cy, 0, this, nullptr);
  if (!control && failure_.empty()) failure_ = std::string("cannot create ") + progId;
  return control;
}

void Gallery::Build() {
  splitter = static_cast<controls::ISplitter*>(
      Create("QvSupportCtls.Splitter", window_, 10, 10, 360, 220));
  if (!splitter) return;
  splitter->SetSplitterOrientation(controls::vbuVertical);
  // Both panels are children of the splitter's own window, not of the gallery window.
  leftPanel = static_cast<controls::IPanel*>(
      Create("QvSupportCtls.ctlPanel", splitter->hwnd(), 0, 0, 100, 220));
  rightPanel = static_cast<controls::IPanel*>(
      Create("QvSupportCtls.ctlPanel", splitter->hwnd(), 200, 0, 100, 220));
  if (!leftPanel || !rightPanel) return;
  // TagOf hands these names back when a control asks for the tag of one of these panel windows.
  tags_[leftPanel->hwnd()] = "Pane0";
  tags_[rightPanel->hwnd()] = "Pane1";
  leftPanel->SetBorderType(controls::dbpnEtched);
  rightPanel->SetBorderType(controls::dbpnRaised);
  splitter->SetSplitterLeft(2700);

  tabArea = static_cast<controls::IVsTabArea*>(
      Create("QvSupportCtls.VsTabArea", window_, 390, 10, 370, 220));
  if (!tabArea) return;
  tabArea->SetAllowScroll(true);
  tabArea->SetShowCloseButton(true);
  // COLORREF is 0x00BBGGRR, so all three bytes at FF give white.
  tabArea->SetBackColor(0x00FFFFFF);

  link =
      static_cast<controls::ILinkEx*>(Create("QvSupportCtls.QvLinkEx", window_, 14, 250, 10, 10));
  upDown =
      static_cast<controls::IUpDown*>(Create("QvSupportCtls.ctlUpDown", window_, 120, 250, 18, 60));
  border = static_cast<controls::IBorder*>(
      Create("QvSupportCtls.ctlBorder", window_, 160, 250, 200, 110));
  logo = Create("QvSupportCtls.ctlLogo", window_, 390, 260, 10, 10);
  // Setup continues only when all four exist, so a missing one also skips the dock form.
  if (!link || !upDown || !border || !logo) return;
  link->SetCaption("[Change]");
  upDown->SetMaxValue(10);
  border->SetBorderType(controls::bdrSunkenDouble);
  border->SetBorderSide(controls::bdrAll);
  BuildDockForm();
}

void Gallery::BuildDockForm() {
  const HINSTANCE instance = ::GetModuleHandleA(nullptr);
  // Uses the gallery's class, so the dock form erases its background in the same face colour.
  dockForm = ::CreateWindowExA(0, kGalleryClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10,
                               380, 750, 170, window_, nullptr, instance, nullptr);
  ::CreateWindowExA(0, "STATIC", "The form's own content lies between its docked tab areas.",
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 220, 70, 420, 20, dockForm, nullptr,
                    instance, nullptr);
  // Each area gets the given site instead of the Gallery, so its events go through DockedSite; its
  // two panels are hidden STATIC children of the dock form.
  auto make = [&](DockedSite& site, int x, const char* first, const char* second) {
    auto* area = static_cast<controls::IVsTabArea*>(
        create_("QvSupportCtls.VsTabArea", dockForm, x, 0, 192, 170, 0, &site, nullptr));
    if (!area) {
      if (failure_.empty()) failure_ = "cannot create a docked tab area";
      // On failure the lambda returns null, which leaves leftDock or rightDock null.
      return area;
    }
    area->SetPinnable(true);
    area->SetShowCloseButton(true);
    controls::cTabCollection tabs(area);
    for (const char* caption : {first, second}) {
      HWND panel = ::CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", caption, WS_CHILD, 0, 0, 10, 10,
                                     dockForm, nullptr, instance, nullptr);
      tabs.Add({}, {}, caption).SetPanel(panel);
    }
    return area;
  };
  leftDock = make(leftSite_, 0, "Solution", "Classes");
  // 750 - 192 = 558 puts the area's right edge at the dock form's 750-pixel width.
  rightDock = make(rightSite_, 750 - 192, "Properties", "Output");
  if (rightDock) rightDock->SetPinned(false);
}

void DockedSite::TabSelected(controls::IVsTabArea&, controls::cTab* tab) {
  gallery_.events.push_back("TabSelected " + (tab ? tab->Key() : std::string("-")));
}

void DockedSite::TabClose(controls::IVsTabArea&, controls::cTab& tab, bool& cancel) {
  gallery_.events.push_back("TabClose " + tab.Key());
  // Takes the flag and clears it, so a single setting cancels a single close.
  cancel = gallery_.cancelNextClose;
  gallery_.cancelNextClose = false;
}

void DockedSite::Pinned(controls::IVsTabArea&) { gallery_.events.push_back("Pinned"); }

void DockedSite::UnPinned(controls::IVsTabArea&) { gallery_.events.push_back("UnPinned"); }

void Gallery::Show() {
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::UpdateWindow(window_);
}

// The do-while runs one pass even for 0 ms; the unsigned subtraction stays correct when the tick
// count wraps, and Sleep(5) keeps the wait from spinning.
void Gallery::Pump(DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  MSG msg;
  do {
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ::Sleep(5);
  } while (::GetTickCount() - start < milliseconds);
}

std::string Gallery::TagOf(controls::IControl&, HWND child) {
  auto it = tags_.find(child);
  return it == tags_.end() ? std::string() : it->second;
}

void Gallery::Change(controls::IControl&) {
  // Reports the up-down's value at the moment of the event, as in "Change 8"; 0 when no up-down
  // exists.
  events.push_back("Change " + std::to_string(upDown ? upDown->Value() : 0));
}

void Gallery::TabSelected(controls::IVsTabArea&, controls::cTab* tab) {
  events.push_back("TabSelected " + (tab ? tab->Key() : std::string("-")));
}

void Gallery::TabClose(controls::IVsTabArea&, controls::cTab& tab, bool& cancel) {
  events.push_back("TabClose " + tab.Key());
  cancel = cancelNextClose;
  cancelNextClose = false;
}

// Only the button number is recorded; the other arguments are ignored.
void Gallery::TabClick(controls::IVsTabArea&, controls::cTab& tab, int button, int, float, float) {
  events.push_back("TabClick " + tab.Key() + " " + std::to_string(button));
}

void Gallery::TabDoubleClick(controls::IVsTabArea&, controls::cTab& tab) {
  events.push_back("TabDoubleClick " + tab.Key());
}

void Gallery::TabBarClick(controls::IVsTabArea&, int button, int, float, float) {
  events.push_back("TabBarClick " + std::to_string(button));
}

}  // namespace mw::test
