// The five property panes of the detail view, each a child dialog over its
// template in detail_panes.rc: section headings on grey bands, captions and
// values, and action links (the builder's own link label) with three looks.
// Private to the detail view.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/detail_model.h"
#include "programs/controls/qv_controls.h"
#include "programs/win/dialog_base.h"
#include "programs/win/gdi.h"
#include "programs/win/subclass_base.h"

namespace mw::builder {

// What a pane tells its view.
struct DetailPaneEvents {
  std::function<void(DetailLink)> linkClicked;
  std::function<void(std::vector<std::string>)> filesDropped;
};

// A link's look (MakeLabel); never underlined.
enum class LinkLook { kNormal, kHot, kDisabled };

class DetailPane final : public win::DialogBase, public controls::IControlSite {
 public:
  DetailPane(ViewStyle style, DetailPaneEvents events);
  ~DetailPane() override;

  // Creates the pane hidden inside parent. False when it cannot be made.
  bool CreateIn(HWND parent);
  ViewStyle Style() const { return style_; }

  // Copies the model's values into the value labels, top to bottom.
  void Fill(const DetailPaneModel& model);
  // Shows or hides the pane; hiding it makes all links normal.
  void Show(bool visible);
  void Place(const RECT& bounds);

  // SetLabels: the link under the pointer is hot, the others normal; a
  // disabled link keeps the disabled look.
  void SetHotLink(HWND link);
  void SetLinkDisabled(DetailLink link, bool disabled);
  // The pointer has left the link's window: that link, when hot, turns normal.
  void LinkLeft(HWND link);

  // For tests.
  LinkLook LookOf(DetailLink link) const;
  HWND LinkWindow(DetailLink link) const;
  std::vector<std::string> Values() const;
  std::vector<std::string> Captions() const;
  std::vector<std::string> Headings() const;
  std::vector<std::string> LinkCaptions() const;

  // IControlSite: the links' clicks.
  void Click(controls::IControl& link) override;
  // The pane draws its links' looks itself (MakeLabel): the label's own
  // hover underline, which runs only in user mode, stays off.
  bool UserMode() override { return false; }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A link's hover: hot from the pointer's first move over it until it
  // leaves.
  class LinkHover final : public win::SubclassBase {
   public:
    explicit LinkHover(DetailPane& pane) : SubclassBase("DetailPane", "LinkProc"), pane_(pane) {}

   protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnProcedureFailure() noexcept override;

   private:
    DetailPane& pane_;
  };

  struct Link {
    DetailLink link;
    int id;
    HWND window = nullptr;
    controls::ILinkEx* control = nullptr;
    std::unique_ptr<LinkHover> hover;
    bool disabled = false;
    LinkLook look = LinkLook::kNormal;
    bool styled = false;
  };

  void ReleaseLinks();
  void FillOldVersions(const std::vector<OldVersionRow>& rows);
  void MakeLabel(Link& link, LinkLook look);
  void Stretch();
  void PaintBackground(HDC dc);

  ViewStyle style_;
  DetailPaneEvents events_;
  std::vector<Link> links_;
  int headingCount_ = 0;
  int fieldCount_ = 0;
  win::DialogFont boldFont_;
  // How far Actions stands below its place in the template, in pixels.
  int actionsShift_ = 0;
  static constexpr int kVersionsSectionUnits = 62;
  HBRUSH windowBrush_ = nullptr;
  HBRUSH bandBrush_ = nullptr;
};

// The control id of a link.
int LinkControlId(DetailLink link);

}  // namespace mw::builder
