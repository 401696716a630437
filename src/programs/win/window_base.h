// The thin base of the builder's and the diagnostics program's own windows.
//
// A derived class names itself (the owner part of its failures' qualified
// procedure names), registers its window class once and calls Create. The
// base binds the object to the window at WM_NCCREATE, hands every message to
// OnMessage, keeps exceptions inside the window procedure (they go to the
// program's error log through a ProcedureTrap and the message gets its
// default result), and unbinds at WM_NCDESTROY. The creator owns the object;
// the window never deletes it.
#pragma once

#include <windows.h>

#include <string>

namespace mw::win {

class WindowBase {
 public:
  virtual ~WindowBase();
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  HWND Window() const { return window_; }

  // The object bound to `window`, or nullptr for windows of other classes and
  // windows being destroyed.
  static WindowBase* FromWindow(HWND window);

 protected:
  // owner: e.g. "FPatchCreator"; a string literal (it is kept, not copied).
  explicit WindowBase(const char* owner) : owner_(owner) {}

  // Registers a window class whose procedure dispatches to WindowBase
  // objects. Idempotent; returns false when the system refuses it.
  static bool RegisterWindowClass(const wchar_t* className, HICON icon = nullptr,
                            HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                            UINT style = CS_DBLCLKS);

  // Creates the window; false (with GetLastError) when it could not be made.
  bool Create(const wchar_t* className, const std::wstring& title, DWORD style, DWORD exStyle,
              int x, int y, int width, int height, HWND parent = nullptr, HMENU menuOrId = nullptr);

  // Every message; the default passes it to DefWindowProcW.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // After the window is gone (from WM_NCDESTROY): Window() is already null.
  virtual void OnDestroyed() {}

  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window_, message, wParam, lParam);
  }
  const char* Owner() const { return owner_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  const char* owner_;
  HWND window_ = nullptr;
};

}  // namespace mw::win
