#include "platform/win32/wide_path.h"

#include <windows.h>

#include "core/common/utf8.h"

namespace mw::platform {

namespace {

// Beyond this a folder cannot be created through the classic paths (MAX_PATH
// minus room for an 8.3 file name), so files below it need the prefix too.
constexpr std::size_t kClassicLimit = MAX_PATH - 12;

}  // namespace

std::wstring WideText(std::string_view text) {
  const std::u16string units = utf8::ToUtf16(text);
  return {units.begin(), units.end()};
}

std::string NarrowText(std::wstring_view text) { return utf8::FromUtf16Lossy(AsUtf16(text)); }

std::optional<std::string> ExactText(std::wstring_view text) {
  return utf8::FromUtf16(AsUtf16(text));
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide = WideText(path);
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (wide.size() < kClassicLimit) return wide;
  // The prefix turns off the system's own clean-up, so the full path is made first.
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace mw::platform
