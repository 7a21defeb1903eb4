/*
 * Keeps the lists of observers by name and calls the ones a posted notification matches. post()
 * copies the matching observers under the mutex and calls them after letting it go, so handlers
 * can post, add and remove. The state is shared: the centre and each queued delivery own it, while
 * tokens refer to it weakly and so may outlive the centre. Ending a token marks its observer
 * removed, takes it off its list and waits for calls on other threads. The removed flag and the
 * running count settle whether a late delivery may start and who lets go of the handler.
 */
#include "platform/notification_center.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/main_thread.h"
#include "platform/system_log.h"

namespace platform {
namespace detail {

// Shared by the name's list, the token and the snapshots of posts under way, so it outlives its
// removal from the list. Name, object and delivery are set before it enters the list and do not
// change afterwards.
struct NotificationObserver {
  std::string name;
  // Without a value the observer takes notifications with any object text; an empty text takes
  // only those whose object is empty.
  std::optional<std::string> object;
  NotificationDelivery delivery;
  NotificationCenter::Handler handler;
  // Guarded by the centre's mutex. Once `removed` is set no call starts; the
  // call that brings `running` back to 0 lets go of the handler.
  bool removed = false;
  // Counts the calls under way on all threads, nested ones included: a handler that posts its own
  // notification again brings it to 2 on one thread.
  unsigned running = 0;
};

struct NotificationCenterState {
  std::mutex mutex;
  std::condition_variable callEnded;
  // Per name, the observers in the order they were added.
  std::map<std::string, std::vector<std::shared_ptr<NotificationObserver>>, std::less<>> observers;
};

}  // namespace detail

namespace {

using detail::NotificationCenterState;
using detail::NotificationObserver;
using ObserverList = std::vector<std::shared_ptr<NotificationObserver>>;

constexpr std::string_view kNotificationCenterLogFacility = "com.vestamar.NotificationCenter";

// The observers being called on this thread, innermost last, so that an
// observer removing itself does not wait for its own call.
thread_local std::vector<const NotificationObserver*> t_calling;

// `what` is null for an exception not derived from std::exception; the log text then ends at
// "failed".
void logFailure(const Notification& notification, const char* what) {
  std::string text = "an observer of \"" + notification.name + "\" failed";
  if (what) text.append(": ").append(what);
  SystemLog::write(3, kNotificationCenterLogFacility, text);
}

void deliver(NotificationCenterState& center, NotificationObserver& observer, const Notification& notification) {
  {
    // The check and the increment share one lock, so a remover either stops this call here or sees
    // it counted and waits for it.
    std::lock_guard lock(center.mutex);
    if (observer.removed) return;
    ++observer.running;
  }
  t_calling.push_back(&observer);
  try {
    observer.handler(notification);
  } catch (const std::exception& error) {
    logFailure(notification, error.what());
  } catch (...) {
    logFailure(notification, nullptr);
  }
  // Both catch clauses lead here, so a throwing handler is still taken off the thread's list and
  // counted down below.
  t_calling.pop_back();

  NotificationCenter::Handler released;  // destroyed outside the lock
  bool wasRemoved;
  {
    std::lock_guard lock(center.mutex);
    --observer.running;
    wasRemoved = observer.removed;
    if (wasRemoved && observer.running == 0) released = std::move(observer.handler);
  }
  // Only a remover waits for the count, and it sets `removed` before it waits, so other calls need
  // not notify anyone.
  if (wasRemoved) {
    center.callEnded.notify_all();
    MainThread::wake();  // a main thread removing it waits through waitUntil()
  }
}

void deliverAll(NotificationCenterState& center, const ObserverList& observers, const Notification& notification) {
  for (const auto& observer : observers) deliver(center, *observer, notification);
}

// With the centre's mutex held: takes `observer` off its name's list.
void unlinkLocked(NotificationCenterState& center, const std::shared_ptr<NotificationObserver>& observer) {
  auto list = center.observers.find(observer->name);
  if (list == center.observers.end()) return;
  // Compares pointers, so another observer with the same name and object stays.
  std::erase(list->second, observer);
  if (list->second.empty()) center.observers.erase(list);
}

void removeObserver(NotificationCenterState& center, const std::shared_ptr<NotificationObserver>& observer) {
  std::unique_lock lock(center.mutex);
  if (observer->removed) return;
  observer->removed = true;
  unlinkLocked(center, observer);
  // Calls on this thread (the observer removing itself) are not waited for.
  const auto own = static_cast<unsigned>(std::count(t_calling.begin(), t_calling.end(), observer.get()));
  // Example: a handler that posted to itself and now removes itself has running 2 and own 2, so
  // there is no wait. With one more call on another thread running is 3, and the wait lasts until
  // it is back to 2.
  if (observer->running > own) {
    if (MainThread::isMainThread()) {
      // The condition below locks the mutex itself, and so do deliveries served during the wait;
      // holding it here would deadlock.
      lock.unlock();
      MainThread::waitUntil([&] {
        std::lock_guard relock(center.mutex);
        return observer->running <= own;
      });
      lock.lock();
    } else {
      center.callEnded.wait(lock, [&] { return observer->running <= own; });
    }
  }
  // Declared before the unlock but destroyed after it: what a handler captured, a token for
  // instance, may call back into the centre when destroyed. With calls of this thread still
  // running, the last deliver() releases the handler instead.
  NotificationCenter::Handler released;
  if (observer->running == 0) released = std::move(observer->handler);
  lock.unlock();
}

}  // namespace

NotificationToken::NotificationToken(std::weak_ptr<detail::NotificationCenterState> center,
                                     std::shared_ptr<detail::NotificationObserver> observer)
    : center_(std::move(center)), observer_(std::move(observer)) {}

NotificationToken& NotificationToken::operator=(NotificationToken&& other) noexcept {
  if (this != &other) {
    remove();
    center_ = std::move(other.center_);
    observer_ = std::move(other.observer_);
  }
  return *this;
}

NotificationToken::~NotificationToken() { remove(); }

// Emptying both members first makes a second call do nothing. If the centre is gone, there is
// nothing to unlink or wait for.
void NotificationToken::remove() {
  auto observer = std::move(observer_);
  auto center = center_.lock();
  center_.reset();
  if (observer && center) removeObserver(*center, observer);
}

bool NotificationToken::observing() const {
  auto center = center_.lock();
  if (!observer_ || !center) return false;
  std::lock_guard lock(center->mutex);
  return !observer_->removed;
}

NotificationCenter::NotificationCenter() : state_(std::make_shared<detail::NotificationCenterState>()) {}

// Marks the observers removed, so that deliveries still queued, which keep the state alive, call
// nobody. A handler in the middle of a call stays in place, and its deliver() releases it at the
// end.
NotificationCenter::~NotificationCenter() {
  std::vector<Handler> released;
  {
    std::lock_guard lock(state_->mutex);
    for (auto& [name, list] : state_->observers) {
      for (auto& observer : list) {
        observer->removed = true;
        if (observer->running == 0) released.push_back(std::move(observer->handler));
      }
    }
    state_->observers.clear();
  }
}

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationToken NotificationCenter::addObserver(std::string name, std::optional<std::string> object,
                                                  NotificationDelivery delivery, Handler handler) {
  auto observer = std::make_shared<NotificationObserver>();
  observer->name = std::move(name);
  observer->object = std::move(object);
  observer->delivery = delivery;
  observer->handler = std::move(handler);
  {
    std::lock_guard lock(state_->mutex);
    state_->observers[observer->name].push_back(observer);
  }
  return NotificationToken(state_, std::move(observer));
}

void NotificationCenter::post(Notification notification) {
  const bool onMainThread = MainThread::isMainThread();
  // Snapshots taken under the lock. An observer added by a handler during this post is not reached
  // by it; one removed meanwhile is turned away in deliver().
  ObserverList now;
  ObserverList queued;
  {
    std::lock_guard lock(state_->mutex);
    auto list = state_->observers.find(notification.name);
    if (list == state_->observers.end()) return;
    for (const auto& observer : list->second) {
      if (observer->object && *observer->object != notification.object) continue;
      if (observer->delivery == NotificationDelivery::MainThread && !onMainThread) {
        queued.push_back(observer);
      } else {
        now.push_back(observer);
      }
    }
  }
  if (queued.empty()) {
    deliverAll(*state_, now, notification);
    return;
  }
  // The queued delivery outlives this call, so the notification moves to shared storage, and from
  // here on the immediate observers read it there too.
  auto shared = std::make_shared<const Notification>(std::move(notification));
  deliverAll(*state_, now, *shared);
  try {
    MainThread::post([center = state_, queued = std::move(queued), shared] { deliverAll(*center, queued, *shared); });
  } catch (const MainThreadUnavailable&) {
    // No main thread: nobody there to tell.
  }
}

}  // namespace platform
