// The components whose interfaces exist on this platform but whose
// operations it does not provide: they can be created by ProgID, answer
// QueryInterface and are deleted like any component, and every operation
// answers E_NOTPROVIDED without touching its arguments. One table below
// makes all of them.
#include <cstdint>

#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/unprovided.h"

namespace placeholders {
namespace {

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
// Leaves the member out altogether instead of naming an empty list. NoCasts is an alias, so this
// applies to InterfaceList<> under whatever name it is written. The specialization has to stay
// ahead of the classes defined below, because their base lists instantiate CastAnswers, and a
// specialization declared after that point would be ill-formed.
template <>
struct CastAnswers<NoCasts> {};

// The slot operations answer through NotProvidedSlots; the link operations
// of the mix-in interfaces answer the same way.
template <class Derived, const char* ProgId, class... Interfaces>
class NotProvidedComponent : public Component<Derived, Interfaces...>,
                             public NotProvidedSlots<ProgId, Interfaces...> {
 public:
  // The five link operations are written without "override" so that one template compiles for each
  // row of the table, whether or not the row's interfaces declare the operation. Their parameters
  // are unnamed because none is read or written: the out pointer keeps whatever the caller had in
  // it and is not set to null. A caller therefore has to look at the result before using the
  // pointer.
  HRESULT GetApplication(InterfaceId, void**) { return AnswerNotProvided(ProgId, 3); }
  // QelFeatures and QelOptions are the rows that name IQelHasOwner among their interfaces. Both
  // also use ParentOwnerCasts, which holds IQelHasOwnerInit, the setting side of the same link, as
  // a cast answer only.
  HRESULT GetOwner(InterfaceId, void**) { return AnswerNotProvided(ProgId, 3); }
  // QelLibrarianVolumes is the one row that names IQelHasParent among its interfaces. QelFeatures,
  // QelOptions, QelParameters and QelParametersNames name it only in their cast lists.
  HRESULT GetParent(InterfaceId, void**) { return AnswerNotProvided(ProgId, 3); }
  // The sink is not passed on, so no reference to it is taken and no event will reach it. The
  // cookie is not written either, which leaves the caller with nothing to hand to Unadvise.
  HRESULT Advise(InterfaceId, IUnknown*, std::uint32_t*) { return AnswerNotProvided(ProgId, 3); }
  // Gives the same answer for every cookie, as Advise never issues one.
  HRESULT Unadvise(InterfaceId, std::uint32_t) { return AnswerNotProvided(ProgId, 4); }
};

}  // namespace
}  // namespace placeholders

// Each class: its area (the namespace and the ProgID's first part), its
// name, the interfaces it lists for a dynamic cast, and the interfaces it
// has. The slot counts are the interfaces' own (core/interfaces/unprovided.h).
#define VESTAMAR_PLACEHOLDERS(X)                                                                        \
  X(Utility, QelClipboardFormat, NoCasts, DIQelClipboardFormat)                                         \
  X(Utility, QelClipboardFormats, NoCasts, DIQelClipboardFormats, DIQelClipboardFormats2)               \
  X(Utility, QelCollectionEventsBridge, NoCasts, DIQelCollectionEventsBridge)                           \
  X(Utility, QelDdeSession, NoCasts, DIQelDdeSession)                                                   \
  X(Utility, QelExecuteActionBridge, NoCasts, DIQelExecuteActionBridge)                                 \
  X(Utility, QelExecuteCommandBridge, NoCasts, DIQelExecuteCommandBridge)                               \
  X(Utility, QelFeatures, ParentOwnerCasts, DIQelFeatures, IQelHasApplication, IQelHasOwner)            \
  X(Utility, QelFileOperations, NoCasts, DIQelFileOperations, DIQelFileOperations2,                     \
    DIQelFileOperations3, DIQelFileOperations4)                                                         \
  X(Utility, QelIntegers, NoCasts, DIQelIntegers, IQelIntegers)                                         \
  X(Utility, QelJobCallback, NoCasts, DIQelJobCallback)                                                 \
  X(Utility, QelJScriptAsyncCallback, NoCasts, DIQelJScriptAsyncCallback, IQelAsyncCallback)            \
  X(Utility, QelObjectCreator, NoCasts, DIQelObjectCreator)                                             \
  X(Utility, QelObjects, NoCasts, DIQelObjects, IQelObjects)                                            \
  X(Utility, QelOffsetLengthPair, NoCasts, DIQelOffsetLengthPair, IQelOffsetLengthPair)                 \
  X(Utility, QelOffsetLengthPairs, NoCasts, DIQelOffsetLengthPairs, IQelOffsetLengthPairs)              \
  X(Utility, QelOptions, ParentOwnerCasts, DIQelOptions, IQelHasApplication, IQelHasOwner, IQelAdvise)  \
  X(Utility, QelOptionsEventsBridge, NoCasts, DIQelOptionsEventsBridge)                                 \
  X(Utility, QelParameters, ParentCasts, DIQelParameters, IQelParameters, IQelHasApplication,           \
    IQelAdvise)                                                                                         \
  X(Utility, QelParametersEventsBridge, NoCasts, DIQelParametersEventsBridge)                           \
  X(Utility, QelParametersNames, ParentGetCast, DIQelParametersNames, IQelHasApplication)               \
  X(Utility, QelPoint, NoCasts, DIQelPoint, IQelPoint)                                                  \
  X(Utility, QelPoints, NoCasts, DIQelPoints, IQelPoints)                                               \
  X(Utility, QelQueryActionBridge, NoCasts, DIQelQueryActionBridge)                                     \
  X(Utility, QelRectangle, NoCasts, DIQelRectangle, IQelRectangle)                                      \
  X(Utility, QelRectangles, NoCasts, DIQelRectangles, IQelRectangles)                                   \
  X(Utility, QelRunningObjectTable, NoCasts, DIQelRunningObjectTable)                                   \
  X(Utility, QelScreenCapture, NoCasts, DIQelScreenCapture)                                             \
  X(Utility, QelScriptLog, NoCasts, DIQelScriptLog)                                                     \
  X(Utility, QelWindowStateEventsBridge, NoCasts, DIQelWindowStateEventsBridge)                         \
  X(Librarian, QelLibrarianResource, NoCasts, DIQelLibrarianResource)                                   \
  X(Librarian, QelLibrarianResourceEventsBridge, NoCasts, DIQelLibrarianResourceEventsBridge)           \
  X(Librarian, QelLibrarianResourceLocationState, NoCasts, DIQelLibrarianResourceLocationState)         \
  X(Librarian, QelLibrarianSortableResourceTitle, NoCasts, DIQelLibrarianSortableResourceTitle)         \
  X(Librarian, QelLibrarianLocation, NoCasts, DIQelLibrarianLocation)                                   \
  X(Librarian, QelLibrarianLocationEventsBridge, NoCasts, DIQelLibrarianLocationEventsBridge)           \
  X(Librarian, QelLibrarianVolume, NoCasts, DIQelLibrarianVolume)                                       \
  X(Librarian, QelLibrarianVolumeEventsBridge, NoCasts, DIQelLibrarianVolumeEventsBridge)               \
  X(Librarian, QelLibrarianVolumes, NoCasts, DIQelLibrarianVolumes, IQelLibrarianVolumes,               \
    IQelHasParent, IQelHasApplication)                                                                  \
  X(Librarian, QelLibrarianInformation, NoCasts, DIQelLibrarianInformation2, DIQelLibrarianInformation) \
  X(Librarian, QelLibrarianKeyValuePair, NoCasts, DIQelLibrarianKeyValuePair)                           \
  X(Librarian, QelLibrarianKeyValuePairs, NoCasts, DIQelLibrarianKeyValuePairs)

// Turns one row into a class and its registration object. The row X(Utility, QelPoint, NoCasts,
// DIQelPoint, IQelPoint) defines Utility::CQelPoint with those two interfaces and the object
// kRegisterQelPoint, both using CLSID_Utility_QelPoint. That constant is a template argument, so
// it must name an array with static storage; a string literal would not compile. The interfaces
// come last because their number varies, and a row needs at least one. A row must not name a class
// that another source file defines in the same namespace, as qel_baggage.cpp does with
// Utility::CQelBaggage, since a class may have only one definition in that scope.
#define VESTAMAR_DEFINE_PLACEHOLDER(Area, Name, Casts, ...)                                             \
  namespace Area {                                                                                      \
  class C##Name final                                                                                   \
      : public placeholders::NotProvidedComponent<C##Name, CLSID_##Area##_##Name, __VA_ARGS__>,         \
        public placeholders::CastAnswers<placeholders::Casts> {};                                       \
  const ClassRegistration<C##Name> kRegister##Name(CLSID_##Area##_##Name);                              \
  }

// Expands the table, reopening the area's namespace for each row; no semicolon follows because
// each expansion ends with a closing brace. The registration objects are constructed in row order
// within this file. A new row needs its CLSID constant and its interfaces declared in the included
// headers, and the cast list must stay the third argument: for QelParameters, ParentCasts is taken
// as the cast list and the four names after it become real interfaces. The compiler sees the whole
// expansion on this one line, so an error in a row may be reported here.
VESTAMAR_PLACEHOLDERS(VESTAMAR_DEFINE_PLACEHOLDER)

#undef VESTAMAR_DEFINE_PLACEHOLDER
#undef VESTAMAR_PLACEHOLDERS
