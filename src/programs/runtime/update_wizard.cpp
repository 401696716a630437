/*
 * Shows the wizard's pages as a modal property sheet over one session. Only the pages that apply
 * to this patch set are included, in a fixed order from welcome to finish.
 */
#include "programs/runtime/update_wizard.h"

#include <commctrl.h>

#include <iterator>

#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/runtime_text.h"
#include "programs/runtime/wizard_pages.h"

namespace mw::runtime {

void RunUpdateWizard(UpdateSession& session) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // The description page's rich text view.
  HMODULE richEdit = LoadLibraryW(L"riched20.dll");

  WelcomePage welcome(session);
  ReadmePage readme(session);
  FolderPage folder(session);
  OptionsPage options(session);
  ProgressPage progress(session);
  FinishPage finish(session);
  WizardPage* const pages[] = {&welcome, &readme, &folder, &options, &progress, &finish};
  // Sized for all six pages; count ends at the number of pages that apply.
  HPROPSHEETPAGE handles[std::size(pages)];
  UINT count = 0;
  for (WizardPage* page : pages) {
    if (page->Applies()) handles[count++] = page->Create();
  }

  const std::wstring title = LoadText(IDS_TITLE);
  PROPSHEETHEADERW sheet{};
  sheet.dwSize = sizeof sheet;
  sheet.dwFlags = PSH_WIZARD | PSH_NOAPPLYNOW;
  sheet.hInstance = GetModuleHandleW(nullptr);
  sheet.pszCaption = title.c_str();
  sheet.nPages = count;
  sheet.phpage = handles;
  PropertySheetW(&sheet);
  if (richEdit) FreeLibrary(richEdit);
}

}  // namespace mw::runtime
