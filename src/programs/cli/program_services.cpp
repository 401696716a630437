/*
 * Builds the user's settings store over the registry, points it at the current user's "Software"
 * branch, and installs the error log as the program's error sink for as long as the object lives.
 */
#include "programs/cli/program_services.h"

#include "core/common/trap.h"

namespace mw::cli {

// Members initialise in declaration order, so registry_ exists before settings_ dereferences it,
// and settings_ exists before the log's setting lookup can read it.
ProgramServices::ProgramServices(std::ostream& err)
    : registry_(platform::UserRegistry()),
      settings_(*registry_),
      prompt_({}, err),
      log_(
          DefaultErrorLogPath(),
          [this](const std::string& section, const std::string& key) {
            // An empty text reads as "not set": the log keeps its default.
            return std::optional<std::string>(AsText(settings_.GetSetting(section, key)));
          },
          &prompt_) {
  settings_.SetRootKey(platform::RegistryRoot::CurrentUser);
  settings_.SetMainBranch("Software");
  settings_.Init("Quiverly", "Mendwell 2001");
  SetErrorSink(&log_);
}

// The sink is cleared only while it is still this log, so a sink installed later is left in place.
ProgramServices::~ProgramServices() {
  if (CurrentErrorSink() == &log_) SetErrorSink(nullptr);
}

}  // namespace mw::cli
