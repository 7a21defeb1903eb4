// The front end's slots among benchmarks that run in any order. A slot holds
// one implementation and throws when a second one is registered, but some
// benchmarks keep a program or a library with its implementations to the end
// of the run, and any other may run after them. So a benchmark lends its
// implementation into the slot for as long as it needs it (`Lent`) and gives
// back whoever held it; a kept fixture takes its slots back at the start of
// each of its runs (`Occupants::takeFront`).
#pragma once

#include <tuple>

#include "frontend/registry.h"

namespace bench_support {

template <class Interface>
class Lent {
 public:
  explicit Lent(Interface& implementation) : implementation_(implementation) {
    auto& slot = frontend::detail::Slot<Interface>::instance();
    if (slot.full()) previous_ = &slot.get();
    if (previous_ == &implementation_) return;
    if (previous_ != nullptr) slot.empty(*previous_);
    slot.fill(implementation_);
  }
  ~Lent() {
    auto& slot = frontend::detail::Slot<Interface>::instance();
    if (previous_ == &implementation_) return;
    // A kept fixture may have taken the slot meanwhile: it stays.
    slot.empty(implementation_);
    if (previous_ != nullptr && !slot.full()) slot.fill(*previous_);
  }
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;

 private:
  Interface& implementation_;
  Interface* previous_ = nullptr;
};

// One implementation or none per slot.
class Occupants {
 public:
  // Whoever holds the slots now.
  static Occupants now() {
    Occupants held;
    std::apply([](auto*&... each) { (read(each), ...); }, held.slots_);
    return held;
  }

  // Empties every slot, for a fixture whose parts register themselves and
  // throw on a full slot; gives back who held them.
  static Occupants stepAside() {
    Occupants held = now();
    std::apply([](auto*... each) { (clear(each), ...); }, held.slots_);
    return held;
  }

  template <class Interface>
  Occupants& with(Interface& implementation) {
    std::get<Interface*>(slots_) = &implementation;
    return *this;
  }

  // Ours into our slots, in place of whoever holds them.
  void takeFront() const {
    std::apply([](auto*... each) { (put(each, true), ...); }, slots_);
  }

  // Ours into those of our slots that are empty.
  void fillEmpty() const {
    std::apply([](auto*... each) { (put(each, false), ...); }, slots_);
  }

 private:
  template <class Interface>
  static void read(Interface*& into) {
    auto& slot = frontend::detail::Slot<Interface>::instance();
    into = slot.full() ? &slot.get() : nullptr;
  }
  template <class Interface>
  static void clear(Interface* held) {
    if (held != nullptr) frontend::detail::Slot<Interface>::instance().empty(*held);
  }
  template <class Interface>
  static void put(Interface* ours, bool evict) {
    if (ours == nullptr) return;
    auto& slot = frontend::detail::Slot<Interface>::instance();
    if (slot.full()) {
      Interface& holder = slot.get();
      if (&holder == ours || !evict) return;
      slot.empty(holder);
    }
    slot.fill(*ours);
  }

  std::tuple<shell::Shell*, shell::AppController*, shell::CommandExecutor*, shell::MainMenu*, shell::NewsFeeds*,
             shell::ResourceManager*, reswindow::ResourceWindows*, bridge::Bridge*, bridge::Application*,
             bridge::DataTypeManager*, bridge::WordLinkHandler*, bridge::BibleTools*, bridge::MorphUtil*,
             reports::Reports*, searchui::SearchWindows*, searchui::Collections*>
      slots_{};
};

// For the life of a fixture whose parts register themselves with a plain
// registration (one shared with the tests): the slots' holders step aside
// and come back to the slots it leaves empty.
class SteppedAside {
 public:
  SteppedAside() : held_(Occupants::stepAside()) {}
  ~SteppedAside() { held_.fillEmpty(); }
  SteppedAside(const SteppedAside&) = delete;
  SteppedAside& operator=(const SteppedAside&) = delete;

 private:
  Occupants held_;
};

}  // namespace bench_support
