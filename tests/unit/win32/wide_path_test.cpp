// Paths handed to the wide-character file functions: slashes turned round,
// and a path past the classic limit made full and given the \\?\ prefix.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/wide_path.h"

namespace mw::platform {
namespace {

TEST(WidePathTest, TurnsSlashesAndPrefixesLongPaths) {
  // The 250-character folder pushes every "long" case past the classic MAX_PATH limit of 260.
  const std::string deep(250, 'd');
  const std::wstring wideDeep(deep.begin(), deep.end());
  // Short paths only have slashes turned; an already prefixed path is left byte for byte; long
  // ones are made full, which drops "deep\\.." and ".", and are prefixed, with \\server\share
  // becoming \\?\UNC\server\share; UTF-8 input such as C3 A9 comes out as U+00E9.
  const struct {
    const char* name;
    std::string path;
    std::wstring expected;
  } cases[] = {
      {"short, slashes turned", "C:/apps/tool.exe", L"C:\\apps\\tool.exe"},
      {"short, as it is", "C:\\apps\\tool.exe", L"C:\\apps\\tool.exe"},
      {"prefixed, taken literally", "\\\\?\\C:\\apps/./tool.exe", L"\\\\?\\C:\\apps/./tool.exe"},
      {"long, made full and prefixed", "C:/" + deep + "/../apps/./tool.exe",
       L"\\\\?\\C:\\apps\\tool.exe"},
      {"long, kept whole", "C:\\" + deep + "\\tool.exe", L"\\\\?\\C:\\" + wideDeep + L"\\tool.exe"},
      {"long network path", "\\\\server\\share\\" + deep + "\\tool.exe",
       L"\\\\?\\UNC\\server\\share\\" + wideDeep + L"\\tool.exe"},
      {"long network path with slashes", "//server/share/" + deep + "/../tool.exe",
       L"\\\\?\\UNC\\server\\share\\tool.exe"},
      {"long, not ASCII", "C:\\" + deep + "\\\xC3\xA9t\xC3\xA9.txt",
       L"\\\\?\\C:\\" + wideDeep + L"\\\u00E9t\u00E9.txt"},
  };
  // SCOPED_TRACE names the failing case in the report.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WidePath(c.path), c.expected);
  }
}

}  // namespace
}  // namespace mw::platform
