/*
 * Builds real patchers from short entry lists, with each item's data a delta from its old to its
 * new content, reads them back and applies them with ApplyPatcher to a temporary app folder.
 * ScriptedHost answers every prompt from its fields and records the calls and the progress, so
 * tests can check order and prompts as well as file contents. The cases cover a full run and its
 * harmless repeat, refusal before any change, rollback after a failure, partial mode, destination
 * checks, prompts and forcing, and items with missing or damaged data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/delta/encode/delta_encode.h"
#include "core/engine/patch_applier.h"
#include "core/engine/patcher_reader.h"
#include "core/engine/patcher_writer.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Written as the runtime image; its size is the offset at which the reader looks for the patcher
// data.
constexpr std::string_view kRuntime = "RUNTIME!";

struct Entry {
  std::string path;
  std::string name;
  std::int16_t action;
  std::string oldData;  // update: what the installed file holds
  std::string newData;  // add, update: what it must hold afterwards
  std::int16_t registerServer = 0;
  std::int16_t force = 0;
};

struct Options {
  bool partial = false;
  bool forceReadOnly = false;
};

// A patcher built with the real compiler output and writer, read back by the reader.
struct Built {
  std::string bytes;
  PatcherData data;
};

// Items are keyed with their index appended, so two entries for the same file stay apart. itemData
// holds one slot per item, in item order: nullopt for a remove, and otherwise a file holding the
// delta, made from the empty string for an add.
std::unique_ptr<Built> BuildPatcher(const test::TempDir& work, const std::vector<Entry>& entries,
                                    Options options = {}) {
  CPatchSet set;
  set.PartialUpdateAllowed = options.partial ? 1 : 0;
  set.ForceReadOnlyFilesDeletion = options.forceReadOnly ? 1 : 0;
  std::vector<std::optional<std::string>> itemData;
  for (const auto& entry : entries) {
    auto item = std::make_shared<CPatchItem>();
    item->Path = entry.path;
    item->Name = entry.name;
    item->PatchAction = entry.action;
    item->RegisterServer = entry.registerServer;
    item->Force = entry.force;
    set.Items.Add(item, ItemKey(entry.path, entry.name) + std::to_string(itemData.size()));
    if (entry.action == kActionRemove) {
      itemData.push_back(std::nullopt);
      continue;
    }
    const std::string file = work.File("data" + std::to_string(itemData.size()));
    platform::WriteWholeFile(
        file, delta::CreateDelta(entry.action == kActionAdd ? "" : entry.oldData, entry.newData));
    itemData.push_back(file);
  }
  // The runtime file must exist before WritePatcherFile runs, since the reader later finds the
  // data at the runtime's size.
  platform::WriteWholeFile(work.File("runtime.exe"), std::string(kRuntime));
  WritePatcherFile(work.File("runtime.exe"), set, itemData, work.File("patcher.exe"));
  auto built = std::make_unique<Built>();
  built->bytes = *platform::ReadWholeFile(work.File("patcher.exe"));
  delta::MemorySource source(built->bytes);
  built->data = ReadPatcherData(source, kRuntime.size());
  return built;
}

class ScriptedHost : public IApplyHost {
 public:
  bool AskOverwrite(const std::string& path) override {
    calls.push_back("ask overwrite " + Name(path));
    return overwrite;
  }
  bool AskDeleteReadOnly(const std::string& path) override {
    calls.push_back("ask read-only " + Name(path));
    return deleteReadOnly;
  }
  InUseAnswer FileInUse(const std::string& path) override {
    calls.push_back("in use " + Name(path));
    return inUse;
  }
  // Reading the file at call time records whether registration ran before or after the copy. The
  // call always reports success.
  bool RegisterServer(const std::string& path, bool registering, std::string&) override {
    // What the file holds at the time tells whether the order is right.
    const auto held = platform::ReadWholeFile(path);
    calls.push_back(std::string(registering ? "register " : "unregister ") + Name(path) + "=" +
                    held.value_or("(none)"));
    return true;
  }
  void Progress(std::size_t index, std::size_t count, const PatcherItemRecord&) override {
    progress.push_back(std::to_string(index) + "/" + std::to_string(count));
  }

  // With no backslash, find_last_of gives npos and npos + 1 wraps to 0, so the whole path is
  // returned.
  static std::string Name(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1);
  }

  // The default answers refuse every prompt: no overwrite, no read-only deletion, and cancel when
  // a file is in use.
  bool overwrite = false;
  bool deleteReadOnly = false;
  InUseAnswer inUse = InUseAnswer::kCancel;
  std::vector<std::string> calls;
  std::vector<std::string> progress;
};

class PatchApplierTest : public ::testing::Test {
 protected:
  PatchApplierTest() { platform::CreateFolders(app()); }

  std::string app() const { return root_.File("app"); }
  std::string AppFile(const std::string& name) const { return app() + "/" + name; }
  void Put(const std::string& name, const std::string& data) {
    ASSERT_TRUE(platform::WriteWholeFile(AppFile(name), data));
  }
  std::optional<std::string> Held(const std::string& name) const {
    return platform::ReadWholeFile(AppFile(name));
  }

  // Only {app} is mapped. A backup folder is set only when backups are asked for, which lets tests
  // check that none is reported otherwise.
  ApplyResult Apply(const Built& built, bool backups = false) {
    ApplyOptions options;
    options.folders["{app}"] = app();
    options.createBackups = backups;
    options.backupFolder = backups ? root_.File("backup") : "";
    options.logFile = root_.File("update.log");
    delta::MemorySource source(built.bytes);
    return ApplyPatcher(source, built.data, options, host_);
  }

  std::vector<ItemOutcome> Outcomes(const ApplyResult& result) const {
    std::vector<ItemOutcome> outcomes;
    for (const auto& item : result.items) outcomes.push_back(item.outcome);
    return outcomes;
  }

  test::TempDir root_;
  test::TempDir work_;
  ScriptedHost host_;
};

using O = ItemOutcome;

TEST_F(PatchApplierTest, UpdatesAddsRemovesRegistersAndASecondRunIsHarmless) {
  Put("a.txt", "old a old a old a");
  Put("c.dll", "c to remove");
  Put("d.dll", "old d server");
  const auto built = BuildPatcher(
      work_, {{"{app}", "a.txt", kActionUpdate, "old a old a old a", "new a new a"},
              {"{APP}\\sub", "b.dll", kActionAdd, "", "new b", kRegisterAfterCopy},
              {"{app}", "c.dll", kActionRemove, "", "", kUnregisterBeforeRemove},
              {"{app}", "d.dll", kActionUpdate, "old d server", "new d server", kReregister}});
  // {APP}\sub resolves like {app}, because folder keys are matched without case. b.dll is
  // registered after its copy, and c.dll is unregistered while it still holds its content. d.dll
  // is unregistered with its old content and registered again with its new content. Progress
  // counts items from 0.
  const ApplyResult first = Apply(*built, true);
  EXPECT_EQ(first.status, PatcherExitCode::kSuccess) << first.message;
  EXPECT_EQ(Outcomes(first), (std::vector<O>{O::kDone, O::kDone, O::kDone, O::kDone}));
  EXPECT_EQ(Held("a.txt"), "new a new a");
  EXPECT_EQ(Held("sub/b.dll"), "new b");
  EXPECT_EQ(Held("c.dll"), std::nullopt);
  EXPECT_EQ(Held("d.dll"), "new d server");
  EXPECT_EQ(host_.calls, (std::vector<std::string>{
                             "register b.dll=new b", "unregister c.dll=c to remove",
                             "unregister d.dll=old d server", "register d.dll=new d server"}));
  EXPECT_EQ(host_.progress, (std::vector<std::string>{"0/4", "1/4", "2/4", "3/4"}));
  // Every file changed or removed was copied first, where the result says.
  EXPECT_EQ(first.backupFolder, platform::FromNativePath(root_.File("backup")));
  // The backup keeps the destination folder's name, app, under the backup folder.
  EXPECT_EQ(platform::ReadWholeFile(first.backupFolder + "\\app\\a.txt"), "old a old a old a");
  EXPECT_EQ(platform::ReadWholeFile(first.backupFolder + "\\app\\c.dll"), "c to remove");
  const std::string log = *platform::ReadWholeFile(first.logFile);
  EXPECT_NE(log.find("a.txt: done"), std::string::npos) << log;
  EXPECT_NE(log.find("c.dll: done"), std::string::npos) << log;

  host_.calls.clear();
  // On the second run every file already matches, so each item is kAlreadyCurrent and the host is
  // never called.
  const ApplyResult second = Apply(*built);
  EXPECT_EQ(second.status, PatcherExitCode::kSuccess) << second.message;
  EXPECT_EQ(Outcomes(second), std::vector<O>(4, O::kAlreadyCurrent));
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(Held("a.txt"), "new a new a");
}

TEST_F(PatchApplierTest, AWrongOldFileRefusesThePatcherBeforeAnythingChanges) {
  Put("a.txt", "somebody changed this file");
  Put("c.txt", "stays");
  const auto built =
      BuildPatcher(work_, {{"{app}", "b.txt", kActionAdd, "", "new b"},
                           {"{app}", "c.txt", kActionRemove, "", ""},
                           {"{app}", "a.txt", kActionUpdate, "the original a", "new a"}});
  // a.txt, the last item, lacks the expected old content, so the whole patcher is refused during
  // checking. The items before it are skipped, b.txt is not added, c.txt is not removed and no
  // backup folder is made.
  const ApplyResult result = Apply(*built, true);
  EXPECT_EQ(result.status, PatcherExitCode::kRefused);
  EXPECT_EQ(Outcomes(result), (std::vector<O>{O::kSkipped, O::kSkipped, O::kRefused}));
  EXPECT_EQ(Held("a.txt"), "somebody changed this file");
  EXPECT_EQ(Held("b.txt"), std::nullopt);
  EXPECT_EQ(Held("c.txt"), "stays");
  EXPECT_EQ(result.backupFolder, "");
}

struct RollbackCase {
  const char* name;
  bool backups;
};

TEST_F(PatchApplierTest, AFailureInTheMiddleRestoresEveryFileTouched) {
  for (const RollbackCase c :
       {RollbackCase{"with backups", true}, RollbackCase{"without", false}}) {
    Put("a.txt", "old a");
    Put("c.txt", "c to remove");
    Put("sub", "a file where a folder is needed");
    const auto built = BuildPatcher(work_, {{"{app}", "a.txt", kActionUpdate, "old a", "new a"},
                                            {"{app}\\new", "n.txt", kActionAdd, "", "new n"},
                                            {"{app}", "c.txt", kActionRemove, "", ""},
                                            {"{app}\\sub", "x.txt", kActionAdd, "", "x"},
                                            {"{app}", "e.txt", kActionAdd, "", "e"}});
    // sub is a file, so adding sub\x.txt, item 3, fails. The update of a.txt, the new folder and
    // the removal of c.txt made before it are undone, and e.txt is never added, with or without
    // backups.
    const ApplyResult result = Apply(*built, c.backups);
    EXPECT_EQ(result.status, PatcherExitCode::kRolledBack) << c.name;
    EXPECT_TRUE(result.rolledBack) << c.name << ": " << result.message;
    EXPECT_EQ(result.items[3].outcome, O::kFailed) << c.name;
    EXPECT_EQ(Held("a.txt"), "old a") << c.name;
    EXPECT_EQ(Held("c.txt"), "c to remove") << c.name;
    EXPECT_EQ(Held("e.txt"), std::nullopt) << c.name;
    EXPECT_FALSE(platform::FolderExists(AppFile("new"))) << c.name;
    std::vector<std::string> left;
    for (const auto& entry : platform::ListDirectory(app(), "*")) {
      if (entry.name != "." && entry.name != "..") left.push_back(entry.name);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.txt", "c.txt", "sub"})) << c.name;
    EXPECT_EQ(result.backupFolder.empty(), !c.backups) << c.name;
  }
}

TEST_F(PatchApplierTest, PartialModeReportsTheFailureAndAppliesTheRest) {
  Put("a.txt", "old a");
  Put("b.txt", "not the old b");
  Put("sub", "a file where a folder is needed");
  const auto built = BuildPatcher(work_,
                                  {{"{app}", "a.txt", kActionUpdate, "old a", "new a"},
                                   {"{app}", "b.txt", kActionUpdate, "old b", "new b"},
                                   {"{app}\\sub", "x.txt", kActionAdd, "", "x"},
                                   {"{app}", "e.txt", kActionAdd, "", "e"}},
                                  {.partial = true});
  // In partial mode, b.txt's wrong old content refuses only that item, and the failure of x.txt
  // does not stop e.txt, so the changes to a.txt and e.txt stay.
  const ApplyResult result = Apply(*built);
  EXPECT_EQ(result.status, PatcherExitCode::kPartiallyApplied);
  EXPECT_EQ(Outcomes(result), (std::vector<O>{O::kDone, O::kRefused, O::kFailed, O::kDone}));
  EXPECT_EQ(Held("a.txt"), "new a");
  EXPECT_EQ(Held("b.txt"), "not the old b");
  EXPECT_EQ(Held("e.txt"), "e");
}

struct DestinationCase {
  const char* path;
  const char* name;
  std::optional<std::string> resolved;  // nullopt: refused
};

TEST(PatchApplierDestinationTest, DestinationsThatLeaveTheirFolderAreRefused) {
  const FolderMap folders = {{"{app}", "C:\\Program Files\\Tool\\"},
                             {"{sys}", "C:\\Windows\\System32"}};
  const std::vector<DestinationCase> cases = {
      {"{app}", "a.txt", "C:\\Program Files\\Tool\\a.txt"},
      {"{APP}\\bin", "a.txt", "C:\\Program Files\\Tool\\bin\\a.txt"},
      {"{sys}", "x.dll", "C:\\Windows\\System32\\x.dll"},
      {"C:\\Tools", "t.exe", "C:\\Tools\\t.exe"},
      {"d:\\Tools\\bin", "t.exe", "d:\\Tools\\bin\\t.exe"},
      {"{app}\\..", "a.txt", std::nullopt},
      {"{app}\\bin\\..\\..\\x", "a.txt", std::nullopt},
      {"{app}\\...", "a.txt", std::nullopt},
      {"{app}", "..", std::nullopt},
      {"{app}\\c:x", "a.txt", std::nullopt},
      {"{app}", "c:a.txt", std::nullopt},
      {"{app}", "a/b.txt", std::nullopt},
      {"{app}", "sub\\a.txt", std::nullopt},
      {"{app}\\CON", "a.txt", std::nullopt},
      {"{app}", "nul.txt", std::nullopt},
      {"{app}", "Com1", std::nullopt},
      {"{app}", "lpt9.log", std::nullopt},
      {"{app}", "aux ", std::nullopt},
      {"{app}", "a.txt.", std::nullopt},
      {"{app}\\\\x", "a.txt", std::nullopt},
      {"{app}\\", "a.txt", std::nullopt},
      {"{temp}", "a.txt", std::nullopt},
      {"Tools\\bin", "a.txt", std::nullopt},
      {"C:\\..", "a.txt", std::nullopt},
      {"C:", "a.txt", std::nullopt},
      {"", "a.txt", std::nullopt},
      {"{app}", "", std::nullopt},
  };
  // Folder keys match without case, and a trailing backslash on the mapped folder is dropped;
  // absolute drive paths pass as they are. Refused are .. or ... segments, drive-relative parts,
  // separators in the name, device names in any case with or without an extension, names ending in
  // a space or dot, empty segments, a trailing backslash, unknown folders such as {temp}, relative
  // paths, a bare drive, and an empty path or name.
  for (const auto& c : cases) {
    PatcherItemRecord item;
    item.Path = c.path;
    item.Name = c.name;
    std::string refusal;
    const auto resolved = ResolveDestination(item, folders, refusal);
    EXPECT_EQ(resolved, c.resolved) << c.path << " | " << c.name;
    // Every refusal carries a reason, and every accepted destination carries none.
    EXPECT_EQ(refusal.empty(), c.resolved.has_value()) << c.path << " | " << c.name;
  }
}

TEST_F(PatchApplierTest, ATraversingItemRefusesThePatcherAndNothingIsWrittenOutside) {
  const auto built = BuildPatcher(work_, {{"{app}", "a.txt", kActionAdd, "", "a"},
                                          {"{app}\\..", "escape.txt", kActionAdd, "", "out"}});
  // The escaping item refuses the patcher during checking, so even the valid a.txt is not written
  // and nothing appears beside the app folder.
  const ApplyResult result = Apply(*built);
  EXPECT_EQ(result.status, PatcherExitCode::kRefused);
  EXPECT_EQ(Outcomes(result), (std::vector<O>{O::kSkipped, O::kRefused}));
  EXPECT_FALSE(platform::FileExists(root_.File("escape.txt")));
  EXPECT_EQ(Held("a.txt"), std::nullopt);
}

TEST_F(PatchApplierTest, OverwritingAndReadOnlyDeletionAskUnlessForced) {
  Put("keep.txt", "mine");
  Put("force.txt", "mine too");
  Put("ro.txt", "read-only");
  ASSERT_TRUE(platform::SetReadOnly(AppFile("ro.txt"), true));
  const auto built = BuildPatcher(work_,
                                  {{"{app}", "keep.txt", kActionAdd, "", "theirs", 0, 0},
                                   {"{app}", "force.txt", kActionAdd, "", "theirs", 0, 1},
                                   {"{app}", "ro.txt", kActionRemove, "", ""}},
                                  {.partial = true});
  // keep.txt exists and its item has no force, so the host is asked and says no. force.txt has
  // force 1 and is overwritten without asking. Removing the read-only ro.txt asks, is declined and
  // leaves the file read-only. The skipped items make the run partial.
  const ApplyResult asked = Apply(*built);
  EXPECT_EQ(host_.calls,
            (std::vector<std::string>{"ask overwrite keep.txt", "ask read-only ro.txt"}));
  EXPECT_EQ(Outcomes(asked), (std::vector<O>{O::kSkipped, O::kDone, O::kSkipped}));
  EXPECT_EQ(asked.status, PatcherExitCode::kPartiallyApplied);
  EXPECT_EQ(Held("keep.txt"), "mine");
  EXPECT_EQ(Held("force.txt"), "theirs");
  EXPECT_EQ(Held("ro.txt"), "read-only");
  EXPECT_TRUE(*platform::FileAttributes(AppFile("ro.txt")) & platform::kAttrReadOnly);

  host_.calls.clear();
  const auto forced =
      BuildPatcher(work_, {{"{app}", "ro.txt", kActionRemove, "", ""}}, {.forceReadOnly = true});
  // With ForceReadOnlyFilesDeletion set, the read-only file is removed without a prompt.
  EXPECT_EQ(Apply(*forced).status, PatcherExitCode::kSuccess);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(Held("ro.txt"), std::nullopt);
}

TEST_F(PatchApplierTest, ItemsWithoutDataOrWithDamagedDataAreNotApplied) {
  Put("a.txt", "old a");
  auto built = BuildPatcher(work_, {{"{app}", "a.txt", kActionUpdate, "old a", "new a"}});
  // The same record without compiler output: kind 0.
  built->data.items[0].dataKind = kDataNone;
  // The size is cleared too, so the record holds no data at all.
  built->data.items[0].dataSize = 0;
  ApplyResult result = Apply(*built);
  EXPECT_EQ(Outcomes(result), std::vector<O>{O::kNotApplicable});
  EXPECT_EQ(Held("a.txt"), "old a");
  // The file stays old, so the run does not report the update as applied.
  EXPECT_EQ(result.status, PatcherExitCode::kPartiallyApplied);
  EXPECT_EQ(result.message, "The update was applied in part.");

  built = BuildPatcher(work_, {{"{app}", "a.txt", kActionUpdate, "old a", "new a"}});
  // Overwrites the first four bytes of the item's data with 'X', while the read records stay as
  // built. The patcher is then refused and a.txt is left untouched.
  for (std::uint32_t i = 0; i < 4; ++i) built->bytes[built->data.items[0].dataOffset + i] = 'X';
  result = Apply(*built);
  EXPECT_EQ(result.status, PatcherExitCode::kRefused);
  EXPECT_EQ(Held("a.txt"), "old a");
}

}  // namespace
}  // namespace mw
