// What the diagnosis stands on: the machine it examines and the window (or
// console) that shows it.
//
// IDiagMachine is implemented by the Windows program over the real registry,
// file system, drives and COM registration, and by the tests with a scripted
// machine. IDiagHost is implemented by the main window (step icons, the
// question box, the error box, message processing), by the unattended report
// mode and by the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/pe_version.h"

namespace mw::diag {

enum class DiagRoot : std::uint32_t {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
};

// A registry value as stored: its registry type and its raw bytes.
struct RawRegistryValue {
  std::uint32_t type = 0;
  std::string bytes;
};

// Drive types as the operating system numbers them.
enum DriveType : std::int32_t {
  kDriveUnknown = 0,
  kDriveNoRoot = 1,
  kDriveRemovable = 2,
  kDriveFixed = 3,
  kDriveRemote = 4,
  kDriveCdRom = 5,
  kDriveRamDisk = 6,
};

// The system's version record, as much as OsName needs.
struct OsVersionRecord {
  std::uint32_t platformId = 0;  // 1 the Windows 95 family, 2 NT
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
};

// Result codes of a server registration (CRegisterServer).
enum RegisterResult : std::int32_t {
  kRegNoFile = 0,
  kRegCannotLoad = 1,
  kRegNoEntryPoint = 2,
  kRegFailed = 3,
  kRegRegistered = 4,
  kRegUnregistered = 5,
  kRegUnregisterTimedOut = 6,
};

class IDiagMachine {
 public:
  virtual ~IDiagMachine() = default;

  // Registry. nullopt when the key cannot be opened or has no such value.
  virtual std::optional<RawRegistryValue> QueryValue(DiagRoot root, const std::string& key,
                                                     const std::string& name) = 0;
  // The direct subkeys' names in enumeration order; empty when the key cannot be opened.
  virtual std::vector<std::string> SubKeys(DiagRoot root, const std::string& key) = 0;
  // %NAME% references replaced by the environment's values.
  virtual std::string ExpandEnvironment(const std::string& text) = 0;

  // Files. True when a directory search finds an entry (a folder counts).
  virtual bool Exists(const std::string& path) = 0;
  // The fixed version information of a file; nullopt when it has none or
  // cannot be read.
  virtual std::optional<FixedVersionInfo> ReadVersion(const std::string& path) = 0;
  // The names of a folder's entries (pattern "*.*", no subfolders) in the
  // system's order, without "." and ".."; nullopt when it cannot be listed.
  virtual std::optional<std::vector<std::string>> ListFolder(const std::string& folder) = 0;
  // Every file named `name` under `root` (a drive's root folder, ending with a
  // backslash) and its subfolders, as full paths; `each` is called after
  // every folder so that the window stays alive. May throw when the drive
  // goes away.
  virtual std::vector<std::string> FindFiles(const std::string& root, const std::string& name,
                                             const std::function<void()>& each) = 0;
  // Copies source over target: a temporary file beside the target, then a
  // rename, so the target is never half written. False on any failure.
  virtual bool CopyReplacing(const std::string& source, const std::string& target) = 0;

  // Environment.
  virtual std::string SystemDirectory() = 0;   // without trailing backslash, "" unknown
  virtual std::string WindowsDirectory() = 0;  // likewise
  virtual std::optional<OsVersionRecord> OsVersion() = 0;
  // The drive type of letter + ":\".
  virtual std::int32_t DriveType(char letter) = 0;

  // Registers a server file (RegisterResult).
  virtual std::int32_t RegisterServer(const std::string& path) = 0;
};

// Local date for the run's heading and the time of day for every line.
struct DiagDate {
  int year = 0;
  int month = 1;  // 1..12
  int day = 1;
};

// The repair question (the program's own message box).
struct QuestionBox {
  std::string caption;
  std::string title;
  std::string text;
  std::int32_t imageType = 3;  // 0 information, 1 warning, 2 critical, 3 question
  std::string button1;
  std::string button2;
  bool showDontAskAgain = false;
};

enum StepState : std::int32_t { kStepRunning = 0, kStepFailed = 1, kStepPassed = 2 };

class IDiagHost {
 public:
  virtual ~IDiagHost() = default;
  virtual DiagDate Today() = 0;
  // The current time of day in the system's time format.
  virtual std::string TimeOfDay() = 0;
  // Step icons and captions; the window pauses and blinks here.
  virtual void SetState(int step, StepState state) = 0;
  // The report text changed (the window shows it).
  virtual void ReportChanged(const std::string& report) = 0;
  // Shows the question; 0 for the first button, 1 for the second.
  virtual std::int32_t Ask(const QuestionBox& box) = 0;
  // Lets pending window messages run.
  virtual void ProcessEvents() = 0;
  // The "Application error" box (or its unattended equivalent).
  virtual void ShowApplicationError(const std::string& text) = 0;
};

}  // namespace mw::diag
