// A frame window hosting a CommandBar as the main window does: it forwards
// the bar's messages and records every click.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "programs/builder/ui/command_bar.h"
#include "programs/win/window_base.h"

namespace mw::test {

class CommandBarFrame : public win::WindowBase {
 public:
  CommandBarFrame() : WindowBase("FCommandBarFrame") {}
  ~CommandBarFrame() override {
    bar.Destroy();
    if (Window()) DestroyWindow(Window());
  }

  // The frame shown at a fixed place and size, with the bar built.
  bool Open() {
    RegisterWindowClass(L"MwCommandBarFrame");
    if (!Create(L"MwCommandBarFrame", L"Quiverly Mendwell 2001", WS_OVERLAPPEDWINDOW, 0, 40, 40,
                720, 420)) {
      return false;
    }
    if (!bar.Create(Window(), GetModuleHandleW(nullptr))) return false;
    bar.SetClickHandler([this](const builder::ToolClick& click) { clicks.push_back(click); });
    bar.SetMenuHelpHandler([this](std::string_view text) { help = std::string(text); });
    bar.SetHeightChangedHandler([this] { ++heightChanges; });
    ShowWindow(Window(), SW_SHOWNORMAL);
    UpdateWindow(Window());
    return true;
  }

  // The ids clicked so far, then forgets them.
  std::vector<std::string> TakeClicks() {
    std::vector<std::string> ids;
    for (const builder::ToolClick& click : clicks) ids.push_back(click.id);
    clicks.clear();
    return ids;
  }

  builder::CommandBar bar;
  std::vector<builder::ToolClick> clicks;
  std::string help;
  int heightChanges = 0;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_COMMAND:
        if (bar.OnCommand(wParam, lParam)) return 0;
        break;
      case WM_NOTIFY: {
        LRESULT result = 0;
        if (bar.OnNotify(reinterpret_cast<const NMHDR*>(lParam), &result)) return result;
        break;
      }
      case WM_MENUSELECT:
        bar.OnMenuSelect(wParam, lParam);
        return 0;
      case WM_INITMENUPOPUP:
        bar.OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
      case WM_SIZE:
        bar.OnSize();
        return 0;
    }
    return WindowBase::OnMessage(message, wParam, lParam);
  }
};

}  // namespace mw::test
