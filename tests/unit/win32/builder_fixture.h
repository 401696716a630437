// The builder started as a user starts it: MwBuilder.exe beside the runner,
// with a settings branch that each test starts from scratch (error boxes
// off, so that a logged failure cannot stop a run), a patch set of the
// sample application, and the driver's helpers to find its windows.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/model/patch_set.h"
#include "gui/driver.h"
#include "platform/file_system.h"
#include "support/run_program.h"
#include "support/sample_patch_set.h"
#include "support/temp_dir.h"

namespace mw::test {

// All builder settings live below this key in HKEY_CURRENT_USER; tests delete the whole tree to
// start fresh.
inline constexpr char kBuilderKey[] = "Software\\Quiverly\\Mendwell 2001";
inline constexpr wchar_t kMainClass[] = L"MwBuilderMain";
inline constexpr wchar_t kSplashClass[] = L"MwBuilderSplash";

// Every value below a registry key, as "subkey\name" -> data text.
inline void ReadBranch(HKEY parent, const std::string& path, const std::string& prefix,
                       std::map<std::string, std::string>& values) {
  HKEY key = nullptr;
  // A missing key adds nothing and is not an error.
  if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // The sizes are in-out, so they are reset before each call.
    DWORD nameSize = sizeof name;
    BYTE data[2048];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    // The loop ends at the first failure: no more values, or data above 2048 bytes, which gives
    // ERROR_MORE_DATA.
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
      break;
    // Raw bytes follow the type number, so the REG_SZ (type 1) value "5" becomes "1:5" plus its
    // NUL terminator.
    values[prefix + name] = std::to_string(type) + ":" +
                            std::string(reinterpret_cast<char*>(data), dataSize);
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    // The subkey is opened relative to the open key, and its values get the subkey's name as a
    // prefix.
    ReadBranch(key, name, prefix + name + "\\", values);
  }
  RegCloseKey(key);
}

inline std::map<std::string, std::string> BuilderSettings() {
  std::map<std::string, std::string> values;
  // Keys are relative to kBuilderKey, for example "Settings\EH\LogFileSize".
  ReadBranch(HKEY_CURRENT_USER, kBuilderKey, "", values);
  return values;
}

inline void SetBuilderSetting(const std::string& section, const std::string& name,
                              const std::string& value) {
  HKEY key = nullptr;
  // An empty section writes directly to kBuilderKey; missing keys are created.
  const std::string path = std::string(kBuilderKey) + (section.empty() ? "" : "\\" + section);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  // The size counts the terminator, as REG_SZ data includes it.
  RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

// Base for tests that run the builder as its own process.
class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings are reset before the sample set is written, so each test starts from the same
    // branch.
    ResetSettings();
    WriteSampleSet(dir_.Path(), set_);
    set_.PathFileName = dir_.File("sample.pts");
    ASSERT_TRUE(set_.SaveToFile());
    // The log is removed so that Log() shows only this test's entries.
    platform::RemoveFile(LogPath());
  }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kBuilderKey); }

  static void ResetSettings() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kBuilderKey);
    // Error boxes are off so a logged failure cannot wait for an answer, and LoadLast is off so
    // the builder does not reopen the last set.
    SetBuilderSetting("Settings\\EH", "ReportErrors", "False");
    SetBuilderSetting("Settings\\Actions", "LoadLast", "False");
  }

  static std::string Builder() { return SiblingProgram("MwBuilder"); }
  static std::string LogPath() { return platform::ProgramFolder() + "\\Mendwell Builder Log.txt"; }
  static std::string Log() { return platform::ReadWholeFile(LogPath()).value_or(""); }

  std::unique_ptr<gui::Launch> Start(const std::string& arguments) {
    // The program's path is quoted and the arguments follow after a space.
    return std::make_unique<gui::Launch>("\"" + Builder() + "\" " + arguments);
  }

  // The main window's parts.
  static HWND Tree(HWND main) { return gui::FindDescendant(main, L"SysTreeView32"); }
  static HWND StatusList(HWND main) {
    HWND pane = gui::FindDescendant(main, L"MwBuilderStatusPane");
    // Null when the pane is not found, which makes callers read an empty list.
    return pane ? gui::FindDescendant(pane, L"ListBox") : nullptr;
  }
  static HWND StatusBar(HWND main) { return gui::FindDescendant(main, L"msctls_statusbar32"); }
  // The text of part 1 of the status bar.
  static std::string StatusBarText(HWND main) { return gui::StatusBarText(StatusBar(main), 1); }
  // True when any line of the status pane contains the text.
  static bool StatusHas(HWND main, const std::string& text) {
    for (const std::string& line : gui::ReadList(StatusList(main))) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir_;
  CPatchSet set_;
};

}  // namespace mw::test
