// The rules every registry store follows, as value-parameterised tests
// (tests/unit/registry_contract_test.cpp). A store's own test file
// instantiates them with a factory for that store.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/registry.h"

namespace mw::test {

// One place where a store keeps its keys. Open() may be called more than once;
// every object it returns sees the same keys. The store is cleaned up when
// this object goes.
class RegistryStore {
 public:
  virtual ~RegistryStore() = default;
  virtual std::unique_ptr<platform::IRegistry> Open() = 0;
  // A key below HKEY_CURRENT_USER that the tests may fill (it need not exist).
  virtual std::string Branch() const = 0;
};

struct RegistryStoreKind {
  std::string name;
  std::unique_ptr<RegistryStore> (*make)();
};

inline std::string PrintToString(const RegistryStoreKind& kind) { return kind.name; }

class RegistryContractTest : public ::testing::TestWithParam<RegistryStoreKind> {
 protected:
  void SetUp() override {
    store_ = GetParam().make();
    registry_ = store_->Open();
  }
  std::string Path(const std::string& relative) const { return store_->Branch() + "\\" + relative; }

  std::unique_ptr<RegistryStore> store_;
  std::unique_ptr<platform::IRegistry> registry_;
};

}  // namespace mw::test
