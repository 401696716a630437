#include "programs/runtime/update_wizard.h"

#include <commctrl.h>

#include <memory>
#include <vector>

#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/wide_text.h"
#include "programs/runtime/wizard_pages.h"

namespace mw::runtime {

void RunUpdateWizard(UpdateSession& session) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // The description page's rich text view.
  HMODULE richEdit = LoadLibraryW(L"riched20.dll");

  std::vector<std::unique_ptr<WizardPage>> pages;
  pages.push_back(std::make_unique<WelcomePage>(session));
  pages.push_back(std::make_unique<ReadmePage>(session));
  pages.push_back(std::make_unique<FolderPage>(session));
  pages.push_back(std::make_unique<OptionsPage>(session));
  pages.push_back(std::make_unique<ProgressPage>(session));
  pages.push_back(std::make_unique<FinishPage>(session));
  std::vector<HPROPSHEETPAGE> handles;
  for (const auto& page : pages) {
    if (page->Applies()) handles.push_back(page->Create());
  }

  const std::wstring title = LoadText(IDS_TITLE);
  PROPSHEETHEADERW sheet{};
  sheet.dwSize = sizeof sheet;
  sheet.dwFlags = PSH_WIZARD | PSH_NOAPPLYNOW;
  sheet.hInstance = GetModuleHandleW(nullptr);
  sheet.pszCaption = title.c_str();
  sheet.nPages = static_cast<UINT>(handles.size());
  sheet.phpage = handles.data();
  PropertySheetW(&sheet);
  if (richEdit) FreeLibrary(richEdit);
}

}  // namespace mw::runtime
