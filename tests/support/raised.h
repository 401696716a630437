// The CError an operation raises, for tests of component errors.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "core/common/error.h"

namespace mw::test {

// Runs `operation` and returns the CError it raised; a failed expectation
// (and an empty error) when it raised nothing or something else.
inline CError RaisedBy(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const CError& error) {
    return error;
  } catch (...) {
    ADD_FAILURE() << "raised something other than a CError";
    return CError(0, "", "");
  }
  ADD_FAILURE() << "nothing raised";
  return CError(0, "", "");
}

}  // namespace mw::test
