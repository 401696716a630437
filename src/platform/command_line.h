// The process's argument text: its command line without the program's own
// name, as one string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mw::platform {

// Windows: GetCommandLineW after the program's name and the blanks that
// follow it, in UTF-8. POSIX: the arguments joined as JoinArguments does.
std::string ProcessArgumentText();

// A console program's arguments after its name, in UTF-8: Windows splits
// its wide command line (the "A" argv holds '?' for what the code page
// lacks); POSIX takes argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Windows: the console shows what the program writes as UTF-8 (a redirected
// output gets the bytes as they are). POSIX: nothing to do.
void UseUtf8ConsoleOutput();

// What follows the program's name in a Windows command line, without the
// spaces and tabs after the name. The name ends the way Windows finds the end
// of argv[0]: at the next double quote when it starts with one (no escapes),
// else at the first space or tab.
std::string_view SkipProgramName(std::string_view commandLine);

// Arguments joined by single blanks, each one that contains a blank (or is
// empty) wrapped in double quotes, so that the text reads as it would have
// been typed.
std::string JoinArguments(const std::vector<std::string>& arguments);

// Splits argument text into arguments as the Windows C runtime does: blanks
// and tabs separate, double quotes group, 2n backslashes before a quote are n
// backslashes and the quote groups, 2n+1 are n and a literal quote, other
// backslashes are literal.
std::vector<std::string> SplitArgumentText(std::string_view text);

}  // namespace mw::platform
