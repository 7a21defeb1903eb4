// The queue of deferred page calls behind Application.CallSoon: each call
// waits 0.01 s on the event loop, on a timer of its own, and is then called
// as `callback.call()`. Cancelling a call stops its timer. The queue is
// shared by every page of the application.
//
//   DeferredCalls calls(loop);
//   const std::int32_t cookie = calls.callSoon(callbackHandle);
//   calls.cancelCallSoon(cookie);  // never called
//   calls.processAll();            // a window closes: the rest run now
//
// A callback that is not a script object (text, a number, a host object) is
// logged by its kind when its turn comes and not called; one whose page has
// gone is dropped. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

#include "platform/event_loop.h"
#include "platform/script_value.h"

namespace bridge {

class DeferredCalls {
 public:
  static constexpr std::chrono::milliseconds kDelay{10};

  // `loop` outlives the queue.
  explicit DeferredCalls(platform::EventLoop& loop) : loop_(loop) {}
  // Stops every timer; queued calls are dropped.
  ~DeferredCalls();
  DeferredCalls(const DeferredCalls&) = delete;
  DeferredCalls& operator=(const DeferredCalls&) = delete;

  // Queues the call and answers its cookie, counting from 1.
  std::int32_t callSoon(platform::ScriptValue callback);
  // Removes the first call with the cookie; an unknown cookie does nothing.
  void cancelCallSoon(std::int32_t cookie);
  // Runs every call queued before it began, first in first out, at once.
  // Calls queued meanwhile keep their timers, so a callback that queues
  // itself again cannot keep the flush going.
  void processAll();

  std::size_t pending() const { return queue_.size(); }

 private:
  struct Entry {
    platform::ScriptValue callback;
    std::int32_t cookie;
    std::uint64_t sequence;
    platform::TimerId timer;
  };

  void fire(std::uint64_t sequence);
  static void call(const platform::ScriptValue& callback);

  platform::EventLoop& loop_;
  std::deque<Entry> queue_;
  std::uint32_t counter_ = 0;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace bridge
