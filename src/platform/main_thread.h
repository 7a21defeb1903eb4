// The main-thread dispatcher: work that must run on the main thread (scripts,
// later windows) is handed to it from any thread.
//
// The thread that calls setUp() is the main thread. A call made there runs
// inline. A call from any other thread is queued; its caller waits until the
// main thread has run it and gets back its result or its exception. post()
// queues work without waiting, from any thread, the main thread included;
// waiting calls and posted work share one queue and run in the order queued.
// Queued calls run whenever GLib's default main context is iterated (the front
// end's loop) and whenever the main thread pumps the queue itself: pump() for
// tools and tests, waitUntil() and WorkerThread::join() while it waits for
// another thread, so that a worker it waits for can still get its calls
// through.
//
// shutDown() answers every queued call with MainThreadUnavailable and drops
// the posted work still queued; every later call or post fails the same way at
// once.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/error.h"

namespace platform {

// A call that could not reach the main thread: no dispatcher is set up, or it
// was shut down before the call ran.
class MainThreadUnavailable : public Error {
 public:
  using Error::Error;
};

class MainThread {
 public:
  // Makes the calling thread the main thread. Calling it again on the same
  // thread does nothing; on another thread while set up, throws Error.
  static void setUp();
  // Main thread only. Releases every queued caller with a failure.
  static void shutDown();

  static bool isSetUp();
  static bool isMainThread();

  // Runs `work` on the main thread and waits for it. Its exception, if any,
  // is rethrown in the caller.
  template <class Work>
  static std::invoke_result_t<Work&> run(Work&& work);

  // Queues `work` for the main thread and returns at once; nobody waits for
  // it, so an exception it throws is logged and dropped. Throws
  // MainThreadUnavailable when no dispatcher is set up.
  static void post(std::function<void()> work);

  // Main thread only: runs every queued call, including calls queued while
  // it runs. Returns how many ran.
  static std::size_t pump();
  // How many calls wait in the queue now.
  static std::size_t queuedCalls();

  // Returns once `done()` is true. On the main thread, runs queued calls while
  // it waits; `done` is tested after each pump, after wake(), and at least
  // every few milliseconds.
  static void waitUntil(const std::function<bool()>& done);
  // Makes a waitUntil() test its condition now.
  static void wake();

  // A descriptor that becomes readable whenever a call is queued, for a main
  // thread that waits in poll() on its own descriptors (the page bridge): it
  // then calls pump(), which also clears it. -1 when no dispatcher is set up.
  static int wakeFd();

 private:
  // Runs `call` on the main thread and waits; never throws what `call` throws
  // (the caller's wrapper keeps that).
  static void dispatch(const std::function<void()>& call);
};

// A thread whose join() on the main thread keeps serving the calls that the
// thread, or any other, dispatches meanwhile.
class WorkerThread {
 public:
  template <class Body>
  explicit WorkerThread(Body&& body);
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Joins when still joinable.
  ~WorkerThread();

  void join();

 private:
  std::shared_ptr<std::atomic<bool>> finished_ = std::make_shared<std::atomic<bool>>(false);
  std::thread thread_;
};

template <class Work>
std::invoke_result_t<Work&> MainThread::run(Work&& work) {
  using Result = std::invoke_result_t<Work&>;
  if (isMainThread()) return work();
  std::exception_ptr failure;
  if constexpr (std::is_void_v<Result>) {
    dispatch([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
    });
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<Result> result;
    dispatch([&] {
      try {
        result.emplace(work());
      } catch (...) {
        failure = std::current_exception();
      }
    });
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
  }
}

template <class Body>
WorkerThread::WorkerThread(Body&& body)
    : thread_([finished = finished_, body = std::forward<Body>(body)]() mutable {
        // Marks the end however the body leaves, so join() never waits forever.
        struct Finish {
          std::shared_ptr<std::atomic<bool>> flag;
          ~Finish() {
            flag->store(true);
            MainThread::wake();
          }
        } finish{std::move(finished)};
        body();
      }) {}

}  // namespace platform
