// mwbuild compare OLD... NEW --output SET.pts: the folder comparison, written
// as a patch set whose paths are relative to the set's own folder; with
// several old folders, one set for all of those versions.
#include <ostream>

#include "core/common/strings.h"
#include "core/engine/file_comparer.h"
#include "core/engine/old_version_merge.h"
#include "core/engine/old_version_search.h"
#include "core/engine/patch_tree.h"
#include "core/engine/search_items.h"
#include "core/model/patch_set_encoding.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"
#include "programs/cli/command.h"
#include "programs/cli/engine_console.h"
#include "programs/cli/system_console.h"

namespace mw::cli {
namespace {

// The comparison's status pane is the console; its status bar the indicator.
// The comparison names the files it finds in the core's backslash form, each
// one in quotes in a status line or after "Analyzing " in the status text;
// the console shows them as this system writes paths.
class ConsoleSearchEvents final : public ISearchItemsEvents {
 public:
  explicit ConsoleSearchEvents(ConsoleStatus& status) : status_(status) {}

  void AddStatusLine(const std::string& text) override { status_.Line(QuotedPathsShown(text)); }
  // Lines already written to a console stay; there is nothing to clear.
  void StatusClear() override { status_.ClearIndicator(); }
  void FinishedChecking(bool& itemsAdded, bool& identicalSkipped) override {
    this->itemsAdded = itemsAdded;
    this->identicalSkipped = identicalSkipped;
  }
  void StatusChanged(const std::string& text) override {
    constexpr std::string_view kAnalyzing = "Analyzing ";
    status_.Activity(text.rfind(kAnalyzing, 0) == 0
                         ? std::string(kAnalyzing) +
                               platform::ToNativePath(text.substr(kAnalyzing.size()))
                         : text);
  }

  bool itemsAdded = false;
  bool identicalSkipped = false;

 private:
  ConsoleStatus& status_;
};

// What the filter left out, when a filter was given: how many files and the
// first few of them, as paths below the compared folders.
void ReportFilteredOut(CommandRun& run, const CSearchItems& search) {
  const std::int32_t count = search.FilteredOutCount();
  std::string line = "The filter \"" + search.WildCards() + "\" left out " +
                     (count == 0 ? std::string("no file")
                                 : std::to_string(count) + (count == 1 ? " file" : " files"));
  const auto& samples = search.FilteredOutSamples();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    line += (i == 0 ? ": " : ", ") + platform::ToNativePath(samples[i]);
  }
  if (count > static_cast<std::int32_t>(samples.size())) line += ", ...";
  run.status.Line(line);
}

// The source folder named by an argument, or nullopt after saying why not.
std::optional<std::string> SourceFolder(CommandRun& run, const std::string& argument) {
  const std::string full = FullPathFromArgument(argument);
  if (platform::FolderExists(full)) return full;
  run.Error("refused: the folder " + argument + " does not exist");
  return std::nullopt;
}

// The patcher a set builds by default: beside the set, with its name.
std::string DefaultOutputFile(const std::string& setFile) {
  const std::size_t slash = setFile.rfind('\\');
  const std::size_t dot = setFile.rfind('.');
  const std::size_t stemEnd =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot
                                                                              : setFile.size();
  return setFile.substr(0, stemEnd) + ".exe";
}

// One old version's folder compared with the new one. nullopt, after saying
// why, when the comparison cannot stand for the version.
struct FolderComparison {
  CPatchSet set;
  bool itemsAdded = false;
  bool identicalSkipped = false;
};
std::optional<FolderComparison> CompareFolders(CommandRun& run, const std::string& oldFolder,
                                               const std::string& newFolder,
                                               const std::string& destination) {
  const ParsedArguments& arguments = run.arguments;
  FolderComparison result;
  CPatchTree tree(result.set);
  StreamingFileComparer comparer;
  ConsoleSearchEvents events(run.status);
  CSearchItems search(tree, comparer, events);
  search.OldFolder = oldFolder;
  search.NewFolder = newFolder;
  search.UseSubFolders = !arguments.Has("no-subfolders");
  search.StartPath = destination;
  // Every file by default: a build server wants the whole tree, and "*.*"
  // would leave out names without a dot.
  const std::optional<std::string> filter = arguments.Value("filter");
  search.SetWildCards(filter.value_or("*"));
  search.SearchItems();
  if (filter) ReportFilteredOut(run, search);
  if (!search.UnstorableNames().empty()) {
    // A build server must not ship a patcher that silently lacks a file.
    run.Error("refused: " + std::to_string(search.UnstorableNames().size()) +
              " name(s) cannot be stored in a patch set (see above). No patch set was written.");
    return std::nullopt;
  }
  result.itemsAdded = events.itemsAdded;
  result.identicalSkipped = events.identicalSkipped;
  return result;
}

ExitCode RunCompare(CommandRun& run) {
  const ParsedArguments& arguments = run.arguments;
  const auto output = arguments.Value("output");
  if (!output || TrimBlanks(*output).empty()) throw UsageError("--output SET.pts is needed");
  const std::string destination = arguments.Value("dest").value_or("{app}");
  if (!IsPathValid(destination, [](const std::string&) { return false; })) {
    throw UsageError("'" + destination +
                     "' is not a destination: a folder token or a folder below one, such as "
                     "{app} or {app}\\bin, or a path that starts with a drive");
  }
  run.Services();
  // Every folder but the last is an old version; the last is the new one.
  std::vector<std::string> folders;
  for (const std::string& argument : arguments.positional) {
    const auto folder = SourceFolder(run, argument);
    if (!folder) return ExitCode::kRefused;
    folders.push_back(WithoutTrailingBackslash(*folder));
  }
  const std::string newFolder = folders.back();
  const std::vector<std::string> oldFolders(folders.begin(), folders.end() - 1);
  const std::string setFile = FullPathFromArgument(*output);
  if (platform::FileExists(setFile) && !arguments.Has("yes")) {
    run.Error("refused: " + *output + " exists already and is kept (--yes replaces it)");
    return ExitCode::kRefused;
  }
  if (platform::FolderExists(setFile)) {
    run.Error("refused: " + *output + " is a folder");
    return ExitCode::kRefused;
  }

  std::vector<FolderComparison> comparisons;
  comparisons.reserve(oldFolders.size());
  for (const std::string& oldFolder : oldFolders) {
    if (oldFolders.size() > 1) {
      run.status.Line("Comparing " + platform::ToNativePath(oldFolder) + " with " +
                      platform::ToNativePath(newFolder) + ":");
    }
    auto comparison = CompareFolders(run, oldFolder, newFolder, destination);
    if (!comparison) return ExitCode::kRefused;
    comparisons.push_back(std::move(*comparison));
  }

  CPatchSet set;
  if (oldFolders.size() == 1) {
    if (const auto warning = FinishedCheckingWarning(comparisons[0].itemsAdded,
                                                     comparisons[0].identicalSkipped)) {
      run.Error("refused: " + *warning + " No patch set was written.");
      return ExitCode::kRefused;
    }
    set = std::move(comparisons[0].set);
  } else {
    std::vector<OldVersionComparison> versions;
    for (std::size_t v = 0; v < oldFolders.size(); ++v) {
      versions.push_back({oldFolders[v], &comparisons[v].set.Items});
    }
    set.Items = MergeOldVersions(versions, newFolder);
    if (set.Items.Count() == 0) {
      run.Error("refused: every old version is the same as the new one. No patch set was written.");
      return ExitCode::kRefused;
    }
    const std::vector<std::string> names = OldVersionNames(oldFolders);
    set.OldVersionName = names.front();
    set.ExtraOldVersionNames.assign(names.begin() + 1, names.end());
    set.NewVersionName = FolderLastPart(newFolder);
  }
  set.PathFileName = setFile;
  set.OutputFile = DefaultOutputFile(setFile);
  // The set's text on its own, never merged into a former file, replaces
  // that file in one step: a failed write leaves it as it was.
  const std::optional<std::string> text = set.SaveToText();
  if (!text || !WritePatchSetFile(setFile, *text)) {
    run.Error("could not write " + *output);
    return ExitCode::kFailed;
  }
  run.status.Line("Wrote " + std::to_string(set.Items.Count()) + " patch items to " +
                  platform::ToNativePath(setFile) +
                  (oldFolders.size() > 1
                       ? " for " + std::to_string(oldFolders.size()) + " old versions"
                       : std::string()));
  return ExitCode::kSuccess;
}

const CommandRegistration kCompare({
    .name = "compare",
    .helpOrder = 10,
    .synopsis = "compare OLD... NEW --output SET.pts [--dest {app}\\sub] [--filter \"*\"]\n"
                "          [--no-subfolders] [--yes]",
    .summary = "      Compares the folder of the old version with that of the new one and\n"
               "      writes a patch set: a changed file becomes an update item, a file only\n"
               "      in OLD a remove item, a file only in NEW an add item. Its paths are\n"
               "      relative to the set's folder; the set builds SET.exe beside it.\n"
               "      With several OLD folders (oldest first) the set brings each of those\n"
               "      versions to NEW: an update item names the old file of every version,\n"
               "      a file that some old version has and NEW lacks is removed, and a file\n"
               "      that every old version has as NEW has it is left out. The versions\n"
               "      are named after their folders.\n"
               "      --dest     destination of the items (default {app})\n"
               "      --filter   file name patterns, separated by ';', ',' or blanks (default\n"
               "                 \"*\", every file); the files it leaves out are counted\n"
               "      --no-subfolders  compare the two folders' own files only\n"
               "      --yes      replace SET.pts when it exists (without it, it is kept)\n"
               "      Identical folders are refused: no patch set is written.\n",
    .rules = {.options = {{"output", true, false},
                          {"dest", true, false},
                          {"filter", true, false},
                          {"no-subfolders", false, false},
                          {"yes", false, false}},
              .positionalNames = {"OLD", "NEW"},
              .firstRepeats = true},
    .run = &RunCompare,
});

}  // namespace
}  // namespace mw::cli
