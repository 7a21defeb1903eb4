#include "platform/event_loop.h"

#include <glib.h>

#include <map>

#include "platform/ui/callback_guard.h"

namespace platform {

struct GLibEventLoop::State {
  TimerId nextId = 1;
  // Pending timers and posts by id: their GLib sources, to remove them.
  std::map<TimerId, guint> sources;
};

namespace {

// What a GLib source carries. The state is held weakly: a source that outlives
// its loop still runs its work but touches no state.
struct Pending {
  std::weak_ptr<GLibEventLoop::State> state;
  TimerId id;
  std::function<void()> work;
};

gboolean firePending(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  if (auto state = pending->state.lock()) state->sources.erase(pending->id);
  // Moved out first: the work may cancel its own id or release the loop.
  auto work = std::move(pending->work);
  ui::CallbackGuard::invoke(work);
  return G_SOURCE_REMOVE;
}

void freePending(gpointer data) { delete static_cast<Pending*>(data); }

TimerId add(const std::shared_ptr<GLibEventLoop::State>& state, guint delayMs, std::function<void()> work) {
  const TimerId id = state->nextId++;
  auto* pending = new Pending{state, id, std::move(work)};
  const guint source = delayMs == 0
                           ? g_idle_add_full(G_PRIORITY_DEFAULT, firePending, pending, freePending)
                           : g_timeout_add_full(G_PRIORITY_DEFAULT, delayMs, firePending, pending, freePending);
  state->sources.emplace(id, source);
  return id;
}

guint clampedMs(std::chrono::milliseconds delay) {
  if (delay.count() <= 0) return 0;
  if (delay.count() > G_MAXUINT) return G_MAXUINT;
  return static_cast<guint>(delay.count());
}

gboolean setFlag(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

GLibEventLoop::GLibEventLoop() : state_(std::make_shared<State>()) {}

GLibEventLoop::~GLibEventLoop() {
  for (const auto& [id, source] : state_->sources) g_source_remove(source);
}

TimerId GLibEventLoop::after(std::chrono::milliseconds delay, std::function<void()> work) {
  // A zero delay is still a timer: it keeps its place among timers set before.
  const guint ms = clampedMs(delay);
  return add(state_, ms == 0 ? 1 : ms, std::move(work));
}

void GLibEventLoop::cancel(TimerId timer) {
  auto found = state_->sources.find(timer);
  if (found == state_->sources.end()) return;
  g_source_remove(found->second);
  state_->sources.erase(found);
}

void GLibEventLoop::post(std::function<void()> work) { add(state_, 0, std::move(work)); }

void GLibEventLoop::runFor(std::chrono::milliseconds duration) {
  GMainContext* context = g_main_context_default();
  if (duration.count() <= 0) {
    while (g_main_context_pending(context)) {
      g_main_context_iteration(context, FALSE);
      ui::CallbackGuard::rethrowPending();
    }
    return;
  }
  bool done = false;
  const guint deadline = g_timeout_add_full(G_PRIORITY_DEFAULT, clampedMs(duration), setFlag, &done, nullptr);
  try {
    while (!done) {
      g_main_context_iteration(context, TRUE);
      ui::CallbackGuard::rethrowPending();
    }
  } catch (...) {
    if (!done) g_source_remove(deadline);
    throw;
  }
}

std::chrono::milliseconds GLibEventLoop::now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(g_get_monotonic_time()));
}

}  // namespace platform
