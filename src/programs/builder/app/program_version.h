// The builder's own version and the versions of the components it relies on,
// for the splash window and the About box.
#pragma once

#include <string>
#include <vector>

namespace mw::builder {

// "0.1.0": the suite's version.
std::string ProgramVersion();

// One line per component beside the program: its file name and its version,
// or why there is none ("not found", "no version information").
std::vector<std::string> ComponentLines();

}  // namespace mw::builder
