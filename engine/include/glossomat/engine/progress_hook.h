#pragma once

#include <memory>
#include <type_traits>

namespace glossomat {

// A non-owning reference to anything callable as void(int percent). It is
// made implicitly from a lambda (capturing or not) or any other callable
// object and stays valid only while that object lives, which is always the
// case for a hook passed straight into an engine call. The engine calls it
// on the calling thread, once for each new percentage.
class ProgressHook {
 public:
  template <typename F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, ProgressHook> &&
           std::is_object_v<std::remove_reference_t<F>> &&
           std::is_invocable_v<std::remove_reference_t<F>&, int>) ProgressHook(F&& callable)
  noexcept  // NOLINT(google-explicit-constructor)
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* object, int percent) {
          (*static_cast<std::remove_reference_t<F>*>(object))(percent);
        }) {}

  void operator()(int percent) const { call_(object_, percent); }

 private:
  void* object_;
  void (*call_)(void*, int);
};

}  // namespace glossomat
