// The patcher runtime (the Update Wizard): reads the update that the builder
// appended to this very file and applies it, with the wizard's pages or, with
// /S, unattended.
#include <windows.h>

#include <objbase.h>

#include <exception>

#include "core/common/error.h"
#include "core/engine/apply_journal.h"
#include "core/engine/patcher_reader.h"
#include "core/runtime/patcher_command_line.h"
#include "platform/command_line.h"
#include "platform/file_system.h"
#include "programs/runtime/known_folders.h"
#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/runtime_text.h"
#include "programs/runtime/update_session.h"
#include "programs/runtime/update_wizard.h"

namespace mw::runtime {
namespace {

int ShowUsage(const PatcherCommandLine& line) {
  const std::string program = platform::ProgramPath();
  const std::string name = program.substr(program.find_last_of('\\') + 1);
  MessageBoxW(nullptr, FormatText(IDS_USAGE, {name}).c_str(), LoadText(IDS_TITLE).c_str(),
              MB_OK | (line.unknownArgument.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
  return line.unknownArgument.empty() ? 0 : kExitBadCommandLine;
}

// A patcher that cannot be read is refused before anything is touched.
int RefuseDamaged(const PatcherCommandLine& line, const std::string& reason) {
  if (line.silent) {
    if (line.logFile) ApplyLog(true, *line.logFile).Line("Refused: " + reason);
  } else {
    MessageBoxW(nullptr, FormatText(IDS_DAMAGED, {reason}).c_str(), LoadText(IDS_TITLE).c_str(),
                MB_OK | MB_ICONERROR);
  }
  return static_cast<int>(PatcherExitCode::kRefused);
}

int Run(const PatcherCommandLine& line) {
  if (line.showUsage) return ShowUsage(line);

  UpdateSession session;
  session.silent = line.silent;
  session.patcherPath = platform::ProgramPath();
  try {
    session.data = ReadPatcherFile(session.patcherPath);
    session.patcher = platform::FileSource::Open(session.patcherPath);
  } catch (const CError& error) {
    return RefuseDamaged(line, error.Description());
  }

  const PatcherHeader& header = session.data.header;
  session.options.folders = SystemFolders();
  session.options.createBackups = header.CreateBackupsCheckboxSet;
  session.options.writeLog = header.CreateLogCheckboxSet || line.logFile.has_value();
  session.options.logFile = line.logFile.value_or("");
  session.appFolder = line.appFolder.value_or(session.DefaultAppFolder());

  if (line.silent) {
    RuntimeHost host(nullptr, true, {});
    ApplySession(session, host);
    return session.exitCode;
  }
  RunUpdateWizard(session);
  return session.exitCode;
}

}  // namespace
}  // namespace mw::runtime

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  mw::SetProgramName("UpdateWizard");
  // In-process servers registered by the items expect an initialised apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const mw::PatcherCommandLine line =
      mw::ParsePatcherCommandLine(mw::platform::ProcessArgumentText());
  int exitCode = static_cast<int>(mw::PatcherExitCode::kRolledBack);
  try {
    exitCode = mw::runtime::Run(line);
  } catch (const std::exception& failure) {
    if (!line.silent)
      MessageBoxW(nullptr, mw::runtime::Widen(failure.what()).c_str(), L"Update Wizard",
                  MB_OK | MB_ICONERROR);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}

// The C library's handler of a math error writes a message to the standard
// error stream, which a window program has not got, and brings its formatted
// output and texts into the program for that (half a kilobyte of the 32-bit
// runtime); this one leaves each error to its usual result, as that handler
// does after its message.
extern "C" int _matherr(struct _exception*) { return 0; }

// The start-up code fixes up the references to a library's data that the
// linker resolved without the import's address (pseudo-relocations), with
// over a kilobyte of code and error texts. The runtime's link refuses to make
// such references (--disable-auto-import fails it instead), so there is
// nothing to fix up.
extern "C" void _pei386_runtime_relocator() {}
