// The Utility components whose interfaces exist on this platform but whose
// operations it does not provide: they can be created by ProgID, answer
// QueryInterface and are deleted like any component, and every operation
// answers E_NOTPROVIDED without touching its arguments. One table below
// makes all of them.
#include <cstdint>

#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/progids.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/unprovided.h"
#include "core/log/log.h"

namespace Utility {
namespace {

// Called on every use of a placeholder, so it logs at debug level only.
HRESULT AnswerNotProvided(const char* progId, int slot) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "***  PORT: %s:%d", progId, slot);
  return E_NOTPROVIDED;
}

// Interfaces a class lists for a dynamic cast, which it does not have: the
// query answers S_OK with null.
using NoCasts = InterfaceList<>;
using ParentCasts = InterfaceList<IQelHasParent, IQelHasParentInit>;
using ParentOwnerCasts = InterfaceList<IQelHasParent, IQelHasParentInit, IQelHasOwnerInit>;
using ParentGetCast = InterfaceList<IQelHasParent>;

// Gives a class the AnsweredByCast list that Component looks for; a class
// without such interfaces gets none.
template <class Casts>
struct CastAnswers {
  using AnsweredByCast = Casts;
};
template <>
struct CastAnswers<NoCasts> {};

// The highest slot of any placeholder interface.
constexpr int kLastPlaceholderSlot = 21;

template <class Interface>
constexpr int LastSlotOf() {
  if constexpr (requires { Interface::kLastSlot; })
    return Interface::kLastSlot;
  else
    return 0;  // a link interface, answered by name below
}

#define VESTAMAR_ANSWER_SLOT(slot) \
  HRESULT Call(SlotTag<slot>, void*) { return AnswerNotProvided(ProgId, slot); }

// One answer per slot serves every listed interface that has that slot; the
// link operations of the mix-in interfaces answer the same way.
template <class Derived, const char* ProgId, class... Interfaces>
class NotProvidedComponent : public Component<Derived, Interfaces...> {
  static_assert(((LastSlotOf<Interfaces>() <= kLastPlaceholderSlot) && ...),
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

  HRESULT GetApplication(InterfaceId, void**) { return AnswerNotProvided(ProgId, 3); }
  HRESULT GetOwner(InterfaceId, void**) { return AnswerNotProvided(ProgId, 3); }
  HRESULT Advise(InterfaceId, IUnknown*, std::uint32_t*) { return AnswerNotProvided(ProgId, 3); }
  HRESULT Unadvise(InterfaceId, std::uint32_t) { return AnswerNotProvided(ProgId, 4); }
};

#undef VESTAMAR_ANSWER_SLOT

}  // namespace

// Each class: its name after "Qel", the interfaces it lists for a dynamic
// cast, and the interfaces it has. The slot counts are the interfaces' own
// (core/interfaces/unprovided.h).
#define VESTAMAR_UTILITY_PLACEHOLDERS(X)                                                      \
  X(QelClipboardFormat, NoCasts, DIQelClipboardFormat)                                        \
  X(QelClipboardFormats, NoCasts, DIQelClipboardFormats, DIQelClipboardFormats2)              \
  X(QelCollectionEventsBridge, NoCasts, DIQelCollectionEventsBridge)                          \
  X(QelDdeSession, NoCasts, DIQelDdeSession)                                                  \
  X(QelExecuteActionBridge, NoCasts, DIQelExecuteActionBridge)                                \
  X(QelExecuteCommandBridge, NoCasts, DIQelExecuteCommandBridge)                              \
  X(QelFeatures, ParentOwnerCasts, DIQelFeatures, IQelHasApplication, IQelHasOwner)           \
  X(QelFileOperations, NoCasts, DIQelFileOperations, DIQelFileOperations2,                    \
    DIQelFileOperations3, DIQelFileOperations4)                                               \
  X(QelIntegers, NoCasts, DIQelIntegers, IQelIntegers)                                        \
  X(QelJobCallback, NoCasts, DIQelJobCallback)                                                \
  X(QelJScriptAsyncCallback, NoCasts, DIQelJScriptAsyncCallback, IQelAsyncCallback)           \
  X(QelObjectCreator, NoCasts, DIQelObjectCreator)                                            \
  X(QelObjects, NoCasts, DIQelObjects, IQelObjects)                                           \
  X(QelOffsetLengthPair, NoCasts, DIQelOffsetLengthPair, IQelOffsetLengthPair)                \
  X(QelOffsetLengthPairs, NoCasts, DIQelOffsetLengthPairs, IQelOffsetLengthPairs)             \
  X(QelOptions, ParentOwnerCasts, DIQelOptions, IQelHasApplication, IQelHasOwner, IQelAdvise) \
  X(QelOptionsEventsBridge, NoCasts, DIQelOptionsEventsBridge)                                \
  X(QelParameters, ParentCasts, DIQelParameters, IQelParameters, IQelHasApplication,          \
    IQelAdvise)                                                                               \
  X(QelParametersEventsBridge, NoCasts, DIQelParametersEventsBridge)                          \
  X(QelParametersNames, ParentGetCast, DIQelParametersNames, IQelHasApplication)              \
  X(QelPoint, NoCasts, DIQelPoint, IQelPoint)                                                 \
  X(QelPoints, NoCasts, DIQelPoints, IQelPoints)                                              \
  X(QelQueryActionBridge, NoCasts, DIQelQueryActionBridge)                                    \
  X(QelRectangle, NoCasts, DIQelRectangle, IQelRectangle)                                     \
  X(QelRectangles, NoCasts, DIQelRectangles, IQelRectangles)                                  \
  X(QelRunningObjectTable, NoCasts, DIQelRunningObjectTable)                                  \
  X(QelScreenCapture, NoCasts, DIQelScreenCapture)                                            \
  X(QelScriptLog, NoCasts, DIQelScriptLog)                                                    \
  X(QelWindowStateEventsBridge, NoCasts, DIQelWindowStateEventsBridge)

#define VESTAMAR_DEFINE_PLACEHOLDER(Name, Casts, ...)                                       \
  class C##Name final                                                                       \
      : public NotProvidedComponent<C##Name, CLSID_Utility_##Name, __VA_ARGS__>,            \
        public CastAnswers<Casts> {};                                                       \
  const ClassRegistration<C##Name> kRegister##Name(CLSID_Utility_##Name);

VESTAMAR_UTILITY_PLACEHOLDERS(VESTAMAR_DEFINE_PLACEHOLDER)

#undef VESTAMAR_DEFINE_PLACEHOLDER
#undef VESTAMAR_UTILITY_PLACEHOLDERS

}  // namespace Utility
