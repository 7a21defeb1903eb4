// Event-sink mix-in: implements IQelAdvise over a table with one entry per
// event interface the component fires.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/interfaces/component_links.h"

class IQelAdviseImpl : public virtual IQelAdvise {
 public:
  // Stores `sink` (not owned) in the first free slot of the entry for
  // `eventInterface`, or a new slot at the end; the cookie is the slot's
  // position plus one. E_NOEVENTINTERFACE for an event interface the
  // component does not fire, E_INVALIDARG for a null sink. No frame: a null
  // cookie pointer throws E_POINTER and a failed allocation std::bad_alloc to
  // the caller.
  HRESULT Advise(InterfaceId eventInterface, IUnknown* sink, std::uint32_t* cookie) override;
  // Frees the cookie's slot for reuse; other cookies stay valid. A cookie
  // that names no slot is ignored.
  HRESULT Unadvise(InterfaceId eventInterface, std::uint32_t cookie) override;

 protected:
  // Called by the component's constructor once per event interface it fires.
  void AddEventInterface(InterfaceId eventInterface);
  // The slots of `eventInterface`, null where a sink was removed; empty for
  // an event interface the component does not fire.
  std::span<IUnknown* const> SinksOf(InterfaceId eventInterface) const;

 private:
  struct Entry {
    InterfaceId eventInterface;
    std::vector<IUnknown*> sinks;
  };
  Entry* Find(InterfaceId eventInterface);

  std::vector<Entry> entries_;
};
