// mwbuild build SET.pts [--output FILE] [--yes] [-j N] [--cache DIR |
// --no-cache] [signing options]: the patcher of a patch set, built as the
// builder's Build Patcher command builds it (with N compiler runs at once and
// the differences of earlier builds reused), and signed with Authenticode
// when a certificate is named.
#include <algorithm>
#include <optional>
#include <thread>

#include "core/engine/old_version_files.h"
#include "core/engine/patch_engine.h"
#include "platform/cache_files.h"
#include "platform/file_system.h"
#include "programs/cli/command.h"
#include "programs/cli/engine_console.h"
#include "programs/cli/patcher_signer.h"
#include "programs/cli/system_console.h"

namespace mw::cli {
namespace {

SigningRequest SigningOptions(const ParsedArguments& arguments) {
  SigningRequest request;
  const auto path = [&](const char* option) {
    const auto value = arguments.Value(option);
    return value ? FullPathFromArgument(*value) : std::string();
  };
  request.pkcs12File = path("sign-pkcs12");
  request.certificateFile = path("sign-cert");
  request.keyFile = path("sign-key");
  request.passwordFile = path("sign-pass-file");
  request.timestampUrl = arguments.Value("sign-timestamp").value_or("");
  return request;
}

// Everything the signing step needs is checked before anything is built.
std::optional<ExitCode> CheckSigning(CommandRun& run, const SigningRequest& request,
                                     std::string& tool) {
  if (const auto problem =
          SigningRequestProblem(request, [](const std::string&) { return true; })) {
    run.Error(*problem);
    return ExitCode::kBadCommandLine;
  }
  if (const auto problem = SigningRequestProblem(request, platform::FileExists)) {
    run.Error("refused: " + *problem);
    return ExitCode::kRefused;
  }
  const auto found = FindSigningTool();
  if (!found) {
    run.Error("refused: signing needs osslsigncode, which is not on the search path (PATH)");
    return ExitCode::kRefused;
  }
  tool = *found;
  return std::nullopt;
}

// A patcher that was to be signed and is not must not be shipped by mistake:
// the unsigned one is removed.
ExitCode Sign(CommandRun& run, const SigningRequest& request, const std::string& tool,
              const std::string& patcher) {
  std::string failure;
  if (SignPatcher(request, tool, patcher, failure)) {
    run.status.Line("Signed: " + platform::ToNativePath(patcher));
    return ExitCode::kSuccess;
  }
  platform::RemoveFile(patcher);
  run.Error("signing failed: " + failure + "; the unsigned patcher was removed");
  return ExitCode::kFailed;
}

// Each compiler run holds both files and its working arrays in memory; more
// runs than this would only compete for it.
constexpr int kMaxCompilerJobs = 64;

// -j N: a whole number from 1; without it, one job per processor.
int CompilerJobs(const ParsedArguments& arguments) {
  const auto text = arguments.Value("jobs");
  if (!text) return std::max(1u, std::thread::hardware_concurrency());
  int jobs = 0;
  for (char c : *text) {
    if (c < '0' || c > '9' || jobs > kMaxCompilerJobs) {
      jobs = 0;
      break;
    }
    jobs = jobs * 10 + (c - '0');
  }
  if (jobs < 1 || jobs > kMaxCompilerJobs) {
    throw UsageError("-j takes a number of compiler runs from 1 to " +
                     std::to_string(kMaxCompilerJobs) + ", not '" + *text + "'");
  }
  return jobs;
}

// The cache folder to use, or nothing with --no-cache or when the folder
// cannot be made (the build then goes on without it, and says so).
std::optional<std::string> CacheFolder(CommandRun& run) {
  if (run.arguments.Has("no-cache")) return std::nullopt;
  const auto given = run.arguments.Value("cache");
  const std::string folder = given ? FullPathFromArgument(*given) : platform::UserCacheFolder();
  if (!folder.empty() && platform::CreateFolders(folder)) return folder;
  run.status.Line("The cache folder " + platform::ToNativePath(folder) +
                  " cannot be made; every difference is computed.");
  return std::nullopt;
}

ExitCode RunBuild(CommandRun& run) {
  if (run.arguments.Has("cache") && run.arguments.Has("no-cache")) {
    throw UsageError("--cache and --no-cache exclude each other");
  }
  const int jobs = CompilerJobs(run.arguments);
  const SigningRequest signing = SigningOptions(run.arguments);
  std::string signingTool;
  if (WantsSigning(signing)) {
    if (const auto refused = CheckSigning(run, signing, signingTool)) return *refused;
  }
  CPatchSet set;
  if (!LoadPatchSetArgument(run, set)) return ExitCode::kRefused;
  if (const auto output = run.arguments.Value("output")) {
    set.OutputFile = FullPathFromArgument(*output);
  }
  ConsoleEngineEvents events(run.status);
  FlagPrompt prompt(run.arguments.Has("yes"), run.err);
  CPatchEngine engine(set, events, prompt, run.Services().Settings());
  engine.SetCompilerJobs(jobs);
  std::optional<DifferenceCache> cache;
  if (const auto folder = CacheFolder(run)) engine.SetDifferenceCache(&cache.emplace(*folder));
  std::string outputFile = set.OutputFile;
  if (engine.BuildPatcher(outputFile)) {
    run.status.Line("Patcher: " + platform::ToNativePath(outputFile));
    if (WantsSigning(signing)) return Sign(run, signing, signingTool, outputFile);
    return ExitCode::kSuccess;
  }
  if (prompt.Declined()) {
    run.Error("refused: " + platform::ToNativePath(outputFile) +
              " exists already and is kept (--yes replaces it)");
    return ExitCode::kRefused;
  }
  // The build checks the files first and writes nothing when one is missing.
  if (!engine.TestFilesAvailability(true)) {
    run.Error("refused: the patch set's files are not all there (mwbuild test lists them)");
    return ExitCode::kRefused;
  }
  if (!OldVersionProblems(set).empty()) {
    run.Error("refused: the patch set's old versions cannot make a patcher (see above)");
    return ExitCode::kRefused;
  }
  run.Error("the build failed; no patcher was written");
  return ExitCode::kFailed;
}

const CommandRegistration kBuild({
    .name = "build",
    .helpOrder = 20,
    .synopsis = "build SET.pts [--output FILE] [--yes] [-j N] [--cache DIR | --no-cache]\n"
                "          [--sign-pkcs12 FILE | --sign-cert FILE --sign-key FILE]\n"
                "          [--sign-pass-file FILE] [--sign-timestamp URL]",
    .summary = "      Builds the patch set's patcher: its files are checked first, then the\n"
               "      patch compiler runs once for every added or updated file.\n"
               "      --output FILE  the patcher to write (the set's own output file\n"
               "                     otherwise; a bare name goes beside the set)\n"
               "      --yes          replace an existing patcher (without it, it is kept)\n"
               "      -j N, --jobs N run N patch compilers at once (default: one per\n"
               "                     processor); the patcher is the same for any N\n"
               "      --cache DIR    keep the differences in DIR and reuse them in later\n"
               "                     builds (default: the user's cache folder)\n"
               "      --no-cache     compute every difference, keep none\n"
               "      --sign-pkcs12 FILE    sign the patcher (Authenticode, with osslsigncode)\n"
               "                            with the certificate and key of a .pfx file\n"
               "      --sign-cert FILE, --sign-key FILE\n"
               "                            or with a certificate (and its chain) and its key\n"
               "      --sign-pass-file FILE the key's password, on the first line of FILE\n"
               "      --sign-timestamp URL  a timestamp server (http:// or https://)\n"
               "      A patcher that cannot be signed is removed, and the exit code is 2.\n",
    .rules = {.options = {{"output", true, false},
                          {"yes", false, false},
                          {"jobs", true, false, 'j'},
                          {"cache", true, false},
                          {"no-cache", false, false},
                          {"sign-pkcs12", true, false},
                          {"sign-cert", true, false},
                          {"sign-key", true, false},
                          {"sign-pass-file", true, false},
                          {"sign-timestamp", true, false}},
              .positionalNames = {"SET.pts"}},
    .run = &RunBuild,
});

}  // namespace
}  // namespace mw::cli
