// The run and the steps that do not repair: the uninstall entries, the
// installation folders and the builder's setting.
#include "core/diag/diagnosis.h"

#include "core/common/file_version.h"
#include "core/common/strings.h"
#include "core/diag/environment.h"

namespace mw::diag {

// report_ asks the host for the time of day for each line and passes every change of the text on
// to it; both lambdas hold the host by reference, so the host must outlive this object.
CDiagnosis::CDiagnosis(IDiagMachine& machine, IDiagHost& host, ComponentTables tables)
    : machine_(machine),
      host_(host),
      tables_(std::move(tables)),
      report_([&host] { return host.TimeOfDay(); },
              [&host](const std::string& text) { host.ReportChanged(text); }) {}

std::string UninstallerPath(const std::string& uninstallString) {
  const std::string text(TrimBlanks(uninstallString));
  if (!text.empty() && text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    return text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  return text;
}

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Step 2 fills folders_ and step 3 walks it, so this order matters; stage 100 clears the problems,
// flags and folders so a repeated Run starts fresh. Host step indices 0 to 4 are the report's STEP
// 1 to 5.
void CDiagnosis::Run() {
  DiagTrap trap(host_, "FMain", "Start");
  trap.Step(100, [&] {
    report_.ClearProblems();
    failed_.fill(false);
    folders_.clear();
  });
  trap.Step(102, [&] {
    report_.AddSep();
    report_.AddLine("STARTED Mendwell 2001 Diagnostics (" + HeadingDate(host_.Today()) + ", " +
                    OsName(machine_.OsVersion()) + ")");
    report_.AddSep();
  });
  trap.Step(104, [&] { AnalyzeSystemLibraries(); });
  trap.Step(106, [&] {
    host_.SetState(1, kStepRunning);
    AnalyzeUninstallSection();
    host_.SetState(1, failed_[1] ? kStepFailed : kStepPassed);
  });
  trap.Step(108, [&] {
    host_.SetState(2, kStepRunning);
    report_.AddLine("STEP 3: Analyzing the install directories");
    for (const std::string& folder : folders_) AnalyzeDirectory(folder);
    host_.SetState(2, failed_[2] ? kStepFailed : kStepPassed);
    // Each AnalyzeDirectory call ends with a separator; with no folder none ran, so one is added
    // here to close the section.
    if (folders_.empty()) report_.AddSep();
  });
  trap.Step(110, [&] {
    host_.SetState(3, kStepRunning);
    AnalyzeComponents();
    host_.SetState(3, failed_[3] ? kStepFailed : kStepPassed);
  });
  trap.Step(112, [&] {
    host_.SetState(4, kStepRunning);
    AnalyzeRegSettings();
    host_.SetState(4, failed_[4] ? kStepFailed : kStepPassed);
  });
  trap.Step(114, [&] { report_.WriteSummary(); });
}

// Every row is checked, even after a failure, so the report lists each bad file; only COM rows of
// step 0 belong here, while step 3 rows are left to AnalyzeComponents.
void CDiagnosis::AnalyzeSystemLibraries() {
  DiagTrap trap(host_, "FMain", "AnalyzeSystemLibraries");
  trap.Step(100, [&] { host_.SetState(0, kStepRunning); });
  trap.Step(102, [&] { report_.AddLine("STEP 1: Analyzing system libraries"); });
  trap.Step(104, [&] { failed_[0] = false; });
  for (const SystemFileRow& row : tables_.systemFiles) {
    trap.Step(106, [&] {
      if (!ValidateSystemLibrary(row.name, row.minimum, row.inSystemFolder)) failed_[0] = true;
    });
  }
  for (const ComServerRow& row : tables_.comServers) {
    if (row.step != 0) continue;
    trap.Step(108, [&] {
      if (!ValidateComComponent(row.key, row.name, row.minimum)) failed_[0] = true;
    });
  }
  trap.Step(110, [&] { report_.AddSep(); });
  trap.Step(112, [&] { host_.SetState(0, failed_[0] ? kStepFailed : kStepPassed); });
}

// Lists the subkeys of kUninstallKey under HKEY_LOCAL_MACHINE, reports each one whose name starts
// with kUninstallPrefix, and collects their uninstallers' folders into folders_ for step 3.
void CDiagnosis::AnalyzeUninstallSection() {
  DiagTrap trap(host_, "FMain", "AnalyzeUninstallSection");
  trap.Step(100, [&] {
    report_.AddLine("STEP 2: Looking for installed copies of Mendwell 2001");
    failed_[1] = false;
    folders_.clear();
  });
  CRegistry registry(machine_);
  registry.RootKey = DiagRoot::LocalMachine;
  std::vector<std::string> subKeys;
  trap.Step(102, [&] { subKeys = registry.GetAllSubKeys(kUninstallKey); });
  const std::string prefix = kUninstallPrefix;
  for (const std::string& subKey : subKeys) {
    // Only the head is upper-cased, and only ASCII letters, so the match ignores case only if
    // kUninstallPrefix is written in upper case; a name shorter than the prefix never matches.
    std::string head = subKey.substr(0, prefix.size());
    for (char& c : head) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (head != prefix) continue;
    const std::string key = std::string(kUninstallKey) + "\\" + subKey;
    trap.Step(104, [&] {
      // An entry without a usable uninstall string still gets a line of its
      // own, so that its name is not appended to the line before.
      std::string uninstall;
      bool text = true;
      // A missing value leaves text true and the string empty, so it is reported as empty; only a
      // value that VariantText cannot turn into text counts as not a text.
      if (const auto value = registry.GetValue(key, "UninstallString")) {
        if (const auto valueText = VariantText(*value))
          uninstall = *valueText;
        else
          text = false;
      }
      if (!text) {
        report_.AddLine("    The value 'UninstallString' of '" + subKey + "' is not a text");
      } else if (TrimBlanks(uninstall).empty()) {
        report_.AddLine("    The value 'UninstallString' of '" + subKey + "' is empty");
      } else {
        const std::string path = UninstallerPath(uninstall);
        const std::string folder = FolderPart(path);
        report_.AddLine("    " + folder);
        // A folder is kept only when the path has a backslash; the same folder named by two
        // entries is kept twice.
        if (!folder.empty()) folders_.push_back(folder);
        const bool exists = !path.empty() && machine_.Exists(path);
        report_.AddText(std::string(", Uninstall exists: ") + (exists ? "True" : "False"));
      }
      std::string name;
      if (const auto value = registry.GetValue(key, "DisplayName")) {
        name = VariantText(*value).value_or("");
      }
      report_.AddText(name.empty() ? std::string(", Name not available") : ", " + name);
    });
  }
  trap.Step(106, [&] {
    // The count is of folders kept, not of matching entries: an entry whose uninstaller has no
    // folder is not counted.
    if (!folders_.empty()) {
      report_.AddLine(std::to_string(folders_.size()) + " copies installed");
    } else {
      const std::string text =
          "Quiverly Mendwell 2001 does not seem to be properly installed on this machine.";
      report_.AddLine("PROBLEM: " + text);
      report_.AddProblem("NOT FIXED", text, "Uninstall key not found in the system registry.",
                         true);
      failed_[1] = true;
    }
  });
  trap.Step(108, [&] { report_.AddSep(); });
}

void CDiagnosis::AnalyzeDirectory(const std::string& folder) {
  DiagTrap trap(host_, "FMain", "AnalyzeDirectory");
  trap.Step(100, [&] { failed_[2] = false; });
  trap.Step(102, [&] { report_.AddLine("    Listing files in install directory: " + folder); });
  // A folder that cannot be listed ends only this step's lambda; the program checks below still
  // run for it.
  trap.Step(104, [&] {
    const auto entries = machine_.ListFolder(folder);
    if (!entries) {
      report_.AddLine("        The folder '" + folder + "' could not be listed");
      return;
    }
    for (const std::string& entry : *entries) {
      report_.AddLine("        " + entry);
      // Called once per entry so that the window keeps responding while a long folder is listed
      // and each file's version is read.
      host_.ProcessEvents();
      if (const auto info = machine_.ReadVersion(folder + "\\" + entry)) {
        report_.AddText(" (" + JoinVersion(FileVersionParts(*info)) + ")");
      }
    }
  });
  // Each program missing from the folder becomes its own problem and marks the step failed.
  for (const char* program : {"MwBuilder.exe", "QvPC.exe"}) {
    trap.Step(106, [&] {
      if (machine_.Exists(folder + "\\" + program)) return;
      const std::string text =
          std::string(program) + " not found into the directory where Mendwell 2001 was installed.";
      report_.AddLine(text);
      report_.AddProblem("NOT FIXED", text, "File not found.", true);
      failed_[2] = true;
    });
  }
  trap.Step(108, [&] { report_.AddSep(); });
}

void CDiagnosis::AnalyzeComponents() {
  DiagTrap trap(host_, "FMain", "AnalyzeComponents");
  trap.Step(100, [&] {
    failed_[3] = false;
    report_.AddLine("STEP 4: Analyzing components");
  });
  for (const ComServerRow& row : tables_.comServers) {
    if (row.step != 3) continue;
    trap.Step(102, [&] {
      if (!ValidateComComponent(row.key, row.name, row.minimum)) failed_[3] = true;
    });
  }
  trap.Step(104, [&] { report_.AddSep(); });
}

void CDiagnosis::AnalyzeRegSettings() {
  DiagTrap trap(host_, "FMain", "AnalyzeRegSettings");
  trap.Step(100, [&] { report_.AddLine("STEP 5: Analyzing Mendwell 2001 settings"); });
  trap.Step(102, [&] {
    CRegistry registry(machine_);
    registry.RootKey = DiagRoot::CurrentUser;
    std::string logging;
    // A Logging value under HKEY_CURRENT_USER that is missing or not text is shown as Default.
    if (const auto value = registry.GetValue(kBuilderLoggingKey, "Logging")) {
      logging = VariantText(*value).value_or("");
    }
    report_.AddLine("    Logging: " + (logging.empty() ? std::string("Default") : logging));
  });
  trap.Step(104, [&] { report_.AddSep(); });
}

}  // namespace mw::diag
