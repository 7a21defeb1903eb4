#include "platform/ui/callback_guard.h"

#include <string>

#include "platform/system_log.h"

namespace platform::ui {
namespace {

// Callbacks run on the main thread only, so both live there.
thread_local CallbackGuard::Handler t_handler;
thread_local std::exception_ptr t_pending;

std::string describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

void CallbackGuard::setHandler(Handler handler) { t_handler = std::move(handler); }

void CallbackGuard::escaped(std::exception_ptr error) noexcept {
  if (!t_handler) {
    // Later ones are logged: the first is the cause, the rest its echoes.
    if (t_pending) {
      SystemLog::write(3, "com.vestamar.CallbackGuard", "another exception escaped a callback: " + describe(error));
    } else {
      t_pending = std::move(error);
    }
    return;
  }
  try {
    t_handler(error);
  } catch (...) {
    SystemLog::write(3, "com.vestamar.CallbackGuard",
                     "the error handler failed on an exception that escaped a callback: " + describe(error));
  }
}

void CallbackGuard::rethrowPending() {
  if (t_pending) std::rethrow_exception(std::exchange(t_pending, nullptr));
}

}  // namespace platform::ui
