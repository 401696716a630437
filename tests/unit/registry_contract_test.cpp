/*
 * Runs one set of registry tests against each portable store, so the in-memory and the file-backed
 * registries must behave alike. Each test works through registry_ via the IRegistry interface. The
 * fixture's store_ can open more objects over the same storage, and
 * ValuesReadBackExactlyThroughAnotherObject uses that to check that writes outlive the object that
 * made them. MemoryStore hands out views of one shared MemoryRegistry, and FileStore points every
 * FileRegistry it opens at one settings.reg file. INSTANTIATE_TEST_SUITE_P pairs each store kind
 * with a name, and that name becomes the suffix of each test name.
 */
#include "support/registry_contract.h"

#include <optional>
#include <vector>

#include "platform/file_registry.h"
#include "platform/memory_registry.h"
#include "support/temp_dir.h"

namespace mw::test {
namespace {

using platform::RegistryRoot;
using platform::RegistryValue;
// Every test uses the current-user root, except the one check in InvalidPathsAndRootsAreRefused
// that passes an unknown root.
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;

// One expected value. When text is set, a string value with that text is expected and number is
// ignored. When text is nullopt, a DWORD equal to number is expected.
struct StoredValue {
  std::string name;
  std::optional<std::string> text;  // a REG_SZ when set, else the number
  std::uint32_t number = 0;
};

// The ASSERT ends only this helper, not the calling test, when the value is missing. The type is
// checked as well as the content, so a string "7" cannot pass for DWORD 7.
void ExpectValue(platform::IRegistry& registry, const std::string& key,
                 const StoredValue& expected) {
  const auto value = registry.QueryValue(kUser, key, expected.name);
  ASSERT_TRUE(value.has_value()) << "value '" << expected.name << "'";
  if (expected.text) {
    EXPECT_EQ(value->type, RegistryValue::Type::String) << expected.name;
    EXPECT_EQ(value->text, *expected.text) << expected.name;
  } else {
    EXPECT_EQ(value->type, RegistryValue::Type::Dword) << expected.name;
    EXPECT_EQ(value->number, expected.number) << expected.name;
  }
}

// Three cases must each find nothing: a missing key, a missing value in a key that exists, and a
// subkey below a key that exists.
TEST_P(RegistryContractTest, NothingIsFoundWhereNothingWasWritten) {
  EXPECT_FALSE(registry_->QueryValue(kUser, Path("Missing\\Deeper"), "Value").has_value());
  ASSERT_TRUE(registry_->SetString(kUser, Path("Present"), "Other", "x"));
  EXPECT_FALSE(registry_->QueryValue(kUser, Path("Present"), "Value").has_value());
  EXPECT_FALSE(registry_->QueryValue(kUser, Path("Present\\Sub"), "Other").has_value());
}

TEST_P(RegistryContractTest, ValuesReadBackExactlyThroughAnotherObject) {
  // Covers empty text, the unnamed value (empty name), backslashes and quotes, control characters,
  // non-ASCII UTF-8 in both names and text, and text shaped like registry-file syntax. It also
  // covers DWORDs at zero, at the top bit and at the maximum, so a text-backed store must escape
  // and parse each of these.
  const std::vector<StoredValue> values = {
      {"Plain", "Mendwell 2001"},
      {"Empty", ""},
      {"", "the unnamed value"},
      {"Escapes", "C:\\Sets\\\"quoted\" name\\"},
      {"Controls", "line one\r\nline two\ttab\x7f"},
      {"Latin1 \u00e9", "caf\u00e9 \u00c0 \u00ff"},
      {"\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430", "\u65E5\u672C\u8A9E \U0001F389"},
      {"With = and [brackets]", "@=\"x\"=dword:1"},
      {"Zero", std::nullopt, 0},
      {"Seven", std::nullopt, 7},
      {"Largest", std::nullopt, 0xFFFFFFFFu},
      {"High bit", std::nullopt, 0x80000000u},
  };
  // Every write must succeed before anything is read. The ASSERT stops at the first failure and
  // names the value that failed.
  for (const auto& value : values) {
    const bool written = value.text
                             ? registry_->SetString(kUser, Path("Kinds"), value.name, *value.text)
                             : registry_->SetDword(kUser, Path("Kinds"), value.name, value.number);
    ASSERT_TRUE(written) << value.name;
  }
  // Reads through a fresh object from the same store. A value held only in the writing object
  // would not be found here.
  auto other = store_->Open();
  for (const auto& value : values) ExpectValue(*other, Path("Kinds"), value);
}

// Key paths, value names, and the key path given to a later write must all match without regard to
// case.
TEST_P(RegistryContractTest, KeyPathsAndValueNamesIgnoreCase) {
  ASSERT_TRUE(registry_->SetString(kUser, Path("Settings\\Actions"), "AutoExpand", "True"));
  ExpectValue(*registry_, Path("SETTINGS\\actions"), {"autoexpand", "True"});
  // A write under another spelling replaces the value, also with another type.
  ASSERT_TRUE(registry_->SetDword(kUser, Path("settings\\ACTIONS"), "AUTOEXPAND", 3));
  ExpectValue(*registry_, Path("Settings\\Actions"), {"AutoExpand", std::nullopt, 3});
  // DeleteValue also matches the value name without case.
  ASSERT_TRUE(registry_->DeleteValue(kUser, Path("Settings\\Actions"), "autoexpand"));
  EXPECT_FALSE(registry_->QueryValue(kUser, Path("Settings\\Actions"), "AutoExpand").has_value());
}

// SetString creates every missing parent key. DeleteKey refuses any key that still has subkeys,
// even though A also holds a value of its own.
TEST_P(RegistryContractTest, WritingCreatesEveryKeyAboveAndOnlyLeavesDelete) {
  ASSERT_TRUE(registry_->SetString(kUser, Path("A\\B\\C"), "Leaf", "x"));
  ASSERT_TRUE(registry_->SetString(kUser, Path("A"), "Top", "y"));
  EXPECT_FALSE(registry_->DeleteKey(kUser, Path("A"))) << "has subkeys";
  EXPECT_FALSE(registry_->DeleteKey(kUser, Path("A\\B"))) << "has subkeys";
  // The leaf is deleted through a lower-case spelling of its path, so deletion also ignores case.
  EXPECT_TRUE(registry_->DeleteKey(kUser, Path("a\\b\\c")));
  EXPECT_FALSE(registry_->QueryValue(kUser, Path("A\\B\\C"), "Leaf").has_value());
  EXPECT_TRUE(registry_->DeleteKey(kUser, Path("A\\B"))) << "B was created on the way to C";
  ExpectValue(*registry_, Path("A"), {"Top", "y"});
  // Once A has no subkeys, it is deleted together with the value it still holds.
  EXPECT_TRUE(registry_->DeleteKey(kUser, Path("A")));
  EXPECT_FALSE(registry_->QueryValue(kUser, Path("A"), "Top").has_value());
  EXPECT_FALSE(registry_->DeleteKey(kUser, Path("A"))) << "already gone";
}

TEST_P(RegistryContractTest, DeleteValueRemovesOnlyThatValue) {
  ASSERT_TRUE(registry_->SetString(kUser, Path("Values"), "Keep", "k"));
  ASSERT_TRUE(registry_->SetDword(kUser, Path("Values"), "Drop", 1));
  EXPECT_TRUE(registry_->DeleteValue(kUser, Path("Values"), "Drop"));
  EXPECT_FALSE(registry_->QueryValue(kUser, Path("Values"), "Drop").has_value());
  ExpectValue(*registry_, Path("Values"), {"Keep", "k"});
  // Deleting a value that is already gone reports false, and so does deleting under a key that
  // does not exist.
  EXPECT_FALSE(registry_->DeleteValue(kUser, Path("Values"), "Drop")) << "already gone";
  EXPECT_FALSE(registry_->DeleteValue(kUser, Path("NoSuchKey"), "Keep"));
}

// A single trailing backslash names the same key as the plain path, for writing, reading and
// deleting alike.
TEST_P(RegistryContractTest, OneTrailingBackslashNamesTheSameKey) {
  ASSERT_TRUE(registry_->SetString(kUser, Path("Trail\\"), "Name", "v"));
  ExpectValue(*registry_, Path("Trail"), {"Name", "v"});
  EXPECT_TRUE(registry_->DeleteKey(kUser, Path("Trail\\")));
}

TEST_P(RegistryContractTest, InvalidPathsAndRootsAreRefused) {
  // These raw paths are built from the store's branch, so the only fault in each is the one under
  // test.
  const std::string branch = store_->Branch();
  // The three faults are a leading backslash, an empty segment from a doubled backslash, and a
  // control character in a segment. All four operations must refuse each of them.
  const std::vector<std::string> badPaths = {"\\" + branch, branch + "\\\\Double",
                                             branch + "\\Ctl\x01"};
  for (const auto& path : badPaths) {
    EXPECT_FALSE(registry_->SetString(kUser, path, "v", "x")) << path;
    EXPECT_FALSE(registry_->SetDword(kUser, path, "v", 1)) << path;
    EXPECT_FALSE(registry_->QueryValue(kUser, path, "v").has_value()) << path;
    EXPECT_FALSE(registry_->DeleteKey(kUser, path)) << path;
  }
  // A root value outside the known enumerators must make both the write and the read fail.
  const auto unknownRoot = static_cast<RegistryRoot>(0x80000042u);
  EXPECT_FALSE(registry_->SetString(unknownRoot, Path("X"), "v", "x"));
  EXPECT_FALSE(registry_->QueryValue(unknownRoot, Path("X"), "v").has_value());
}

// --- the portable stores

class MemoryStore : public RegistryStore {
 public:
  // Every Open() hands out a view of the one shared registry.
  std::unique_ptr<platform::IRegistry> Open() override { return std::make_unique<View>(registry_); }
  std::string Branch() const override { return "Software\\MendwellTest"; }

 private:
  // Forwards each call unchanged to the shared MemoryRegistry. Each view holds only a reference,
  // so the MemoryStore must outlive every view it has handed out.
  class View : public platform::IRegistry {
   public:
    explicit View(platform::MemoryRegistry& registry) : registry_(registry) {}
    std::optional<RegistryValue> QueryValue(RegistryRoot root, std::string_view key,
                                            std::string_view name) override {
      return registry_.QueryValue(root, key, name);
    }
    bool SetString(RegistryRoot root, std::string_view key, std::string_view name,
                   std::string_view text) override {
      return registry_.SetString(root, key, name, text);
    }
    bool SetDword(RegistryRoot root, std::string_view key, std::string_view name,
                  std::uint32_t number) override {
      return registry_.SetDword(root, key, name, number);
    }
    bool DeleteKey(RegistryRoot root, std::string_view key) override {
      return registry_.DeleteKey(root, key);
    }
    bool DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) override {
      return registry_.DeleteValue(root, key, name);
    }

   private:
    platform::MemoryRegistry& registry_;
  };
  // The single registry behind every view. This is why a second Open() sees the values written
  // through the first.
  platform::MemoryRegistry registry_;
};

// Each Open() builds a new FileRegistry over the same settings.reg file in the store's temporary
// folder.
class FileStore : public RegistryStore {
 public:
  std::unique_ptr<platform::IRegistry> Open() override {
    return std::make_unique<platform::FileRegistry>(folder_.File("settings.reg"));
  }
  std::string Branch() const override { return "Software\\MendwellTest"; }

 private:
  TempDir folder_;
};

// Each kind's name field becomes the parameter suffix of every test name, for example Memory or
// File.
INSTANTIATE_TEST_SUITE_P(
    PortableStores, RegistryContractTest,
    ::testing::Values(
        RegistryStoreKind{"Memory", [] { return std::unique_ptr<RegistryStore>(new MemoryStore); }},
        RegistryStoreKind{"File", [] { return std::unique_ptr<RegistryStore>(new FileStore); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mw::test
