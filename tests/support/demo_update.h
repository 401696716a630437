// A small application in an old and a new version and patchers between
// them, for tests that run natively as well as under Wine: the runtime is a
// small PE image (pe_image.h) and each item's data is the real compiler
// output for its files (platform::DiffFiles).
#pragma once

#include <map>
#include <string>

#include "core/model/patch_set.h"

namespace mw::test {

// Relative path with backslashes -> contents.
using FileTree = std::map<std::string, std::string>;

// Writes every file below root (either path form), creating folders.
// Returns false when a file cannot be written.
bool WriteFileTree(const std::string& root, const FileTree& tree);
// Every file below root; folders are walked, not listed.
FileTree ReadFileTree(const std::string& root);

// Old version: app.exe, bin\core.dll, bin\same.dat, legacy.txt. New
// version: app.exe and bin\core.dll changed, bin\same.dat the same,
// legacy.txt gone, docs\notes.txt added.
FileTree DemoOldTree();
FileTree DemoNewTree();

// The same kind of update with names in other scripts: a Cyrillic file
// changed, a Korean file in a Japanese folder changed, a Greek file gone, a
// Hebrew file the same, an Arabic folder with an emoji added.
FileTree UnicodeOldTree();
FileTree UnicodeNewTree();

// Appends an item to the set; its files are oldFile and newFile (either may
// be "" where the action needs none).
void AddItem(CPatchSet& set, std::int16_t action, const std::string& path, const std::string& name,
             const std::string& oldFile, const std::string& newFile);

// Writes a patcher for the set's items to patcherPath; workFolder takes the
// runtime image and the compiler outputs. runtimeFile: a real runtime to
// carry ("" makes a small PE image that only reads). A set of several old
// versions gets the versions record of each update item. Raises the engine's
// errors.
void WriteTestPatcher(const CPatchSet& set, const std::string& workFolder,
                      const std::string& patcherPath, const std::string& runtimeFile = "");

}  // namespace mw::test
