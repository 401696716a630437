// The signing step's pieces that need no signing tool: the checks of what
// the user named, the tool's arguments, and the quoting that carries them
// through a Windows command line unchanged.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/cli/patcher_signing.h"
#include "platform/command_line.h"

namespace mw::cli {
namespace {

// A request with the given parts, the rest empty.
SigningRequest Request(std::string pkcs12, std::string certificate = "", std::string key = "",
                       std::string password = "", std::string timestamp = "") {
  // The parts are given in order: pkcs12, certificate, key, password file, timestamp URL. An empty
  // string means the part is not given.
  SigningRequest request;
  request.pkcs12File = std::move(pkcs12);
  request.certificateFile = std::move(certificate);
  request.keyFile = std::move(key);
  request.passwordFile = std::move(password);
  request.timestampUrl = std::move(timestamp);
  return request;
}

struct ProblemCase {
  const char* name;
  SigningRequest request;
  const char* problem;  // a piece of the message; nullptr: usable
};

TEST(PatcherSigningTest, RequestsAreCheckedBeforeAnythingIsBuilt) {
  const std::set<std::string> present = {"/k/cert.pem", "/k/key.pem", "/k/all.pfx", "/k/pass"};
  // Stands in for the file system: only the four paths in present count as existing files.
  const auto exists = [&](const std::string& path) { return present.count(path) != 0; };
  const std::vector<ProblemCase> cases = {
      {"a pfx", Request("/k/all.pfx"), nullptr},
      {"a pfx with its password", Request("/k/all.pfx", "", "", "/k/pass"), nullptr},
      {"certificate and key", Request("", "/k/cert.pem", "/k/key.pem"), nullptr},
      {"with a timestamp server", Request("/k/all.pfx", "", "", "", "https://ts.example.com/x"),
       nullptr},
      {"nothing but a password", Request("", "", "", "/k/pass"), "--sign-pkcs12 FILE"},
      {"pfx and certificate", Request("/k/all.pfx", "/k/cert.pem"), "without --sign-cert"},
      {"a certificate without key", Request("", "/k/cert.pem"), "go together"},
      {"a key without certificate", Request("", "", "/k/key.pem"), "go together"},
      {"a missing pfx", Request("/k/other.pfx"), "/k/other.pfx does not exist"},
      {"a missing password file", Request("/k/all.pfx", "", "", "/k/none"),
       "/k/none does not exist"},
      {"a timestamp option in disguise", Request("/k/all.pfx", "", "", "", "-h"),
       "http:// or https://"},
      {"a timestamp server that is a file", Request("/k/all.pfx", "", "", "", "file:///etc/passwd"),
       "http:// or https://"},
  };
  for (const auto& c : cases) {
    const auto problem = SigningRequestProblem(c.request, exists);
    if (c.problem == nullptr) {
      // value_or puts any unexpected message into the failure output.
      EXPECT_FALSE(problem.has_value()) << c.name << ": " << problem.value_or("");
    } else {
      ASSERT_TRUE(problem.has_value()) << c.name;
      // Only a fragment is matched, so the rest of each message can change without breaking the
      // test.
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.name << ": " << *problem;
    }
  }
  EXPECT_FALSE(WantsSigning({}));
  // Naming any single part, even only a key, counts as asking for signing. Whether the request is
  // usable is judged separately by SigningRequestProblem.
  EXPECT_TRUE(WantsSigning(Request("", "", "k")));
}

TEST(PatcherSigningTest, TheToolIsGivenEachValueAsOneArgumentAfterItsOption) {
  const SigningRequest pair =
      Request("", "/k/my cert.pem", "/k/key.pem", "/k/pass word", "http://ts.example.com");
  // Each value is its own element, so a path with a blank stays one argument. Parts not given are
  // left out with their options, as the pfx-only call shows.
  EXPECT_EQ(SigningArguments(pair, "/out/p.exe", "/out/p.exe.signing"),
            (std::vector<std::string>{"sign", "-h", "sha256", "-certs", "/k/my cert.pem", "-key",
                                      "/k/key.pem", "-readpass", "/k/pass word", "-ts",
                                      "http://ts.example.com", "-in", "/out/p.exe", "-out",
                                      "/out/p.exe.signing"}));
  EXPECT_EQ(SigningArguments(Request("C:\\k\\a.pfx"), "C:\\p.exe", "C:\\q.exe"),
            (std::vector<std::string>{"sign", "-h", "sha256", "-pkcs12", "C:\\k\\a.pfx", "-in",
                                      "C:\\p.exe", "-out", "C:\\q.exe"}));
}

TEST(PatcherSigningTest, QuotedArgumentsSplitBackUnchanged) {
  const std::vector<std::string> arguments = {
      "plain",
      "with blank",
      "",
      "tab\there",
      "\"quoted\"",
      "C:\\Program Files\\",
      "back\\\\slash",
      "ends with \\",
      "a\\\"b",
      "\\\\server\\share",
      "; rm -rf /",
      "$(echo x) `y` & | >",
  };
  // Joining then splitting must give back every argument, including the empty one and those with
  // quotes, tabs, backslashes and shell characters.
  EXPECT_EQ(platform::SplitArgumentText(ArgumentText(arguments)), arguments);
  for (const auto& argument : arguments) {
    EXPECT_EQ(platform::SplitArgumentText(QuoteArgument(argument)),
              std::vector<std::string>{argument})
        << argument;
  }
  EXPECT_EQ(QuoteArgument("plain"), "plain");
  EXPECT_EQ(QuoteArgument("C:\\a b\\"), "\"C:\\a b\\\\\"");
}

TEST(PatcherSigningTest, TheToolIsFoundInTheFirstFolderOfTheSearchPathThatHasIt) {
  const std::set<std::string> present = {"/opt/b/osslsigncode", "/usr/bin/osslsigncode"};
  const auto exists = [&](const std::string& path) { return present.count(path) != 0; };
  // Folders are tried in order. Neither /opt/a nor the empty entry gives a present path, so /opt/b
  // is the first hit, and its trailing slash is not doubled in the result.
  EXPECT_EQ(FindInSearchPath("osslsigncode", "/opt/a::/opt/b/:/usr/bin", ':', '/', exists),
            "/opt/b/osslsigncode");
  EXPECT_EQ(FindInSearchPath("osslsigncode", "/usr/bin", ':', '/', exists),
            "/usr/bin/osslsigncode");
  // An empty search path, or one with only empty and . entries, finds nothing against these files.
  EXPECT_EQ(FindInSearchPath("osslsigncode", "", ':', '/', exists), std::nullopt);
  EXPECT_EQ(FindInSearchPath("osslsigncode", ":.:", ':', '/', exists), std::nullopt);
  const auto windows = [](const std::string& path) { return path == "C:\\Tools\\x.exe"; };
  // The list separator and the path separator are parameters, so the same search handles ; and
  // backslash.
  EXPECT_EQ(FindInSearchPath("x.exe", "C:\\Windows;C:\\Tools", ';', '\\', windows),
            "C:\\Tools\\x.exe");
}

}  // namespace
}  // namespace mw::cli
