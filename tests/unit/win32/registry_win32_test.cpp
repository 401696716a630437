/*
 * Runs the shared registry contract against the real Windows registry and checks how CAppSettings
 * lays out and reads values there. Each store and fixture works under its own key below
 * HKEY_CURRENT_USER\Software, named from the process id and a counter, and its destructor deletes
 * that key with all its subkeys, so separate tests and processes do not see each other's values.
 * ReadRaw reads values straight through the Win32 API, apart from the code under test, so the
 * tests can check stored types and bytes. The last test compares the argument text with the C
 * runtime's argument array.
 */
#include "platform/win32/registry_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/common/app_settings.h"
#include "core/common/error.h"
#include "platform/command_line.h"
#include "support/registry_contract.h"

namespace mw::test {
namespace {

// A branch of HKEY_CURRENT_USER\Software of its own, removed with everything
// below it when the test ends.
std::string UniqueCompanyName() {
  // The counter makes each call in a process unique, e.g. "MendwellTest-1234-1", then "-2"; the
  // process id keeps runs in separate processes apart.
  static int counter = 0;
  return "MendwellTest-" + std::to_string(::GetCurrentProcessId()) + "-" +
         std::to_string(++counter);
}

class Win32Store : public RegistryStore {
 public:
  ~Win32Store() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, branch_.c_str()); }
  std::unique_ptr<platform::IRegistry> Open() override {
    // Each call gives a new Win32Registry object, but every one of them works on the same real
    // registry.
    return std::make_unique<platform::Win32Registry>();
  }
  std::string Branch() const override { return branch_; }

 private:
  std::string branch_ = "Software\\" + UniqueCompanyName();
};

INSTANTIATE_TEST_SUITE_P(RealRegistry, RegistryContractTest,
                         ::testing::Values(RegistryStoreKind{
                             "Win32",
                             [] { return std::unique_ptr<RegistryStore>(new Win32Store); }}),
                         [](const auto& info) { return info.param.name; });

struct RawValue {
  LONG status = ERROR_SUCCESS;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Two queries: the first, with no buffer, learns the size; the second fills it. On any failure the
// status holds the error code and the data stay empty.
RawValue ReadRaw(const std::string& keyPath, const char* valueName) {
  RawValue raw;
  HKEY key = nullptr;
  raw.status = ::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key);
  if (raw.status != ERROR_SUCCESS) return raw;
  DWORD size = 0;
  raw.status = ::RegQueryValueExA(key, valueName, nullptr, &raw.type, nullptr, &size);
  if (raw.status == ERROR_SUCCESS) {
    raw.data.resize(size);
    raw.status = ::RegQueryValueExA(key, valueName, nullptr, &raw.type, raw.data.data(), &size);
    // The size reported by the second query can be smaller than the first, so the vector is
    // trimmed to it.
    raw.data.resize(size);
  }
  ::RegCloseKey(key);
  return raw;
}

class AppSettingsOnTheRegistryTest : public ::testing::Test {
 protected:
  ~AppSettingsOnTheRegistryTest() override {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + company_).c_str());
  }
  CAppSettings MakeSettings() {
    CAppSettings settings(registry_);
    settings.SetRootKey(platform::RegistryRoot::CurrentUser);
    settings.Init(company_, "Mendwell 2001");
    return settings;
  }
  std::string SectionKey(const std::string& section) const {
    // The path CAppSettings is expected to use, e.g. "Settings\\MRU" gives
    // "Software\\MendwellTest-1234-2\\Mendwell 2001\\Settings\\MRU".
    return "Software\\" + company_ + "\\Mendwell 2001\\" + section;
  }

  platform::Win32Registry registry_;
  std::string company_ = UniqueCompanyName();
};

TEST_F(AppSettingsOnTheRegistryTest, BooleansAreTextAndNumbersAreDwordsInTheRealRegistry) {
  CAppSettings settings = MakeSettings();
  settings.SaveSetting("Settings\\Actions", "AutoExpand", true);
  settings.SaveSetting("Settings\\MRU", "MRUEntries", 7);
  settings.SaveSetting("LastPaths", "OpenPatchDir", "C:\\Sets\\");

  const RawValue flag = ReadRaw(SectionKey("Settings\\Actions"), "AutoExpand");
  ASSERT_EQ(flag.status, ERROR_SUCCESS);
  EXPECT_EQ(flag.type, static_cast<DWORD>(REG_SZ));
  // A boolean is stored as the text "True" with its NUL, five bytes of REG_SZ.
  EXPECT_EQ(flag.data, (std::vector<BYTE>{'T', 'r', 'u', 'e', 0}));

  const RawValue number = ReadRaw(SectionKey("Settings\\MRU"), "MRUEntries");
  ASSERT_EQ(number.status, ERROR_SUCCESS);
  EXPECT_EQ(number.type, static_cast<DWORD>(REG_DWORD));
  // The number 7 is a little-endian DWORD: 07 00 00 00.
  EXPECT_EQ(number.data, (std::vector<BYTE>{7, 0, 0, 0}));

  // A second settings object reads back, so the answers come from the registry and not from the
  // writer.
  const CAppSettings reader = MakeSettings();
  EXPECT_EQ(reader.GetSetting("Settings\\Actions", "AutoExpand"), SettingValue("True"));
  EXPECT_EQ(reader.GetSetting("Settings\\MRU", "MRUEntries"), SettingValue(7));
  EXPECT_EQ(reader.GetText("LastPaths", "OpenPatchDir", ""), "C:\\Sets\\");
  EXPECT_EQ(reader.GetNumber("Settings\\MRU", "Missing", 4), 4);
}

TEST_F(AppSettingsOnTheRegistryTest, ValuesWrittenByOthersReadByTheirType) {
  CAppSettings settings = MakeSettings();
  // Saving this value creates the section key, so it can be opened below.
  settings.SaveSetting("Other", "Placeholder", "x");
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey("Other").c_str(), 0, KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
  const BYTE binary[] = {1, 2, 3};
  // Without a closing NUL the string is three bytes; it must still read as "abc".
  const char noNul[] = {'a', 'b', 'c'};
  ::RegSetValueExA(key, "Binary", 0, REG_BINARY, binary, sizeof binary);
  ::RegSetValueExA(key, "NoNul", 0, REG_SZ, reinterpret_cast<const BYTE*>(noNul), sizeof noNul);
  ::RegSetValueExA(key, "Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("%TEMP%"), 7);
  ::RegCloseKey(key);

  EXPECT_EQ(settings.GetSetting("Other", "Binary", SettingValue("default")),
            SettingValue("default"));
  EXPECT_EQ(settings.GetSetting("Other", "Expand", SettingValue("default")),
            SettingValue("default"));
  EXPECT_EQ(settings.GetSetting("Other", "NoNul"), SettingValue("abc"));
}

TEST_F(AppSettingsOnTheRegistryTest, DeletingFollowsTheRegistrysRules) {
  CAppSettings settings = MakeSettings();
  settings.SaveSetting("Settings", "StatusBar", true);
  settings.SaveSetting("Settings\\EH", "Logging", true);
  // An empty value name deletes the whole section, which fails while the section still has a
  // subkey.
  EXPECT_THROW(settings.DeleteSetting("Settings", ""), CError) << "has a subkey";
  settings.DeleteSetting("Settings\\EH", "");
  EXPECT_EQ(ReadRaw(SectionKey("Settings\\EH"), "Logging").status, ERROR_FILE_NOT_FOUND);
  settings.DeleteSetting("Settings", "StatusBar");
  EXPECT_EQ(ReadRaw(SectionKey("Settings"), "StatusBar").status, ERROR_FILE_NOT_FOUND);
  settings.DeleteSetting("Settings", "");
  EXPECT_THROW(settings.DeleteSetting("Settings", ""), CError) << "already gone";
}

TEST(ProcessArgumentTextTest, IsTheCommandLineAfterTheProgramName) {
  // __argv comes from the C runtime; entry 0, the program name, is left out.
  std::vector<std::string> arguments(__argv + 1, __argv + __argc);
  EXPECT_EQ(platform::ProcessArgumentText(), platform::JoinArguments(arguments));
}

}  // namespace
}  // namespace mw::test
