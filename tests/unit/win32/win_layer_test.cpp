// The thin Win32 layer: binding, trapping and unbinding of window objects,
// pumping messages during long work, and text conversion.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/code_page.h"
#include "programs/win/message_loop.h"
#include "programs/win/subclass_base.h"
#include "programs/win/text.h"
#include "programs/win/window_base.h"
#include "support/recording_sink.h"

namespace mw::win {
namespace {

// Counts WM_APP pings, throws on WM_APP + 1 and records when it has been destroyed, so tests can
// see dispatch, trapping and unbinding.
class ProbeWindow : public WindowBase {
 public:
  ProbeWindow() : WindowBase("FProbe") {}

  // The class must be registered before Create can name it.
  bool Open() {
    RegisterWindowClass(L"MwProbeWindow");
    return Create(L"MwProbeWindow", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 0, 200, 100);
  }

  int pings = 0;
  bool destroyed = false;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) {
      ++pings;
      // A distinctive result proves SendMessageW's answer came from this handler.
      return 7;
    }
    if (message == WM_APP + 1) throw std::runtime_error("handler failed");
    return WindowBase::OnMessage(message, wParam, lParam);
  }
  void OnDestroyed() override { destroyed = true; }
};

// After DestroyWindow the object must have been told, dropped its handle, and be unreachable
// through FromWindow.
TEST(WindowBaseTest, BindsDispatchesAndUnbindsAtDestroy) {
  ProbeWindow probe;
  ASSERT_TRUE(probe.Open());
  HWND window = probe.Window();
  EXPECT_EQ(WindowBase::FromWindow(window), &probe);
  EXPECT_EQ(::SendMessageW(window, WM_APP, 0, 0), 7);
  EXPECT_EQ(probe.pings, 1);

  ::DestroyWindow(window);
  EXPECT_TRUE(probe.destroyed);
  EXPECT_EQ(probe.Window(), nullptr);
  EXPECT_EQ(WindowBase::FromWindow(window), nullptr);
}

// The exception must not leave the window procedure: SendMessageW gets 0, one log entry is made
// under the prefix, owner name and "WindowProc", and the next message is handled normally.
TEST(WindowBaseTest, AFailingHandlerIsLoggedUnderTheOwnersNameAndTheWindowLivesOn) {
  test::RecordingSink sink;
  ProbeWindow probe;
  ASSERT_TRUE(probe.Open());
  EXPECT_EQ(::SendMessageW(probe.Window(), WM_APP + 1, 0, 0), 0);
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].source, "QvPatchManager.FProbe.WindowProc");
  EXPECT_NE(sink.Entries()[0].text.find("handler failed"), std::string::npos);
  EXPECT_EQ(::SendMessageW(probe.Window(), WM_APP, 0, 0), 7);
}

TEST(WindowBaseTest, FromWindowIgnoresWindowsOfOtherClasses) {
  HWND button = ::CreateWindowExW(0, L"BUTTON", L"x", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(button, nullptr);
  ::SetWindowLongPtrW(button, GWLP_USERDATA, 12345);
  EXPECT_EQ(WindowBase::FromWindow(button), nullptr);
  ::DestroyWindow(button);
}

// A window that owns its object, as the controls' windows do.
class OwnedProbe : public WindowBase {
 public:
  // Kept static because each object is deleted by its window, so the test can only observe it from
  // outside.
  static inline int alive = 0;
  static inline bool deletedInsideHandler = false;

  OwnedProbe(HWND window) : WindowBase("FOwnedProbe", window) { ++alive; }
  ~OwnedProbe() override { --alive; }

  // Called during window creation; returning nullptr makes CreateWindowExW fail, and a create
  // parameter of 1 is used here to ask for that.
  static WindowBase* Make(HWND window, const CREATESTRUCTW& create) {
    if (create.lpCreateParams == reinterpret_cast<void*>(1)) return nullptr;  // refused
    return new OwnedProbe(window);
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) {
      // The window goes from inside its own handler: the object must stay
      // until this message has returned.
      ::DestroyWindow(Window());
      // If the object had been deleted by now alive would be 0; the test expects this flag to stay
      // false.
      deletedInsideHandler = alive == 0;
      return 5;
    }
    return WindowBase::OnMessage(message, wParam, lParam);
  }
};

TEST(WindowBaseTest, AnOwnedObjectIsDeletedOnlyAfterItsOutermostMessageReturns) {
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  ASSERT_TRUE(WindowBase::RegisterOwnedWindowClass(module, L"MwOwnedProbe", &OwnedProbe::Make));
  HWND window = ::CreateWindowExW(0, L"MwOwnedProbe", L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                  nullptr, module, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(OwnedProbe::alive, 1);
  EXPECT_NE(WindowBase::FromWindow(window), nullptr);

  // The handler returns 5 after destroying its own window; only once the message has returned is
  // the object gone and the window invalid.
  EXPECT_EQ(::SendMessageW(window, WM_APP, 0, 0), 5);
  EXPECT_FALSE(OwnedProbe::deletedInsideHandler);
  EXPECT_EQ(OwnedProbe::alive, 0);
  EXPECT_FALSE(::IsWindow(window));

  // A window plainly destroyed takes its object along at once.
  window = ::CreateWindowExW(0, L"MwOwnedProbe", L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                             module, nullptr);
  ASSERT_NE(window, nullptr);
  ::DestroyWindow(window);
  EXPECT_EQ(OwnedProbe::alive, 0);

  // A factory that refuses leaves no window.
  EXPECT_EQ(::CreateWindowExW(0, L"MwOwnedProbe", L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                              nullptr, module, reinterpret_cast<void*>(1)),
            nullptr);
  EXPECT_EQ(OwnedProbe::alive, 0);
}

// Counts the keys of an edit box and fails on demand.
class KeyProbe : public SubclassBase {
 public:
  // The two names form the log source for failures, as checked in the subclass test.
  KeyProbe() : SubclassBase("FKeyProbe", "txtProbe_KeyDown") {}
  int keys = 0;
  bool detached = false;

 protected:
  // Setting handled returns the value to the sender and skips the control's own procedure; leaving
  // it false passes the message on.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) override {
    if (message == WM_APP + 7) throw std::runtime_error("key handler failed");
    if (message == WM_KEYDOWN && wParam == 'Q') {
      ++keys;
      handled = true;
      return 11;
    }
    return 0;
  }
  void OnDetached() override { detached = true; }
};

// The text "text" makes WM_GETTEXTLENGTH answer 4, which is how tests show messages still reach
// the edit control.
HWND MakeEdit() {
  return ::CreateWindowExW(0, L"EDIT", L"text", WS_OVERLAPPED, 0, 0, 80, 20, nullptr, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

TEST(SubclassBaseTest, SeesMessagesFirstTrapsFailuresAndDetachesWithTheWindow) {
  test::RecordingSink sink;
  HWND edit = MakeEdit();
  ASSERT_NE(edit, nullptr);
  KeyProbe probe;
  ASSERT_TRUE(probe.Attach(edit));
  EXPECT_EQ(probe.Window(), edit);

  EXPECT_EQ(::SendMessageW(edit, WM_KEYDOWN, 'Q', 0), 11);
  EXPECT_EQ(probe.keys, 1);
  // Messages it leaves reach the control's own procedure.
  EXPECT_EQ(::SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 4);

  ::SendMessageW(edit, WM_APP + 7, 0, 0);
  // The failing handler produces exactly one log entry, and the edit keeps answering afterwards.
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].source, "QvPatchManager.FKeyProbe.txtProbe_KeyDown");
  EXPECT_EQ(::SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 4);

  ::DestroyWindow(edit);
  // Destroying the control detaches the object without any explicit call.
  EXPECT_TRUE(probe.detached);
  EXPECT_EQ(probe.Window(), nullptr);
}

TEST(SubclassBaseTest, DetachRestoresTheControlAndATakenWindowIsRefused) {
  HWND edit = MakeEdit();
  ASSERT_NE(edit, nullptr);
  // The control's own procedure, to compare against after the object is gone.
  const LONG_PTR own = ::GetWindowLongPtrW(edit, GWLP_WNDPROC);
  {
    KeyProbe probe;
    ASSERT_TRUE(probe.Attach(edit));
    KeyProbe second;
    // A window already taken by one object refuses a second.
    EXPECT_FALSE(second.Attach(edit));  // one object per window
  }
  // The object went first: the control is as it was.
  EXPECT_EQ(::GetWindowLongPtrW(edit, GWLP_WNDPROC), own);
  // Leaving the scope destroyed the object first, and that must restore the procedure and clear
  // GWLP_USERDATA.
  EXPECT_EQ(::GetWindowLongPtrW(edit, GWLP_USERDATA), 0);
  EXPECT_NE(::SendMessageW(edit, WM_KEYDOWN, 'Q', 0), 11);  // the control's own answer

  KeyProbe probe;
  EXPECT_FALSE(probe.Attach(nullptr));
  ::DestroyWindow(edit);
}

// A procedure of someone else's, put in front of a SubclassBase's.
WNDPROC g_beneath = nullptr;
// Forwards everything to the procedure that was installed before it, which is the probe's hook at
// the time of installation.
LRESULT CALLBACK PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::CallWindowProcW(g_beneath, window, message, wParam, lParam);
}

TEST(SubclassBaseTest, AnObjectDetachedUnderAnotherProcedureLeavesTheChainWhole) {
  HWND edit = MakeEdit();
  ASSERT_NE(edit, nullptr);
  auto probe = std::make_unique<KeyProbe>();
  ASSERT_TRUE(probe->Attach(edit));
  // Someone else puts a procedure in front of ours.
  g_beneath = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PassOn)));
  // Deleting the object while another procedure sits in front of its hook must not break the
  // chain: messages still reach the edit, and 'Q' is no longer counted.
  probe.reset();
  // Messages still reach the control through the left-over hook.
  EXPECT_EQ(::SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 4);
  EXPECT_NE(::SendMessageW(edit, WM_KEYDOWN, 'Q', 0), 11);  // the control's own answer
  ::DestroyWindow(edit);
}

// Two posted pings are both handled by one pump; a posted quit makes the pump return false and
// leaves the quit in place, so RunMessageLoop ends with its code 3.
TEST(MessageLoopTest, PumpHandlesWaitingMessagesAndPassesQuitOn) {
  ProbeWindow probe;
  ASSERT_TRUE(probe.Open());
  ::PostMessageW(probe.Window(), WM_APP, 0, 0);
  ::PostMessageW(probe.Window(), WM_APP, 0, 0);
  EXPECT_TRUE(PumpPendingMessages());
  EXPECT_EQ(probe.pings, 2);

  ::PostQuitMessage(3);
  EXPECT_FALSE(PumpPendingMessages());
  // The quit is there again for the outer loop.
  EXPECT_EQ(RunMessageLoop(), 3);
}

TEST(TextTest, ConvertsBetweenUtf8AndWideTextWhateverTheCodePage) {
  // The test prefix runs with code page 1252, which plays no part.
  EXPECT_EQ(Widen("caf\u00E9 \\{app}"), L"caf\u00E9 \\{app}");
  EXPECT_EQ(Narrow(L"caf\u00E9"), "caf\u00E9");
  EXPECT_EQ(Widen(""), L"");

  struct Case {
    const wchar_t* wide;
    bool exact;
  };
  // Valid UTF-16, the surrogate pair for the emoji included, must round trip exactly; a lone high
  // or low surrogate makes NarrowExact give nothing, and Narrow puts U+FFFD in its place.
  const Case cases[] = {
      {L"", true},
      {L"Setup.exe", true},
      {L"R\u00E9sum\u00E9.txt", true},
      {L"\u0142\u00F3d\u017A.txt", true},
      {L"\u65E5\u672C.dat", true},
      {L"party \U0001F389", true},
      {L"lone \xD800 half", false},
      {L"\xDC00", false},
  };
  for (const Case& c : cases) {
    const auto narrowed = NarrowExact(c.wide);
    EXPECT_EQ(narrowed.has_value(), c.exact);
    if (narrowed) {
      EXPECT_EQ(Widen(*narrowed), c.wide);
    } else {
      EXPECT_NE(Narrow(c.wide).find("\uFFFD"), std::string::npos);
    }
  }
}

TEST(TextTest, TheSystemCodePageReadsAndWritesOnlyWhatFitsIt) {
  // Unlike Widen and Narrow, this depends on the system code page, taken here as 1252: é is byte
  // E9, and characters outside it give nothing rather than a look-alike.
  const platform::AnsiCodePage& codePage = platform::SystemCodePage();
  EXPECT_EQ(codePage.toUtf8("caf\xE9"), "caf\u00E9");
  EXPECT_EQ(codePage.fromUtf8("caf\u00E9"), "caf\xE9");
  EXPECT_FALSE(
      codePage.fromUtf8("\u0142\u00F3d\u017A").has_value());  // no best fit: "l" is not "ł"
  EXPECT_FALSE(codePage.fromUtf8("\u65E5\u672C").has_value());
}

}  // namespace
}  // namespace mw::win
