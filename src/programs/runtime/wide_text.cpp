#include "programs/runtime/wide_text.h"

#include <windows.h>

#include "core/runtime/patcher_command_line.h"

namespace mw::runtime {
namespace {

std::wstring FromCodePage(unsigned codePage, const std::string& text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string ToCodePage(unsigned codePage, const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                      nullptr, nullptr);
  return text;
}

}  // namespace

std::wstring Widen(const std::string& ansi) { return FromCodePage(CP_ACP, ansi); }

std::string Narrow(const std::wstring& wide) { return ToCodePage(CP_ACP, wide); }

std::wstring LoadText(unsigned id) {
  const wchar_t* text = nullptr;
  // With a zero buffer size LoadStringW hands out the resource's own copy.
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

std::wstring FormatText(unsigned id, const std::vector<std::string>& values) {
  // Placeholders are filled in UTF-8 so that no character of either side is lost.
  std::vector<std::string> utf8Values;
  for (const std::string& value : values) utf8Values.push_back(ToCodePage(CP_UTF8, Widen(value)));
  return FromCodePage(CP_UTF8, FillPlaceholders(ToCodePage(CP_UTF8, LoadText(id)), utf8Values));
}

}  // namespace mw::runtime
