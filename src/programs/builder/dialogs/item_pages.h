// The Add Items wizard's pages as child dialogs: the type page
// (ctlWizChooseType) and the four details pages (ctlWizUpdateFile,
// ctlWizAddFile, ctlWizRemoveFile, ctlWizSyncFolders). The first three are
// also the bodies of the Edit Patch Item dialog. Each page exposes its values
// as the rules in core/dialogs/item_page_rules.h read them, and tells its
// host about changes through `changed` (SomethingChanged).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogs/item_page_rules.h"
#include "programs/builder/dialogs/dialog_resources.h"
#include "programs/builder/dialogs/dialog_services.h"
#include "programs/builder/dialogs/dialog_support.h"
#include "programs/win/dialog_base.h"

namespace mw::builder {

class ChooseTypePage : public win::DialogBase {
 public:
  ChooseTypePage() : DialogBase("ctlWizChooseType", IDD_PAGE_CHOOSE_TYPE) {}
  // The option that is on (Update at start); None when none is.
  ItemPageKind Selection() const;
  // NextReq: an option was double-clicked.
  std::function<void()> nextRequested;

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
};

// What the four details pages share: the destination combo, the file name
// box, the change notification and whole-text selection on focus.
class DetailsPage : public win::DialogBase {
 public:
  virtual ItemPageKind Kind() const = 0;
  // The page's texts as typed.
  virtual ItemPageValues Values() const;
  bool CanFinish() const { return PageCanFinish(Kind(), Values()); }

  // Path: the folder combo's text, trimmed, without one trailing backslash;
  // written unchanged.
  std::string Path() const { return PagePathFromCombo(Values().path); }
  void SetPath(const std::string& path);
  std::string TargetName() const;
  void SetTargetName(const std::string& name);
  // The register code the page's check boxes stand for; Force (add page only).
  virtual std::int16_t RegisterServer() const = 0;
  virtual void SetRegisterServer(std::int16_t code) = 0;
  virtual std::int16_t Force() const { return 0; }
  virtual void SetForce(std::int16_t) {}
  // The names of files and folders on the page, each with a UTF-8 form (no
  // unpaired surrogate); otherwise the warning, the focus on the first bad
  // box, and false.
  bool CheckExactNames(platform::IPrompt& prompt) const;

  std::function<void()> changed;

 protected:
  DetailsPage(const char* owner, int templateId, const DialogServices& services)
      : DialogBase(owner, templateId), services_(services) {}
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A text box or the combo changed (before `changed` is raised).
  virtual void TextChanged(int /*id*/) {}
  void RaiseChanged();
  // The open-file dialog of "[Pick File]": the chosen file, its folder
  // remembered as the last used one; nullopt when none was chosen.
  std::optional<std::string> ChooseFile(const std::string& title);
  // "[Pick File]": the chosen file into box `id`; true when one was chosen.
  bool PickFile(int id, const char* title);

  const DialogServices& services_;
  LabelFont bold_;
  LinkLabels links_;
  bool loading_ = true;
};

// Update and add pages: a chosen file whose name becomes the file name.
class FilePage : public DetailsPage {
 public:
  ItemPageValues Values() const override;
  std::string NewFile() const;
  void SetNewFile(const std::string& file);
  void SetTargetNameQuietly(const std::string& name);
  // Re-evaluates the keep-name flag from the loaded name and file.
  void ReevaluateKeepName();
  bool KeepName() const { return naming_.KeepName(); }

 protected:
  FilePage(const char* owner, int templateId, const DialogServices& services, bool updatePage,
           int sourceId)
      : DetailsPage(owner, templateId, services), naming_(updatePage), sourceId_(sourceId) {}
  void TextChanged(int id) override;
  void SetQuietly(int id, const std::string& text);

  AutoFileName naming_;
  int sourceId_;
};

class UpdateFilePage : public FilePage {
 public:
  explicit UpdateFilePage(const DialogServices& services);
  ItemPageKind Kind() const override { return ItemPageKind::Update; }
  ItemPageValues Values() const override;
  std::string OldFile() const;
  void SetOldFile(const std::string& file);
  // A set of several old versions: the versions after the first by name,
  // and the item's old file of each (nullopt: none chosen yet). The list
  // and its links show only when there are such versions.
  void SetFurtherOldFiles(const std::vector<std::string>& versionNames,
                          std::vector<std::optional<std::string>> files);
  std::vector<std::string> FurtherOldFiles() const;
  std::int16_t RegisterServer() const override;
  void SetRegisterServer(std::int16_t code) override;

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  void ShowFurtherOldFiles(int selected);
  void PickFurtherOldFile();
  void LeaveOutFurtherOldFile();

  std::vector<std::string> furtherNames_;
  std::vector<std::optional<std::string>> furtherFiles_;
};

class AddFilePage : public FilePage {
 public:
  explicit AddFilePage(const DialogServices& services);
  ItemPageKind Kind() const override { return ItemPageKind::Add; }
  std::int16_t RegisterServer() const override;
  void SetRegisterServer(std::int16_t code) override;
  std::int16_t Force() const override;
  void SetForce(std::int16_t force) override;

 protected:
  bool OnInit() override;
};

class RemoveFilePage : public DetailsPage {
 public:
  explicit RemoveFilePage(const DialogServices& services);
  ItemPageKind Kind() const override { return ItemPageKind::Remove; }
  std::int16_t RegisterServer() const override;
  void SetRegisterServer(std::int16_t code) override;

 protected:
  bool OnInit() override;
};

class SyncFoldersPage : public DetailsPage {
 public:
  explicit SyncFoldersPage(const DialogServices& services);
  ItemPageKind Kind() const override { return ItemPageKind::Folder; }
  ItemPageValues Values() const override;
  std::string OldFolder() const { return std::string(TrimBlanks(Values().oldFolder)); }
  std::string NewFolder() const { return std::string(TrimBlanks(Values().newFolder)); }
  std::int16_t RegisterServer() const override { return 0; }
  void SetRegisterServer(std::int16_t) override {}
  bool IncludeSubfolders() const;
  // Reading WildCards stores the filter and the subfolder choice.
  std::string WildCards();
  // The further old versions' folders, oldest first.
  std::vector<std::string> FurtherOldFolders() const;

 protected:
  bool OnInit() override;

 private:
  // The folder picker starting at `start`, else `other`, else the last used
  // folder; nullopt when nothing (or an inexact name) was chosen.
  std::optional<std::string> ChooseFolder(const char* title, std::string_view start,
                                          std::string_view other);
  void Browse(int id, int otherId, const char* title, bool remember);
  void AddFurtherOldFolder();
  void RemoveFurtherOldFolder();
};

}  // namespace mw::builder
