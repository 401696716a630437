// A small application in an old and a new version, always with the same
// bytes, and the patch set between them: an update in the application's
// folder, an update in a subfolder, an add, a remove and a description file.
// The same set built anywhere gives the same patcher.
#pragma once

#include <map>
#include <string>

#include "core/model/patch_set.h"

namespace mw::test {

// Relative path (backslashes) -> contents.
using FileTree = std::map<std::string, std::string>;

FileTree SampleOldTree();
FileTree SampleNewTree();

// Writes both trees under folder ("old" and "new", either path form) and the
// description file, and fills set with the items, the description and an
// output file "sample.exe" in folder. The set counts as saved in folder.
// With otherScripts the application's name and the description are partly
// Japanese and one more file is added, named in Cyrillic with an emoji in a
// Cyrillic folder.
void WriteSampleSet(const std::string& folder, CPatchSet& set, bool otherScripts = false);

// That file, below the new version's folder.
inline constexpr const char* kOtherScriptsFile =
    "\u0414\u043C\u0438\u0442\u0440\u0438\u0439\\\u0447\u0438\u0442\u0430\u0442\u044C "
    "\U0001F389.txt";

}  // namespace mw::test
