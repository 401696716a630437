// The portable version reader against the system's own version functions, on
// the corpus binaries and on every DLL of the system folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/common/pe_version.h"
#include "support/corpus.h"

namespace mw {
namespace {

// Looks up an export by name and casts it to the given pointer type; a missing export stays null,
// which Ready then reports.
template <class Function>
Function Export(HMODULE module, const char* name) {
  // Through a generic function pointer, which any function pointer converts from.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

// The version functions live in version.dll, which the runner does not link.
class SystemVersionReader {
 public:
  // If version.dll does not load, all three pointers stay null and Ready is false.
  SystemVersionReader() : module_(::LoadLibraryA("version.dll")) {
    if (!module_) return;
    size_ = Export<SizeFunction>(module_, "GetFileVersionInfoSizeA");
    info_ = Export<InfoFunction>(module_, "GetFileVersionInfoA");
    query_ = Export<QueryFunction>(module_, "VerQueryValueA");
  }
  ~SystemVersionReader() {
    if (module_) ::FreeLibrary(module_);
  }
  bool Ready() const { return size_ && info_ && query_; }

  // Ready must be true before this is called. A size of 0 means the file has no version resource.
  // The query for "\\" gives the fixed block, and one shorter than VS_FIXEDFILEINFO is treated as
  // none.
  std::optional<FixedVersionInfo> Read(const std::string& path) const {
    DWORD handle = 0;
    const DWORD size = size_(path.c_str(), &handle);
    if (size == 0) return std::nullopt;
    std::vector<char> data(size);
    if (!info_(path.c_str(), 0, size, data.data())) return std::nullopt;
    void* fixed = nullptr;
    UINT length = 0;
    if (!query_(data.data(), "\\", &fixed, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
      return std::nullopt;
    }
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    return FixedVersionInfo{info->dwFileVersionMS, info->dwFileVersionLS, info->dwProductVersionMS,
                            info->dwProductVersionLS};
  }

 private:
  using SizeFunction = DWORD(WINAPI*)(LPCSTR, LPDWORD);
  using InfoFunction = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
  using QueryFunction = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
  HMODULE module_;
  SizeFunction size_ = nullptr;
  InfoFunction info_ = nullptr;
  QueryFunction query_ = nullptr;
};

// Both readers must agree on whether there is a version at all; the ASSERT leaves only this
// helper, so the caller's loop goes on with the next file.
void ExpectSameAnswer(const SystemVersionReader& system, const std::string& path) {
  const auto expected = system.Read(path);
  const auto actual = ReadFileFixedVersionInfo(path);
  ASSERT_EQ(actual.has_value(), expected.has_value()) << path;
  if (!expected) return;
  EXPECT_EQ(actual->fileVersionMS, expected->fileVersionMS) << path;
  EXPECT_EQ(actual->fileVersionLS, expected->fileVersionLS) << path;
  EXPECT_EQ(actual->productVersionMS, expected->productVersionMS) << path;
  EXPECT_EQ(actual->productVersionLS, expected->productVersionLS) << path;
}

// Covers several architectures and one file that is not a binary at all, for which both readers
// must answer none.
TEST(PeVersionWin32Test, AgreesWithTheSystemOnTheCorpus) {
  SystemVersionReader system;
  ASSERT_TRUE(system.Ready());
  const char* files[] = {
      "7za-ia32\\old\\7za.exe",
      "7za-x64\\new\\7za.exe",
      "conpty-node-x64\\old\\conpty.node",
      "sharp-node-x64\\new\\sharp-win32-x64-0.35.6.node",
      "tree-nodepty\\old\\prebuilds\\win32-x64\\conpty\\OpenConsole.exe",
      "tree-nodepty\\new\\prebuilds\\win32-arm64\\conpty\\conpty.dll",
      "tree-nodepty\\new\\README.md",
  };
  for (const char* file : files) ExpectSameAnswer(system, test::CorpusPath(file));
}

TEST(PeVersionWin32Test, AgreesWithTheSystemOnSystemDlls) {
  SystemVersionReader system;
  ASSERT_TRUE(system.Ready());
  char folder[MAX_PATH] = {};
  ASSERT_GT(::GetSystemDirectoryA(folder, MAX_PATH), 0u);
  const std::string base = std::string(folder) + "\\";
  WIN32_FIND_DATAA entry{};
  HANDLE search = ::FindFirstFileA((base + "*.dll").c_str(), &entry);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  int versioned = 0;
  do {
    // A directory whose name ends in .dll also matches the pattern and is skipped.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string path = base + entry.cFileName;
    ExpectSameAnswer(system, path);
    // Counts files that have a version, so an answer of none for every file cannot pass.
    if (ReadFileFixedVersionInfo(path)) ++versioned;
  } while (::FindNextFileA(search, &entry));
  ::FindClose(search);
  // kernel32.dll alone has one; an answer of "none" everywhere would be a reader fault.
  EXPECT_GT(versioned, 0);
}

}  // namespace
}  // namespace mw
