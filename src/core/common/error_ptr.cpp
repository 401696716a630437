/*
 * Describes a stored exception by rethrowing it inside a catch-all handler.
 */
#include "core/common/error.h"

namespace mw {

FailureInfo DescribeException(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    return DescribeCurrentException();
  }
}

}  // namespace mw
