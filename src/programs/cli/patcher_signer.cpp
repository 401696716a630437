/*
 * Signs a built patcher with osslsigncode, which FindSigningTool looks for on PATH. SignPatcher
 * has the tool write a signed copy beside the patcher, under its name plus ".signing", and checks
 * that the copy carries a certificate table and still holds the same update. Only then does the
 * copy replace the patcher by rename. On every failure the copy is removed, the patcher is left as
 * it was, and the reason is returned through `failure`.
 */
#include "programs/cli/patcher_signer.h"

#include <cstdlib>

#include "core/common/error.h"
#include "core/engine/patcher_reader.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace mw::cli {

namespace {

#ifdef _WIN32
constexpr const char* kSigningTool = "osslsigncode.exe";
constexpr char kSearchPathSeparator = ';';
constexpr char kPathSeparator = '\\';
#else
constexpr const char* kSigningTool = "osslsigncode";
constexpr char kSearchPathSeparator = ':';
constexpr char kPathSeparator = '/';
#endif

bool SignedCopyIsThePatcher(const std::string& original, const std::string& signedCopy,
                            std::string& failure) {
  try {
    const PatcherData before = ReadPatcherFile(original);
    const PatcherData after = ReadPatcherFile(signedCopy);
    auto file = platform::FileSource::Open(signedCopy);
    // The bounds test subtracts instead of adding offset and size, so it cannot overflow. For a
    // 100-byte file, offset 90 and size 20 give 20 > 10, and the read is refused.
    const auto table = PeCertificateTableOf([&](std::uint64_t offset, void* to, std::size_t size) {
      if (offset > file->Size() || size > file->Size() - offset) return false;
      file->ReadAt(offset, to, size);
      return true;
    });
    if (!table) {
      failure = "osslsigncode wrote a patcher without a signature";
      return false;
    }
    // Only the runtime size, the checksum and the number of items are compared between the
    // original and the signed copy.
    if (after.runtimeSize != before.runtimeSize || after.checksum != before.checksum ||
        after.items.size() != before.items.size()) {
      failure = "the signed patcher does not hold the update that was built";
      return false;
    }
  } catch (const CError& error) {
    failure = "the signed patcher cannot be read back: " + error.Description();
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> FindSigningTool() {
  // An unset PATH is searched as an empty one.
  const char* searchPath = std::getenv("PATH");
  return FindInSearchPath(kSigningTool, searchPath ? searchPath : "", kSearchPathSeparator,
                          kPathSeparator, [](const std::string& candidate) {
                            return platform::FileExists(platform::FromNativePath(candidate));
                          });
}

bool SignPatcher(const SigningRequest& request, const std::string& tool, const std::string& patcher,
                 std::string& failure) {
  const std::string signedCopy = patcher + ".signing";
  // A copy left from an earlier run is removed first, so it cannot be taken as this run's output
  // by the existence check below.
  platform::RemoveFile(signedCopy);
  SigningRequest native = request;
  for (std::string* path :
       {&native.pkcs12File, &native.certificateFile, &native.keyFile, &native.passwordFile}) {
    // Empty paths stay empty rather than being converted.
    if (!path->empty()) *path = platform::ToNativePath(*path);
  }
  platform::ProgramLaunch launch;
  launch.program = tool;
  launch.argumentText = ArgumentText(SigningArguments(native, platform::ToNativePath(patcher),
                                                      platform::ToNativePath(signedCopy)));
  launch.show = platform::WindowShow::kHidden;
  const platform::LaunchOutcome outcome = platform::RunProgramAndWait(launch);
  bool signedWell = false;
  // The checks run in order, and only the first failure is reported.
  if (outcome.failure != platform::LaunchFailure::kNone) {
    failure = "osslsigncode could not be started (" + platform::ToNativePath(tool) + ")";
  } else if (outcome.exitCode != 0) {
    failure = "osslsigncode failed with exit code " + std::to_string(outcome.exitCode);
  } else if (!platform::FileExists(signedCopy)) {
    failure = "osslsigncode wrote no signed patcher";
  } else if (SignedCopyIsThePatcher(patcher, signedCopy, failure)) {
    // The patcher is replaced only after the signed copy has passed every check.
    signedWell = platform::ReplaceFileByRename(signedCopy, patcher) == platform::FileOpStatus::kOk;
    if (!signedWell) failure = "the signed patcher could not replace " + patcher;
  }
  // Also reached when the rename fails, so no ".signing" file is left behind.
  if (!signedWell) platform::RemoveFile(signedCopy);
  return signedWell;
}

}  // namespace mw::cli
