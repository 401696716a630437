// The splash window shown while the builder starts: 360 x 260 pixels,
// centred, topmost, without border, title bar or taskbar button, with a
// status line along its bottom edge. Escape or its "[Close]" link hides it
// early. It is never created when the builder starts minimised.
#pragma once

#include <windows.h>

#include <string>

#include "programs/win/window_base.h"

namespace mw::builder {

class SplashWindow : public win::WindowBase {
 public:
  SplashWindow() : WindowBase("frmSplash") {}
  ~SplashWindow() override;

  // Creates the window, hidden; false when it could not be made.
  bool Create();
  // Makes it topmost, shows and paints it at once.
  void Show();
  void Hide();
  // Called when another window of the program has been shown: puts the
  // splash back in front of it on the screen.
  void StayInFront();
  bool Visible() const;
  // The status line; the window is repainted at once.
  void SetStatus(const std::string& text);
  const std::string& Status() const { return status_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc);
  RECT CloseLinkRect() const;
  void BringToFront();
  void LookAtQueue();

  std::string status_;
  HFONT titleFont_ = nullptr;
  HFONT textFont_ = nullptr;
};

}  // namespace mw::builder
