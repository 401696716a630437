// The standard library's own failures (a string or a container asked for
// more than it can hold, a position past the end) as the patcher runtime
// raises them. The library's versions build std::logic_error and its kin,
// which drag in a second, reference-counted string implementation and its
// formatting: about a tenth of the runtime. These raise the same failures as
// plain exceptions with the library's message; every handler in the runtime
// catches std::exception, so nothing that handles them changes.
#include <bits/functexcept.h>

#include <exception>
#include <new>

namespace {

class LibraryFailure final : public std::exception {
 public:
  explicit LibraryFailure(const char* message) : message_(message) {}
  const char* what() const noexcept override { return message_; }

 private:
  const char* message_;  // the library passes literals
};

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_length_error(const char* message) { throw LibraryFailure(message); }
void __throw_logic_error(const char* message) { throw LibraryFailure(message); }
void __throw_out_of_range(const char* message) { throw LibraryFailure(message); }
// The message is the library's format, its values left out.
void __throw_out_of_range_fmt(const char* format, ...) { throw LibraryFailure(format); }

}  // namespace std

// The state of the exceptions being handled, which the library keeps per
// thread (in emulated thread-local storage, with a threads library behind
// it: another tenth of the runtime). The runtime has one thread.
namespace __cxxabiv1 {
struct __cxa_eh_globals;
}
namespace {
struct {
  void* caughtExceptions;
  unsigned int uncaughtExceptions;
} exceptionState;
}  // namespace
extern "C" __cxxabiv1::__cxa_eh_globals* __cxa_get_globals() noexcept {
  return reinterpret_cast<__cxxabiv1::__cxa_eh_globals*>(&exceptionState);
}
extern "C" __cxxabiv1::__cxa_eh_globals* __cxa_get_globals_fast() noexcept {
  return reinterpret_cast<__cxxabiv1::__cxa_eh_globals*>(&exceptionState);
}
