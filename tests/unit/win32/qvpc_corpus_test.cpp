// QvPC.exe on real Windows binaries, started the way the builder starts it.
#include <gtest/gtest.h>

#include <string>

#include "core/delta/compiler_command.h"
#include "platform/file_comparer.h"
#include "platform/file_system.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// The shared corpus beside the repository: <repo>\..\shared\corpus, seen
// from the runner in <repo>\build\x86_64\tests.
std::string CorpusFolder() {
  // The four ".." steps climb from the tests folder through x86_64, build and the repository to
  // the folder that holds both the repository and "shared"; if the runner moves, this path misses
  // and the test skips instead of failing.
  return platform::ProgramFolder() + "\\..\\..\\..\\..\\shared\\corpus";
}

struct CorpusPair {
  const char* folder;
  const char* file;
};

TEST(QvpcCorpusTest, BuilderCallAndApplyReproduceEachNewFile) {
  if (!platform::FolderExists(CorpusFolder())) GTEST_SKIP() << "no corpus at " << CorpusFolder();
  const CorpusPair pairs[] = {{"conpty-node-x64", "conpty.node"}, {"7za-ia32", "7za.exe"}};
  test::TempDir dir;
  // The program path is quoted because it is pasted into command lines, where a space in the path
  // would split it.
  const std::string compiler = "\"" + test::SiblingProgram("QvPC") + "\"";
  for (const CorpusPair& pair : pairs) {
    SCOPED_TRACE(pair.folder);
    const std::string base = CorpusFolder() + "\\" + pair.folder;
    const std::string oldFile = base + "\\old\\" + pair.file,
                      newFile = base + "\\new\\" + pair.file;
    const std::string patch = dir.File("ptc.tmp"), rebuilt = dir.File("rebuilt");
    ASSERT_TRUE(platform::WriteWholeFile(patch, ""));
    const std::string errors = dir.File("errors.txt");
    // The first run builds the patch from the old and new file with the builder's own command
    // line; a nonzero exit fails the test and shows what the program wrote to the errors file.
    ASSERT_EQ(test::RunCommandLine(
                  delta::BuilderCompilerCommandLine(compiler, oldFile, newFile, patch), errors),
              0)
        << platform::ReadWholeFile(errors).value_or("");
    // The second run applies that patch to the old file and writes the result to "rebuilt".
    ASSERT_EQ(test::RunCommandLine(
                  compiler + " --apply \"" + oldFile + "\" \"" + patch + "\" \"" + rebuilt + "\"",
                  errors),
              0)
        << platform::ReadWholeFile(errors).value_or("");
    CFileComparer comparer;
    comparer.SetFirstFileName(rebuilt);
    comparer.SetSecondFileName(newFile);
    EXPECT_TRUE(comparer.Compare());
    // Integer halving: for a new file of 1,000,001 bytes the patch must stay under 500,000 bytes.
    EXPECT_LT(*platform::FileSize(patch), *platform::FileSize(newFile) / 2);
  }
}

}  // namespace
}  // namespace mw
