// The registry that hands out the front end's implementations: one slot per
// subsystem interface. The program fills every slot at start; a test puts a
// fake of a neighbour in and takes it out again.
//
//   shell::Shell& shell = frontend::implementation<shell::Shell>();
//
//   FakeResourceWindows windows;
//   frontend::Registration<reswindow::ResourceWindows> registered(windows);
//   ...  // the slot holds `windows` until `registered` goes
//
// A slot refers to its implementation, it does not own it: the owner keeps it
// alive while it is registered. Asking an empty slot throws NotRegistered and
// filling a full one throws AlreadyRegistered, both naming the interface, so a
// missing wiring never shows up as a null pointer and two implementations
// cannot both believe they are the one. The registry itself is thread-safe; the
// implementations are used on the main thread.
#pragma once

#include <mutex>
#include <stdexcept>
#include <string_view>

#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/reports.h"
#include "frontend/reswindow.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"

namespace frontend {

class NotRegistered : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AlreadyRegistered : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The interfaces that have a slot, each with the name its errors give. A new
// slot is one more line here.
template <class Interface>
struct SlotName;
#define VESTAMAR_FRONTEND_SLOT(Interface)                  \
  template <>                                              \
  struct SlotName<Interface> {                             \
    static constexpr std::string_view kValue = #Interface; \
  };
VESTAMAR_FRONTEND_SLOT(shell::Shell)
VESTAMAR_FRONTEND_SLOT(shell::AppController)
VESTAMAR_FRONTEND_SLOT(shell::CommandExecutor)
VESTAMAR_FRONTEND_SLOT(shell::MainMenu)
VESTAMAR_FRONTEND_SLOT(shell::NewsFeeds)
VESTAMAR_FRONTEND_SLOT(shell::ResourceManager)
VESTAMAR_FRONTEND_SLOT(reswindow::ResourceWindows)
VESTAMAR_FRONTEND_SLOT(bridge::Bridge)
VESTAMAR_FRONTEND_SLOT(bridge::Application)
VESTAMAR_FRONTEND_SLOT(bridge::DataTypeManager)
VESTAMAR_FRONTEND_SLOT(bridge::WordLinkHandler)
VESTAMAR_FRONTEND_SLOT(bridge::BibleTools)
VESTAMAR_FRONTEND_SLOT(bridge::MorphUtil)
VESTAMAR_FRONTEND_SLOT(reports::Reports)
VESTAMAR_FRONTEND_SLOT(searchui::SearchWindows)
VESTAMAR_FRONTEND_SLOT(searchui::Collections)
#undef VESTAMAR_FRONTEND_SLOT

namespace detail {

[[noreturn]] void throwNotRegistered(std::string_view interfaceName);
[[noreturn]] void throwAlreadyRegistered(std::string_view interfaceName);

template <class Interface>
class Slot {
 public:
  static Slot& instance() {
    static Slot slot;
    return slot;
  }

  Interface& get() {
    std::lock_guard lock(mutex_);
    if (!occupant_) throwNotRegistered(SlotName<Interface>::kValue);
    return *occupant_;
  }
  bool full() {
    std::lock_guard lock(mutex_);
    return occupant_ != nullptr;
  }
  void fill(Interface& implementation) {
    std::lock_guard lock(mutex_);
    if (occupant_) throwAlreadyRegistered(SlotName<Interface>::kValue);
    occupant_ = &implementation;
  }
  void empty(Interface& implementation) {
    std::lock_guard lock(mutex_);
    if (occupant_ == &implementation) occupant_ = nullptr;
  }

 private:
  std::mutex mutex_;
  Interface* occupant_ = nullptr;
};

}  // namespace detail

// The registered implementation of `Interface`; throws NotRegistered when the
// slot is empty.
template <class Interface>
Interface& implementation() {
  return detail::Slot<Interface>::instance().get();
}

template <class Interface>
bool isRegistered() {
  return detail::Slot<Interface>::instance().full();
}

// Holds `implementation` in the slot of `Interface` for its own lifetime.
// Throws AlreadyRegistered when the slot is full.
template <class Interface>
class Registration {
 public:
  explicit Registration(Interface& implementation) : implementation_(implementation) {
    detail::Slot<Interface>::instance().fill(implementation_);
  }
  ~Registration() { detail::Slot<Interface>::instance().empty(implementation_); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  Interface& implementation_;
};

}  // namespace frontend
