/*
 * Keeps event sinks in numbered slots, one list per event interface. AddEventInterface must have
 * made the entry before Advise can succeed. Removal empties a slot instead of erasing it, so the
 * remaining cookies keep their meaning.
 */
#include "core/com/advise_impl.h"

#include <algorithm>

#include "core/com/check.h"

HRESULT IQelAdviseImpl::Advise(InterfaceId eventInterface, IUnknown* sink,
                               std::uint32_t* cookie) {
  // Cleared first, so the error returns below leave a cookie of 0, which is never issued.
  InitOutValue(cookie);
  Entry* entry = Find(eventInterface);
  if (entry == nullptr) return E_NOEVENTINTERFACE;
  // A null sink would leave its slot looking free, and the same cookie would
  // then be issued twice.
  if (sink == nullptr) return E_INVALIDARG;
  std::vector<IUnknown*>& sinks = entry->sinks;
  auto slot = std::find(sinks.begin(), sinks.end(), nullptr);
  if (slot == sinks.end()) {
    sinks.push_back(sink);
    slot = sinks.end() - 1;
  } else {
    *slot = sink;
  }
  *cookie = static_cast<std::uint32_t>(slot - sinks.begin()) + 1;
  return S_OK;
}

HRESULT IQelAdviseImpl::Unadvise(InterfaceId eventInterface, std::uint32_t cookie) {
  Entry* entry = Find(eventInterface);
  if (entry == nullptr) return E_NOEVENTINTERFACE;
  // The lower bound matters: cookie 0 would wrap to a huge index.
  if (cookie >= 1 && cookie <= entry->sinks.size()) entry->sinks[cookie - 1] = nullptr;
  return S_OK;
}

void IQelAdviseImpl::AddEventInterface(InterfaceId eventInterface) {
  // A repeated call keeps the existing entry and its sinks.
  if (Find(eventInterface) == nullptr) entries_.push_back(Entry{eventInterface, {}});
}

// The span views the live list, so an Advise that grows it invalidates the span.
std::span<IUnknown* const> IQelAdviseImpl::SinksOf(InterfaceId eventInterface) const {
  for (const Entry& entry : entries_) {
    if (entry.eventInterface == eventInterface) return entry.sinks;
  }
  return {};
}

IQelAdviseImpl::Entry* IQelAdviseImpl::Find(InterfaceId eventInterface) {
  for (Entry& entry : entries_) {
    if (entry.eventInterface == eventInterface) return &entry;
  }
  return nullptr;
}
