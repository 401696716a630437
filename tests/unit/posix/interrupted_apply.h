// Killing a running mwbuild apply as a crash or a power cut would stop it:
// with SIGKILL, once its journal holds a given number of lines, and folder
// snapshots (files with their bytes, folders too) to compare the results.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/engine/apply_journal.h"
#include "unit/posix/mwbuild_runner.h"

namespace mw::test {

// Relative path -> contents; a folder is "path/" with no contents.
using FolderSnapshot = std::map<std::string, std::string>;

inline FolderSnapshot SnapshotFolder(const std::string& root) {
  FolderSnapshot snapshot;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      snapshot[relative + "/"] = "";
    } else {
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      snapshot[relative] = bytes.str();
    }
  }
  return snapshot;
}

// The paths whose presence or contents differ, one a line; "" when the two
// snapshots are the same (a failure then names files, not megabytes).
inline std::string SnapshotDifferences(const FolderSnapshot& got, const FolderSnapshot& want) {
  std::string differences;
  for (const auto& [path, bytes] : got) {
    const auto other = want.find(path);
    if (other == want.end()) {
      differences += "extra " + path + "\n";
    } else if (other->second != bytes) {
      differences += "different " + path + "\n";
    }
  }
  for (const auto& [path, bytes] : want) {
    if (!got.count(path)) differences += "missing " + path + "\n";
  }
  return differences;
}

// Replaces the folder's contents by a copy of `source`, every file and
// folder writable (the shared corpus is read-only; a patcher would take that
// for the user's read-only files).
inline void ResetFolder(const std::string& folder, const std::string& source) {
  std::filesystem::remove_all(folder);
  std::filesystem::copy(source, folder, std::filesystem::copy_options::recursive);
  using std::filesystem::perms;
  std::filesystem::permissions(folder, perms::owner_write, std::filesystem::perm_options::add);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::filesystem::permissions(entry.path(), perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
}

inline std::size_t JournalLines(const std::string& journal) {
  std::ifstream file(journal, std::ios::binary);
  std::size_t lines = 0;
  for (char c; file.get(c);) lines += c == '\n';
  return lines;
}

// Runs `command` (a shell command line whose program replaces the shell with
// exec) and kills it with SIGKILL once `journal` holds `lines` lines. True
// when it was killed; false when it ended first.
inline bool RunAndKillAtJournalLine(const std::string& command, const std::string& journal,
                                    std::size_t lines) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  for (;;) {
    if (::waitpid(child, &status, WNOHANG) == child) return false;
    if (JournalLines(journal) >= lines) break;
    ::usleep(200);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

// The journal that mwbuild apply keeps for the folder of {app}.
inline std::string JournalOf(const std::string& app) {
  return app + "/" + std::string(kJournalFolderName) + "/" + std::string(kJournalFileName);
}

}  // namespace mw::test
