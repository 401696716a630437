// The Update Wizard end to end: a patcher assembled from the real runtime and
// the real patch compiler's output, run unattended on a copy of the old
// application folder.
#include <windows.h>

#include <shlobj.h>

#include "core/common/strings.h"
#include "core/engine/backup_folders.h"
#include "platform/win32/wide_path.h"
#include "support/demo_update.h"
#include "unit/win32/update_wizard_fixture.h"

namespace mw {
namespace {

TEST_F(UpdateWizardTest, UnattendedRunTurnsTheOldFolderIntoTheNewOne) {
  const std::string target = dir_.File("installed");
  ASSERT_EQ(RunOn(patcher_, oldTree_, target), static_cast<int>(PatcherExitCode::kSuccess))
      << platform::ReadWholeFile(dir_.File("update.log")).value_or("(no log)");
  EXPECT_EQ(ReadTree(target), newTree_);

  // A second run finds everything done already.
  EXPECT_EQ(test::RunCommandLine("\"" + patcher_ + "\" /S /D=\"" + target + "\"",
                                 dir_.File("errors.txt")),
            static_cast<int>(PatcherExitCode::kSuccess));
  EXPECT_EQ(ReadTree(target), newTree_);
}

// With backups on, the real patcher keeps its copies below the user's local
// application data (the prefix's), in a folder of the application's and one
// of the run's, and names that folder in its log.
TEST_F(UpdateWizardTest, UnattendedRunKeepsBackupsBelowTheLocalApplicationData) {
  const std::string& dir = dir_.Path();
  // Appends the last component of the temporary folder (after either kind of separator) to the
  // name, so each run gets its own backup folder below the shared local data.
  set_.ApplicationName = "Backup Demo " + dir.substr(dir.find_last_of("\\/") + 1);
  set_.CreateBackupsCheckboxSet = true;
  const std::string patcher = BuildPatcher("UpdateWizard_en", "BackupDemo");
  const std::string target = dir_.File("installed");
  const std::string log = dir_.File("update.log");
  ASSERT_EQ(RunOn(patcher, oldTree_, target), static_cast<int>(PatcherExitCode::kSuccess))
      << platform::ReadWholeFile(log).value_or("(no log)");
  EXPECT_EQ(ReadTree(target), newTree_);

  wchar_t local[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(
      SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local)));
  // The folder where the test expects backups for this application, below the local application
  // data.
  const std::string home =
      platform::NarrowText(local) + "\\Quiverly\\Mendwell 2001\\Backups\\" + set_.ApplicationName;
  // Collects only the subfolders, skipping "." and "..". Exactly one run folder must exist.
  std::vector<std::string> runs;
  for (const auto& entry : platform::ListDirectory(home, "*")) {
    if (entry.isDirectory && entry.name != "." && entry.name != "..") runs.push_back(entry.name);
  }
  ASSERT_EQ(runs.size(), 1u) << home;
  EXPECT_TRUE(runs[0].starts_with("1.0 to 2.0 ")) << runs[0];
  const std::string folder = home + "\\" + runs[0];
  // Backups sit below an "app" subfolder. They hold the original of the updated app.exe and the
  // removed legacy.txt.
  EXPECT_EQ(platform::ReadWholeFile(folder + "\\app\\app.exe"), oldTree_["app.exe"]);
  EXPECT_EQ(platform::ReadWholeFile(folder + "\\app\\legacy.txt"), "obsolete\r\n");
  const std::string written = platform::ReadWholeFile(log).value_or("");
  EXPECT_NE(written.find("Backup copies are in " + folder), std::string::npos) << written;
  // Deletes the backup folder so that it does not remain below the user's local application data
  // after the test.
  EXPECT_TRUE(RemoveFolderTree(home));
}

// Names in any script, in a folder below a user's profile named in Cyrillic
// and Japanese with an emoji: every path reaches the wide-character API whole
// and the log reads back as UTF-8.
TEST_F(UpdateWizardTest, UnattendedRunInAFolderOfAnyLanguage) {
  oldTree_ = test::UnicodeOldTree();
  newTree_ = test::UnicodeNewTree();
  WriteTree(dir_.File("old"), oldTree_);
  WriteTree(dir_.File("new"), newTree_);
  // Resetting set_ drops the fixture's four items. data_ is cleared in the same step to keep the
  // two aligned.
  set_ = CPatchSet();
  set_.ApplicationName = "\u65E5\u672C\u8A9E App";
  set_.CreateBackupsCheckboxSet = false;
  data_.clear();
  AddItem(set_, data_, kActionUpdate, "{app}", "\u0447\u0438\u0442\u0430\u0442\u044C.txt");
  AddItem(set_, data_, kActionUpdate, "{app}\\\u65E5\u672C\u8A9E", "\uD55C\uAD6D\uC5B4.dll");
  AddItem(set_, data_, kActionRemove, "{app}", "\u03B1\u03C1\u03C7\u03B5\u03AF\u03BF.dat");
  AddItem(set_, data_, kActionAdd, "{app}\\\u0645\u0644\u0641 \U0001F389", "party.txt");
  const std::string patcher = BuildPatcher("UpdateWizard_en", "\u66F4\u65B0");

  const std::string target =
      dir_.File("\u0414\u043C\u0438\u0442\u0440\u0438\u0439\\\u65E5\u672C\u8A9E App \U0001F389");
  ASSERT_EQ(RunOn(patcher, oldTree_, target), static_cast<int>(PatcherExitCode::kSuccess))
      << platform::ReadWholeFile(dir_.File("update.log")).value_or("(no log)");
  EXPECT_EQ(ReadTree(target), newTree_);

  const std::string log = platform::ReadWholeFile(dir_.File("update.log")).value_or("");
  // The log must begin with the UTF-8 byte order mark.
  EXPECT_TRUE(log.starts_with("\xEF\xBB\xBF")) << log;
  EXPECT_NE(log.find("\u0414\u043C\u0438\u0442\u0440\u0438\u0439"), std::string::npos) << log;
  EXPECT_NE(log.find("\uD55C\uAD6D\uC5B4.dll"), std::string::npos) << log;
  // A run of question marks in the log would show characters lost on the way; none may appear.
  EXPECT_EQ(log.find("???"), std::string::npos) << log;
}

TEST_F(UpdateWizardTest, DamagedOrCutPatcherChangesNothing) {
  // Reads the intact patcher; the three damaged forms below are derived from it.
  const std::string patcher = *platform::ReadWholeFile(patcher_);
  const std::size_t size = patcher.size();
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string flipped = patcher;
  // Flips bit 0x20 of the byte 100 bytes before the end of the file.
  flipped[size - 100] ^= 0x20;
  // Covers one flipped byte, the last 10 bytes removed, and 4 bytes appended.
  const Damage damages[] = {{"flipped byte", flipped},
                            {"cut short", patcher.substr(0, size - 10)},
                            {"extra bytes", patcher + "tail"}};
  int run = 0;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    // The run counter gives each damaged copy its own file and target folder.
    const std::string copy = dir_.File("damaged" + std::to_string(run) + ".exe");
    const std::string target = dir_.File("target" + std::to_string(run++));
    ASSERT_TRUE(platform::WriteWholeFile(copy, damage.bytes));
    EXPECT_EQ(RunOn(copy, oldTree_, target), static_cast<int>(PatcherExitCode::kRefused));
    // A refused run must leave the old tree exactly as it was written.
    EXPECT_EQ(ReadTree(target), oldTree_);
  }
}

TEST_F(UpdateWizardTest, WrongOldFileRefusesTheWholeUpdate) {
  Tree modified = oldTree_;
  // One flipped bit in one old file must make the patcher refuse every item, so even app.exe stays
  // old.
  modified["bin\\core.dll"][10] ^= 1;
  const std::string target = dir_.File("modified");
  EXPECT_EQ(RunOn(patcher_, modified, target), static_cast<int>(PatcherExitCode::kRefused));
  EXPECT_EQ(ReadTree(target), modified);
}

// The renames Windows carries out at its next start, as one text.
std::string PendingRenames() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0,
                    KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return "";
  }
  // Starts with a 64 KiB buffer; size carries the buffer length in and the number of bytes read
  // out.
  std::string value(65536, '\0');
  DWORD size = static_cast<DWORD>(value.size());
  const LONG status = RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(value.data()), &size);
  RegCloseKey(key);
  // Keeps exactly the bytes returned, including the NULs between the strings. Any failure, such as
  // a missing value or one larger than the buffer, gives an empty text.
  value.resize(status == ERROR_SUCCESS ? size : 0);
  return value;
}

TEST_F(UpdateWizardTest, UnattendedFileInUseIsReplacedAtRestart) {
  const std::string target = dir_.File("busy");
  WriteTree(target, oldTree_);
  const std::string busy = target + "\\bin\\core.dll";
  // Opened with share-read only, so the patcher can neither write to nor delete the file while the
  // handle is held.
  HANDLE held =
      CreateFileA(busy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const int exitCode = test::RunCommandLine("\"" + patcher_ + "\" /S /D=\"" + target + "\"",
                                            dir_.File("errors.txt"));
  CloseHandle(held);
  EXPECT_EQ(exitCode, static_cast<int>(PatcherExitCode::kRestartNeeded));

  // Everything else is done; the held file waits for the restart.
  Tree expected = newTree_;
  // Everything matches the new version except core.dll, which stays old until the restart.
  expected["bin\\core.dll"] = oldTree_["bin\\core.dll"];
  Tree found = ReadTree(target);
  // Drops entries whose names begin with "bin\core.dll" but are longer, which are files kept
  // beside it for the restart. core.dll itself stays in the comparison.
  for (auto it = found.begin(); it != found.end();) {
    it = it->first.rfind("bin\\core.dll", 0) == 0 && it->first != "bin\\core.dll" ? found.erase(it)
                                                                                  : std::next(it);
  }
  EXPECT_EQ(found, expected);
  // Compared in lowercase, because the path recorded in the registry may differ in case from
  // `busy`.
  EXPECT_NE(ToLower(PendingRenames()).find(ToLower(busy)), std::string::npos);
}

// The COM server a key names as its in-process server, or "" when the key is missing.
std::string RegisteredServer(const std::string& progId) {
  // Reads the ProgID's CLSID from HKLM\Software\Classes, then that CLSID's InprocServer32 default
  // value. Either lookup failing gives "".
  const std::string classes = "Software\\Classes\\";
  char clsid[64] = {};
  LONG size = sizeof clsid;
  if (RegQueryValueA(HKEY_LOCAL_MACHINE, (classes + progId + "\\CLSID").c_str(), clsid, &size) !=
      ERROR_SUCCESS) {
    return "";
  }
  char server[MAX_PATH] = {};
  size = sizeof server;
  const std::string key = classes + "CLSID\\" + clsid + "\\InprocServer32";
  if (RegQueryValueA(HKEY_LOCAL_MACHINE, key.c_str(), server, &size) != ERROR_SUCCESS) return "";
  return server;
}

TEST_F(UpdateWizardTest, RegistersAddedServersAndUnregistersRemovedOnes) {
  const std::string library = platform::ProgramFolder() + "\\QvSupportCtls.ocx";
  const std::string empty = dir_.File("empty.tmp");
  ASSERT_TRUE(platform::WriteWholeFile(empty, ""));
  // A single item is installed by an add patcher compiled from an empty file, with registration
  // after the copy.
  auto item = std::make_shared<CPatchItem>();
  item->Path = "{app}\\controls";
  item->Name = "QvSupportCtls.ocx";
  item->NewFileName = library;

  CPatchSet install;
  item->PatchAction = kActionAdd;
  item->RegisterServer = kRegisterAfterCopy;
  ASSERT_TRUE(install.Items.Add(item, ItemKey(item->Path, item->Name)));
  const std::string installer = dir_.File("install.exe");
  WritePatcherFile(test::SiblingProgram("UpdateWizard_en"), install,
                   {CompilerOutput(empty, library)}, installer);

  // The uninstall item copies the add item but removes the file and unregisters it before the
  // removal. Its data entry is nullopt, as for any remove.
  auto removal = std::make_shared<CPatchItem>(*item);
  removal->PatchAction = kActionRemove;
  removal->RegisterServer = kUnregisterBeforeRemove;
  CPatchSet uninstall;
  ASSERT_TRUE(uninstall.Items.Add(removal, ItemKey(item->Path, item->Name)));
  const std::string uninstaller = dir_.File("uninstall.exe");
  WritePatcherFile(test::SiblingProgram("UpdateWizard_en"), uninstall, {std::nullopt}, uninstaller);

  const std::string target = dir_.File("app");
  ASSERT_TRUE(platform::CreateFolders(target));
  const std::string installed = target + "\\controls\\QvSupportCtls.ocx";
  ASSERT_EQ(test::RunCommandLine("\"" + installer + "\" /S /D=\"" + target + "\"",
                                 dir_.File("errors.txt")),
            static_cast<int>(PatcherExitCode::kSuccess));
  // Compared without case, because the registered path may differ in case from `installed`.
  EXPECT_TRUE(EqualsNoCase(RegisteredServer("QvSupportCtls.QvLinkEx"), installed))
      << RegisteredServer("QvSupportCtls.QvLinkEx");

  ASSERT_EQ(test::RunCommandLine("\"" + uninstaller + "\" /S /D=\"" + target + "\"",
                                 dir_.File("errors.txt")),
            static_cast<int>(PatcherExitCode::kSuccess));
  // After uninstalling, the ProgID lookup must fail and the file must be gone.
  EXPECT_EQ(RegisteredServer("QvSupportCtls.QvLinkEx"), "");
  EXPECT_FALSE(platform::FileExists(installed));
}

// Every language's runtime declares what Windows needs to know before it
// starts the program: common controls 6 (the current look), DPI awareness,
// the Windows versions it was made for, and an execution level (without one
// Windows guesses from a file name with "Update" in it and demands elevation).
TEST(UpdateWizardManifest, EveryRuntimeCarriesItsApplicationManifest) {
  const char* required[] = {
      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
      "<requestedExecutionLevel level=\"highestAvailable\" uiAccess=\"false\"/>",
      "<dpiAware>true</dpiAware>",
      "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",  // Vista
      "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
      "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
      "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
      "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
  };
  for (const char* runtime : {"UpdateWizard_en", "UpdateWizard_fr", "UpdateWizard_de"}) {
    SCOPED_TRACE(runtime);
    const std::string path = test::SiblingProgram(runtime);
    // Loaded as a data file, so the runtime's code is never run; only its resources are read.
    HMODULE image = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr) << path;
    HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1),
                                MAKEINTRESOURCEA(24));  // RT_MANIFEST
    std::string manifest;
    if (found) {
      const char* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
      // SizeofResource gives the exact length, because the manifest is not NUL-terminated.
      manifest.assign(bytes, SizeofResource(image, found));
    }
    // The module is freed before the assertions, so a failing ASSERT cannot leave it loaded.
    FreeLibrary(image);
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    for (const char* text : required) EXPECT_NE(manifest.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace mw
