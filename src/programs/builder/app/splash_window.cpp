#include "programs/builder/app/splash_window.h"

#include "core/app/main_layout.h"
#include "programs/builder/app/program_version.h"
#include "programs/builder/ui/ui_metrics.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {
constexpr wchar_t kClassName[] = L"MwBuilderSplash";
constexpr int kWidth = 360;
constexpr int kHeight = 260;
constexpr int kStatusHeight = 22;
constexpr COLORREF kBand = RGB(49, 97, 214);
constexpr UINT_PTR kFrontTimer = 1;
constexpr UINT kFrontInterval = 100;  // ms
}  // namespace

SplashWindow::~SplashWindow() {
  if (Window()) ::DestroyWindow(Window());
  // Made before the window: also when the window itself could not be.
  if (titleFont_) ::DeleteObject(titleFont_);
  if (textFont_) ::DeleteObject(textFont_);
}

bool SplashWindow::Create() {
  if (!RegisterWindowClass(kClassName, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), 0)) return false;
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const LayoutRect place = CentredRect(kWidth, kHeight, work.left, work.top, work.right - work.left,
                                      work.bottom - work.top);
  titleFont_ = CreatePointFont(L"Verdana", 15.75, true);
  textFont_ = CreatePointFont(L"Tahoma", 8.25, false);
  // A tool window gets no taskbar button; the popup style no border.
  return WindowBase::Create(kClassName, L"Quiverly Mendwell 2001", WS_POPUP,
                            WS_EX_TOOLWINDOW | WS_EX_TOPMOST, place.left, place.top, place.width,
                            place.height);
}

void SplashWindow::Show() {
  if (!Window()) return;
  ::SetWindowPos(Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ::UpdateWindow(Window());
  // A window system that stacks by its own rules (Wine's X11 driver puts a
  // window mapped later above this one, whatever the z-order says) would
  // cover the splash with the main window as soon as that is shown: while
  // it stands, it takes its place in front again.
  ::SetTimer(Window(), kFrontTimer, kFrontInterval, nullptr);
}

// Already first in the z-order, the window would not move on the screen:
// it goes to the bottom unpainted and comes back, which restacks it there.
void SplashWindow::BringToFront() {
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  ::SetWindowPos(Window(), HWND_BOTTOM, 0, 0, 0, 0, kKeep | SWP_NOREDRAW);
  ::SetWindowPos(Window(), HWND_TOPMOST, 0, 0, 0, 0, kKeep);
}

void SplashWindow::Hide() {
  if (!Window()) return;
  ::KillTimer(Window(), kFrontTimer);
  ::ShowWindow(Window(), SW_HIDE);
}

bool SplashWindow::Visible() const { return Window() && ::IsWindowVisible(Window()); }

void SplashWindow::SetStatus(const std::string& text) {
  status_ = text;
  if (!Window()) return;
  RECT client{};
  ::GetClientRect(Window(), &client);
  client.top = client.bottom - kStatusHeight;
  ::InvalidateRect(Window(), &client, TRUE);
  ::UpdateWindow(Window());
  LookAtQueue();
}

// Takes nothing from the queue, but lets the window system handle what it
// has received (under Wine: the X server's events) and, when nothing is
// waiting, put what was painted on the screen. On Windows it changes nothing.
void SplashWindow::LookAtQueue() {
  MSG none;
  ::PeekMessageW(&none, Window(), WM_NULL, WM_NULL, PM_NOREMOVE);
}

void SplashWindow::StayInFront() {
  if (!Visible()) return;
  LookAtQueue();
  BringToFront();
}

RECT SplashWindow::CloseLinkRect() const { return RECT{kWidth - 64, 8, kWidth - 8, 26}; }

void SplashWindow::Paint(HDC dc) {
  RECT client{};
  ::GetClientRect(Window(), &client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
  // The title band and the frame.
  RECT band{0, 0, client.right, 120};
  HBRUSH bandBrush = ::CreateSolidBrush(kBand);
  ::FillRect(dc, &band, bandBrush);
  ::DeleteObject(bandBrush);
  ::FrameRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOWFRAME));
  ::SetBkMode(dc, TRANSPARENT);

  HGDIOBJ oldFont = ::SelectObject(dc, titleFont_ ? titleFont_ : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetTextColor(dc, RGB(255, 255, 255));
  RECT title{20, 40, client.right - 20, 80};
  ::DrawTextW(dc, L"Quiverly Mendwell 2001", -1, &title, DT_LEFT | DT_SINGLELINE | DT_VCENTER);

  ::SelectObject(dc, textFont_ ? textFont_ : ::GetStockObject(DEFAULT_GUI_FONT));
  RECT subtitle{20, 80, client.right - 20, 104};
  ::DrawTextW(dc, L"Builds self-applying update programs", -1, &subtitle,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  ::SetTextColor(dc, RGB(255, 255, 255));
  RECT link = CloseLinkRect();
  ::DrawTextW(dc, L"[Close]", -1, &link, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);

  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  const std::wstring version = L"Version " + win::Widen(ProgramVersion());
  RECT versionRect{20, 140, client.right - 20, 164};
  ::DrawTextW(dc, version.c_str(), -1, &versionRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);

  // The status line along the bottom edge.
  RECT status{0, client.bottom - kStatusHeight, client.right, client.bottom};
  ::FillRect(dc, &status, ::GetSysColorBrush(COLOR_BTNFACE));
  ::FrameRect(dc, &status, ::GetSysColorBrush(COLOR_BTNSHADOW));
  status.left += 8;
  const std::wstring text = win::Widen(status_);
  ::DrawTextW(dc, text.c_str(), -1, &status, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  ::SelectObject(dc, oldFont);
}

LRESULT SplashWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(Window(), &ps);
      Paint(dc);
      ::EndPaint(Window(), &ps);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) Hide();
      return 0;
    case WM_TIMER:
      if (wParam == kFrontTimer && Visible()) BringToFront();
      return 0;
    case WM_LBUTTONUP: {
      const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      const RECT link = CloseLinkRect();
      if (::PtInRect(&link, pt)) Hide();
      return 0;
    }
    case WM_SETCURSOR: {
      POINT pt{};
      ::GetCursorPos(&pt);
      ::ScreenToClient(Window(), &pt);
      const RECT link = CloseLinkRect();
      if (::PtInRect(&link, pt)) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return WindowBase::OnMessage(message, wParam, lParam);
}

}  // namespace mw::builder
