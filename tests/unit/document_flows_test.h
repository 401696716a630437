// The fixture of the document-flow tests: a patch document over scripted
// prompts and dialogs, an in-memory settings store, a recent-files list and a
// view that records what it was told, with real files in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/document_flows.h"
#include "platform/file_system.h"
#include "platform/memory_registry.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw::test {

// Stands in for the window. Each call is kept in order as a string, with any argument after a
// colon. The latest status text and the loading flag are kept too, for direct checks.
class RecordingDocumentView : public IDocumentView {
 public:
  void ClearStatus() override { calls.push_back("ClearStatus"); }
  void SetStatusBarText(const std::string& text) override {
    calls.push_back("Status:" + text);
    statusText = text;
  }
  void SetSplashLabel(const std::string& text) override { calls.push_back("Splash:" + text); }
  void HideSplash() override { calls.push_back("HideSplash"); }
  void SetLoading(bool loading) override {
    calls.push_back(loading ? "Loading:on" : "Loading:off");
    this->loading = loading;
  }
  void ShowNewPatchSet(CPatchSet& set) override { calls.push_back("ShowNew:" + set.PathFileName); }
  void BuildTree(CPatchSet& set) override {
    // Records only the number of items the tree was built from.
    calls.push_back("BuildTree:" + std::to_string(set.Items.Count()));
  }
  void UpdateCaption(const std::string& fileName) override { calls.push_back("Caption:" + fileName); }
  void FocusTreeRoot() override { calls.push_back("FocusTreeRoot"); }
  void ShowSelection() override { calls.push_back("ShowSelection"); }
  void RecentFilesChanged() override { calls.push_back("RecentFilesChanged"); }

  // A linear search for an exact match anywhere in the recorded calls.
  bool Saw(const std::string& call) const {
    for (const auto& c : calls) {
      if (c == call) return true;
    }
    return false;
  }

  std::vector<std::string> calls;
  std::string statusText;
  bool loading = false;
};

// A patch set file with two readable items.
inline std::string PatchSetText(const std::string& appName = "App") {
  // The count line says 2, matching the two readable item lines, whose destinations are {app} and
  // {app}\bin.
  return "[General]\r\nApplicationName=" + appName +
         "\r\n[List]\r\nList item count=2\r\n"
         "1=Action:1|Name:a.dll|Old:|New:a.dll|Dest:{app}|Reg:0\r\n"
         "2=Action:1|Name:b.dll|Old:|New:b.dll|Dest:{app}\\bin|Reg:0\r\n";
}

class DocumentFlowsTest : public ::testing::Test {
 protected:
  // The document is given Folder() plus "\Program\" as its program folder, which is where the
  // first open and save dialogs start. registry_ and settings_ are declared before document_, so
  // both exist when document_ is built.
  DocumentFlowsTest()
      : settings_(registry_),
        document_({prompt_, dialogs_, settings_, recent_, view_, Folder() + "\\Program\\"}) {
    // The root key and names are set before recent_.Init, which is handed these settings.
    settings_.SetRootKey(platform::RegistryRoot::CurrentUser);
    settings_.Init("Quiverly", "Mendwell 2001");
    recent_.Init(&settings_);
  }

  // A file of the test folder, in the core's path form.
  std::string Path(const std::string& name) const {
    // FromNativePath gives the path in the form the core uses and stores, so it can be compared
    // with the set's paths.
    return platform::FromNativePath(dir_.File(name));
  }
  std::string Folder() const { return platform::FromNativePath(dir_.Path()); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = Path(name);
    EXPECT_TRUE(platform::WriteWholeFile(path, text));
    return path;
  }

  std::string Read(const std::string& path) const {
    // An unreadable or missing file gives "<missing>", so searches in its text fail instead of
    // throwing.
    return platform::ReadWholeFile(path).value_or("<missing>");
  }

  // Opens a named set from a fresh file, without questions or dialogs.
  std::string LoadNamed(const std::string& name, const std::string& appName = "App") {
    const std::string path = Write(name, PatchSetText(appName));
    EXPECT_TRUE(document_.LoadPatchSet(path, true, false));
    return path;
  }

  std::vector<std::string> RecentFiles() const {
    std::vector<std::string> files;
    // Recent-list positions start at 1 and run through Count().
    for (int i = 1; i <= recent_.Count(); ++i) files.push_back(recent_.Caption(i));
    return files;
  }

  std::string Setting(std::string_view section, std::string_view key) const {
    // "<unset>" marks a key that was never written, and it differs from any real value, including
    // an empty one.
    return settings_.GetText(section, key, "<unset>");
  }

  // dir_ is declared first, so the folder exists before the document is given its path, and it is
  // destroyed last.
  TempDir dir_;
  platform::MemoryRegistry registry_;
  CAppSettings settings_;
  CMruList recent_;
  ScriptedPrompt prompt_;
  ScriptedFileDialogs dialogs_;
  RecordingDocumentView view_;
  PatchDocument document_;
};

}  // namespace mw::test
