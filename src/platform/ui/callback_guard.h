// The one way into our code from a toolkit callback: no C++ exception may
// unwind through GTK's or GLib's C frames.
//
// CallbackGuard::invoke() runs the work and catches what escapes it. With a
// handler installed (the shell's internal-error alert), the handler gets the
// exception and the loop goes on. Without one (tests, tools), the exception is
// kept and rethrown by the C++ code that drives the loop (EventLoop::runFor,
// Application::run, a drag's wait) once the loop iteration has returned.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace platform::ui {

class CallbackGuard {
 public:
  using Handler = std::function<void(std::exception_ptr)>;

  // Main thread only. An empty handler restores keep-and-rethrow.
  static void setHandler(Handler handler);

  template <class Work>
  static void invoke(Work&& work) noexcept {
    try {
      std::forward<Work>(work)();
    } catch (...) {
      escaped(std::current_exception());
    }
  }

  // Rethrows the first exception kept since the last call, if any.
  static void rethrowPending();

 private:
  static void escaped(std::exception_ptr error) noexcept;
};

}  // namespace platform::ui
