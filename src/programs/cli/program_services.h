// The application services a command uses where it can fail: the user's
// settings store (the registry on Windows, a settings file on Linux) and the
// error log, installed as the program's error sink for as long as the object
// lives. A failure that reaches the log is also shown on the error stream
// when the "ReportErrors" setting is on.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "core/common/app_settings.h"
#include "core/common/error_log.h"
#include "platform/console_prompt.h"
#include "platform/registry.h"

namespace mw::cli {

class ProgramServices {
 public:
  // `err` must outlive the object.
  explicit ProgramServices(std::ostream& err);
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;
  ~ProgramServices();

  CAppSettings& Settings() { return settings_; }
  const std::string& LogPath() const { return log_.LogPath(); }

 private:
  std::unique_ptr<platform::IRegistry> registry_;
  CAppSettings settings_;
  platform::ConsolePrompt prompt_;
  CErrorLog log_;
};

}  // namespace mw::cli
