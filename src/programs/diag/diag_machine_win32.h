// The real machine for the diagnosis: the registry, the file system, the
// drives and COM registration of this Windows.
#pragma once

#include <functional>

#include "core/diag/diag_seams.h"

namespace mw::diag {

class Win32DiagMachine : public IDiagMachine {
 public:
  // pumpMessages runs while a registration is awaited.
  explicit Win32DiagMachine(std::function<void()> pumpMessages = {})
      : pump_(std::move(pumpMessages)) {}

  std::optional<RawRegistryValue> QueryValue(DiagRoot root, const std::string& key,
                                             const std::string& name) override;
  std::vector<std::string> SubKeys(DiagRoot root, const std::string& key) override;
  std::string ExpandEnvironment(const std::string& text) override;
  bool Exists(const std::string& path) override;
  std::optional<FixedVersionInfo> ReadVersion(const std::string& path) override;
  std::optional<std::vector<std::string>> ListFolder(const std::string& folder) override;
  std::vector<std::string> FindFiles(const std::string& root, const std::string& name,
                                     const std::function<void()>& each) override;
  bool CopyReplacing(const std::string& source, const std::string& target) override;
  std::string SystemDirectory() override;
  std::string WindowsDirectory() override;
  std::optional<OsVersionRecord> OsVersion() override;
  std::int32_t DriveType(char letter) override;
  std::int32_t RegisterServer(const std::string& path) override;

 private:
  std::function<void()> pump_;
};

}  // namespace mw::diag
