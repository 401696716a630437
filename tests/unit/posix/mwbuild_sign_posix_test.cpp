// mwbuild build with a certificate: the patcher is signed by osslsigncode
// with a throwaway certificate made by openssl, still applies, and is refused
// once its data is changed after signing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/common/error.h"
#include "core/engine/patcher_reader.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "support/demo_update.h"
#include "support/runtimes.h"
#include "support/temp_dir.h"
#include "unit/posix/mwbuild_runner.h"

namespace mw {
namespace {

using test::Quoted;

// The example holds a v1 tree, a v2 tree and demo-app.pts; each test signs a patcher built from a
// copy of them.
const std::string kExample = std::string(MW_EXAMPLES_DIR) + "/demo-app";

// The file is Signed when PeCertificateTableOf finds a certificate table. The reader refuses any
// range past the end, and it compares size with Size() - at so that at + size cannot overflow.
bool Signed(const std::string& path) {
  auto file = platform::FileSource::Open(path);
  return PeCertificateTableOf([&](std::uint64_t at, void* to, std::size_t size) {
           if (at > file->Size() || size > file->Size() - at) return false;
           file->ReadAt(at, to, size);
           return true;
         })
      .has_value();
}

// Two self-signed RSA keys are made for each test. key_ belongs to cert_; otherKey_ belongs to a
// different certificate, so it does not match cert_.
class MwbuildSignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::CarriesPatcherRuntimes()) GTEST_SKIP() << "no x86_64 runtimes were embedded";
    ASSERT_TRUE(test::WriteFileTree(copy_ + "/v1", test::ReadFileTree(kExample + "/v1")));
    ASSERT_TRUE(test::WriteFileTree(copy_ + "/v2", test::ReadFileTree(kExample + "/v2")));
    ASSERT_TRUE(
        platform::WriteWholeFile(set_, *platform::ReadWholeFile(kExample + "/demo-app.pts")));
    const std::string keys = dir_.File("keys");
    // openssl writes into keys/ and does not create it, so the folder is made first.
    ASSERT_TRUE(platform::CreateFolders(keys));
    // -nodes leaves the private key without a password, so signing with it needs no password
    // option.
    ASSERT_EQ(Shell("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Mendwell test' "
                    "-keyout " +
                    Quoted(key_) + " -out " + Quoted(cert_)),
              0);
    ASSERT_EQ(Shell("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Other' "
                    "-keyout " +
                    Quoted(otherKey_) + " -out " + Quoted(keys + "/other.pem")),
              0);
  }

  static int Shell(const std::string& command) {
    // All output is discarded; the result is std::system's status, 0 when the command exits with
    // 0.
    return std::system((command + " >/dev/null 2>&1").c_str());
  }

  // Applies the patcher to a new copy of the old version; the exit code.
  int Apply(const std::string& patcher, const std::string& target) {
    // Each apply needs a folder that does not yet exist. The folder is filled with v1, and
    // --no-backup keeps backups out of the runner's data folder.
    EXPECT_FALSE(platform::FolderExists(target));
    EXPECT_TRUE(test::WriteFileTree(target, test::ReadFileTree(copy_ + "/v1")));
    return mwbuild_
        .Run("apply " + Quoted(patcher) + " --folder {app}=" + Quoted(target) + " --no-backup")
        .exitCode;
  }

  test::TempDir dir_;
  const std::string copy_ = dir_.File("demo-app");
  const std::string set_ = copy_ + "/demo-app.pts";
  // The patcher name contains a blank, so the signing options must carry it quoted.
  const std::string patcher_ = dir_.File("signed update.exe");
  const std::string key_ = dir_.File("keys/key.pem");
  const std::string cert_ = dir_.File("keys/cert.pem");
  const std::string otherKey_ = dir_.File("keys/other-key.pem");
  const test::MwbuildRunner mwbuild_;
};

TEST_F(MwbuildSignTest, ASignedPatcherAppliesAndRefusesDataChangedAfterSigning) {
  test::MwbuildResult result =
      mwbuild_.Run("build " + Quoted(set_) + " --output " + Quoted(patcher_) + " --sign-cert " +
                   Quoted(cert_) + " --sign-key " + Quoted(key_));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Signed: " + patcher_), std::string::npos) << result.out;
  ASSERT_TRUE(Signed(patcher_));
  // The temporary ".signing" file must be gone after a successful signing.
  EXPECT_FALSE(platform::FileExists(patcher_ + ".signing"));
  // The certificate is self-signed, so it is passed as its own CA for the check to succeed.
  EXPECT_EQ(Shell("osslsigncode verify -CAfile " + Quoted(cert_) + " -in " + Quoted(patcher_)), 0);

  const std::string target = dir_.File("installed");
  EXPECT_EQ(Apply(patcher_, target), 0);
  EXPECT_EQ(test::ReadFileTree(target), test::ReadFileTree(copy_ + "/v2"));

  // One byte of the update data changed after signing (the application name).
  std::string bytes = *platform::ReadWholeFile(patcher_);
  // The last "%PSH3%" marker is used. Flipping bit 0 of one byte keeps the file the same size and
  // leaves the certificate table in place; only the signed content differs.
  const std::size_t header = bytes.rfind("%PSH3%");
  ASSERT_NE(header, std::string::npos);
  bytes[header + 10] = char(bytes[header + 10] ^ 0x01);
  const std::string tampered = dir_.File("tampered.exe");
  ASSERT_TRUE(platform::WriteWholeFile(tampered, bytes));
  const std::string untouched = dir_.File("untouched");
  // The changed patcher exits with 1 and leaves the target as the v1 copy. info refuses it with 1
  // as well.
  EXPECT_EQ(Apply(tampered, untouched), 1);
  EXPECT_EQ(test::ReadFileTree(untouched), test::ReadFileTree(copy_ + "/v1"));
  EXPECT_EQ(mwbuild_.Run("info " + Quoted(tampered)).exitCode, 1);
}

TEST_F(MwbuildSignTest, APkcs12FileWithAPasswordFileSigns) {
  const std::string pfx = dir_.File("keys/all.pfx");
  const std::string pass = dir_.File("keys/pass word.txt");
  // The password file has a blank in its name and a trailing newline after the password.
  ASSERT_TRUE(platform::WriteWholeFile(pass, "s3cret pass\n"));
  ASSERT_EQ(Shell("openssl pkcs12 -export -inkey " + Quoted(key_) + " -in " + Quoted(cert_) +
                  " -out " + Quoted(pfx) + " -passout file:" + Quoted(pass)),
            0);
  const test::MwbuildResult result =
      mwbuild_.Run("build " + Quoted(set_) + " --output " + Quoted(patcher_) + " --sign-pkcs12 " +
                   Quoted(pfx) + " --sign-pass-file " + Quoted(pass));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_TRUE(Signed(patcher_));
  // The password must not appear in what the build prints.
  EXPECT_EQ(result.out.find("s3cret"), std::string::npos);
}

// exitCode and message are what one refused signing setup must produce.
struct RefusalCase {
  const char* name;
  std::string signing;  // the signing options
  int exitCode;
  const char* message;
};

TEST_F(MwbuildSignTest, SigningThatCannotWorkLeavesNoPatcher) {
  // A certificate without a key and a timestamp value that is no URL are option errors (exit code
  // 5). A missing key gives 1. A key that does not match the certificate is found only at signing
  // time (exit code 2), after the patcher was written.
  const std::vector<RefusalCase> cases = {
      {"a certificate without its key", " --sign-cert " + Quoted(cert_), 5, "go together"},
      {"a missing key",
       " --sign-cert " + Quoted(cert_) + " --sign-key " + Quoted(dir_.File("keys/none.pem")), 1,
       "does not exist"},
      {"a key that is not the certificate's",
       " --sign-cert " + Quoted(cert_) + " --sign-key " + Quoted(otherKey_), 2,
       "the unsigned patcher was removed"},
      {"a timestamp server that is no URL",
       " --sign-cert " + Quoted(cert_) + " --sign-key " + Quoted(key_) + " --sign-timestamp=-v", 5,
       "http:// or https://"},
  };
  for (const auto& c : cases) {
    const test::MwbuildResult result =
        mwbuild_.Run("build " + Quoted(set_) + " --output " + Quoted(patcher_) + c.signing);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.out << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
    EXPECT_FALSE(platform::FileExists(patcher_)) << c.name;
    // Every refusal must leave neither the patcher nor its ".signing" file.
    EXPECT_FALSE(platform::FileExists(patcher_ + ".signing")) << c.name;
  }
}

}  // namespace
}  // namespace mw
