/*
 * CShell starts programs through the platform layer and opens folders in the shell, turning each
 * failure into a CError of this class. LaunchProgram maps the two launch failures to their own
 * numbers and otherwise returns the program's exit code. OpenFolder looks the shell's result up in
 * kShellErrors and raises the matching entry.
 */
#include "core/engine/helpers/shell.h"

#include "core/common/error.h"

namespace mw {

namespace {

constexpr std::string_view kClass = "CShell";
constexpr std::uint32_t kFileNotFound = 0x4679;
constexpr std::uint32_t kCannotCreateProcess = 0x4685;
constexpr std::uint32_t kComponentFailure = 0x4687;

struct ShellError {
  int result;
  std::uint32_t number;
  const char* message;
};

// Maps a result of ShellOpenFolder to the error raised, with results 2 and 5 sharing one entry. A
// result not listed here, success included, raises nothing.
constexpr ShellError kShellErrors[] = {
    {2, 0x4679, "File not found"},
    {5, 0x4679, "File not found"},
    {3, 0x467A, "Path not found"},
    {8, 0x467C, "Out of memory"},
    {11, 0x4684, "Invalid EXE file or error in EXE image"},
    {26, 0x467E, "A sharing violation occurred"},
    {27, 0x467F, "Incomplete or invalid file association"},
    {28, 0x4680, "DDE timeout"},
    {29, 0x4681, "DDE transaction failed"},
    {30, 0x4682, "DDE busy"},
    {31, 0x4683, "No association for file extension"},
    {32, 0x467D, "DLL not found"},
};

template <class Operation>
auto Guard(Operation&& operation) {
  return GuardComponent(kClass, kComponentFailure, std::forward<Operation>(operation));
}

}  // namespace

int CShell::LaunchProgram(const std::string& program, const std::string& arguments,
                          const std::string& startFolder, platform::WindowShow show) {
  return Guard([&] {
    const platform::LaunchOutcome outcome =
        platform::RunProgramAndWait({program, arguments, startFolder, show});
    // Each raising case leaves through the exception, so only kNone reaches the return of the exit
    // code.
    switch (outcome.failure) {
      case platform::LaunchFailure::kProgramNotFound:
        RaiseComponentError(kClass, kFileNotFound, "File not found");
      case platform::LaunchFailure::kCannotCreate:
        RaiseComponentError(kClass, kCannotCreateProcess, "Cannot create process");
      case platform::LaunchFailure::kNone:
        break;
    }
    return outcome.exitCode;
  });
}

void CShell::OpenFolder(const std::string& folder) {
  Guard([&] {
    const int result = platform::ShellOpenFolder(folder);
    // The first matching entry raises, which ends the loop there.
    for (const ShellError& error : kShellErrors) {
      if (error.result == result) RaiseComponentError(kClass, error.number, error.message);
    }
  });
}

}  // namespace mw
