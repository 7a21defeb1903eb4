// Joining a window's callback without taking it over: the controls that
// watch their window (the cue over a resource window, the combo field's
// lists) run first, then whatever handler the window had.
//
//   const std::uint64_t id = ChainHandler(window.onClosed, [this] { stop(); });
//   ...
//   UnchainHandler(window.onClosed, id);  // only while still installed
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace shell {

struct ChainedHandler {
  std::uint64_t id;
  std::function<void()> mine;
  std::function<void()> previous;
  void operator()() const {
    // Copied first: `mine` may unchain, which ends this very object.
    const std::function<void()> own = mine;
    const std::function<void()> before = previous;
    own();
    if (before) before();
  }
};

// Installs `mine` ahead of the slot's handler; answers the id to unchain with.
inline std::uint64_t ChainHandler(std::function<void()>& slot, std::function<void()> mine) {
  static std::uint64_t next = 0;
  const std::uint64_t id = ++next;
  slot = ChainedHandler{id, std::move(mine), std::move(slot)};
  return id;
}

// Puts the earlier handler back, when the slot still holds ours; a handler
// installed over ours since then stays.
inline void UnchainHandler(std::function<void()>& slot, std::uint64_t id) {
  if (id == 0) return;
  if (const auto* chained = slot.target<ChainedHandler>(); chained != nullptr && chained->id == id) {
    std::function<void()> previous = chained->previous;
    slot = std::move(previous);
  }
}

}  // namespace shell
