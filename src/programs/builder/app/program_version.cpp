/*
 * Collects the version texts for the About box and the splash window. These are the MW_VERSION
 * macro, one line for each of two component files beside the program read from its version
 * resource, and one line naming which of six runtime resources are present.
 */
#include "programs/builder/app/program_version.h"

#include "core/common/file_version.h"
#include "platform/file_system.h"
#include "platform/resources.h"

namespace mw::builder {

std::string ProgramVersion() { return MW_VERSION; }

std::vector<std::string> ComponentLines() {
  std::vector<std::string> lines;
  const std::string folder = platform::ProgramFolder() + "\\";
  for (const char* name : {"QvSupportCtls.ocx", "QvPC.exe"}) {
    const std::string path = folder + name;
    std::string line = std::string(name) + "  ";
    if (!platform::FileExists(path)) {
      line += "not found";
    } else {
      // Any exception while reading the version resource is reported as no version information, so
      // a damaged file does not make ComponentLines throw.
      try {
        CFileVersion version;
        version.Init(path);
        line += version.HasVersionInfo() ? version.FileVersion() : "no version information";
      } catch (...) {
        line += "no version information";
      }
    }
    lines.push_back(line);
  }
  // The patcher runtimes travel inside the builder (resources 101 to 106).
  static const char* const kLanguages[] = {"English", "Dutch", "French", "German", "Italian",
                                           "Spanish"};
  std::string runtimes = "Update Wizard runtimes: ";
  int present = 0;
  for (std::uint16_t id = 101; id <= 106; ++id) {
    if (!platform::ProgramResources().Lookup("CUSTOM", id)) continue;
    // Resource 101 maps to kLanguages[0]; with only 101 and 104 present, the line reads "Update
    // Wizard runtimes: English, German".
    runtimes += (present++ ? ", " : "") + std::string(kLanguages[id - 101]);
  }
  lines.push_back(present ? runtimes : runtimes + "none");
  return lines;
}

}  // namespace mw::builder
