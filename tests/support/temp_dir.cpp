/*
 * Creates a uniquely named folder under the temporary folder and removes it, with everything in
 * it, on destruction.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/file_system.h"

namespace mw::test {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const std::string base = platform::TempFolder() + "mwtest-" + std::to_string(random()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The random part separates processes and the shared atomic counter separates TempDirs within
    // one process. create_directory fails on an existing name, so a clash just tries the next
    // number, up to 100 times.
    const std::string candidate = base + std::to_string(counter++);
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder under " + platform::TempFolder());
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const {
  return path_ + platform::PathSeparator() + name;
}

}  // namespace mw::test
