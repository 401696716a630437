#include "platform/win32/wide_path.h"

#include <windows.h>

namespace mw::platform {

namespace {

// Beyond this a folder cannot be created through the classic paths (MAX_PATH
// minus room for an 8.3 file name), so files below it need the prefix too.
constexpr std::size_t kClassicLimit = MAX_PATH - 12;

}  // namespace

// The system's own UTF-8 conversion: the same rules as utf8.h (ill-formed
// input becomes U+FFFD), without carrying a converter in every program.
std::wstring WideText(std::string_view text) { return WideFromCodePage(CP_UTF8, text); }

std::wstring WideFromCodePage(unsigned codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

namespace {
// Empty when the conversion fails (with WC_ERR_INVALID_CHARS: an unpaired
// surrogate); an empty text converts to an empty one.
std::string ToUtf8(std::wstring_view text, DWORD flags) {
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, flags, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}
}  // namespace

std::string NarrowText(std::wstring_view text) { return ToUtf8(text, 0); }

std::optional<std::string> ExactText(std::wstring_view text) {
  std::string narrow = ToUtf8(text, WC_ERR_INVALID_CHARS);
  if (narrow.empty() && !text.empty()) return std::nullopt;
  return narrow;
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide = WideText(path);
  if (std::string_view(path).starts_with("\\\\?\\")) return wide;
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (wide.size() < kClassicLimit) return wide;
  // The prefix turns off the system's own clean-up, so the full path is made first.
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  // The full path goes in after room for the prefix, which is written in
  // front of it (for a network path over its first backslash) and taken
  // with it in one piece: no wide text is joined or cut.
  constexpr std::wstring_view kPrefix = L"\\\\?\\";
  constexpr std::wstring_view kNetworkPrefix = L"\\\\?\\UNC";
  std::wstring buffer(kNetworkPrefix.size() + size, L'\0');
  wchar_t* const full = buffer.data() + kNetworkPrefix.size();
  const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full, nullptr);
  if (length == 0 || length >= size) return wide;
  // \\server\share becomes \\?\UNC\server\share.
  const bool network = full[0] == L'\\' && full[1] == L'\\';
  const std::wstring_view prefix = network ? kNetworkPrefix : kPrefix;
  wchar_t* const start = full + (network ? 1 : 0) - prefix.size();
  prefix.copy(start, prefix.size());
  return std::wstring(start, full + length);
}

}  // namespace mw::platform
