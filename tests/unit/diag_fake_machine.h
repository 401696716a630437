// A scripted machine and host for the diagnosis tests: registry keys,
// files with versions, drives and registration results are set up by each
// test, and everything the run asks or changes is recorded.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/strings.h"
#include "core/diag/diag_seams.h"

namespace mw::diag::testing {

// Packs the four 16-bit parts high half first: Version(6, 0, 81, 76) gives fileVersionMS
// 0x00060000 and fileVersionLS 0x0051004C; the product version is set to the same pair.
inline FixedVersionInfo Version(std::uint16_t a, std::uint16_t b, std::uint16_t c,
                                std::uint16_t d) {
  FixedVersionInfo info;
  info.fileVersionMS = (std::uint32_t{a} << 16) | b;
  info.fileVersionLS = (std::uint32_t{c} << 16) | d;
  info.productVersionMS = info.fileVersionMS;
  info.productVersionLS = info.fileVersionLS;
  return info;
}

// Keys are kept in keys_ as "<root number>\<key>" with their case as first added, and matched
// without case; values are stored under the lower-cased id and the lower-cased value name, so
// every lookup ignores case.
class FakeMachine : public IDiagMachine {
 public:
  struct File {
    std::string path;
    std::optional<FixedVersionInfo> version;
  };

  // Registry.
  void SetString(DiagRoot root, const std::string& key, const std::string& name,
                 const std::string& text, std::uint32_t type = 1) {
    AddKey(root, key);
    // The text is stored with one trailing NUL, the way string data is laid out in the registry;
    // the type defaults to 1 unless the caller passes another.
    values_[Id(root, key)][ToLower(name)] = RawRegistryValue{type, text + std::string(1, '\0')};
  }
  void SetRaw(DiagRoot root, const std::string& key, const std::string& name,
              RawRegistryValue value) {
    AddKey(root, key);
    values_[Id(root, key)][ToLower(name)] = std::move(value);
  }
  void AddKey(DiagRoot root, const std::string& key) {
    // A key differing from a known one only in case is not added twice. The recursion adds every
    // parent too, so "Software\A\B" also registers "Software\A" and "Software", and SubKeys can
    // walk down from any level.
    const std::string id = std::to_string(static_cast<std::uint32_t>(root)) + "\\" + key;
    for (const std::string& known : keys_) {
      if (EqualsNoCase(known, id)) return;
    }
    keys_.push_back(id);
    const std::size_t slash = key.find_last_of('\\');
    if (slash != std::string::npos) AddKey(root, key.substr(0, slash));
  }

  // Files: exists with or without a version.
  void AddFile(const std::string& path, std::optional<FixedVersionInfo> version) {
    files_[ToLower(path)] = File{path, version};
  }
  void AddFolder(const std::string& path) { folders_.insert(ToLower(path)); }
  void SetDriveType(char letter, std::int32_t type) { drives_[letter] = type; }

  // Returns nullopt both when the key was never given a value and when the name is absent; the key
  // and the name are matched without case.
  std::optional<RawRegistryValue> QueryValue(DiagRoot root, const std::string& key,
                                             const std::string& name) override {
    const auto k = values_.find(Id(root, key));
    if (k == values_.end()) return std::nullopt;
    const auto v = k->second.find(ToLower(name));
    if (v == k->second.end()) return std::nullopt;
    return v->second;
  }
  std::vector<std::string> SubKeys(DiagRoot root, const std::string& key) override {
    std::vector<std::string> names;
    const std::string prefix = Id(root, key) + "\\";  // lower case; compared without case
    // Only direct children qualify: after the prefix the rest must hold no further backslash.
    // Names keep the case the key was added with.
    for (const std::string& id : keys_) {
      if (id.size() > prefix.size() && EqualsNoCase(id.substr(0, prefix.size()), prefix) &&
          id.find('\\', prefix.size()) == std::string::npos) {
        names.push_back(id.substr(prefix.size()));
      }
    }
    return names;
  }
  std::string ExpandEnvironment(const std::string& text) override {
    std::string out = text;
    const std::string var = "%SystemRoot%";
    // Only the exact spelling "%SystemRoot%" is replaced, at every occurrence; any other variable
    // or spelling is left as it is.
    for (std::size_t at; (at = out.find(var)) != std::string::npos;)
      out.replace(at, var.size(), "C:\\WINDOWS");
    return out;
  }
  bool Exists(const std::string& path) override {
    return files_.count(ToLower(path)) > 0 || folders_.count(ToLower(path)) > 0;
  }
  // Every call is counted, also for missing files, so tests can tell how often versions were read;
  // an unknown file and a file added without a version both give nullopt.
  std::optional<FixedVersionInfo> ReadVersion(const std::string& path) override {
    ++versionReads;
    const auto f = files_.find(ToLower(path));
    return f == files_.end() ? std::nullopt : f->second.version;
  }
  std::optional<std::vector<std::string>> ListFolder(const std::string& folder) override {
    // The folder is lower-cased before the lookup, so entries put in unlistable must be lower case
    // to take effect.
    if (unlistable.count(ToLower(folder))) return std::nullopt;
    std::vector<std::string> names;
    const std::string prefix = ToLower(folder) + "\\";
    // Only files directly inside the folder are listed, not subfolders or folders added with
    // AddFolder; each name is cut from the stored path, whose length equals the lower-cased id's,
    // so it keeps its case.
    for (const auto& [id, file] : files_) {
      if (id.size() > prefix.size() && id.compare(0, prefix.size(), prefix) == 0 &&
          id.find('\\', prefix.size()) == std::string::npos) {
        names.push_back(file.path.substr(prefix.size()));
      }
    }
    return names;
  }
  std::vector<std::string> FindFiles(const std::string& root, const std::string& name,
                                     const std::function<void()>& each) override {
    // The search is recorded before the vanishing-drive check, so a throwing search still shows in
    // searches; the check uses the first character of root as given, with its case.
    searches.push_back(root + name);
    if (vanishingDrives.count(root[0])) throw std::runtime_error("The device is not ready.");
    std::vector<std::string> found;
    // each() runs once per known file, matching or not. When a path has no backslash, find_last_of
    // gives npos and npos + 1 wraps to 0, so the whole path is compared with the name.
    for (const auto& [id, file] : files_) {
      const std::size_t slash = file.path.find_last_of('\\');
      if (EqualsNoCase(file.path.substr(0, root.size()), root) &&
          EqualsNoCase(file.path.substr(slash + 1), name)) {
        found.push_back(file.path);
      }
      each();
    }
    return found;
  }
  bool CopyReplacing(const std::string& source, const std::string& target) override {
    // The attempt is recorded even when failCopies makes it fail. On success the target takes the
    // source's version; files_.at throws std::out_of_range for a source never added.
    copies.push_back(source + " -> " + target);
    if (failCopies) return false;
    AddFile(target, files_.at(ToLower(source)).version);
    return true;
  }
  std::string SystemDirectory() override { return "C:\\WINDOWS\\system32"; }
  std::string WindowsDirectory() override { return "C:\\WINDOWS"; }
  std::optional<OsVersionRecord> OsVersion() override { return OsVersionRecord{2, 6, 1}; }
  std::int32_t DriveType(char letter) override {
    const auto d = drives_.find(letter);
    // Letters never set report kDriveNoRoot.
    return d == drives_.end() ? kDriveNoRoot : d->second;
  }
  std::int32_t RegisterServer(const std::string& path) override {
    registrations.push_back(path);
    return registerResult;
  }

  // Public switches set up by tests and records read by them after the run.
  std::set<std::string> unlistable;
  std::set<char> vanishingDrives;
  bool failCopies = false;
  std::int32_t registerResult = kRegRegistered;
  std::vector<std::string> searches;
  std::vector<std::string> copies;
  std::vector<std::string> registrations;
  int versionReads = 0;

 private:
  // Lower-cases the key, which is why values_ holds lower-case ids while keys_ keeps the original
  // case.
  static std::string Id(DiagRoot root, const std::string& key) {
    return std::to_string(static_cast<std::uint32_t>(root)) + "\\" + ToLower(key);
  }
  std::vector<std::string> keys_;
  std::map<std::string, std::map<std::string, RawRegistryValue>> values_;
  std::map<std::string, File> files_;
  std::set<std::string> folders_;
  std::map<char, std::int32_t> drives_;
};

class ScriptedHost : public IDiagHost {
 public:
  // The fixed date and the time "10:00:00" keep report stamps predictable; ReportLines below
  // strips that stamp.
  DiagDate Today() override { return {2003, 12, 5}; }
  std::string TimeOfDay() override { return "10:00:00"; }
  void SetState(int step, StepState state) override {
    // Each change is recorded as "step:state", with the state's numeric value.
    states.push_back(std::to_string(step) + ":" + std::to_string(state));
  }
  void ReportChanged(const std::string& report) override { lastReport = report; }
  std::int32_t Ask(const QuestionBox& box) override {
    questions.push_back(box);
    // Answers are used front first; each box is recorded even after the scripted answers run out.
    const std::int32_t answer = answers.empty() ? 1 : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return answer;
  }
  void ProcessEvents() override { ++events; }
  void ShowApplicationError(const std::string& text) override { errors.push_back(text); }

  std::vector<std::int32_t> answers;  // 0 yes, 1 no; "no" when exhausted
  std::vector<QuestionBox> questions;
  std::vector<std::string> states;
  std::vector<std::string> errors;
  std::string lastReport;
  int events = 0;
};

// The report's lines without their time stamps ("10:00:00: " and the blank
// before it); separators as they are.
inline std::vector<std::string> ReportLines(const std::string& report) {
  std::vector<std::string> lines;
  for (const std::string& line : Split(report, "\r\n")) {
    std::string text = line;
    // Lines after the first start with one blank before the stamp; dropping it first lets the
    // stamp check line up for every line.
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    const std::string stamp = "10:00:00: ";
    if (text.compare(0, stamp.size(), stamp) == 0) text.erase(0, stamp.size());
    lines.push_back(text);
  }
  return lines;
}

}  // namespace mw::diag::testing
