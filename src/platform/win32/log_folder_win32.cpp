/*
 * Uses the program's folder for logs, or an empty string if that lookup throws.
 */
#include "platform/log_folder.h"

#include "platform/file_system.h"

namespace mw::platform {

std::string LogFolder() noexcept {
  try {
    return ProgramFolder();
  } catch (...) {
    return {};
  }
}

}  // namespace mw::platform
