// Runs the mwbuild built next to the runner, with its settings file, error
// log and cache in a folder of the test's own, and collects what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace mw::test {

struct MwbuildResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Single quotes for the shell, for arguments with blanks or braces.
inline std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

class MwbuildRunner {
 public:
  // The settings (XDG_CONFIG_HOME), the error log (XDG_STATE_HOME), the
  // patcher's backups (XDG_DATA_HOME) and the cache (XDG_CACHE_HOME) below home.
  MwbuildRunner() = default;

  // arguments: already quoted where needed.
  MwbuildResult Run(const std::string& arguments) const { return Finish(Start(arguments)); }

  // Run in two halves, so that several runs can go at once: Start returns
  // while the program runs; Finish waits for it and collects what it printed.
  struct Running {
    FILE* pipe = nullptr;
    std::string errFile;
  };
  Running Start(const std::string& arguments) const {
    const std::string errFile = home_.File("stderr" + std::to_string(++runs_) + ".txt");
    const std::string command = "XDG_CONFIG_HOME=" + Quoted(home_.File("config")) +
                                " XDG_STATE_HOME=" + Quoted(home_.File("state")) +
                                " XDG_DATA_HOME=" + Quoted(home_.File("data")) +
                                " XDG_CACHE_HOME=" + Quoted(home_.File("cache")) + " " +
                                Quoted(MW_MWBUILD_PATH) + " " + arguments + " 2>" + Quoted(errFile);
    return {::popen(command.c_str(), "r"), errFile};
  }
  MwbuildResult Finish(const Running& running) const {
    const std::string& errFile = running.errFile;
    FILE* pipe = running.pipe;
    MwbuildResult result;
    if (!pipe) return result;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
      result.out.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (FILE* err = std::fopen(errFile.c_str(), "rb")) {
      while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, err)) {
        result.err.append(buffer, read);
      }
      std::fclose(err);
    }
    return result;
  }

  // Where the error log of the runs goes.
  std::string LogFile() const { return home_.File("state/mendwell/Mendwell Builder Log.txt"); }
  std::string SettingsFile() const { return home_.File("config/mendwell/settings.reg"); }
  // The cache folder the runs use unless told otherwise.
  std::string CacheFolder() const { return home_.File("cache/mendwell"); }
  std::string BackupsFolder() const { return home_.File("data/mendwell/Backups"); }

 private:
  TempDir home_;
  mutable int runs_ = 0;
};

}  // namespace mw::test
