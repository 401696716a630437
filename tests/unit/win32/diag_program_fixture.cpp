/*
 * Provides the helpers shared by the diagnostics program's tests. They start a program with its
 * output captured in a file, find that program's dialogs, read their text in the ANSI code page,
 * save pictures of them, strip time stamps from report lines, and prepare the machine by
 * installing or removing the suite or by rewriting a file's version resource. WaitFor is the
 * polling loop the other helpers are used with: callers hand it a lambda built on FindDialog or
 * ItemText, and it retries every 50 ms. RemoveInstallation deletes what InstallSuite writes under
 * HKEY_LOCAL_MACHINE, plus any other uninstall entry whose name begins with the suite's name.
 */
#include "unit/win32/diag_program_fixture.h"

#include <cstdlib>
#include <cstring>

#include "core/common/strings.h"
#include "gui/png_file.h"
#include "platform/file_system.h"
#include "platform/win32/handle.h"

#include <gtest/gtest.h>

namespace mw::diag::test {

// When MW_ARTEFACTS is unset or empty, an artefacts folder beside the runner is used. The folder
// is created on every call, so the caller can write into it at once.
std::string ArtefactFolder() {
  const char* folder = std::getenv("MW_ARTEFACTS");
  const std::string path = folder && *folder ? folder : platform::ProgramFolder() + "\\artefacts";
  platform::CreateFolders(path);
  return path;
}

std::string MwDiagPath() { return platform::ProgramFolder() + "\\MwDiag.exe"; }

// GetTickCount differences are unsigned, so the elapsed time stays right when the counter wraps.
// With the default 20000 ms and 50 ms naps, a search is tried about 400 times.
HWND WaitFor(const std::function<HWND()>& found, DWORD patience) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < patience) {
    if (HWND window = found()) return window;
    Sleep(50);
  }
  return nullptr;
}

namespace {

// Carries the criteria into the enumeration callback and the match back out; found stays null when
// nothing matches.
struct WindowSearch {
  DWORD processId;
  HWND owner;
  const wchar_t* caption;
  HWND found;
};

// EnumWindows visits top-level windows only, and returning FALSE stops it at the first match, so
// among several matching dialogs the first in enumeration order wins. #32770 is the standard
// dialog class, and a null caption accepts any caption.
BOOL CALLBACK MatchDialog(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  wchar_t caption[256] = {};
  GetWindowTextW(window, caption, 256);
  if (process == search->processId && IsWindowVisible(window) &&
      std::wstring(className) == L"#32770" && GetWindow(window, GW_OWNER) == search->owner &&
      (!search->caption || std::wstring(caption) == search->caption)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FindDialog(DWORD processId, HWND owner, const wchar_t* caption) {
  WindowSearch search{processId, owner, caption, nullptr};
  EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WindowText(HWND window) {
  // The reported length may exceed the text actually copied, so the buffer is sized from it plus a
  // terminator and then cut at the first zero.
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(wcslen(text.c_str()));
  // Two bytes per character plus one leave room for double-byte ANSI code pages.
  std::string ansi(text.size() * 2 + 1, '\0');
  const int size =
      WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), ansi.data(),
                          static_cast<int>(ansi.size()), nullptr, nullptr);
  // A failed conversion returns 0, which leaves an empty string.
  ansi.resize(size > 0 ? size : 0);
  return ansi;
}

std::string ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

void Photograph(HWND window, const std::string& name) {
  Sleep(300);  // lets the window finish painting
  EXPECT_TRUE(mw::test::SaveWindowAsPng(window, ArtefactFolder() + "\\" + name + ".png")) << name;
}

int RunProgram(const std::string& commandLine, std::string* output, DWORD patience) {
  // The child writes stdout and stderr into this file through an inheritable handle. That is why
  // the security attributes set bInheritHandle and CreateProcessA is told to inherit handles.
  const std::string outputPath = platform::TempFolder() + "mwdiag-output.txt";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  platform::UniqueHandle file(CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                          &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file.get();
  startup.hStdError = file.get();
  PROCESS_INFORMATION process{};
  // CreateProcessA may write into the command line buffer, so it gets a modifiable copy.
  std::string line = commandLine;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return -1;
  }
  platform::UniqueHandle processHandle(process.hProcess), thread(process.hThread);
  // A process still running when the patience runs out is killed with exit code 99, and the call
  // reports -1, the same as a failed start.
  if (WaitForSingleObject(process.hProcess, patience) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  // The runner's write handle is closed before the output file is read back.
  file.reset();
  if (output) *output = platform::ReadWholeFile(outputPath).value_or("");
  return static_cast<int>(code);
}

// Example: "stamp: STEP 1: Analyzing system libraries" becomes "STEP 1: Analyzing system
// libraries", because only the text up to the first ": " is cut. An empty line, a line of only
// spaces and dashes, or a line without ": " is kept as it is.
std::vector<std::string> ReportLines(const std::string& report) {
  std::vector<std::string> lines;
  for (const std::string& line : Split(report, "\r\n")) {
    const std::size_t stamp = line.find(": ");
    if (line.find_first_not_of(" -") == std::string::npos || stamp == std::string::npos) {
      lines.push_back(line);
    } else {
      lines.push_back(line.substr(stamp + 2));
    }
  }
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

namespace {

const char* const kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char* const kLinkLabelClass =
    "SOFTWARE\\Classes\\CLSID\\{2655BE63-1A39-4225-847E-114F1FD2F382}";

}  // namespace

void RemoveInstallation() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstall, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    std::vector<std::string> ours;
    char name[256];
    // Names are gathered first and deleted after the enumeration, because deleting subkeys while
    // enumerating by index shifts the indices and skips entries.
    for (DWORD index = 0;; ++index) {
      // RegEnumKeyExA overwrites length with the number of characters copied, so it is reset to
      // the buffer size each round.
      DWORD length = sizeof name;
      if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS) {
        break;
      }
      // Only the first 22 characters, the length of the suite's name, are compared, ignoring case,
      // so entries with any suffix such as _is1 match.
      if (EqualsNoCase(std::string(name).substr(0, 22), "Quiverly Mendwell 2001")) {
        ours.push_back(name);
      }
    }
    for (const std::string& name : ours) RegDeleteTreeA(key, name.c_str());
    RegCloseKey(key);
  }
  // The control library's class registration is removed whether or not an uninstall entry was
  // found.
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLinkLabelClass);
}

void InstallSuite(const std::string& folder) {
  ASSERT_TRUE(platform::CreateFolders(folder));
  // Only files that exist beside the runner are copied; a missing one is skipped rather than
  // failing the install.
  for (const char* file : {"QvPC.exe", "QvSupportCtls.ocx", "MwBuilder.exe"}) {
    const std::string source = platform::ProgramFolder() + "\\" + file;
    if (platform::FileExists(source)) {
      ASSERT_TRUE(platform::CopyFileReplacing(source, folder + "\\" + file)) << file;
    }
  }
  const std::string key = std::string(kUninstall) + "\\Quiverly Mendwell 2001_is1";
  const std::string uninstall = "\"" + folder + "\\unins000.exe\"";
  const std::string name = "Quiverly Mendwell 2001";
  // The sizes count the terminating zero, which REG_SZ data includes.
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), "UninstallString", REG_SZ, uninstall.c_str(),
                  static_cast<DWORD>(uninstall.size() + 1));
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), "DisplayName", REG_SZ, name.c_str(),
                  static_cast<DWORD>(name.size() + 1));
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  // regsvr32 runs with /s so it shows no message box, and its exit code is expected to be 0.
  EXPECT_EQ(RunProgram("\"" + std::string(system) + "\\regsvr32.exe\" /s \"" + folder +
                           "\\QvSupportCtls.ocx\"",
                       nullptr, kPatience),
            0);
}

bool SetFileVersion(const std::string& path, WORD a, WORD b, WORD c, WORD d) {
  // Example: SetFileVersion(path, 9, 0, 0, 0) writes 0x00090000 as the most significant word of
  // the file version and 0 as the least significant.
  auto data = platform::ReadWholeFile(path);
  if (!data) return false;
  const char signature[] = {'\xBD', '\x04', '\xEF', '\xFE'};
  // The fixed information follows the resource's "VS_VERSION_INFO" key
  // (UTF-16); the signature's bytes may also occur earlier, in code.
  const std::string key("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0", 30);
  // The key's 15 UTF-16 characters are 30 bytes, given as an explicit length because the literal
  // is full of zero bytes.
  const std::size_t keyAt = data->find(key);
  if (keyAt == std::string::npos) return false;
  const std::size_t at = data->find(std::string(signature, 4), keyAt);
  // The 16 bytes checked span the signature, the structure version and the two version words,
  // which are written at offsets 8 and 12.
  if (at == std::string::npos || at + 16 > data->size()) return false;
  const DWORD ms = (DWORD{a} << 16) | b;
  const DWORD ls = (DWORD{c} << 16) | d;
  std::memcpy(data->data() + at + 8, &ms, 4);
  std::memcpy(data->data() + at + 12, &ls, 4);
  return platform::WriteWholeFile(path, *data);
}

}  // namespace mw::diag::test
