// The compiled help file, listed with chmls (Debian's fp-utils): it holds every
// topic the programs open by path, every file of its project, and opens in
// the window type the builder asks for; every link of its sources resolves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "unit/posix/mwbuild_runner.h"

namespace mw {
namespace {

// Both paths come from macros set at build time: kHelpFile is the compiled help file and kSources
// is the folder that holds the help project and the sources it compiles.
const std::string kHelpFile = MW_HELP_FILE;
const std::string kSources = MW_HELP_SOURCE_DIR;

// Runs a shell command through popen and returns everything it wrote to standard output. If popen
// fails, the result is empty, and the exit status from pclose is ignored, so a failing command
// shows up only as short or empty output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    // fread returns 0 at the end of the stream or on an error, which ends the loop; each chunk of
    // up to 4096 bytes is appended exactly as read.
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
      out.append(buffer, read);
    }
    ::pclose(pipe);
  }
  return out;
}

// The paths stored in the help file, without the leading slash.
std::set<std::string> HelpFileEntries() {
  std::set<std::string> entries;
  // Only standard output is parsed, since errors go to /dev/null. The stored path of each listed
  // line is taken from its first slash on, and lines with no slash, such as headings, are skipped.
  std::istringstream lines(Output("chmls -n list " + test::Quoted(kHelpFile) + " 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    // Everything before the first slash is dropped, along with the slash itself, so a line ending
    // in "/htm/GettingStarted.htm" yields "htm/GettingStarted.htm".
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string path = line.substr(slash + 1);
    while (!path.empty() && (path.back() == '\r' || path.back() == ' ')) path.pop_back();
    // Trailing CRs and spaces were trimmed first; the set drops a path listed twice.
    if (!path.empty()) entries.insert(path);
  }
  return entries;
}

// The [FILES] section of the help project.
std::vector<std::string> ProjectFiles() {
  std::vector<std::string> files;
  // A project file that cannot be read counts as empty and yields no files, which the second
  // test's size check then catches.
  std::istringstream lines(platform::ReadWholeFile(kSources + "/Mendwell.hhp").value_or(""));
  // True while the lines read belong to [FILES]; any other section header turns it off again.
  bool inFiles = false;
  for (std::string line; std::getline(lines, line);) {
    // The CR of a CRLF line is removed so that "[FILES]" compares equal.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inFiles = line == "[FILES]";
    } else if (inFiles && !line.empty()) {
      // Blank lines are skipped; each other line is kept as written, in order, as a path relative
      // to kSources.
      files.push_back(line);
    }
  }
  return files;
}

TEST(HelpFileTest, HoldsEveryTopicTheProgramsOpen) {
  // ASSERT stops the test here, since listing a missing file would give nothing and every topic
  // check below would fail without naming the cause.
  ASSERT_TRUE(platform::FileExists(kHelpFile)) << kHelpFile << " was not built (chmcmd)";
  const std::set<std::string> entries = HelpFileEntries();
  ASSERT_FALSE(entries.empty()) << "chmls listed nothing";
  // The wizard's Help button opens a topic per page, the Edit Patch Item
  // dialog one per item kind, the two other dialogs one each.
  const std::vector<std::string> opened = {
      "htm/MendwellBuilder_Items_UpdateFile.htm",
      "htm/MendwellBuilder_Items_AddFile.htm",
      "htm/MendwellBuilder_Items_RemoveFile.htm",
      "htm/MendwellBuilder_Items_UpdateFolder.htm",
      "htm/MendwellBuilder_Items_EditAdd.htm",
      "htm/MendwellBuilder_Items_EditRemove.htm",
      "htm/MendwellBuilder_Items_EditUpdate.htm",
      "htm/MendwellBuilderPatchSetProperties.htm",
      "htm/MendwellBuilderOptions.htm",
      "Contents.hhc",
      "Index.hhk",
      "htm/GettingStarted.htm",
      "htm/MendwellBuilderCommandLine.htm",
      "htm/UpdateWizardCommandLine.htm",
      "htm/Mwbuild.htm",
      "htm/Diagnostics.htm",
  };
  // Each path must appear exactly as written, case included, among the entries, which have no
  // leading slash.
  for (const std::string& topic : opened) {
    EXPECT_TRUE(entries.count(topic)) << topic << " is not in " << kHelpFile;
  }
}

TEST(HelpFileTest, HoldsEveryProjectFileAndEveryLinkResolves) {
  const std::set<std::string> entries = HelpFileEntries();
  const std::vector<std::string> files = ProjectFiles();
  // Guards against an empty or unparsed project, which would let the loops below pass with nothing
  // checked.
  ASSERT_GT(files.size(), 10u);
  const std::set<std::string> known(files.begin(), files.end());
  // Captures an href up to any '#' fragment. Targets that hold ':' (such as "http:" or "mailto:")
  // or that start with '#' do not match, so only relative file links are checked.
  const std::regex href(R"(href="([^"#:]+)(#[^"]*)?")");
  // Captures the topic path that each entry of the contents or index file names.
  const std::regex local(R"rx(name="Local" value="([^"]+)")rx");
  for (const std::string& file : files) {
    EXPECT_TRUE(entries.count(file)) << file << " of the project is not in the help file";
    const std::string text = platform::ReadWholeFile(kSources + "/" + file).value_or("");
    EXPECT_FALSE(text.empty()) << file;
    // Only .htm files are scanned for links; other project files need only be present and
    // non-empty.
    if (file.size() < 4 || file.substr(file.size() - 4) != ".htm") continue;
    // The folder keeps its trailing slash, or is empty for a file at the root: "htm/a.htm" gives
    // "htm/".
    const std::string folder = file.substr(0, file.find_last_of('/') + 1);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), href); m != std::sregex_iterator();
         ++m) {
      std::string target = (*m)[1].str();
      std::string base = folder;
      // Each leading "../" drops one folder from base. For base "htm/sub/" and the target
      // "../x.htm", find_last_of('/', 6) finds the slash at index 3, giving base "htm/" and target
      // "x.htm". From base "htm/", the search from index 2 finds none, and npos + 1 wraps to 0,
      // leaving "".
      while (target.rfind("../", 0) == 0) {
        target = target.substr(3);
        base = base.substr(0, base.find_last_of('/', base.size() - 2) + 1);
      }
      // A link resolves only when it names a file of the project; the message quotes the link as
      // written.
      EXPECT_TRUE(known.count(base + target)) << file << " links to " << (*m)[1].str();
    }
  }
  // Each map must name only project files and must name at least 11 topics.
  for (const char* map : {"Contents.hhc", "Index.hhk"}) {
    const std::string text = platform::ReadWholeFile(kSources + "/" + map).value_or("");
    int topics = 0;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), local);
         m != std::sregex_iterator(); ++m, ++topics) {
      EXPECT_TRUE(known.count((*m)[1].str())) << map << " names " << (*m)[1].str();
    }
    EXPECT_GT(topics, 10) << map;
  }
}

TEST(HelpFileTest, OpensInTheWindowTypeMainWithContentsAndIndex) {
  // 2>&1 puts any chmls error text into the failure message.
  const std::string windows = Output("chmls printwindows " + test::Quoted(kHelpFile) + " 2>&1");
  EXPECT_TRUE(std::regex_search(windows, std::regex(R"(WindowType\s*:\s*Main\b)"))) << windows;
  EXPECT_TRUE(std::regex_search(windows, std::regex(R"(TOC File\s*:\s*Contents\.hhc)")));
  EXPECT_TRUE(std::regex_search(windows, std::regex(R"(Index File\s*:\s*Index\.hhk)")));
  // The default window recorded from the project's [options] is checked apart from the window
  // definition above.
  const std::string system = Output("chmls printsystem " + test::Quoted(kHelpFile) + " 2>&1");
  EXPECT_TRUE(std::regex_search(system, std::regex(R"(Default Window from \[options\]\s*:Main)")))
      << system;
}

}  // namespace
}  // namespace mw
