// What the Add Items wizard hands to the main window when a details page
// finishes, in the order the wizard declares them. Every argument is by
// reference, as the handlers may adjust them. In a set of several old
// versions an update names the old file of each further version ("" where it
// lacks the file) and a folder comparison the further versions' folders;
// both lists are empty otherwise. Implemented by the main
// window; the tests record the calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

class IWizardEvents {
 public:
  virtual ~IWizardEvents() = default;
  virtual void UpdateFileFinished(std::string& oldFile, std::string& newFile,
                                  std::string& targetName, std::string& path,
                                  std::int16_t& registerCode,
                                  std::vector<std::string>& furtherOldFiles) = 0;
  virtual void AddFileFinished(std::string& targetName, std::string& newFile, std::string& path,
                               std::int16_t& registerCode, std::int16_t& force) = 0;
  virtual void RemoveFileFinished(std::string& targetName, std::string& path,
                                  std::int16_t& registerCode) = 0;
  virtual void SyncFoldersFinished(std::string& oldFolder, std::string& newFolder,
                                   bool& includeSubfolders, std::string& path,
                                   std::string& filter,
                                   std::vector<std::string>& furtherOldFolders) = 0;
};

}  // namespace mw
