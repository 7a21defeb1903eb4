// Operations that exist on this platform only as slots (see
// core/interfaces/unprovided.h): one answer per slot number serves every
// interface of a class that has that slot.
//
//   class CQelThing final : public Component<CQelThing, IQelThing, DIQelThing>,
//                           public NotProvidedSlots<CLSID_Things_QelThing, IQelThing, DIQelThing> {
//     ...  // the operations that are provided
//   };
#pragma once

#include "core/interfaces/unknown.h"
#include "core/interfaces/unprovided.h"

// Notes the call in the debug log (every use of a placeholder passes here,
// so nothing louder) and answers E_NOTPROVIDED.
HRESULT AnswerNotProvided(const char* progId, int slot);

// The highest slot any not-provided operation takes.
inline constexpr int kLastNotProvidedSlot = 39;

namespace detail {
template <class Interface>
constexpr int LastSlotOf() {
  if constexpr (requires { Interface::kLastSlot; })
    return Interface::kLastSlot;
  else
    return 0;  // an interface with named operations only
}
}  // namespace detail

#define VESTAMAR_ANSWER_SLOT(slot) \
  HRESULT Call(SlotTag<slot>, void*) { return AnswerNotProvided(ProgId, slot); }

// Answers every slot operation of Interfaces with E_NOTPROVIDED, without
// touching the argument. Slots an interface does not have are plain members.
template <const char* ProgId, class... Interfaces>
class NotProvidedSlots : public virtual Interfaces... {
  static_assert(((detail::LastSlotOf<Interfaces>() <= kLastNotProvidedSlot) && ...),
                "answer the new slots below");

 public:
  VESTAMAR_ANSWER_SLOT(3)
  VESTAMAR_ANSWER_SLOT(4)
  VESTAMAR_ANSWER_SLOT(5)
  VESTAMAR_ANSWER_SLOT(6)
  VESTAMAR_ANSWER_SLOT(7)
  VESTAMAR_ANSWER_SLOT(8)
  VESTAMAR_ANSWER_SLOT(9)
  VESTAMAR_ANSWER_SLOT(10)
  VESTAMAR_ANSWER_SLOT(11)
  VESTAMAR_ANSWER_SLOT(12)
  VESTAMAR_ANSWER_SLOT(13)
  VESTAMAR_ANSWER_SLOT(14)
  VESTAMAR_ANSWER_SLOT(15)
  VESTAMAR_ANSWER_SLOT(16)
  VESTAMAR_ANSWER_SLOT(17)
  VESTAMAR_ANSWER_SLOT(18)
  VESTAMAR_ANSWER_SLOT(19)
  VESTAMAR_ANSWER_SLOT(20)
  VESTAMAR_ANSWER_SLOT(21)
  VESTAMAR_ANSWER_SLOT(22)
  VESTAMAR_ANSWER_SLOT(23)
  VESTAMAR_ANSWER_SLOT(24)
  VESTAMAR_ANSWER_SLOT(25)
  VESTAMAR_ANSWER_SLOT(26)
  VESTAMAR_ANSWER_SLOT(27)
  VESTAMAR_ANSWER_SLOT(28)
  VESTAMAR_ANSWER_SLOT(29)
  VESTAMAR_ANSWER_SLOT(30)
  VESTAMAR_ANSWER_SLOT(31)
  VESTAMAR_ANSWER_SLOT(32)
  VESTAMAR_ANSWER_SLOT(33)
  VESTAMAR_ANSWER_SLOT(34)
  VESTAMAR_ANSWER_SLOT(35)
  VESTAMAR_ANSWER_SLOT(36)
  VESTAMAR_ANSWER_SLOT(37)
  VESTAMAR_ANSWER_SLOT(38)
  VESTAMAR_ANSWER_SLOT(39)
};

#undef VESTAMAR_ANSWER_SLOT
