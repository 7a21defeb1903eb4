#include "platform/fake_event_loop.h"

#include <algorithm>
#include <utility>

#include "platform/main_thread.h"
#include "platform/ui/callback_guard.h"

namespace platform {

TimerId FakeEventLoop::after(std::chrono::milliseconds delay, std::function<void()> work) {
  const TimerId id = nextId_++;
  const auto deadline = now_ + std::max(delay, std::chrono::milliseconds(0));
  timers_.emplace(std::pair(deadline, id), std::move(work));
  deadlines_.emplace(id, deadline);
  return id;
}

void FakeEventLoop::cancel(TimerId timer) {
  auto found = deadlines_.find(timer);
  if (found == deadlines_.end()) return;
  timers_.erase(std::pair(found->second, timer));
  deadlines_.erase(found);
}

void FakeEventLoop::post(std::function<void()> work) { posted_.push_back(std::move(work)); }

void FakeEventLoop::discardPending() {
  while (!timers_.empty() || !posted_.empty()) {
    auto timers = std::exchange(timers_, {});
    auto posted = std::exchange(posted_, {});
    deadlines_.clear();
  }
}

void FakeEventLoop::servePosted() {
  for (;;) {
    if (!posted_.empty()) {
      auto work = std::move(posted_.front());
      posted_.pop_front();
      ui::CallbackGuard::invoke(work);
      ui::CallbackGuard::rethrowPending();
      continue;
    }
    if (MainThread::isMainThread() && MainThread::pump() > 0) continue;
    return;
  }
}

void FakeEventLoop::advance(std::chrono::milliseconds duration) {
  const auto end = now_ + std::max(duration, std::chrono::milliseconds(0));
  servePosted();
  while (!timers_.empty() && timers_.begin()->first.first <= end) {
    auto next = timers_.begin();
    now_ = next->first.first;
    auto work = std::move(next->second);
    deadlines_.erase(next->first.second);
    timers_.erase(next);
    ui::CallbackGuard::invoke(work);
    ui::CallbackGuard::rethrowPending();
    servePosted();
  }
  // A nested loop (a modal panel's) may have run the clock further.
  now_ = std::max(now_, end);
}

}  // namespace platform
