// Signing a built patcher with Authenticode through osslsigncode: what the
// user names on mwbuild's command line, checked, and the argument list the
// signing tool is started with. The signature goes at the end of the patcher,
// after its data, which is where the patcher's reader expects it
// (ReadPatcherImage).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw::cli {

// The certificate and key: either one PKCS#12 file (.pfx, .p12) holding both,
// or a certificate file (PEM or DER, with its chain) and a private key file.
// The password, when the key has one, is read from the first line of a file:
// never from the command line, where other users of the machine see it.
struct SigningRequest {
  std::string pkcs12File;
  std::string certificateFile;
  std::string keyFile;
  std::string passwordFile;
  std::string timestampUrl;  // http:// or https://; empty: no timestamp
};

// True when any signing option was given.
bool WantsSigning(const SigningRequest& request);

// What is wrong with the request for a user to read, or nullopt when it can
// be used: one kind of certificate, every named file present (fileExists is
// asked for each), a timestamp server named by an http or https URL.
std::optional<std::string> SigningRequestProblem(
    const SigningRequest& request, const std::function<bool(const std::string&)>& fileExists);

// The arguments of "osslsigncode sign" that sign `input` into `output`, with a
// SHA-256 digest. Every path must be a full path (so that none can be read as
// an option); they are passed in the system's own form.
std::vector<std::string> SigningArguments(const SigningRequest& request, const std::string& input,
                                          const std::string& output);

// One argument as it must be written on a Windows command line so that the C
// runtime's splitting (platform::SplitArgumentText) gives it back unchanged.
std::string QuoteArgument(std::string_view argument);

// Arguments quoted by QuoteArgument and joined by single blanks.
std::string ArgumentText(const std::vector<std::string>& arguments);

// The first file called `name` in the folders of a PATH-like list (folders
// separated by `separator`; an empty entry is skipped, not the current
// folder); nullopt when no folder has it.
std::optional<std::string> FindInSearchPath(
    std::string_view name, std::string_view searchPath, char separator, char pathSeparator,
    const std::function<bool(const std::string&)>& fileExists);

}  // namespace mw::cli
