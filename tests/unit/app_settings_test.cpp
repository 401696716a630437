/*
 * Tests CAppSettings against an in-memory registry: defaults, how each value type is stored and
 * read back, refusal of out-of-range numbers and invalid properties, and deletion. Through
 * StubRegistry, it also tests how registry refusals and exceptions become CErrors. Most tests use
 * the fixture, whose settings live under kBranch below the current-user root. Stored reads the
 * registry directly, so tests can check the stored type and text and not only what CAppSettings
 * gives back.
 */
#include "core/common/app_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

#include "core/common/error.h"
#include "platform/memory_registry.h"
#include "support/raised.h"

namespace mw {
namespace {

using platform::RegistryRoot;
using platform::RegistryValue;

// The key the fixture's Init produces: the default main branch, followed by the company and
// application names.
constexpr std::string_view kBranch = "Software\\Quiverly\\Mendwell 2001";

// For example, the Key of Settings\Actions is kBranch plus a backslash and Settings\Actions.
std::string Key(std::string_view section) {
  return std::string(kBranch) + "\\" + std::string(section);
}

void ExpectError(const CError& error, std::uint32_t number, const std::string& source,
                 const std::string& description) {
  // Error numbers are offset by 0x80040000. The description is attached to the number and source
  // checks, so a failing case can be identified inside a loop.
  EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), 0x80040000u + number) << description;
  EXPECT_EQ(error.Source(), source) << description;
  EXPECT_EQ(error.Description(), description);
}

class AppSettingsTest : public ::testing::Test {
 protected:
  // registry_ is declared before settings_, so it is constructed before it is handed over. The
  // root moves from the LocalMachine default to CurrentUser.
  AppSettingsTest() : settings_(registry_) {
    settings_.SetRootKey(RegistryRoot::CurrentUser);
    settings_.Init("Quiverly", "Mendwell 2001");
  }

  std::optional<RegistryValue> Stored(std::string_view section, std::string_view name) {
    return registry_.QueryValue(RegistryRoot::CurrentUser, Key(section), name);
  }

  platform::MemoryRegistry registry_;
  CAppSettings settings_;
};

// A store built without Init or any setter keeps the defaults.
TEST(AppSettingsDefaultsTest, ANewStoreHasTheDocumentedDefaults) {
  platform::MemoryRegistry registry;
  const CAppSettings settings(registry);
  EXPECT_EQ(settings.RootKey(), RegistryRoot::LocalMachine);
  EXPECT_EQ(settings.MainBranch(), "Software");
  EXPECT_EQ(settings.CompanyName(), "MyCompany");
  EXPECT_EQ(settings.AppName(), "MyApplication");
}

TEST_F(AppSettingsTest, ReadingWhatWasNeverWrittenGivesTheDefault) {
  // One default of each kind (text, number, empty and boolean); each must come back unchanged.
  const SettingValue defaults[] = {SettingValue("False"), SettingValue(2465), SettingValue(),
                                   SettingValue(true)};
  for (const auto& fallback : defaults) {
    EXPECT_EQ(settings_.GetSetting("Settings", "Splitter", fallback), fallback)
        << "whole branch missing";
  }
  // Creates the branch and the Settings key, so the lookups that follow miss only the value, or
  // only a subsection.
  settings_.SaveSetting("Settings", "Other", "x");
  for (const auto& fallback : defaults) {
    EXPECT_EQ(settings_.GetSetting("Settings", "Splitter", fallback), fallback) << "value missing";
    EXPECT_EQ(settings_.GetSetting("Settings\\Nowhere", "Other", fallback), fallback)
        << "section missing";
  }
  EXPECT_EQ(settings_.GetText("LastPaths", "OpenPatchDir", ""), "");
  EXPECT_TRUE(settings_.GetBoolean("Settings\\Actions", "AutoExpand", true));
  EXPECT_EQ(settings_.GetNumber("Settings\\MRU", "MRUEntries", 4), 4);
}

TEST_F(AppSettingsTest, BooleansAreStoredAsTrueOrFalseText) {
  for (const bool flag : {true, false}) {
    settings_.SaveSetting("Settings", "StatusBar", flag);
    const auto stored = Stored("Settings", "StatusBar");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, RegistryValue::Type::String);
    EXPECT_EQ(stored->text, flag ? "True" : "False");
    EXPECT_EQ(settings_.GetSetting("Settings", "StatusBar"), SettingValue(flag ? "True" : "False"));
    // The default passed is the opposite of the stored flag, so falling back to it would fail the
    // check.
    EXPECT_EQ(settings_.GetBoolean("Settings", "StatusBar", !flag), flag);
  }
}

TEST_F(AppSettingsTest, NumbersOfAnyTypeAreStoredAsDwords) {
  const std::function<void()> saves[] = {
      [&] { settings_.SaveSetting("Settings", "N", static_cast<short>(7)); },
      [&] { settings_.SaveSetting("Settings", "N", 7); },
      [&] { settings_.SaveSetting("Settings", "N", 7L); },
      [&] { settings_.SaveSetting("Settings", "N", 7LL); },
      [&] { settings_.SaveSetting("Settings", "N", static_cast<unsigned char>(7)); },
      [&] { settings_.SaveSetting("Settings", "N", 7u); },
      [&] { settings_.SaveSetting("Settings", "N", 7.0f); },
      [&] { settings_.SaveSetting("Settings", "N", 7.4); },
      [&] { settings_.SaveSetting("Settings", "N", 6.5); },  // halves go to the even neighbour
      [&] { settings_.SaveSetting("Settings", "N", 7.5 - 0.5); },
      [&] { settings_.SaveSetting("Settings", "N", SettingValue(7)); },
  };
  for (std::size_t i = 0; i < std::size(saves); ++i) {
    // Text is written first, so each case must replace a String value with a Dword rather than
    // find the 7 left by the previous case.
    settings_.SaveSetting("Settings", "N", "reset");
    saves[i]();
    const auto stored = Stored("Settings", "N");
    ASSERT_TRUE(stored.has_value()) << "case " << i;
    EXPECT_EQ(stored->type, RegistryValue::Type::Dword) << "case " << i;
    // Case 8 is 6.5, which rounds to the even 6; 7.4 rounds down to 7, and 7.5 - 0.5 is exactly
    // 7.0.
    EXPECT_EQ(stored->number, i == 8 ? 6u : 7u) << "case " << i;
  }
  settings_.SaveSetting("Settings", "N", 7);
  // Read back, a stored Dword is the number 7, not text.
  EXPECT_EQ(settings_.GetSetting("Settings", "N"), SettingValue(7));
  EXPECT_EQ(settings_.GetNumber("Settings", "N", 0), 7);
}

TEST_F(AppSettingsTest, NegativeNumbersRoundTripThroughTheUnsignedDword) {
  settings_.SaveSetting("Windows settings\\FOptions", "WindowState", -1);
  // -1 is stored as its 32-bit two's-complement pattern and turned back into -1 when read.
  EXPECT_EQ(Stored("Windows settings\\FOptions", "WindowState")->number, 0xFFFFFFFFu);
  EXPECT_EQ(settings_.GetSetting("Windows settings\\FOptions", "WindowState"), SettingValue(-1));
  settings_.SaveSetting("Settings", "Min", std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(settings_.GetNumber("Settings", "Min", 0), std::numeric_limits<std::int32_t>::min());
  settings_.SaveSetting("Settings", "Rounded", -2.5);
  // -2.5 lies halfway between -3 and -2 and goes to the even -2.
  EXPECT_EQ(settings_.GetNumber("Settings", "Rounded", 0), -2);
}

TEST_F(AppSettingsTest, NumbersThatDoNotFitAreRefusedAndNothingIsWritten) {
  // Each value is outside the signed 32-bit range or has no integer value: 0xFFFFFFFFu is
  // 4294967295, and 2147483647.5 rounds to the even 2147483648.
  const std::function<void()> saves[] = {
      [&] { settings_.SaveSetting("Settings", "N", 2147483648LL); },
      [&] { settings_.SaveSetting("Settings", "N", -2147483649LL); },
      [&] { settings_.SaveSetting("Settings", "N", 0xFFFFFFFFu); },
      [&] { settings_.SaveSetting("Settings", "N", 2147483647.5); },
      [&] { settings_.SaveSetting("Settings", "N", -3e9); },
      [&] { settings_.SaveSetting("Settings", "N", std::nan("")); },
      [&] { settings_.SaveSetting("Settings", "N", std::numeric_limits<double>::infinity()); },
  };
  for (const auto& save : saves) {
    ExpectError(test::RaisedBy(save), 17025, "MwBuilder.CAppSetting",
                "Failed saving the application setting");
    // N is never written in this test, so it must still be absent after every refused save.
    EXPECT_FALSE(Stored("Settings", "N").has_value());
  }
  // 2147483647.4 rounds down to the largest signed 32-bit value and is accepted.
  settings_.SaveSetting("Settings", "N", 2147483647.4);
  EXPECT_EQ(settings_.GetNumber("Settings", "N", 0), 2147483647);
}

TEST_F(AppSettingsTest, TextIsStoredAsItIs) {
  // Empty text, a trailing backslash, outer blanks and a byte above 0x7F must all survive
  // unchanged.
  const std::string texts[] = {"", "C:\\Sets\\", "  blanks kept  ", "caf\xe9"};
  for (const auto& text : texts) {
    settings_.SaveSetting("LastPaths", "OpenPatchDir", text);
    EXPECT_EQ(Stored("LastPaths", "OpenPatchDir")->text, text);
    EXPECT_EQ(settings_.GetSetting("LastPaths", "OpenPatchDir", SettingValue("default")),
              SettingValue(text));
  }
  settings_.SaveSetting("Wizards\\AddItems", "Filter", std::string_view("*.*"));
  settings_.SaveSetting("Settings\\EH", "LogFileSize", std::string("512"));
  EXPECT_EQ(settings_.GetText("Wizards\\AddItems", "Filter", ""), "*.*");
  // Text that reads as a whole number converts for GetNumber.
  EXPECT_EQ(settings_.GetNumber("Settings\\EH", "LogFileSize", 0), 512);
}

// Saving into a nested section must create every ancestor key, starting from Software.
TEST_F(AppSettingsTest, SavingIntoANewSectionCreatesEveryKeyOnTheWay) {
  settings_.SaveSetting("Settings\\Actions", "AutoSave", false);
  for (const std::string_view path :
       {"Software", "Software\\Quiverly", "Software\\Quiverly\\Mendwell 2001",
        "Software\\Quiverly\\Mendwell 2001\\Settings",
        "Software\\Quiverly\\Mendwell 2001\\Settings\\Actions"}) {
    EXPECT_TRUE(registry_.KeyExists(RegistryRoot::CurrentUser, path)) << path;
  }
  // Only the current-user root, chosen by the fixture, may be written to.
  EXPECT_FALSE(registry_.KeyExists(RegistryRoot::LocalMachine, "Software"));
}

TEST_F(AppSettingsTest, TheBranchFollowsRootCompanyAndApplication) {
  settings_.SetRootKey(RegistryRoot::LocalMachine);
  settings_.SetMainBranch("Programs");
  settings_.SetCompanyName("Other Co");
  settings_.SetAppName("Tool");
  settings_.SaveSetting("Sec", "Name", "v");
  EXPECT_TRUE(
      registry_.QueryValue(RegistryRoot::LocalMachine, "Programs\\Other Co\\Tool\\Sec", "Name")
          .has_value());
  // After the setters, nothing may land under the fixture's old branch.
  EXPECT_FALSE(Stored("Sec", "Name").has_value());
}

TEST_F(AppSettingsTest, ConversionsReportTextsThatDoNotConvertAsNoValue) {
  struct Case {
    SettingValue value;
    std::optional<bool> boolean;
    std::optional<std::int32_t> number;
    std::string text;
  };
  // Booleans accept True or False in any letter case, with outer blanks. Numbers allow outer
  // blanks and one sign, but no fraction, no other characters and no value beyond 32 bits. Stored
  // numbers read as booleans by whether they are zero.
  const Case cases[] = {
      {SettingValue("True"), true, std::nullopt, "True"},
      {SettingValue(" fALSE "), false, std::nullopt, " fALSE "},
      {SettingValue("yes"), std::nullopt, std::nullopt, "yes"},
      {SettingValue(""), std::nullopt, std::nullopt, ""},
      {SettingValue("512"), std::nullopt, 512, "512"},
      {SettingValue(" -3 "), std::nullopt, -3, " -3 "},
      {SettingValue("+4"), std::nullopt, 4, "+4"},
      {SettingValue("+-4"), std::nullopt, std::nullopt, "+-4"},
      {SettingValue("12a"), std::nullopt, std::nullopt, "12a"},
      {SettingValue("1.5"), std::nullopt, std::nullopt, "1.5"},
      {SettingValue("2147483648"), std::nullopt, std::nullopt, "2147483648"},
      {SettingValue(0), false, 0, "0"},
      {SettingValue(-5), true, -5, "-5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsBoolean(c.value), c.boolean) << c.text;
    EXPECT_EQ(AsNumber(c.value), c.number) << c.text;
    EXPECT_EQ(AsText(c.value), c.text);
  }
  settings_.SaveSetting("Settings", "StatusBar", "maybe");
  // An unconvertible text makes GetBoolean and GetNumber return whatever default they were given.
  EXPECT_FALSE(settings_.GetBoolean("Settings", "StatusBar", false));
  EXPECT_TRUE(settings_.GetBoolean("Settings", "StatusBar", true));
  EXPECT_EQ(settings_.GetNumber("Settings", "StatusBar", 42), 42);
}

TEST_F(AppSettingsTest, InvalidPropertiesAreRefusedAndTheOldValueStays) {
  struct Case {
    std::function<void()> operation;
    std::uint32_t number;
    std::string description;
  };
  const Case cases[] = {
      {[&] { settings_.SetRootKey(RegistryRoot::ClassesRoot); }, 17024, "Invalid root key value"},
      {[&] { settings_.SetRootKey(static_cast<RegistryRoot>(0x80000003u)); }, 17024,
       "Invalid root key value"},
      {[&] { settings_.SetMainBranch(""); }, 17023, "Invalid MainBranch value"},
      {[&] { settings_.SetCompanyName(""); }, 17022, "Invalid CompanyName value"},
      {[&] { settings_.SetAppName(""); }, 17021, "Invalid AppName value"},
      {[&] { settings_.Init("", "App"); }, 17022, "Invalid CompanyName value"},
      {[&] { settings_.Init("Company", ""); }, 17021, "Invalid AppName value"},
      {[&] { settings_.Init("", ""); }, 17022, "Invalid CompanyName value"},
  };
  for (const auto& c : cases) {
    ExpectError(test::RaisedBy(c.operation), c.number, "MwBuilder.CAppSettings", c.description);
    // Each refused call must leave all four properties as the fixture set them. Init with both
    // names empty reports the company name, so that name is checked first.
    EXPECT_EQ(settings_.RootKey(), RegistryRoot::CurrentUser);
    EXPECT_EQ(settings_.MainBranch(), "Software");
    EXPECT_EQ(settings_.CompanyName(), "Quiverly");
    EXPECT_EQ(settings_.AppName(), "Mendwell 2001");
  }
}

TEST_F(AppSettingsTest, DeletingWithoutAKeyRemovesTheSectionWithItsValues) {
  settings_.SaveSetting("MRU Files", "Count", "2");
  settings_.SaveSetting("MRU Files", "File001", "C:\\a.pts");
  // An empty value name deletes the whole section key, but the application's branch above it
  // stays.
  settings_.DeleteSetting("MRU Files", "");
  EXPECT_FALSE(registry_.KeyExists(RegistryRoot::CurrentUser, Key("MRU Files")));
  EXPECT_EQ(settings_.GetSetting("MRU Files", "Count", SettingValue("0")), SettingValue("0"));
  EXPECT_TRUE(registry_.KeyExists(RegistryRoot::CurrentUser, std::string(kBranch)));
}

TEST_F(AppSettingsTest, DeletingWithAKeyRemovesOnlyThatValue) {
  settings_.SaveSetting("Settings\\Actions", "LoadLastName", "C:\\a.pts");
  settings_.SaveSetting("Settings\\Actions", "LoadLast", true);
  // Value names match regardless of case, so the lower-case name removes LoadLastName.
  settings_.DeleteSetting("Settings\\Actions", "loadlastname");
  EXPECT_FALSE(Stored("Settings\\Actions", "LoadLastName").has_value());
  EXPECT_TRUE(Stored("Settings\\Actions", "LoadLast").has_value());
}

TEST_F(AppSettingsTest, DeletingWhatCannotBeDeletedFails) {
  settings_.SaveSetting("Settings", "StatusBar", true);
  settings_.SaveSetting("Settings\\Actions", "LoadLast", true);
  // A section that still has subkeys, a missing section and a missing value must all fail with
  // 17026, without losing either stored value.
  const std::function<void()> deletes[] = {
      [&] { settings_.DeleteSetting("Settings", ""); },  // has the subkey Actions
      [&] { settings_.DeleteSetting("Nowhere", ""); },
      [&] { settings_.DeleteSetting("Settings", "NoSuchValue"); },
      [&] { settings_.DeleteSetting("Nowhere", "StatusBar"); },
  };
  for (const auto& deletion : deletes) {
    ExpectError(test::RaisedBy(deletion), 17026, "MwBuilder.CAppSetting",
                "Failed deleting the application setting");
  }
  EXPECT_TRUE(Stored("Settings", "StatusBar").has_value());
  EXPECT_TRUE(Stored("Settings\\Actions", "LoadLast").has_value());
}

// A registry whose every operation gives one fixed outcome.
class StubRegistry : public platform::IRegistry {
 public:
  // Refuse makes every write and delete return false. OtherType does the same for writes and
  // deletes, but reads return a value of an unusable type. The two Throw kinds throw from every
  // call.
  enum class Behaviour { Refuse, OtherType, ThrowOutOfMemory, ThrowRuntime };
  explicit StubRegistry(Behaviour behaviour) : behaviour_(behaviour) {}

  std::optional<RegistryValue> QueryValue(RegistryRoot, std::string_view,
                                          std::string_view) override {
    // Act runs first, so the throwing kinds throw from reads as well.
    Act();
    if (behaviour_ == Behaviour::OtherType)
      return RegistryValue{RegistryValue::Type::Other, "junk", 9};
    return std::nullopt;
  }
  bool SetString(RegistryRoot, std::string_view, std::string_view, std::string_view) override {
    return Act();
  }
  bool SetDword(RegistryRoot, std::string_view, std::string_view, std::uint32_t) override {
    return Act();
  }
  bool DeleteKey(RegistryRoot, std::string_view) override { return Act(); }
  bool DeleteValue(RegistryRoot, std::string_view, std::string_view) override { return Act(); }

 private:
  bool Act() {
    if (behaviour_ == Behaviour::ThrowOutOfMemory) throw std::bad_alloc();
    if (behaviour_ == Behaviour::ThrowRuntime) throw std::runtime_error("disk on fire");
    return false;
  }
  Behaviour behaviour_;
};

TEST(AppSettingsFailureTest, ValuesOfOtherTypesReadAsTheDefault) {
  StubRegistry registry(StubRegistry::Behaviour::OtherType);
  CAppSettings settings(registry);
  // A value of Type::Other is treated like a missing one, so the default comes back.
  EXPECT_EQ(settings.GetSetting("Settings", "Splitter", SettingValue(2465)), SettingValue(2465));
}

TEST(AppSettingsFailureTest, RefusedWritesAndDeletesRaiseTheirErrors) {
  StubRegistry registry(StubRegistry::Behaviour::Refuse);
  CAppSettings settings(registry);
  const std::string save = "Failed saving the application setting";
  // A false return from the registry must become 17025 for saves of text or numbers and 17026 for
  // deletes.
  ExpectError(test::RaisedBy([&] { settings.SaveSetting("S", "K", "text"); }), 17025,
              "MwBuilder.CAppSetting", save);
  ExpectError(test::RaisedBy([&] { settings.SaveSetting("S", "K", 1); }), 17025,
              "MwBuilder.CAppSetting", save);
  ExpectError(test::RaisedBy([&] { settings.DeleteSetting("S", ""); }), 17026,
              "MwBuilder.CAppSetting", "Failed deleting the application setting");
}

TEST(AppSettingsFailureTest, AnyOtherFailureIsTheComponentFailure) {
  for (const auto behaviour :
       {StubRegistry::Behaviour::ThrowOutOfMemory, StubRegistry::Behaviour::ThrowRuntime}) {
    StubRegistry registry(behaviour);
    CAppSettings settings(registry);
    const std::function<void()> operations[] = {
        [&] { settings.GetSetting("S", "K"); },
        [&] { settings.SaveSetting("S", "K", true); },
        [&] { settings.DeleteSetting("S", "K"); },
    };
    for (const auto& operation : operations) {
      // Out-of-memory and any other exception from the registry must both surface as the one
      // component failure, 17028, for reads, saves and deletes alike.
      ExpectError(test::RaisedBy(operation), 17028, "MwBuilder.CAppSettings",
                  "CAppSettings component failure");
    }
  }
}

}  // namespace
}  // namespace mw
