// Calls every slot operation of an interface whose operations are slots
// (core/interfaces/unprovided.h) and collects the answers in slot order.
#pragma once

#include <utility>
#include <vector>

#include "core/interfaces/unprovided.h"

namespace resource_test {

template <class Interface, int... Offsets>
std::vector<HRESULT> CallSlots(Interface* object, void* argument, std::integer_sequence<int, Offsets...>) {
  return {object->Call(SlotTag<kFirstInterfaceSlot + Offsets>{}, argument)...};
}

template <class Interface>
std::vector<HRESULT> CallEverySlot(Interface* object, void* argument) {
  return CallSlots(object, argument,
                   std::make_integer_sequence<int, Interface::kLastSlot - kFirstInterfaceSlot + 1>{});
}

}  // namespace resource_test
