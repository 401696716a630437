// The diagnosis run: the five steps, their checks and repairs, and the
// report they write. Everything the main window shows of a run comes from
// here; the window only mirrors it through IDiagHost.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/diag/component_tables.h"
#include "core/diag/diag_seams.h"
#include "core/diag/report.h"

namespace mw::diag {

inline constexpr int kStepCount = 5;

class CDiagnosis {
 public:
  CDiagnosis(IDiagMachine& machine, IDiagHost& host, ComponentTables tables);

  // The run of Start after its window part: the heading, the five steps and
  // the summary. Every procedure traps its own failures (the error box) and
  // the run goes on.
  void Run();

  void AnalyzeSystemLibraries();
  void AnalyzeUninstallSection();
  void AnalyzeDirectory(const std::string& folder);
  void AnalyzeComponents();
  void AnalyzeRegSettings();

  bool ValidateSystemLibrary(const std::string& name, const std::string& minimum,
                             bool inSystemFolder);
  bool ValidateComComponent(const std::string& key, const std::string& name,
                            const std::string& minimum);
  std::string SearchForNewestComponent(const std::string& name);
  bool SearchAndCopyProperVersion(const std::string& name, const std::string& minimum,
                                  const std::string& folder);
  bool SearchAndRegProperVersion(const std::string& name, const std::string& minimum);

  CDiagReport& Report() { return report_; }
  const CDiagReport& Report() const { return report_; }
  bool StepFailed(int step) const { return failed_.at(static_cast<std::size_t>(step)); }
  const std::vector<std::string>& InstallationFolders() const { return folders_; }

 private:
  // The version of an existing file against its minimum: a report line for
  // each outcome; `repair` is tried when the file is too old. okPrefix
  // starts the line of a file that passes ("The component '").
  bool CheckInstalledVersion(const std::string& path, const std::string& name,
                             const std::string& minimum, const std::string& okPrefix,
                             const std::function<bool()>& repair);
  bool AskYes(const std::string& title, const std::string& text);

  IDiagMachine& machine_;
  IDiagHost& host_;
  ComponentTables tables_;
  CDiagReport report_;
  std::array<bool, kStepCount> failed_{};
  std::vector<std::string> folders_;
  std::string lastProblem_;
};

// The uninstall entries' key, and the name our installer's entries start with.
inline constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* kUninstallPrefix = "QUIVERLY MENDWELL 2001";
// Where the builder keeps its "Logging" setting.
inline constexpr const char* kBuilderLoggingKey = "SOFTWARE\\Quiverly\\Mendwell 2001\\Settings\\EH";

// The uninstaller's path in an uninstall string: the text between the
// quotes when it starts with one, else the whole text without surrounding
// blanks (an unquoted string cannot be split reliably).
std::string UninstallerPath(const std::string& uninstallString);

// The text before the last backslash ("" when there is none).
std::string FolderPart(const std::string& path);

}  // namespace mw::diag
