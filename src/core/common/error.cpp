#include "core/common/error.h"

#include <new>
#include <utility>

namespace mw {

CError::CError(std::int32_t number, std::string source, std::string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {}

std::int32_t ObjectError(std::uint32_t classNumber) {
  return static_cast<std::int32_t>(kObjectErrorBase + classNumber);
}

namespace {
std::string& ProgramNameStorage() {
  static std::string name = "MwBuilder";
  return name;
}
}  // namespace

void SetProgramName(std::string name) { ProgramNameStorage() = std::move(name); }

const std::string& ProgramName() { return ProgramNameStorage(); }

std::string ComponentSource(std::string_view className) {
  return ProgramName() + "." + std::string(className);
}

void RaiseComponentError(std::string_view className, std::uint32_t classNumber,
                         std::string_view description) {
  throw CError(ObjectError(classNumber), ComponentSource(className), std::string(description));
}

// Rethrown in place rather than through an exception_ptr, so that a program
// that describes only what it catches links no exception_ptr support (the
// patcher runtime: DescribeException has a file of its own for that reason).
FailureInfo DescribeCurrentException() {
  try {
    throw;
  } catch (const CError& error) {
    return {error.Number(), error.Description()};
  } catch (const std::bad_alloc&) {
    return {kErrOutOfMemory, "Out of memory"};
  } catch (const std::exception& error) {
    return {kErrInternal, error.what()};
  } catch (...) {
    return {kErrInternal, "Internal error"};
  }
}

}  // namespace mw
