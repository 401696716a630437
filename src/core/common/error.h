// The one shape of a failure in the suite.
//
// Component classes (CCommandArgs, CIniFile, CAppSettings, ...) raise CError with
// the object-error base plus a number from their own block, a source of the form
// "<program>.<class>" and their message text. Procedures trap failures at their
// boundary (see trap.h) and hand them to the error log.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mw {

// FACILITY_ITF: the base of interface-defined error numbers.
inline constexpr std::uint32_t kObjectErrorBase = 0x80040000u;

// Error numbers of the runtime kind, for failures that are not a component's own.
inline constexpr std::int32_t kErrOutOfMemory = 7;
inline constexpr std::int32_t kErrInternal = 51;

// Based on std::exception alone: what() is the description, and a program
// that throws no standard library error links none of their machinery (the
// patcher runtime's size budget).
class CError : public std::exception {
 public:
  CError(std::int32_t number, std::string source, std::string description);

  const char* what() const noexcept override { return description_.c_str(); }

  // Signed, as the numbers are written in the log: 0x8004472D is -2147203283.
  std::int32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  std::int32_t number_;
  std::string source_;
  std::string description_;
};

// The object-error base plus a class's own number, as a signed error number.
std::int32_t ObjectError(std::uint32_t classNumber);

// The running program's file name without extension ("MwBuilder", "mwbuild").
// Programs set it once at start; it prefixes every component error's source.
void SetProgramName(std::string name);
const std::string& ProgramName();

// "<program>.<class>".
std::string ComponentSource(std::string_view className);

// Raises CError(ObjectError(classNumber), ComponentSource(className), description).
[[noreturn]] void RaiseComponentError(std::string_view className, std::uint32_t classNumber,
                                      std::string_view description);

// Number and description of any exception, CError or not.
struct FailureInfo {
  std::int32_t number = kErrInternal;
  std::string description;
};
FailureInfo DescribeException(const std::exception_ptr& failure);
// The same for the exception being handled: call it only inside a catch block.
FailureInfo DescribeCurrentException();

// Runs an operation of a component class. CError passes through unchanged; any
// other failure becomes the class's general error "<class> component failure".
template <class Operation>
auto GuardComponent(std::string_view className, std::uint32_t failureNumber, Operation&& operation)
    -> decltype(operation()) {
  try {
    return operation();
  } catch (const CError&) {
    throw;
  } catch (...) {
    RaiseComponentError(className, failureNumber, std::string(className) + " component failure");
  }
}

}  // namespace mw
