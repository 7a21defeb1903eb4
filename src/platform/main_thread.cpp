#include "platform/main_thread.h"

#include <glib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "platform/system_log.h"

namespace platform {
namespace {

constexpr std::string_view kLogFacility = "com.vestamar.MainThread";

// How long a waiting main thread sleeps before it tests its condition again
// when nobody wakes it (a condition such as a future has no way to).
constexpr auto kWaitSlice = std::chrono::milliseconds(5);

// A call on its way to the main thread. It lives on its caller's stack; the
// caller returns only after `done` is set, and nothing touches it after that.
struct PendingCall {
  const std::function<void()>* body;
  bool done = false;
  bool failed = false;
};

// One entry of the queue: a waiting call, or posted work that the queue owns.
struct QueuedCall {
  PendingCall* waiting = nullptr;
  std::function<void()> posted;
};

// One dispatcher's life, from setUp() to shutDown(). Callers and the GLib idle
// source hold it by shared pointer, so a shut-down dispatcher outlives them.
struct Dispatcher {
  std::thread::id mainThread;
  std::mutex mutex;
  std::condition_variable workArrived;  // the main thread waits on it
  std::condition_variable callDone;     // the callers wait on it
  std::deque<QueuedCall> queue;
  bool stopped = false;
  unsigned wakeups = 0;
  guint idleSource = 0;  // a pending pump on GLib's default main context, or 0
  // Readable while calls are queued (wakeFd()); closed with the dispatcher.
  int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

  Dispatcher() = default;
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;
  ~Dispatcher() {
    if (wakeFd >= 0) close(wakeFd);
  }
};

std::mutex g_currentMutex;
std::shared_ptr<Dispatcher> g_current;

std::shared_ptr<Dispatcher> current() {
  std::lock_guard lock(g_currentMutex);
  return g_current;
}

bool isMainThreadOf(const std::shared_ptr<Dispatcher>& dispatcher) {
  return dispatcher && dispatcher->mainThread == std::this_thread::get_id();
}

void runPosted(std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    SystemLog::write(3, kLogFacility, std::string("posted work failed: ") + error.what());
  } catch (...) {
    SystemLog::write(3, kLogFacility, "posted work failed");
  }
}

// Runs queued calls until the queue is empty, or, when `onlyThoseQueued` is
// set, at most the calls queued when it began: workers that post faster than
// the main thread runs their work must not keep the main loop, or a wait, from
// ever coming back.
std::size_t pumpQueue(Dispatcher& dispatcher, bool onlyThoseQueued = false) {
  std::size_t count = 0;
  std::size_t limit = SIZE_MAX;
  if (dispatcher.wakeFd >= 0) {
    // Cleared before the queue is read: a call queued from here on sets it again.
    eventfd_t ignored;
    (void)eventfd_read(dispatcher.wakeFd, &ignored);
  }
  if (onlyThoseQueued) {
    std::lock_guard lock(dispatcher.mutex);
    limit = dispatcher.queue.size();
  }
  while (count < limit) {
    QueuedCall entry;
    {
      std::lock_guard lock(dispatcher.mutex);
      if (dispatcher.queue.empty()) break;
      entry = std::move(dispatcher.queue.front());
      dispatcher.queue.pop_front();
    }
    ++count;
    if (!entry.waiting) {
      runPosted(entry.posted);
      continue;
    }
    PendingCall* call = entry.waiting;
    bool failed = false;
    try {
      (*call->body)();
    } catch (...) {
      failed = true;  // bodies catch their own exceptions; this only guards the queue
    }
    {
      std::lock_guard lock(dispatcher.mutex);
      call->done = true;
      call->failed = failed;
    }
    dispatcher.callDone.notify_all();
  }
  return count;
}

gboolean pumpFromMainContext(gpointer data) {
  // `data` was written under the dispatcher's mutex on the thread that queued
  // the call and comes here through GLib's own locks, which ThreadSanitizer
  // cannot see; reading it only under that mutex orders it for the checker too.
  // A source of an earlier dispatcher never runs: shutDown() removes it.
  auto dispatcher = current();
  if (!dispatcher) return G_SOURCE_REMOVE;
  {
    std::lock_guard lock(dispatcher->mutex);
    if (static_cast<std::shared_ptr<Dispatcher>*>(data)->get() != dispatcher.get()) return G_SOURCE_REMOVE;
    dispatcher->idleSource = 0;
    if (dispatcher->stopped || dispatcher->mainThread != std::this_thread::get_id()) return G_SOURCE_REMOVE;
  }
  pumpQueue(*dispatcher, true);  // calls queued meanwhile have scheduled the next pump
  return G_SOURCE_REMOVE;
}

void releaseDispatcherReference(gpointer data) { delete static_cast<std::shared_ptr<Dispatcher>*>(data); }

// With the dispatcher's mutex held: makes the next iteration of GLib's
// default main context pump the queue.
void schedulePumpLocked(const std::shared_ptr<Dispatcher>& dispatcher) {
  if (dispatcher->wakeFd >= 0) (void)eventfd_write(dispatcher->wakeFd, 1);
  if (dispatcher->idleSource != 0) return;
  dispatcher->idleSource = g_idle_add_full(G_PRIORITY_DEFAULT, pumpFromMainContext,
                                           new std::shared_ptr<Dispatcher>(dispatcher),
                                           releaseDispatcherReference);
}

}  // namespace

void MainThread::setUp() {
  std::lock_guard lock(g_currentMutex);
  if (g_current) {
    if (g_current->mainThread == std::this_thread::get_id()) return;
    throw Error("the main thread dispatcher is already set up on another thread");
  }
  g_current = std::make_shared<Dispatcher>();
  g_current->mainThread = std::this_thread::get_id();
}

void MainThread::shutDown() {
  auto dispatcher = current();
  if (!dispatcher) return;
  if (!isMainThreadOf(dispatcher)) throw Error("the main thread dispatcher can only be shut down on the main thread");
  {
    std::lock_guard lock(g_currentMutex);
    g_current.reset();
  }
  guint idleSource;
  std::deque<QueuedCall> dropped;  // posted work, destroyed outside the lock
  {
    std::lock_guard lock(dispatcher->mutex);
    dispatcher->stopped = true;
    for (QueuedCall& entry : dispatcher->queue) {
      if (entry.waiting) {
        entry.waiting->done = true;
        entry.waiting->failed = true;
      }
    }
    dropped.swap(dispatcher->queue);
    idleSource = std::exchange(dispatcher->idleSource, 0);
  }
  if (idleSource != 0) g_source_remove(idleSource);
  dispatcher->callDone.notify_all();
  dispatcher->workArrived.notify_all();
}

bool MainThread::isSetUp() { return current() != nullptr; }

bool MainThread::isMainThread() { return isMainThreadOf(current()); }

std::size_t MainThread::pump() {
  auto dispatcher = current();
  if (!isMainThreadOf(dispatcher)) return 0;
  return pumpQueue(*dispatcher);
}

std::size_t MainThread::queuedCalls() {
  auto dispatcher = current();
  if (!dispatcher) return 0;
  std::lock_guard lock(dispatcher->mutex);
  return dispatcher->queue.size();
}

void MainThread::dispatch(const std::function<void()>& body) {
  auto dispatcher = current();
  if (!dispatcher) throw MainThreadUnavailable("no main thread dispatcher is set up");
  PendingCall call{&body};
  std::unique_lock lock(dispatcher->mutex);
  if (dispatcher->stopped) throw MainThreadUnavailable("the main thread dispatcher has shut down");
  dispatcher->queue.push_back(QueuedCall{&call, {}});
  schedulePumpLocked(dispatcher);
  dispatcher->workArrived.notify_all();
  dispatcher->callDone.wait(lock, [&] { return call.done; });
  if (call.failed) throw MainThreadUnavailable("the main thread dispatcher shut down before the call ran");
}

void MainThread::post(std::function<void()> work) {
  auto dispatcher = current();
  if (!dispatcher) throw MainThreadUnavailable("no main thread dispatcher is set up");
  {
    std::lock_guard lock(dispatcher->mutex);
    if (dispatcher->stopped) throw MainThreadUnavailable("the main thread dispatcher has shut down");
    dispatcher->queue.push_back(QueuedCall{nullptr, std::move(work)});
    schedulePumpLocked(dispatcher);
  }
  dispatcher->workArrived.notify_all();
}

void MainThread::waitUntil(const std::function<bool()>& done) {
  for (;;) {
    auto dispatcher = current();
    if (!dispatcher) {
      if (done()) return;
      std::this_thread::sleep_for(kWaitSlice);
      continue;
    }
    const bool onMainThread = isMainThreadOf(dispatcher);
    unsigned seen;
    {
      std::lock_guard lock(dispatcher->mutex);
      seen = dispatcher->wakeups;
    }
    if (onMainThread) pumpQueue(*dispatcher, true);
    if (done()) return;
    std::unique_lock lock(dispatcher->mutex);
    dispatcher->workArrived.wait_for(lock, kWaitSlice, [&] {
      return dispatcher->stopped || dispatcher->wakeups != seen || (onMainThread && !dispatcher->queue.empty());
    });
  }
}

void MainThread::wake() {
  auto dispatcher = current();
  if (!dispatcher) return;
  {
    std::lock_guard lock(dispatcher->mutex);
    ++dispatcher->wakeups;
  }
  dispatcher->workArrived.notify_all();
}

int MainThread::wakeFd() {
  auto dispatcher = current();
  return dispatcher ? dispatcher->wakeFd : -1;
}

WorkerThread::~WorkerThread() {
  if (thread_.joinable()) join();
}

void WorkerThread::join() {
  if (MainThread::isMainThread()) MainThread::waitUntil([&] { return finished_->load(); });
  thread_.join();
}

}  // namespace platform
