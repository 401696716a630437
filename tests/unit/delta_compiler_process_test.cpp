/*
 * Runs the compiler program as a separate process against two sample files in a temporary folder.
 * One test goes through the builder's command line and checks that the patch it writes turns the
 * old file into the new one under --apply. The other runs each failing argument set and checks the
 * exit code, the error text and what is left of the reserved output file. SetUp writes both files
 * before every test, and Run sends the program's error output to the one file that Errors reads
 * back.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/delta/compiler_command.h"
#include "platform/delta_files.h"
#include "platform/file_comparer.h"
#include "platform/file_system.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Each byte comes from a generator seeded with `seed` and lies in 0..15, so the same seed always
// gives the same bytes.
std::string SampleBytes(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = char(random() % 16);
  return bytes;
}

class CompilerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFile = dir.File("old.bin");
    newFile = dir.File("new.bin");
    outFile = dir.File("ptc1.tmp");
    errors = dir.File("errors.txt");
    // The new file is the old one with 500 other bytes inserted at offset 30000, 70500 bytes in
    // all, so a patch has one insertion to code.
    const std::string oldData = SampleBytes(1, 70000);
    std::string newData = oldData;
    newData.insert(30000, SampleBytes(2, 500));
    ASSERT_TRUE(platform::WriteWholeFile(oldFile, oldData));
    ASSERT_TRUE(platform::WriteWholeFile(newFile, newData));
  }
  int Run(const std::string& arguments) {
    return test::RunCommandLine(Quoted(compiler) + " " + arguments, errors);
  }
  std::string Errors() { return platform::ReadWholeFile(errors).value_or(""); }
  bool SameFiles(const std::string& a, const std::string& b) {
    CFileComparer comparer;
    comparer.SetFirstFileName(a);
    comparer.SetSecondFileName(b);
    return comparer.Compare();
  }

  test::TempDir dir;
  const std::string compiler = test::SiblingProgram("QvPC");
  std::string oldFile, newFile, outFile, errors;
};

TEST_F(CompilerProcessTest, BuilderCallWritesAPatchThatApplyTurnsIntoTheNewFile) {
  ASSERT_TRUE(platform::WriteWholeFile(outFile, ""));  // reserved by the builder
  const std::string line =
      delta::BuilderCompilerCommandLine(Quoted(compiler), oldFile, newFile, outFile);
  ASSERT_EQ(test::RunCommandLine(line, errors), 0) << Errors();
  // value_or(0) makes a missing output file fail this check, as an empty one does.
  ASSERT_GT(platform::FileSize(outFile).value_or(0), 0u);
  const std::string rebuilt = dir.File("rebuilt.bin");
  // The program's --apply form takes the old file, the patch and the output path, in that order.
  ASSERT_EQ(Run("--apply " + Quoted(oldFile) + " " + Quoted(outFile) + " " + Quoted(rebuilt)), 0)
      << Errors();
  EXPECT_TRUE(SameFiles(rebuilt, newFile));
}

struct FailureCase {
  const char* name;
  std::string arguments;  // with OLD, NEW, OUT, MISSING and PATCH in place of paths
  int exitCode;
  const char* errorMentions;
  bool outputRemains;  // the reserved empty output file is still there
};

TEST_F(CompilerProcessTest, FailuresLeaveNoOutputAndSayWhy) {
  const std::string guard = delta::kCompilerGuardWord;
  // Malformed calls are expected to exit with 2 and print the usage text. Calls that are well
  // formed but fail on their files are expected to exit with 1.
  const FailureCase cases[] = {
      {"no arguments", "", 2, "Usage", true},
      {"wrong guard word", "\"OLD\" \"NEW\" \"OUT\" NotTheWord", 2, "Usage", true},
      {"guard word missing", "\"OLD\" \"NEW\" \"OUT\"", 2, "Usage", true},
      {"builder call, old file missing", "\"MISSING\" \"NEW\" \"OUT\" " + guard, 1, "MISSING",
       false},
      {"builder call, output folder missing", "\"OLD\" \"NEW\" \"MISSING\\x\" " + guard, 1,
       "MISSING", true},
      {"apply to the wrong old file", "--apply \"NEW\" \"PATCH\" \"OUT\"", 1, "old file", true},
      {"apply a file that is no patch", "--apply \"OLD\" \"NEW\" \"OUT\"", 1,
       "not a Mendwell patch", true},
  };
  const std::string patch = dir.File("good.patch");
  // The patch is made in this process and stands as PATCH; applying it with the new file in the
  // old file's place must be refused.
  platform::DiffFiles(oldFile, newFile, patch);
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Before each case the output is reset to an empty file, as the builder reserves it.
    ASSERT_TRUE(platform::WriteWholeFile(outFile, ""));
    std::string arguments = c.arguments;
    const std::pair<std::string, std::string> names[] = {{"OLD", oldFile},
                                                         {"NEW", newFile},
                                                         {"OUT", outFile},
                                                         {"PATCH", patch},
                                                         {"MISSING", dir.File("missing")}};
    // Every occurrence of each token is replaced, in the listed order. For example, "MISSING\x"
    // becomes the missing path followed by \x, a folder that does not exist.
    for (const auto& [token, path] : names) {
      for (std::size_t at; (at = arguments.find(token)) != std::string::npos;) {
        arguments.replace(at, token.size(), path);
      }
    }
    EXPECT_EQ(Run(arguments), c.exitCode);
    const std::string errorText = Errors();
    // The error text names the real path, which ends in "missing", rather than the token itself.
    const std::string mention =
        c.errorMentions == std::string("MISSING") ? "missing" : c.errorMentions;
    EXPECT_NE(errorText.find(mention), std::string::npos) << errorText;
    EXPECT_EQ(platform::FileExists(outFile), c.outputRemains);
    if (c.outputRemains) {
      // value_or(1) makes this check fail if the file's size cannot be read.
      EXPECT_EQ(platform::FileSize(outFile).value_or(1), 0u);
    }
  }
}

}  // namespace
}  // namespace mw
