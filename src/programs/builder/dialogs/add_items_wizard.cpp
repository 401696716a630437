/*
 * Runs the two-step item wizard. OnInit creates the type page and all four details pages as
 * children laid over the frame control, leaving only the type page visible. Next swaps in the page
 * of the chosen kind and turns OK into "&Finish", and Back returns to the type page. page_ (1 or
 * 2) decides whether OnOK advances or finishes, and shownKind_ lets each page's change callback
 * update OK only for the visible page. Finish checks the input, hides the window, sets finished_
 * and raises the IWizardEvents call of the chosen kind before closing.
 */
#include "programs/builder/dialogs/add_items_wizard.h"

#include "core/common/trap.h"
#include "core/engine/file_comparer.h"
#include "programs/builder/dialogs/dialog_resources.h"
#include "programs/controls/control_window.h"
#include "programs/win/text.h"

namespace mw::builder {
namespace {

// MapDialogRect turns this into pixels at paint time, so the band grows with the dialog font. For
// example, with a base unit height of 16 pixels the band is 38 * 16 / 8 = 76 pixels tall.
constexpr int kHeaderHeightUnits = 38;  // the white band, in dialog units

}  // namespace

// The pages are constructed here but get no windows until OnInit. set, events and services are
// held by reference, so they must outlive the wizard.
AddItemsWizard::AddItemsWizard(const CPatchSet& set, std::string selectedPath,
                               IWizardEvents& events, const DialogServices& services)
    : PlacedDialog("FWizAddTask", IDD_ADD_ITEMS_WIZARD, services.placement),
      set_(set),
      selectedPath_(std::move(selectedPath)),
      events_(events),
      services_(services),
      updatePage_(services),
      addPage_(services),
      removePage_(services),
      folderPage_(services) {}

AddItemsWizard::~AddItemsWizard() {
  // The brush exists only once OnInit has run; the check skips the delete when the window was
  // never initialised.
  if (headerBrush_) ::DeleteObject(headerBrush_);
}

// Both None and Update fall to the default branch, so a None kind yields the update page instead
// of failing.
DetailsPage& AddItemsWizard::Page(ItemPageKind kind) {
  switch (kind) {
    case ItemPageKind::Add:
      return addPage_;
    case ItemPageKind::Remove:
      return removePage_;
    case ItemPageKind::Folder:
      return folderPage_;
    default:
      return updatePage_;
  }
}

bool AddItemsWizard::OnInit() {
  headerBrush_ = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
  brandFont_.Apply(Window(), {IDC_WIZ_BRAND});
  titleFont_.Apply(Window(), {IDC_WIZ_TITLE}, 150);
  RestorePlacement();

  typePage_.CreateChild(Window());
  PlaceOverFrame(typePage_.Window(), Window(), IDC_DLG_FRAME);
  // Double-clicking a type option on the page advances exactly as Next does.
  typePage_.nextRequested = [this] { Next(); };
  for (ItemPageKind kind :
       {ItemPageKind::Update, ItemPageKind::Add, ItemPageKind::Remove, ItemPageKind::Folder}) {
    DetailsPage& page = Page(kind);
    page.CreateChild(Window());
    PlaceOverFrame(page.Window(), Window(), IDC_DLG_FRAME);
    ::ShowWindow(page.Window(), SW_HIDE);
    // The callback touches OK only on page 2 and only for the page being shown. A hidden page
    // raising changed, as the update page does in SetFurtherOldFiles just below while page_ is
    // still 1, never changes the Finish button.
    page.changed = [this, &page] {
      if (page_ == 2 && &page == &Page(shownKind_)) EnableItem(IDOK, page.CanFinish());
    };
  }
  // A set of several old versions: an update names a file for each.
  updatePage_.SetFurtherOldFiles(set_.ExtraOldVersionNames, {});
  ::ShowWindow(typePage_.Window(), SW_SHOW);
  page_ = 1;
  ::SetFocus(typePage_.Window());
  return false;
}

// ShowPage(None) hides every details page, which is how Back uses it. The type page is hidden here
// in every case, and Back shows it again itself.
void AddItemsWizard::ShowPage(ItemPageKind kind) {
  shownKind_ = kind;
  ::ShowWindow(typePage_.Window(), SW_HIDE);
  for (ItemPageKind each :
       {ItemPageKind::Update, ItemPageKind::Add, ItemPageKind::Remove, ItemPageKind::Folder}) {
    ::ShowWindow(Page(each).Window(), each == kind ? SW_SHOW : SW_HIDE);
  }
}

// Does nothing when no type option is checked. The destination is reset to selectedPath_ on every
// entry to page 2, so a path typed before going Back is replaced.
void AddItemsWizard::Next() {
  const ItemPageKind kind = typePage_.Selection();
  if (kind == ItemPageKind::None) return;
  DetailsPage& page = Page(kind);
  ShowPage(kind);
  SetControlText(Window(), IDC_WIZ_TITLE, std::string(WizardPageTitle(kind)));
  page.SetPath(selectedPath_);
  // Set from the page's current state, because its changed callback fires only on later edits.
  EnableItem(IDOK, page.CanFinish());
  ::SetFocus(page.Window());
  EnableItem(IDC_WIZ_BACK, true);
  SetItemText(IDOK, L"&Finish");
  page_ = 2;
}

// The order is: the exact-name check, then CheckWizardFinish inside the trap. Either failure keeps
// the wizard open with focus on the page.
void AddItemsWizard::Finish() {
  ProcedureTrap trap(Owner(), "cmdNext_Click");
  const ItemPageKind kind = typePage_.Selection();
  DetailsPage& page = Page(kind);
  DialogPrompt prompt(services_, Window());
  StreamingFileComparer streaming;
  // streaming is a local, so the comparer chosen here is valid only for this call.
  IFileComparer& comparer = services_.comparer ? *services_.comparer : streaming;
  if (!page.CheckExactNames(prompt.Get())) return;
  // ok starts false, so the wizard stays open unless the check actually ran and passed.
  bool ok = false;
  trap.Step([&] { ok = CheckWizardFinish(kind, page.Values(), set_, comparer, prompt.Get()); });
  if (!ok) {
    ::SetFocus(page.Window());
    return;
  }
  ::ShowWindow(Window(), SW_HIDE);
  // Set before any event step, so Finished() reports true from here on even if the event handler
  // does not complete.
  finished_ = true;
  // Read once for every kind; the folder event does not take registerCode.
  std::string path = page.Path();
  std::int16_t registerCode = page.RegisterServer();
  switch (kind) {
    case ItemPageKind::Update: {
      // Values are copied into locals before the trap steps, whose lambdas capture them by
      // reference.
      std::string oldFile = updatePage_.OldFile(), newFile = updatePage_.NewFile(),
                  name = updatePage_.TargetName();
      std::vector<std::string> furtherOldFiles = updatePage_.FurtherOldFiles();
      trap.Step([&] {
        events_.UpdateFileFinished(oldFile, newFile, name, path, registerCode, furtherOldFiles);
      });
      break;
    }
    case ItemPageKind::Add: {
      std::string name = addPage_.TargetName(), newFile = addPage_.NewFile();
      std::int16_t force = addPage_.Force();
      trap.Step([&] { events_.AddFileFinished(name, newFile, path, registerCode, force); });
      break;
    }
    case ItemPageKind::Remove: {
      std::string name = removePage_.TargetName();
      trap.Step([&] { events_.RemoveFileFinished(name, path, registerCode); });
      break;
    }
    case ItemPageKind::Folder: {
      std::string oldFolder = folderPage_.OldFolder(), newFolder = folderPage_.NewFolder();
      // WildCards also stores the filter and the subfolder choice in the settings, so this read
      // saves them for the next folder page.
      std::string filter = folderPage_.WildCards();
      bool subfolders = folderPage_.IncludeSubfolders();
      std::vector<std::string> furtherOldFolders = folderPage_.FurtherOldFolders();
      trap.Step([&] {
        events_.SyncFoldersFinished(oldFolder, newFolder, subfolders, path, filter,
                                    furtherOldFolders);
      });
      break;
    }
    case ItemPageKind::None:
      break;
  }
  Close(IDOK);
}

// On page 1 only the button text and page_ are reset.
void AddItemsWizard::Back() {
  if (page_ == 2) {
    ShowPage(ItemPageKind::None);
    ::ShowWindow(typePage_.Window(), SW_SHOW);
    SetControlText(Window(), IDC_WIZ_TITLE, std::string(kWizardTypePageTitle));
    EnableItem(IDC_WIZ_BACK, false);
    // OK is re-enabled because on page 1 it only means "Next", and Next ignores a None selection.
    EnableItem(IDOK, true);
    ::SetFocus(typePage_.Window());
  }
  SetItemText(IDOK, L"&Next >>");
  page_ = 1;
}

// Enter, and IDOK forwarded from a details page, advance on page 1 and finish on page 2.
void AddItemsWizard::OnOK() {
  if (page_ == 1) {
    Next();
  } else {
    Finish();
  }
}

bool AddItemsWizard::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case IDC_WIZ_BACK:
      Back();
      return true;
    case IDC_DLG_HELP:
      // The type page is hidden on page 2, so its selection is still the kind that is shown, and
      // the topic matches either page.
      ShowHelpTopic(services_, WizardHelpTopic(typePage_.Selection()));
      return true;
    default:
      return DialogBase::OnCommand(id, code, control);
  }
}

INT_PTR AddItemsWizard::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Fills the whole client area in the button face colour, then paints the top band over it with
  // headerBrush_. Setting DWLP_MSGRESULT to 1 reports the background as erased.
  if (message == WM_ERASEBKGND) {
    // The header band in the window colour above the button face of the rest.
    HDC dc = reinterpret_cast<HDC>(wParam);
    RECT client{};
    ::GetClientRect(Window(), &client);
    // Only the bottom edge is converted; the band's width comes from the client rectangle.
    RECT band{0, 0, 0, kHeaderHeightUnits};
    ::MapDialogRect(Window(), &band);
    RECT header = client;
    header.bottom = band.bottom;
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::FillRect(dc, &header, headerBrush_);
    ::SetWindowLongPtrW(Window(), DWLP_MSGRESULT, 1);
    return TRUE;
  }
  // The brand and title labels sit on the header band, so they get its colour and brush instead of
  // the button face.
  if (message == WM_CTLCOLORSTATIC) {
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    if (id == IDC_WIZ_BRAND || id == IDC_WIZ_TITLE) {
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<INT_PTR>(headerBrush_);
    }
  }
  return DialogBase::OnMessage(message, wParam, lParam);
}

// Registers the builder's control classes before the template, which contains the link labels, is
// created. The result is finished_, true once Finish got past its checks.
bool RunAddItemsWizard(HWND owner, const CPatchSet& set, const std::string& selectedPath,
                       IWizardEvents& events, const DialogServices& services) {
  controls::RegisterBuilderControlClasses(::GetModuleHandleW(nullptr));
  AddItemsWizard wizard(set, selectedPath, events, services);
  wizard.ShowModal(owner);
  return wizard.Finished();
}

}  // namespace mw::builder
