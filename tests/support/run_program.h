// Starts a program from a command line as the builder would, waits for it,
// and returns its exit code (-1 when it could not be started). What it
// writes to stderr goes to the file `errorsPath`.
#pragma once

#include <string>

namespace mw::test {

int RunCommandLine(const std::string& commandLine, const std::string& errorsPath);

// A program built next to the test runner, by its name without extension.
std::string SiblingProgram(const std::string& name);

}  // namespace mw::test
