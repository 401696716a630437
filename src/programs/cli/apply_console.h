// What mwbuild apply and mwbuild restore share: the applier's questions
// answered on the console, and the folders named by --folder options.
#pragma once

#include <optional>
#include <string>

#include "core/engine/patch_applier.h"
#include "platform/file_system.h"
#include "programs/cli/command.h"
#include "programs/cli/system_console.h"

namespace mw::cli {

// The applier's questions answered by the options, each one shown as a
// status line with its answer.
class ConsoleApplyHost final : public IApplyHost {
 public:
  ConsoleApplyHost(ConsoleStatus& status, bool yes, InUseAnswer inUse)
      : status_(status), yes_(yes), inUse_(inUse) {}

  bool AskOverwrite(const std::string& path) override {
    return Answer("'" + platform::ToNativePath(path) + "' exists already. Overwrite it?");
  }
  bool AskDeleteReadOnly(const std::string& path) override {
    return Answer("'" + platform::ToNativePath(path) + "' is read-only. Delete it?");
  }
  InUseAnswer FileInUse(const std::string& path) override {
    static const char* const kNames[] = {"retry", "skip it", "cancel the update",
                                         "replace it when Windows next starts"};
    status_.Line("'" + platform::ToNativePath(path) +
                 "' is in use: " + kNames[static_cast<int>(inUse_)] + " (--in-use)");
    return inUse_;
  }
  bool RegisterServer(const std::string& path, bool registering, std::string& failure) override {
    return RegisterComServerForItem(path, registering, failure);
  }
  void Progress(std::size_t index, std::size_t count, const PatcherItemRecord& item) override {
    status_.Progress(index + 1, count, item.Path + "\\" + item.Name);
  }

 private:
  bool Answer(const std::string& question) {
    status_.Line(question + (yes_ ? " Yes (--yes)" : " No (the safe answer; --yes says yes)"));
    return yes_;
  }

  ConsoleStatus& status_;
  bool yes_;
  InUseAnswer inUse_;
};

// The folder map from the --folder options. Raises UsageError for a
// malformed or repeated token; nullopt (after saying why) when a folder does
// not exist.
std::optional<FolderMap> FoldersFromOptions(CommandRun& run);

}  // namespace mw::cli
