// TestFilesAvailability: does every file a build needs exist?
#include "core/common/trap.h"
#include "core/engine/engine_event_raiser.h"
#include "core/engine/helpers/file.h"
#include "core/engine/patch_engine.h"

namespace mw {

namespace {

bool Exists(const std::string& path) {
  CFile file;
  file.Init(path);
  return file.Exists();
}

// Remove items need no file, so they always pass; an action the switch does not know fails.
bool ItemFilesExist(const CPatchItem& item) {
  switch (item.PatchAction) {
    case kActionAdd:
      return Exists(item.NewFileName);
    case kActionRemove:
      return true;
    case kActionUpdate: {
      // A further old version without the file names none ("").
      for (const std::string& old : item.ExtraOldFilenames) {
        if (!old.empty() && !Exists(old)) return false;
      }
      // So may the first, in a set of several.
      const bool firstOldNeeded = !item.OldFilename.empty() || item.ExtraOldFilenames.empty();
      // An empty OldFilename with no further versions is still checked, so its missing file fails
      // the item.
      return (!firstOldNeeded || Exists(item.OldFilename)) && Exists(item.NewFileName);
    }
    default:
      return false;
  }
}

}  // namespace

// Silent mode skips the description lines, the per-item lines, the progress percentages and the
// tree colours, but it still tests every item and raises Done.
bool CPatchEngine::TestFilesAvailability(bool silent) {
  ProcedureTrap trap("CPatchEngine", "TestFilesAvailability");
  EngineEventRaiser raise(events_, trap);
  const bool visible = !silent;
  raise.AddStatusLine("Files availability test started...");
  // An empty set passes at once, before the description file is even looked at.
  if (set_.Items.Count() == 0) {
    raise.AddStatusLine("Files availability test finished - empty patch set.");
    raise.Done();
    return true;
  }

  bool readmeMissing = false;
  const std::string& readme = set_.ReadmeFile;
  if (!readme.empty()) {
    if (visible) {
      raise.StatusText("Description file '" + readme + "' - searching...");
      raise.AddStatusLine("Searching for description file '" + readme + "'...");
    }
    bool found = false;
    // A check that throws leaves found false, so the description counts as missing.
    trap.Step([&] { found = Exists(readme); });
    if (found && visible) {
      raise.StatusText("Description file '" + readme + "' - OK");
      raise.AddStatusText(" OK");
    } else if (!found) {
      if (visible) {
        raise.StatusText("The description file '" + readme + "' does not exist");
        raise.AddStatusText(" INVALID");
      }
      readmeMissing = true;
    }
  }

  raise.ProgressOn();
  raise.ShowWaitCursor(true);
  // k is counted from 1, so the last item reports 100 percent.
  const std::int32_t count = set_.Items.Count();
  std::int32_t k = 0;
  bool itemFailed = false;
  for (const auto& item : set_.Items) {
    ++k;
    const std::string name = ItemDisplayName(*item);
    if (visible) {
      raise.StatusText("Item '" + name + "' - testing...");
      raise.AddStatusLine("Testing patch item '" + name + "'...");
      raise.Progress(ProgressPercent(k, count));
    }
    bool passed = false;
    // An item whose check throws counts as failed.
    trap.Step([&] { passed = ItemFilesExist(*item); });
    if (!passed) itemFailed = true;
    // A failed item does not stop the loop: every item is tested, so every faulty one gets
    // highlighted.
    if (!visible) continue;
    if (tree_) {
      const std::string key = ItemKey(item->Path, item->Name);
      // A present file gets the normal colour back; its boldness stays.
      trap.Step([&] {
        if (passed) {
          // nullopt leaves the item's boldness as it is; a faulty item turns red and bold.
          tree_->SetItemAppearance(key, kWindowTextColour, std::nullopt);
        } else {
          tree_->SetItemAppearance(key, kRedColour, true);
        }
      });
    }
    raise.StatusText("Item '" + name + (passed ? "' - OK" : "' - faulty"));
    raise.AddStatusText(passed ? " OK" : " INVALID");
  }
  raise.ShowWaitCursor(false);

  if (visible) {
    raise.StatusText("");
    raise.ProgressOff();
    // A faulty item outranks a missing description file in the final line, but either one makes
    // the result false.
    if (itemFailed) {
      raise.AddStatusLine(
          "Files availability test finished - there are problems with some files in the current "
          "patch set (see the highlighted items).");
    } else if (readmeMissing) {
      raise.AddStatusLine(
          "Files availability test finished - the description file could not be found.");
    } else {
      raise.AddStatusLine(
          "Files availability test finished - all files in the current patch set are available.");
    }
  }
  raise.Done();
  return !itemFailed && !readmeMissing;
}

}  // namespace mw
