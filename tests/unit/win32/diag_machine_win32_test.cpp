// The diagnostics program's real machine and its server registration, in the
// runner's process.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/common/strings.h"
#include "core/diag/environment.h"
#include "platform/file_system.h"
#include "programs/diag/diag_machine_win32.h"
#include "programs/diag/register_server.h"

namespace mw::diag {
namespace {

const char* const kTestKey = "Software\\Quiverly\\DiagMachineTest";

// Reads a string value that the test server records under its own key in HKEY_CURRENT_USER. A
// missing key or value, a value of another type, or one longer than MAX_PATH bytes gives an empty
// string, and the caller's comparison then fails.
std::string ReadRecorded(const char* value) {
  char text[MAX_PATH] = {};
  // size is in bytes: it goes in as the buffer's capacity and comes out as the length actually
  // read.
  DWORD size = sizeof text;
  if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Quiverly\\DiagTest", value, RRF_RT_REG_SZ, nullptr,
                   text, &size) != ERROR_SUCCESS) {
    return {};
  }
  return text;
}

TEST(DiagMachineWin32, RegistryValuesAndSubKeys) {
  // Deleting the key first means a run that stopped halfway cannot leave values or subkeys that
  // change the results.
  RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const char expand[] = "%SystemRoot%\\hh.exe";
  // sizeof counts the terminating zero, which the registry stores as part of the string.
  RegSetValueExA(key, "ex", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand);
  const DWORD number = 0x01020304;
  RegSetValueExA(key, "dw", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  const BYTE bytes[] = {1, 2, 3};
  RegSetValueExA(key, "bin", 0, REG_BINARY, bytes, sizeof bytes);
  for (const char* sub : {"Beta", "Alpha"}) {
    HKEY child = nullptr;
    RegCreateKeyExA(key, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr);
    RegCloseKey(child);
  }
  RegCloseKey(key);

  Win32DiagMachine machine;
  CRegistry registry(machine);
  registry.RootKey = DiagRoot::CurrentUser;
  // GetValue expands the REG_EXPAND_SZ text, so %SystemRoot% must come back as the machine's
  // Windows folder. The comparison ignores case, since the two spellings of the folder may differ
  // in case.
  EXPECT_TRUE(EqualsNoCase(std::get<std::string>(*registry.GetValue(kTestKey, "ex")),
                           machine.WindowsDirectory() + "\\hh.exe"));
  // A REG_DWORD comes back in the int64 alternative of the variant, with its value unchanged.
  EXPECT_EQ(std::get<std::int64_t>(*registry.GetValue(kTestKey, "dw")), 0x01020304);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*registry.GetValue(kTestKey, "bin")),
            (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(registry.GetValue(kTestKey, "missing").has_value());
  // The subkeys were created Beta first, so sorting keeps the check independent of the order the
  // enumeration returns.
  auto subKeys = registry.GetAllSubKeys(kTestKey);
  std::sort(subKeys.begin(), subKeys.end());
  EXPECT_EQ(subKeys, (std::vector<std::string>{"Alpha", "Beta"}));
  // A key that does not exist gives an empty list, not a failure.
  EXPECT_TRUE(registry.GetAllSubKeys("Software\\Quiverly\\NoSuchKey").empty());
  RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
}

TEST(DiagMachineWin32, FoldersDrivesAndSystem) {
  Win32DiagMachine machine;
  EXPECT_TRUE(EndsWithNoCase(machine.SystemDirectory(), "\\system32"));
  EXPECT_TRUE(machine.Exists(machine.WindowsDirectory()));
  EXPECT_EQ(machine.DriveType('C'), kDriveFixed);
  // On any machine the test runs on, the name built from the version must begin with these five
  // characters.
  EXPECT_EQ(OsName(machine.OsVersion()).substr(0, 5), "WinNT");

  // The name is appended to TempFolder's result directly, so that result is expected to end in a
  // separator.
  const std::string folder = platform::TempFolder() + "diag-list";
  platform::CreateFolders(folder + "\\sub");
  ASSERT_TRUE(platform::WriteWholeFile(folder + "\\a.txt", "a"));
  auto names = machine.ListFolder(folder);
  ASSERT_TRUE(names.has_value());
  std::sort(names->begin(), names->end());
  // The listing holds files and folders alike and leaves out the "." and ".." entries.
  EXPECT_EQ(*names, (std::vector<std::string>{"a.txt", "sub"}));
  EXPECT_FALSE(machine.ListFolder(folder + "\\missing").has_value());
  // A file without a version resource gives no version, while a system library such as
  // kernel32.dll has one.
  EXPECT_FALSE(machine.ReadVersion(folder + "\\a.txt").has_value());
  EXPECT_TRUE(machine.ReadVersion(machine.SystemDirectory() + "\\kernel32.dll").has_value());

  // The copy replaces an existing file completely.
  ASSERT_TRUE(platform::WriteWholeFile(folder + "\\b.txt", "a much longer old text"));
  // The source is shorter than the target, so b.txt's old text must be gone entirely, not just
  // overwritten at its start.
  EXPECT_TRUE(machine.CopyReplacing(folder + "\\a.txt", folder + "\\b.txt"));
  EXPECT_EQ(platform::ReadWholeFile(folder + "\\b.txt"), "a");
  // A missing source fails the copy and must not leave an empty target behind.
  EXPECT_FALSE(machine.CopyReplacing(folder + "\\missing.txt", folder + "\\c.txt"));
  EXPECT_FALSE(platform::FileExists(folder + "\\c.txt"));
}

TEST(DiagRegisterServer, ResultCodes) {
  const std::string folder = platform::ProgramFolder();
  const std::string text = platform::TempFolder() + "diag-not-a-library.dll";
  ASSERT_TRUE(platform::WriteWholeFile(text, "not a library"));
  // Each case pairs a file with the code Register must give for it. An empty name gives
  // kRegNoFile, a missing file or a text file gives kRegCannotLoad, and an executable that loads
  // but lacks the registration entry point gives kRegNoEntryPoint.
  const struct {
    std::string file;
    std::int32_t result;
  } cases[] = {{"", kRegNoFile},
               {folder + "\\no-such-server.dll", kRegCannotLoad},
               {text, kRegCannotLoad},
               {platform::ProgramFolder() + "\\QvPC.exe", kRegNoEntryPoint}};
  for (const auto& c : cases) {
    // A new object per case keeps one registration's state out of the next.
    CRegisterServer server;
    server.Init(c.file);
    EXPECT_EQ(server.Register(), c.result) << c.file;
  }
}

TEST(DiagRegisterServer, RegistersAndUnregistersAServer) {
  // diag_test_server.dll is expected to record in this key the path it was registered and
  // unregistered from, so the key is cleared before and after.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Quiverly\\DiagTest");
  const std::string server = platform::ProgramFolder() + "\\diag_test_server.dll";
  CRegisterServer registration;
  registration.Init(server);
  EXPECT_EQ(registration.Register(), kRegRegistered);
  EXPECT_TRUE(EqualsNoCase(ReadRecorded("Registered"), server));
  EXPECT_EQ(registration.Unregister(), kRegUnregistered);
  EXPECT_TRUE(EqualsNoCase(ReadRecorded("Unregistered"), server));
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Quiverly\\DiagTest");
}

TEST(DiagRegisterServer, TypeLibrariesByTheirExtensionInAnyCase) {
  Win32DiagMachine machine;
  const std::string copy = platform::TempFolder() + "DIAGCOPY.TLB";
  ASSERT_TRUE(platform::CopyFileReplacing(machine.SystemDirectory() + "\\stdole2.tlb", copy));
  CRegisterServer server;
  server.Init(copy);
  // The upper-case .TLB extension still makes Register treat the file as a type library.
  EXPECT_EQ(server.Register(), kRegRegistered);
  const std::string notTypeLibrary = platform::TempFolder() + "diag-bad.tlb";
  ASSERT_TRUE(platform::WriteWholeFile(notTypeLibrary, "no type library"));
  // Init can be called again on the same object to point it at another file.
  server.Init(notTypeLibrary);
  EXPECT_EQ(server.Register(), kRegCannotLoad);
  // Put the system's own registration back where it was.
  server.Init(machine.SystemDirectory() + "\\stdole2.tlb");
  // Registering the copy pointed the type library's registration at the temporary file, so the
  // system's own file is registered again.
  EXPECT_EQ(server.Register(), kRegRegistered);
}

// A server whose registration never ends: after the time limit the caller
// goes on, messages were handled meanwhile, and the library stays loaded
// because its code may still run.
TEST(DiagRegisterServer, HangingServerLeavesTheCallerRunningAndTheLibraryLoaded) {
  int pumped = 0;
  // The callback given here runs while Register waits. It dispatches every queued message and
  // counts its calls, so pumped shows whether waiting kept the thread responsive.
  CRegisterServer server([&] {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    ++pumped;
  });
  server.Init(platform::ProgramFolder() + "\\diag_hang_server.dll");
  // A posted message must be handled while the caller waits.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  // The hanging server makes Register give up with kRegFailed once its time limit passes, instead
  // of blocking the test.
  EXPECT_EQ(server.Register(), kRegFailed);
  EXPECT_GE(pumped, 1);
  // The library is still mapped in this process after Register has returned.
  EXPECT_NE(GetModuleHandleA("diag_hang_server.dll"), nullptr);
}

}  // namespace
}  // namespace mw::diag
