// A reference to something callable, for a parameter that is called during
// the call and not kept. Unlike std::function it neither copies nor
// allocates, and each kind of callable costs one small forwarder rather than
// a manager and an invoker (the patcher runtime's size has a budget). It must
// not outlive what it refers to: pass a lambda directly, or name it first.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace mw {

template <typename Signature>
class FunctionRef;

template <typename Result, typename... Args>
class FunctionRef<Result(Args...)> {
 public:
  FunctionRef() = default;  // refers to nothing: false, not to be called

  template <typename Callable,
            typename = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, FunctionRef> &&
                                        std::is_invocable_r_v<Result, Callable&, Args...>>>
  // Implicit, as a parameter type should be.
  FunctionRef(Callable&& callable)
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        forward_([](void* object, Args... args) -> Result {
          return (*static_cast<std::remove_reference_t<Callable>*>(object))(
              std::forward<Args>(args)...);
        }) {}

  Result operator()(Args... args) const { return forward_(object_, std::forward<Args>(args)...); }
  explicit operator bool() const { return forward_ != nullptr; }

 private:
  void* object_ = nullptr;
  Result (*forward_)(void*, Args...) = nullptr;
};

}  // namespace mw
