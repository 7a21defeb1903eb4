// The event loop of tests: a clock that moves only when told.
//
// advance(ms) moves the clock to each due timer in turn, firing it there, and
// serves posted work and the main-thread dispatcher's queue before and after
// each timer, so work a callback posts or a worker queues runs at the moment
// it became possible. runFor(ms) is advance(ms); a callback may run it again
// (a nested loop), and the clock never goes back when it returns. Every callback runs through
// ui::CallbackGuard; an exception it keeps is rethrown by advance.
#pragma once

#include <deque>
#include <map>
#include <utility>

#include "platform/event_loop.h"

namespace platform {

class FakeEventLoop : public EventLoop {
 public:
  TimerId after(std::chrono::milliseconds delay, std::function<void()> work) override;
  void cancel(TimerId timer) override;
  void post(std::function<void()> work) override;
  void runFor(std::chrono::milliseconds duration) override { advance(duration); }

  void advance(std::chrono::milliseconds duration);
  // Serves posted work and the dispatcher's queue without moving the clock.
  void turn() { advance(std::chrono::milliseconds(0)); }

  std::chrono::milliseconds now() const override { return now_; }
  std::size_t pendingTimers() const { return timers_.size(); }

  // Drops every timer and posted work without running it. Dropping work may
  // destroy what it captured, which may queue more; that is dropped too.
  void discardPending();

 private:
  // Runs posted work (and work it posts) and the dispatcher's queue until both
  // are empty.
  void servePosted();

  std::chrono::milliseconds now_{0};
  TimerId nextId_ = 1;
  // By deadline, then by id: timers due together fire in the order set.
  std::map<std::pair<std::chrono::milliseconds, TimerId>, std::function<void()>> timers_;
  std::map<TimerId, std::chrono::milliseconds> deadlines_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace platform
