// Where the shared corpus of real Windows binaries lives: $MW_CORPUS, or the
// machines' usual folder. Windows builds run under Wine, where the Linux
// root is drive Z:.
#pragma once

#include <cstdlib>
#include <string>

namespace mw::test {

// The corpus folder joined with a relative path written with backslashes.
inline std::string CorpusPath(const std::string& relative = {}) {
  std::string root;
  if (const char* configured = std::getenv("MW_CORPUS")) {
    root = configured;
  } else {
#ifdef _WIN32
    root = "Z:\\work\\shared\\corpus";
#else
    root = "/work/shared/corpus";
#endif
  }
  std::string path = relative.empty() ? root : root + "\\" + relative;
#ifndef _WIN32
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return path;
}

}  // namespace mw::test
