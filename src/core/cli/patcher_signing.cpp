/*
 * Checks the signing options and turns them into osslsigncode's argument list, and quotes
 * arguments for a Windows command line. SigningArguments assumes the request has already passed
 * SigningRequestProblem: without a PKCS#12 file it always emits -certs and -key. FindInSearchPath
 * finds a program in a PATH-like list. Both the check and the search test files only through the
 * fileExists function the caller passes.
 */
#include "core/cli/patcher_signing.h"

namespace mw::cli {

bool WantsSigning(const SigningRequest& request) {
  return !request.pkcs12File.empty() || !request.certificateFile.empty() ||
         !request.keyFile.empty() || !request.passwordFile.empty() || !request.timestampUrl.empty();
}

std::optional<std::string> SigningRequestProblem(
    const SigningRequest& request, const std::function<bool(const std::string&)>& fileExists) {
  // The checks run in this order: no certificate at all, both kinds at once, then half of a
  // certificate and key pair. Each returns the first problem found.
  const bool pair = !request.certificateFile.empty() || !request.keyFile.empty();
  if (request.pkcs12File.empty() && !pair) {
    return "signing needs --sign-pkcs12 FILE, or --sign-cert FILE with --sign-key FILE";
  }
  if (!request.pkcs12File.empty() && pair) {
    return "--sign-pkcs12 holds the certificate and its key: give it without --sign-cert and "
           "--sign-key";
  }
  if (pair && (request.certificateFile.empty() || request.keyFile.empty())) {
    return "--sign-cert and --sign-key go together";
  }
  const std::string_view url = request.timestampUrl;
  if (!url.empty() && url.substr(0, 7) != "http://" && url.substr(0, 8) != "https://") {
    return "--sign-timestamp needs an http:// or https:// address, not \"" + request.timestampUrl +
           "\"";
  }
  // Files are checked in this order and the first missing one is reported; empty names are
  // skipped.
  for (const std::string* file :
       {&request.pkcs12File, &request.certificateFile, &request.keyFile, &request.passwordFile}) {
    if (!file->empty() && !fileExists(*file)) return *file + " does not exist";
  }
  return std::nullopt;
}

std::vector<std::string> SigningArguments(const SigningRequest& request, const std::string& input,
                                          const std::string& output) {
  // The argument order is sign, the digest, the certificate, an optional password file, an
  // optional timestamp server, then -in and -out.
  std::vector<std::string> arguments = {"sign", "-h", "sha256"};
  if (!request.pkcs12File.empty()) {
    arguments.insert(arguments.end(), {"-pkcs12", request.pkcs12File});
  } else {
    arguments.insert(arguments.end(), {"-certs", request.certificateFile, "-key", request.keyFile});
  }
  if (!request.passwordFile.empty()) {
    arguments.insert(arguments.end(), {"-readpass", request.passwordFile});
  }
  if (!request.timestampUrl.empty()) {
    arguments.insert(arguments.end(), {"-ts", request.timestampUrl});
  }
  arguments.insert(arguments.end(), {"-in", input, "-out", output});
  return arguments;
}

// Backslashes are literal except before a double quote, where 2n of them
// stand for n; so only the ones before a quote (or before the closing quote)
// are doubled.
std::string QuoteArgument(std::string_view argument) {
  // An argument with no blank, tab or quote is left as it is. An empty argument becomes "" so that
  // it is not lost.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // A backslash run before a quote is doubled and one more escapes the quote: a\"b is written
      // as "a\\\"b".
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::string ArgumentText(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text += ' ';
    text += QuoteArgument(argument);
  }
  return text;
}

std::optional<std::string> FindInSearchPath(
    std::string_view name, std::string_view searchPath, char separator, char pathSeparator,
    const std::function<bool(const std::string&)>& fileExists) {
  while (!searchPath.empty()) {
    const std::size_t end = searchPath.find(separator);
    std::string folder(searchPath.substr(0, end));
    // The search path advances past the separator. The last entry ends the loop by leaving an
    // empty view.
    searchPath = end == std::string_view::npos ? std::string_view() : searchPath.substr(end + 1);
    // Empty entries, such as the middle one in "a;;b", are skipped.
    if (folder.empty()) continue;
    // A separator is added only when the folder does not already end with one.
    if (folder.back() != pathSeparator) folder += pathSeparator;
    const std::string candidate = folder + std::string(name);
    if (fileExists(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace mw::cli
