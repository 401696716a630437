// The Update Wizard's pages, in the order the user meets them.
#pragma once

#include "programs/runtime/wizard_page.h"

namespace mw::runtime {

// Application name and the old and new version names.
class WelcomePage final : public WizardPage {
 public:
  explicit WelcomePage(UpdateSession& session);

 protected:
  bool OnInit() override;
  DWORD OnSetActive() override { return PSWIZB_NEXT; }
};

// The description: plain text, or rich text when the set says so.
class ReadmePage final : public WizardPage {
 public:
  explicit ReadmePage(UpdateSession& session);
  bool Applies() const override;

 protected:
  bool OnInit() override;
};

// The application folder ({app}), proposed from the set's default, with Browse.
class FolderPage final : public WizardPage {
 public:
  explicit FolderPage(UpdateSession& session);
  bool Applies() const override;

 protected:
  bool OnInit() override;
  bool OnNext() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  void Browse();
};

// Backups and log, preset from the set.
class OptionsPage final : public WizardPage {
 public:
  explicit OptionsPage(UpdateSession& session);

 protected:
  bool OnInit() override;
  unsigned NextButtonTextId() const override;
  bool OnNext() override;
};

// Applies the update when it becomes active, then moves on by itself.
class ProgressPage final : public WizardPage {
 public:
  explicit ProgressPage(UpdateSession& session);

 protected:
  bool OnInit() override;
  DWORD OnSetActive() override;
  bool OnQueryCancel() override { return false; }
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Apply();
  void ShowItem(std::size_t index, std::size_t count, const PatcherItemRecord& item);
};

// What was done, skipped or refused.
class FinishPage final : public WizardPage {
 public:
  explicit FinishPage(UpdateSession& session);

 protected:
  DWORD OnSetActive() override;
  bool OnQueryCancel() override { return true; }
};

}  // namespace mw::runtime
