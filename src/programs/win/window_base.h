// The thin base of every window of ours: the builder's and the diagnostics
// program's windows and the controls of QvSupportCtls.
//
// The base binds the object to the window at WM_NCCREATE and keeps it in the
// window's extra bytes, hands every message to OnMessage, keeps exceptions
// inside the window procedure (OnProcedureFailure; the message then gets its
// default result) and unbinds at WM_NCDESTROY.
//
// Two kinds of ownership:
// - the creator owns the object (Create; a unique_ptr in practice) and the
//   window never deletes it; releasing the object first destroys the window;
// - the window owns it (RegisterOwnedWindowClass, for windows that others
//   create by class name, the controls): a factory makes the object at
//   WM_NCCREATE, and it is deleted after WM_NCDESTROY once the outermost
//   message of the window on the stack has returned, never under a handler.
#pragma once

#include <windows.h>

#include <string>

namespace mw::win {

class WindowBase;

// Makes the object of a window of an owned class; nullptr (or an exception)
// refuses the window.
using WindowFactory = WindowBase* (*)(HWND window, const CREATESTRUCTW& create);

class WindowBase {
 public:
  virtual ~WindowBase();
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  HWND Window() const { return window_; }

  // The object bound to `window`, or nullptr for windows of other classes and
  // windows being destroyed.
  static WindowBase* FromWindow(HWND window);

  // Registers a window class of `module` whose windows make their objects
  // with `factory` and own them (above). Idempotent; false when the system
  // refuses it.
  static bool RegisterOwnedWindowClass(HINSTANCE module, const wchar_t* className,
                                       WindowFactory factory, HBRUSH background = nullptr,
                                       UINT style = CS_DBLCLKS);

 protected:
  // owner: e.g. "FPatchCreator"; a string literal (it is kept, not copied).
  explicit WindowBase(const char* owner) : owner_(owner) {}
  // For a factory: the object of `window`, which is being created.
  WindowBase(const char* owner, HWND window) : owner_(owner), window_(window) {}

  // Registers a window class of this program whose procedure dispatches to
  // objects that their creators own. Idempotent; false when the system
  // refuses it.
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
  // A handler raised an exception (called inside the catch block). The
  // default sends it to the program's sink under the owner's name.
  virtual void OnProcedureFailure(const char* procedure) noexcept;

  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window_, message, wParam, lParam);
  }
  const char* Owner() const { return owner_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static WindowBase* Bind(HWND window, const CREATESTRUCTW& create);

  const char* owner_;
  HWND window_ = nullptr;
  int depth_ = 0;  // this window's messages on the stack
  bool ownedByWindow_ = false;
  bool deletePending_ = false;
};

}  // namespace mw::win
