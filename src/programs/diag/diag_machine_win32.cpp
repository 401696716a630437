/*
 * Implements the diagnosis's machine interface against the live Windows system: registry reads,
 * environment expansion, file and folder queries, version resources, the OS version, drive types
 * and COM server registration. Text arrives and leaves as UTF-8 and is widened with
 * platform::WideText or WidePath before each wide call, then narrowed back with NarrowText.
 * Failures come back as an empty optional, an empty list, an empty string or the unchanged input.
 * Each registry call opens its own key and UniqueKey closes it.
 */
#include "programs/diag/diag_machine_win32.h"

#include <windows.h>

#include <cstring>

#include "core/common/file_finder.h"
#include "core/common/pe_version.h"
#include "platform/file_system.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"
#include "programs/diag/register_server.h"

namespace mw::diag {
namespace {

// The DiagRoot enumerator's value is used as the predefined key handle itself, zero-extended
// through uint32 to pointer width.
HKEY RootHandle(DiagRoot root) {
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<std::uint32_t>(root)));
}

// A system folder: asked with 512 characters first, then with what it needs.
std::string AskFolder(UINT(WINAPI* ask)(LPWSTR, UINT)) {
  std::wstring buffer(512, L'\0');
  UINT length = ask(buffer.data(), static_cast<UINT>(buffer.size()));
  // A result at least as large as the buffer is the size needed, including the NUL, so the call is
  // repeated with a buffer that holds it.
  if (length >= buffer.size()) {
    buffer.assign(length + 1, L'\0');
    length = ask(buffer.data(), static_cast<UINT>(buffer.size()));
  }
  // Zero means failure; a second "too small" means the path changed between calls.
  if (length == 0 || length >= buffer.size()) return {};
  buffer.resize(length);
  while (buffer.size() > 3 && buffer.back() == L'\\') buffer.pop_back();
  return platform::NarrowText(buffer);
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

}  // namespace

std::optional<RawRegistryValue> Win32DiagMachine::QueryValue(DiagRoot root, const std::string& key,
                                                             const std::string& name) {
  platform::UniqueKey handle;
  if (RegOpenKeyExW(RootHandle(root), platform::WideText(key).c_str(), 0, KEY_QUERY_VALUE,
                    handle.receive()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::wstring wideName = platform::WideText(name);
  // The first query gives the size in bytes and the second reads the data; a value that grows in
  // between is retried, and four attempts without success give nullopt.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(handle.get(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::string bytes(size, '\0');
    const LONG status = RegQueryValueExW(handle.get(), wideName.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(bytes.data()), &size);
    if (status == ERROR_MORE_DATA) continue;  // it grew in between
    if (status != ERROR_SUCCESS) return std::nullopt;
    // The second query stores the number of bytes actually written, which may be fewer than asked
    // for.
    bytes.resize(size);
    if (IsText(type)) {
      // Texts in UTF-8, their terminating NULs kept as NUL bytes.
      std::wstring units(bytes.size() / sizeof(wchar_t), L'\0');
      std::memcpy(units.data(), bytes.data(), units.size() * sizeof(wchar_t));
      bytes = platform::NarrowText(units);
    }
    // Other types, such as REG_DWORD or REG_BINARY, keep their raw bytes.
    return RawRegistryValue{type, std::move(bytes)};
  }
  return std::nullopt;
}

std::vector<std::string> Win32DiagMachine::SubKeys(DiagRoot root, const std::string& key) {
  std::vector<std::string> names;
  platform::UniqueKey handle;
  if (RegOpenKeyExW(RootHandle(root), platform::WideText(key).c_str(), 0,
                    KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, handle.receive()) != ERROR_SUCCESS) {
    return names;
  }
  // The index climbs until ERROR_NO_MORE_ITEMS; on return, length holds the name's characters
  // without the NUL.
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD length = 256;
    const LONG status =
        RegEnumKeyExW(handle.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) continue;  // a name too long for a key cannot be ours
    names.push_back(platform::NarrowText(std::wstring_view(name, length)));
  }
  return names;
}

std::string Win32DiagMachine::ExpandEnvironment(const std::string& text) {
  const std::wstring wide = platform::WideText(text);
  // With no buffer the call returns the size needed, NUL included; zero means failure and the text
  // is returned as it was.
  const DWORD size = ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
  if (size == 0) return text;
  std::wstring expanded(size, L'\0');
  const DWORD written = ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), size);
  // A result above size means the expansion grew since the first call, and the original text is
  // kept.
  if (written == 0 || written > size) return text;
  expanded.resize(written - 1);
  return platform::NarrowText(expanded);
}

bool Win32DiagMachine::Exists(const std::string& path) {
  WIN32_FIND_DATAW data;
  // A search rather than an attribute query, so a folder counts, and a pattern with wildcards
  // counts when anything matches it.
  const HANDLE find = FindFirstFileW(platform::WidePath(path).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

std::optional<FixedVersionInfo> Win32DiagMachine::ReadVersion(const std::string& path) {
  if (!platform::FileExists(path)) return std::nullopt;
  return ReadFileFixedVersionInfo(path);
}

std::optional<std::vector<std::string>> Win32DiagMachine::ListFolder(const std::string& folder) {
  WIN32_FIND_DATAW data;
  // A backslash is added unless one ends the folder already: "C:\Temp" searches "C:\Temp\*.*".
  const std::string pattern =
      folder + (folder.empty() || folder.back() != '\\' ? "\\" : "") + "*.*";
  const HANDLE find = FindFirstFileW(platform::WidePath(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    // An empty folder still has "." and ".."; nothing at all means it could not be read.
    return std::nullopt;
  }
  std::vector<std::string> names;
  do {
    const std::string name = platform::NarrowText(data.cFileName);
    // Subfolder names are listed along with file names.
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

std::vector<std::string> Win32DiagMachine::FindFiles(const std::string& root,
                                                     const std::string& name,
                                                     const std::function<void()>& each) {
  CFileFinder finder(nullptr, FinderVariant::kDiagnostics);
  // each is handed to the finder as its EnteringFolder callback.
  finder.EnteringFolder = each;
  finder.Init(name, root, true, kFinderList);
  finder.FindFiles();
  std::vector<std::string> found;
  // The finder's results are numbered from 1, and only paths for which FileExists holds are kept.
  for (std::int32_t i = 1; i <= finder.Count(); ++i) {
    const std::string path = finder.Files(i);
    if (platform::FileExists(path)) found.push_back(path);
  }
  return found;
}

bool Win32DiagMachine::CopyReplacing(const std::string& source, const std::string& target) {
  return platform::CopyFileReplacing(source, target);
}

std::string Win32DiagMachine::SystemDirectory() { return AskFolder(GetSystemDirectoryW); }
std::string Win32DiagMachine::WindowsDirectory() { return AskFolder(GetWindowsDirectoryW); }

std::optional<OsVersionRecord> Win32DiagMachine::OsVersion() {
  // The extended structure is tried first; if GetVersionExA rejects its size, the plain structure
  // is used instead.
  OSVERSIONINFOEXA extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended))) {
    return OsVersionRecord{extended.dwPlatformId, extended.dwMajorVersion, extended.dwMinorVersion};
  }
  OSVERSIONINFOA plain{};
  plain.dwOSVersionInfoSize = sizeof plain;
  if (GetVersionExA(&plain)) {
    return OsVersionRecord{plain.dwPlatformId, plain.dwMajorVersion, plain.dwMinorVersion};
  }
#pragma GCC diagnostic pop
  return std::nullopt;
}

std::int32_t Win32DiagMachine::DriveType(char letter) {
  // The cast through unsigned char keeps letters above 127 from sign-extending; 'C' becomes the
  // root "C:\".
  const wchar_t root[] = {static_cast<wchar_t>(static_cast<unsigned char>(letter)), L':', L'\\',
                          L'\0'};
  return static_cast<std::int32_t>(GetDriveTypeW(root));
}

std::int32_t Win32DiagMachine::RegisterServer(const std::string& path) {
  // pump_ is passed on to run while the registration is awaited, and Register's result is returned
  // unchanged.
  CRegisterServer server(pump_);
  server.Init(path);
  return server.Register();
}

}  // namespace mw::diag
