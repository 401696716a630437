// The layout files Layout.atb and Layout.cfg: where they live, written whole
// or not at all, and read only when whole.
#include <shlobj.h>

#include <optional>

#include "programs/builder/ui/command_bar.h"
#include "programs/builder/ui/command_bar_state.h"

namespace mw::builder {

namespace {

// Files this small are all a layout can be; anything larger is not ours.
constexpr DWORD kMaxLayoutFileSize = 64 * 1024;

std::string Join(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + std::string(name);
}

std::optional<std::string> ReadWhole(const std::string& path) {
  HANDLE file = CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> text;
  const DWORD size = GetFileSize(file, nullptr);
  if (size != INVALID_FILE_SIZE && size <= kMaxLayoutFileSize) {
    std::string bytes(size, '\0');
    DWORD read = 0;
    if (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size) text = std::move(bytes);
  }
  CloseHandle(file);
  return text;
}

// Writes beside the target and then replaces it, so that a failure leaves
// the old file (or none), never a cut one.
bool WriteWhole(const std::string& path, const std::string& text) {
  const std::wstring target = WideText(path);
  const std::wstring temporary = target + L".new";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (complete && MoveFileExW(temporary.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileW(temporary.c_str());
  return false;
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(WideText(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The program's folder first; the user's when that fails. A copy in the
// user's folder would shadow the program's on the next start: it goes once
// the program's folder holds the file again.
bool SaveFile(const LayoutLocation& location, std::string_view name, const std::string& text) {
  const std::string inProgram = Join(location.programFolder, name);
  const std::string inUser = location.userFolder.empty() ? "" : Join(location.userFolder, name);
  if (!location.programFolder.empty() && WriteWhole(inProgram, text)) {
    if (!inUser.empty() && Exists(inUser)) DeleteFileW(WideText(inUser).c_str());
    return true;
  }
  if (inUser.empty()) return false;
  SHCreateDirectoryExW(nullptr, WideText(location.userFolder).c_str(), nullptr);
  return WriteWhole(inUser, text);
}

// The text of the file to read: the user's copy when there is one.
std::optional<std::string> LoadFile(const LayoutLocation& location, std::string_view name,
                                    std::string* path) {
  for (const std::string* folder : {&location.userFolder, &location.programFolder}) {
    if (folder->empty()) continue;
    *path = Join(*folder, name);
    if (Exists(*path)) return ReadWhole(*path);
  }
  return std::nullopt;
}

}  // namespace

bool CommandBar::SaveLayout(const LayoutLocation& location) const {
  const bool layout =
      SaveFile(location, app::kToolbarLayoutFileName, app::WriteToolbarLayout(CurrentLayout()));
  const bool options =
      SaveFile(location, app::kToolbarOptionsFileName, app::WriteToolbarOptions(Options()));
  return layout && options;
}

LayoutLoadResult CommandBar::LoadLayout(const LayoutLocation& location) {
  LayoutLoadResult result;
  std::string path;
  std::string reason;
  if (const auto text = LoadFile(location, app::kToolbarLayoutFileName, &path)) {
    if (const auto layout = app::ParseToolbarLayout(*text, &reason)) {
      ApplyLayout(*layout);
      result.layoutRead = true;
    } else {
      result.refused.push_back(path + ": " + reason);
    }
  } else if (!path.empty() && Exists(path)) {
    result.refused.push_back(path + ": cannot be read");
  }
  path.clear();
  if (const auto text = LoadFile(location, app::kToolbarOptionsFileName, &path)) {
    if (const auto options = app::ParseToolbarOptions(*text, &reason)) {
      SetOptions(*options);
      result.optionsRead = true;
    } else {
      result.refused.push_back(path + ": " + reason);
    }
  } else if (!path.empty() && Exists(path)) {
    result.refused.push_back(path + ": cannot be read");
  }
  return result;
}

LayoutLocation CommandBar::DefaultLayoutLocation() {
  LayoutLocation location;
  wchar_t buffer[MAX_PATH * 2] = {};
  const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  if (length > 0 && length < std::size(buffer)) {
    std::wstring program(buffer, length);
    program.resize(program.find_last_of(L"\\/") + 1);
    location.programFolder = win::NarrowExact(program).value_or("");
  }
  wchar_t appData[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
    if (const auto folder = win::NarrowExact(appData)) {
      location.userFolder = *folder + "\\Quiverly\\Mendwell 2001";
    }
  }
  return location;
}

}  // namespace mw::builder
