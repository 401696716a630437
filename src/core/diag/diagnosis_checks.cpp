// The checks of single files and COM servers, the disk search for a newer
// copy and the two repairs. Nothing is copied or registered unless the user
// answered "&Yes".
#include "core/common/file_version.h"
#include "core/diag/diagnosis.h"
#include "core/diag/environment.h"

namespace mw::diag {
namespace {

// Line break used inside the question box texts, which split the found path onto its own indented
// line.
constexpr const char* kCrLf = "\r\n";

std::string VersionText(const FixedVersionInfo& info) {
  return JoinVersion(FileVersionParts(info));
}

// Only a kVersionOlder result counts as too old, so a version equal to the minimum passes; any
// other result of CompareWithBase is treated as passing as well.
bool OlderThan(const FixedVersionInfo& info, const std::string& minimum) {
  return CompareWithBase(info, minimum, kCompareFileVersion) == kVersionOlder;
}

}  // namespace

// Only an Ask result of 0 counts as consent; every other result makes both repairs record a "did
// not permit" problem instead of copying or registering.
bool CDiagnosis::AskYes(const std::string& title, const std::string& text) {
  QuestionBox box;
  box.caption = "Confirmation request";
  box.title = title;
  box.text = text;
  box.imageType = 3;
  box.button1 = "&Yes";
  box.button2 = "&No";
  box.showDontAskAgain = false;
  return host_.Ask(box) == 0;
}

// Shared tail of both validators. An unreadable version is recorded as a NOT FIXED problem and
// returns false without trying the repair. A too old file sets lastProblem_ before calling
// `repair`, because the repairs use it as the Description of every problem record they add, and
// the repair's result becomes the check's result. Otherwise the file passes and true is returned.
bool CDiagnosis::CheckInstalledVersion(const std::string& path, const std::string& name,
                                       const std::string& minimum, const std::string& okPrefix,
                                       const std::function<bool()>& repair) {
  // Lets the window process its queued events between checks, so it keeps repainting during a long
  // run.
  host_.ProcessEvents();
  const auto info = machine_.ReadVersion(path);
  if (!info) {
    report_.AddLine("        PROBLEM: Could not extract version information for '" + path + "'");
    report_.AddProblem("NOT FIXED", "Possibly invalid '" + path + "' component.",
                       "Could not extract version information for '" + path + "'.", true);
    return false;
  }
  if (OlderThan(*info, minimum)) {
    const std::string text = "Too old version of '" + name + "' (" + VersionText(*info) +
                             "). Mendwell 2001 requires at least " + minimum;
    report_.AddLine("        " + text);
    lastProblem_ = text;
    return repair();
  }
  report_.AddLine("        " + okPrefix + name + "' seems to be OK (version " + VersionText(*info) +
                  ")");
  return true;
}

// Each Step is trapped on its own: a failing step is shown in the error box, and the later steps
// still run with whatever the earlier ones left. result stays false unless step 104 sets it.
bool CDiagnosis::ValidateSystemLibrary(const std::string& name, const std::string& minimum,
                                       bool inSystemFolder) {
  DiagTrap trap(host_, "FMain", "ValidateSystemLibrary");
  bool result = false;
  std::string folder;
  std::string path;
  trap.Step(100, [&] { report_.AddLine("    Checking '" + name + "' for proper version"); });
  trap.Step(102, [&] {
    // The folder keeps its trailing backslash because the copy target is built as folder + name,
    // e.g. "C:\WIN\SYSTEM\" + "a.dll".
    folder = (inSystemFolder ? machine_.SystemDirectory() : machine_.WindowsDirectory()) + "\\";
    path = folder + name;
  });
  trap.Step(104, [&] {
    if (!machine_.Exists(path)) {
      report_.AddLine("        The file '" + path + "' does not exist");
      lastProblem_ = "The file '" + path + "' does not exist";
      // A missing file goes straight to the search and copy, with no version check; lastProblem_
      // is set first so the repair's records describe the missing file.
      result = SearchAndCopyProperVersion(name, minimum, folder);
      return;
    }
    result = CheckInstalledVersion(path, name, minimum, "The component '",
                                   [&] { return SearchAndCopyProperVersion(name, minimum, folder); });
  });
  host_.ProcessEvents();
  return result;
}

// Reads the default value (name "") of `key` under LocalMachine as the server's path, then checks
// that file's version like a system library, repairing by registration instead of copying.
bool CDiagnosis::ValidateComComponent(const std::string& key, const std::string& name,
                                      const std::string& minimum) {
  DiagTrap trap(host_, "FMain", "ValidateComComponent");
  bool result = false;
  std::string path;
  trap.Step(100, [&] {
    report_.AddLine("    Checking '" + name + "' for proper version and COM registration");
  });
  trap.Step(102, [&] {
    CRegistry registry(machine_);
    registry.RootKey = DiagRoot::LocalMachine;
    // A byte-array value has no text form, so it leaves path empty and is treated as missing
    // server information; a numeric value becomes its digits.
    if (const auto value = registry.GetValue(key, "")) path = VariantText(*value).value_or("");
    // A bare file name is loaded from the system folder; look for it there.
    if (!path.empty() && path.find('\\') == std::string::npos) {
      path = machine_.SystemDirectory() + "\\" + path;
    }
  });
  trap.Step(104, [&] {
    if (path.empty()) {
      report_.AddLine("        The system registry does not contain server information");
      lastProblem_ = "The system registry does not contain server information for '" + name + "'";
      result = SearchAndRegProperVersion(name, minimum);
      return;
    }
    report_.AddLine("        The system registry references: '" + path + "'");
    if (!machine_.Exists(path)) {
      report_.AddLine("        The file '" + path + "' does not exist");
      lastProblem_ = "The file '" + path + "' referenced by the system registry does not exist";
      result = SearchAndRegProperVersion(name, minimum);
      return;
    }
    result = CheckInstalledVersion(path, name, minimum, "The COM server '",
                                   [&] { return SearchAndRegProperVersion(name, minimum); });
  });
  host_.ProcessEvents();
  return result;
}

// Searches every fixed drive for files named `name` and keeps the one with the highest version.
// Only a strictly greater version replaces the best so far, so the first of equal versions wins.
// Files with unreadable versions are skipped. Returns "" when nothing qualifies.
std::string CDiagnosis::SearchForNewestComponent(const std::string& name) {
  DiagTrap trap(host_, "FMain", "SearchForNewestComponent");
  VersionParts best{0, 0, 0, 0};
  std::string bestPath;
  std::string letters;
  trap.Step(100, [&] {
    report_.AddLine("        Searching for the newest instance of '" + name +
                    "' on all the local drives");
  });
  // If reading the drive letters fails, letters stays empty, the loop does not run and the result
  // is "".
  trap.Step(102, [&] { letters = CDrive(machine_).GetDriveTypeLetters(kDriveFixed); });
  for (const char letter : letters) {
    // A drive that fails (or goes away) is reported and the search goes on
    // with the next one.
    trap.Step(104, [&] {
      // The callback pumps window events while FindFiles walks the drive, e.g. "C:\".
      const std::vector<std::string> found =
          machine_.FindFiles(std::string(1, letter) + ":\\", name, [&] { host_.ProcessEvents(); });
      for (const std::string& path : found) {
        const auto info = machine_.ReadVersion(path);
        if (info) {
          const VersionParts parts = FileVersionParts(*info);
          if (parts > best) {
            best = parts;
            bestPath = path;
          }
        }
        host_.ProcessEvents();
      }
    });
    host_.ProcessEvents();
  }
  return bestPath;
}

// Repairs a missing or too old library by copying the newest copy found on disk over folder +
// name. Any of these stops the repair with a NOT FIXED problem: no copy found, its version
// unreadable, the copy itself too old, the user refusing, or the copy failing. Only a successful
// copy records FIXED and returns true.
bool CDiagnosis::SearchAndCopyProperVersion(const std::string& name, const std::string& minimum,
                                            const std::string& folder) {
  DiagTrap trap(host_, "FMain", "SearchAndCopyProperVersion");
  bool result = false;
  trap.Step(100, [&] {
    const std::string found = SearchForNewestComponent(name);
    if (found.empty()) {
      report_.AddLine("        PROBLEM: Could not find a physical component");
      report_.AddProblem("NOT FIXED", lastProblem_, "Could not find a physical component.", true);
      return;
    }
    report_.AddLine("        The newest component: '" + found + "'");
    const auto info = machine_.ReadVersion(found);
    if (!info) {
      report_.AddLine("        PROBLEM: Could not extract version information for '" + found + "'");
      report_.AddProblem("NOT FIXED", lastProblem_,
                         "Could not extract version information for '" + found + "'.", true);
      return;
    }
    // The newest copy must itself meet the minimum; otherwise copying would not help.
    if (OlderThan(*info, minimum)) {
      report_.AddLine("        PROBLEM: The newest physical component is too old");
      report_.AddProblem("NOT FIXED", lastProblem_, "The newest physical component is too old.",
                         true);
      return;
    }
    const std::string target = folder + name;
    const bool yes =
        AskYes("Try to replace the " + name + " file?",
               "The component '" + name + "' currently found on your system is " +
                   "too old. A newer component was found at the following location:" + kCrLf +
                   "    " + found + kCrLf + kCrLf + "Overwrite the old version with the new one?");
    if (!yes) {
      const std::string text =
          "The user did not permit to copy the component '" + found + "' to '" + target + "'";
      report_.AddLine("        PROBLEM: " + text);
      report_.AddProblem("NOT FIXED", lastProblem_, text + ".", true);
      return;
    }
    // The copy overwrites the existing target only after the user answered yes above.
    if (!machine_.CopyReplacing(found, target)) {
      const std::string text = "Could not copy the component '" + found + "' to '" + target + "'";
      report_.AddLine("        PROBLEM: " + text);
      report_.AddProblem("NOT FIXED", lastProblem_, text + ".", true);
      return;
    }
    const std::string text =
        "Successfully copied the component '" + found + "' to '" + target + "'";
    report_.AddLine("        SOLVED: " + text);
    report_.AddProblem("FIXED", lastProblem_, text + ".", true);
    result = true;
  });
  host_.ProcessEvents();
  return result;
}

// Same sequence as SearchAndCopyProperVersion, but the newest copy is registered where it lies
// instead of being copied.
bool CDiagnosis::SearchAndRegProperVersion(const std::string& name, const std::string& minimum) {
  DiagTrap trap(host_, "FMain", "SearchAndRegProperVersion");
  bool result = false;
  trap.Step(100, [&] {
    const std::string found = SearchForNewestComponent(name);
    if (found.empty()) {
      report_.AddLine("        PROBLEM: Could not find a physical COM server");
      report_.AddProblem("NOT FIXED", lastProblem_,
                         "Could not find a physical COM server for '" + name + "'.", true);
      return;
    }
    report_.AddLine("        The newest component: '" + found + "'");
    const auto info = machine_.ReadVersion(found);
    if (!info) {
      report_.AddLine("        PROBLEM: Could not extract version information for '" + found + "'");
      report_.AddProblem("NOT FIXED", lastProblem_,
                         "Could not extract version information for '" + found + "'.", true);
      return;
    }
    // No full stop is appended here. AddProblem adds one only when the text ends in neither "."
    // nor a digit, so a text ending in a minimum like "6.0" stays unchanged.
    if (OlderThan(*info, minimum)) {
      const std::string text = "The newest physical COM server is too old (" + VersionText(*info) +
                               "). Mendwell 2001 requires at least " + minimum;
      report_.AddLine("        PROBLEM: " + text);
      report_.AddProblem("NOT FIXED", lastProblem_, text, true);
      return;
    }
    const bool yes =
        AskYes("Try to register the new version of " + name + "?",
               "The component '" + name + "' currently registered on your system is " +
                   "too old. A newer component was found at the following location:" + kCrLf +
                   "    " + found + kCrLf + kCrLf + "Register the new version of this component?");
    if (!yes) {
      const std::string text =
          "The user did not permit to register the COM server at '" + found + "'";
      report_.AddLine("        PROBLEM: " + text);
      report_.AddProblem("NOT FIXED", lastProblem_, text + ".", true);
      return;
    }
    // Any result other than kRegRegistered counts as a failed registration.
    if (machine_.RegisterServer(found) != kRegRegistered) {
      const std::string text = "Could not register the COM server at '" + found + "'";
      report_.AddLine("        PROBLEM: " + text);
      report_.AddProblem("NOT FIXED", lastProblem_, text + ".", true);
      return;
    }
    const std::string text = "Successfully registered the COM server at '" + found + "'";
    report_.AddLine("        SOLVED: " + text);
    report_.AddProblem("FIXED", lastProblem_, text + ".", true);
    result = true;
  });
  host_.ProcessEvents();
  return result;
}

}  // namespace mw::diag
