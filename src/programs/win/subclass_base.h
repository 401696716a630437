// The thin base of a procedure of ours in front of another window's own: the
// keys of a report box, the hover of a link, the patch tree's keys and mouse,
// a form's size limits.
//
// Attach puts the object's procedure in front of the window's; OnMessage
// sees every message first and says whether it handled it, the rest go to
// the window's own procedure. Exceptions stay inside (OnProcedureFailure;
// the message then goes to the window's own procedure). The window's
// WM_NCDESTROY detaches the object, as does Detach or the object's
// destruction. The creator owns the object.
//
// Not the common controls' subclass chain: under Wine it looks its data up
// in the window server for every message, which made a tree of thousands of
// nodes take seconds. The window's GWLP_USERDATA holds the hook instead, so
// a window takes one object of this kind, and only windows whose user data
// is free to use (the system's controls and the window layer's own windows).
#pragma once

#include <windows.h>

namespace mw::win {

class SubclassBase {
 public:
  virtual ~SubclassBase();
  SubclassBase(const SubclassBase&) = delete;
  SubclassBase& operator=(const SubclassBase&) = delete;

  // Detaches from an earlier window, then attaches to `window`. False when it
  // is not a window or its user data is taken.
  bool Attach(HWND window);
  // Nothing happens when no window is attached.
  void Detach();
  HWND Window() const { return window_; }

 protected:
  // owner and procedure: the names its failures are reported under, e.g.
  // "FPatchCreator" and "TreeView1_WindowProc" (string literals).
  SubclassBase(const char* owner, const char* procedure) : owner_(owner), procedure_(procedure) {}

  // Every message of the window; set `handled` to keep it from the window's
  // own procedure, and return its result.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
  // After WM_NCDESTROY has detached the object: Window() is already null.
  virtual void OnDetached() {}
  // A handler raised an exception (called inside the catch block). The
  // default sends it to the program's sink under the owner's name.
  virtual void OnProcedureFailure() noexcept;

  // The window's own procedure, for a handler that wants its work first.
  LRESULT CallOriginal(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct Hook;
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  const char* owner_;
  const char* procedure_;
  HWND window_ = nullptr;
  Hook* hook_ = nullptr;
};

}  // namespace mw::win
