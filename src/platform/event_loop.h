// Timers, deferred work and nested loops of the main thread.
//
// `after` calls work once when its delay has passed; timers due at the same
// moment fire in the order they were set. `cancel` stops a timer that has not
// fired (also from inside another timer due at the same moment); cancelling a
// fired or unknown timer does nothing. `post` runs work on a later loop turn.
// `runFor` is a nested loop: for its duration it serves timers, posted work,
// the main-thread dispatcher's calls (and so notifications from workers), and
// with a toolkit its events. Every callback runs through ui::CallbackGuard;
// an exception kept by the guard is rethrown by runFor.
//
// GLibEventLoop is the program's, over GLib's default main context.
// FakeEventLoop (fake_event_loop.h) has a manual clock for tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

using TimerId = std::uint64_t;  // never 0

class EventLoop {
 public:
  virtual ~EventLoop() = default;

  virtual TimerId after(std::chrono::milliseconds delay, std::function<void()> work) = 0;
  virtual void cancel(TimerId timer) = 0;
  virtual void post(std::function<void()> work) = 0;
  virtual void runFor(std::chrono::milliseconds duration) = 0;
  // The loop's clock: monotonic, from an arbitrary start (the fake clock's own).
  virtual std::chrono::milliseconds now() const = 0;

  // Releases an object on a later loop turn: a controller that closes itself
  // must outlive the callback it closes from.
  template <class T>
  void releaseLater(std::unique_ptr<T> object) {
    post([held = std::shared_ptr<T>(std::move(object))]() mutable { held.reset(); });
  }
};

// Main thread only; GLib's default main context must be the main thread's.
class GLibEventLoop : public EventLoop {
 public:
  GLibEventLoop();
  ~GLibEventLoop() override;
  GLibEventLoop(const GLibEventLoop&) = delete;
  GLibEventLoop& operator=(const GLibEventLoop&) = delete;

  TimerId after(std::chrono::milliseconds delay, std::function<void()> work) override;
  void cancel(TimerId timer) override;
  void post(std::function<void()> work) override;
  void runFor(std::chrono::milliseconds duration) override;
  std::chrono::milliseconds now() const override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
