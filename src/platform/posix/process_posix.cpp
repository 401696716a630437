#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/command_line.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace mw::platform {

namespace {

// The descriptors a child must not inherit: everything above stderr, except
// the pipe that reports a failed exec (closed by exec itself). close_range
// does it in two calls; the loop is for kernels without it.
void CloseInheritedDescriptors(int keep) {
  const bool below = keep <= 3 || ::close_range(3, static_cast<unsigned>(keep) - 1, 0) == 0;
  if (below && ::close_range(static_cast<unsigned>(keep) + 1, ~0u, 0) == 0) return;
  const long limit = ::sysconf(_SC_OPEN_MAX);
  const int last = limit > 0 && limit < 65536 ? static_cast<int>(limit) : 65536;
  for (int fd = 3; fd < last; ++fd) {
    if (fd != keep) ::close(fd);
  }
}

// Runs a prepared argument vector; the exec error, if any, comes back through
// a close-on-exec pipe so that "cannot start" differs from "ended badly".
LaunchOutcome SpawnAndWait(const std::string& program, std::vector<std::string>& arguments,
                           const std::string& startFolder) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) return {LaunchFailure::kCannotCreate, 0};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(errorPipe[0]);
    ::close(errorPipe[1]);
    return {LaunchFailure::kCannotCreate, 0};
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    CloseInheritedDescriptors(errorPipe[1]);
    if (startFolder.empty() || ::chdir(startFolder.c_str()) == 0) {
      ::execv(program.c_str(), argv.data());
    }
    const int error = errno;
    [[maybe_unused]] const auto written = ::write(errorPipe[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(errorPipe[1]);
  int childError = 0;
  ssize_t got;
  do {
    got = ::read(errorPipe[0], &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  ::close(errorPipe[0]);
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (got > 0) return {LaunchFailure::kCannotCreate, 0};
  if (waited < 0) return {LaunchFailure::kNone, -1};
  if (WIFEXITED(status)) return {LaunchFailure::kNone, WEXITSTATUS(status)};
  return {LaunchFailure::kNone, 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0)};
}

}  // namespace

LaunchOutcome RunProgramAndWait(const ProgramLaunch& launch) {
  if (!FileExists(launch.program)) return {LaunchFailure::kProgramNotFound, 0};
  const std::string program = ToNativePath(launch.program);
  std::vector<std::string> arguments = SplitArgumentText(launch.argumentText);
  arguments.insert(arguments.begin(), program);
  const std::string folder = launch.startFolder.empty() ? "" : ToNativePath(launch.startFolder);
  return SpawnAndWait(program, arguments, folder);
}

std::string ExecutableFileName(std::string_view baseName) { return std::string(baseName); }

int ShellOpenFolder(const std::string& folder) {
  constexpr int kPathNotFound = 3;
  constexpr int kNoAssociation = 31;
  constexpr int kStarted = 33;
  if (!FolderExists(folder)) return kPathNotFound;
  for (const char* candidate : {"/usr/bin/xdg-open", "/bin/xdg-open", "/usr/local/bin/xdg-open"}) {
    if (!FileExists(candidate)) continue;
    std::vector<std::string> arguments = {candidate, ToNativePath(folder)};
    // xdg-open returns once it has handed the folder to the file manager.
    const LaunchOutcome outcome = SpawnAndWait(candidate, arguments, "");
    return outcome.failure == LaunchFailure::kNone ? kStarted : kNoAssociation;
  }
  return kNoAssociation;
}

}  // namespace mw::platform
