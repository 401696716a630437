// A window that hosts every control of QvSupportCtls.ocx, loaded from the
// folder of the running program, and records the events they raise. The GUI
// tests drive it through window messages; the gallery program shows it for a
// screenshot.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "programs/controls/qv_controls.h"

namespace mw::test {

class Gallery;

// The site of a tab area docked to an edge of its form: it says so through
// Align and records the area's events in the gallery's list.
class DockedSite : public controls::IControlSite {
 public:
  DockedSite(Gallery& gallery, int align) : gallery_(gallery), align_(align) {}
  int Align() override { return align_; }
  controls::FontSpec AmbientFont() override { return {"Tahoma", 8.25}; }
  void TabSelected(controls::IVsTabArea&, controls::cTab* tab) override;
  void TabClose(controls::IVsTabArea& area, controls::cTab& tab, bool& cancel) override;
  void Pinned(controls::IVsTabArea&) override;
  void UnPinned(controls::IVsTabArea&) override;

 private:
  Gallery& gallery_;
  int align_;
};

class Gallery : public controls::IControlSite {
 public:
  // Loads the library and creates the window with every control (hidden
  // until Show). Failed() tells why nothing was created.
  Gallery();
  ~Gallery() override;
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  const std::string& Failed() const { return failure_; }
  HWND Window() const { return window_; }
  HMODULE Library() const { return library_; }
  void Show();
  // Processes pending messages for about the given time.
  void Pump(DWORD milliseconds);

  controls::ISplitter* splitter = nullptr;
  controls::IPanel* leftPanel = nullptr;
  controls::IPanel* rightPanel = nullptr;
  controls::IVsTabArea* tabArea = nullptr;
  controls::ILinkEx* link = nullptr;
  controls::IUpDown* upDown = nullptr;
  controls::IBorder* border = nullptr;
  controls::IControl* logo = nullptr;
  // Pinnable tab areas in a form of their own (the dock form): one docked to
  // its left edge, one to its right.
  HWND dockForm = nullptr;
  controls::IVsTabArea* leftDock = nullptr;
  controls::IVsTabArea* rightDock = nullptr;

  // Events in the order raised: "SplitBarMoved", "TabSelected I1",
  // "TabSelected -", "TabClick I2 1", "TabClose I2", "TabBarClick 1",
  // "Click", "Change 8", "TabDoubleClick I1", "Pinned", "UnPinned", ...
  std::vector<std::string> events;
  // Set by a test: the next TabClose handler cancels.
  bool cancelNextClose = false;

  // IControlSite
  std::string TagOf(controls::IControl& control, HWND child) override;
  void SplitBarMoved(controls::ISplitter&) override { events.push_back("SplitBarMoved"); }
  void Click(controls::IControl&) override { events.push_back("Click"); }
  void Change(controls::IControl&) override;
  void TabSelected(controls::IVsTabArea&, controls::cTab* tab) override;
  void TabClose(controls::IVsTabArea&, controls::cTab& tab, bool& cancel) override;
  void TabClick(controls::IVsTabArea&, controls::cTab& tab, int button, int, float, float) override;
  void TabBarClick(controls::IVsTabArea&, int button, int, float, float) override;
  void TabDoubleClick(controls::IVsTabArea&, controls::cTab& tab) override;
  controls::FontSpec AmbientFont() override { return {"Tahoma", 8.25}; }

 private:
  controls::IControl* Create(const char* progId, HWND parent, int x, int y, int cx, int cy);
  void Build();
  void BuildDockForm();

  HMODULE library_ = nullptr;
  controls::QvCreateControlProc create_ = nullptr;
  HWND window_ = nullptr;
  std::map<HWND, std::string> tags_;
  std::string failure_;
  DockedSite leftSite_{*this, 3};
  DockedSite rightSite_{*this, 4};
};

// The library file beside the running program.
std::string LibraryBesideProgram();

}  // namespace mw::test
