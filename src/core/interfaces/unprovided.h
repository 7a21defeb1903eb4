// Interfaces that exist on this platform but whose operations it does not
// provide. Only the number and order of their operations matter (callers
// compiled against an interface reach an operation by its slot), so every
// operation has one shape: Call(SlotTag<slot>, argument), where slot counts
// from 3, after the three IUnknown slots, and the argument is whatever the
// caller passes (an out pointer or a value). Every implementation answers -1
// and neither reads nor writes the argument.
#pragma once

#include <type_traits>

#include "core/interfaces/unknown.h"

template <int Slot>
using SlotTag = std::integral_constant<int, Slot>;

// The first slot an interface's own operations take.
inline constexpr int kFirstInterfaceSlot = 3;

// The base of an interface that extends no other. Tag keeps the bases of
// different interfaces distinct types.
template <class Tag>
class UnprovidedRoot : public virtual IUnknown {
 public:
  static constexpr int kLastSlot = kFirstInterfaceSlot - 1;
  void Call() = delete;  // lets the chain below always re-declare Call
};

// The base of an interface that extends Extended: its slots come first.
template <class Tag, class Extended>
class UnprovidedExtension : public virtual Extended {
 public:
  static constexpr int kLastSlot = Extended::kLastSlot;
  using Extended::Call;
};

// Base plus Count operations, for the slots after Base's last one.
template <class Base, int Count>
class UnprovidedSlots : public UnprovidedSlots<Base, Count - 1> {
 public:
  static constexpr int kLastSlot = Base::kLastSlot + Count;
  using UnprovidedSlots<Base, Count - 1>::Call;
  virtual HRESULT Call(SlotTag<kLastSlot>, void* argument) = 0;
};

template <class Base>
class UnprovidedSlots<Base, 0> : public Base {
 public:
  using Base::Call;
};

// The interfaces, each with the number of its own operations (an extension's
// come after those of the interface it extends).
#define VESTAMAR_UNPROVIDED_INTERFACE(Name, Count) \
  VESTAMAR_DECLARE_INTERFACE(Name);                 \
  class Name : public UnprovidedSlots<UnprovidedRoot<struct Name##Tag>, Count> {}
#define VESTAMAR_UNPROVIDED_EXTENSION(Name, Extended, Count) \
  VESTAMAR_DECLARE_INTERFACE(Name);                           \
  class Name : public UnprovidedSlots<UnprovidedExtension<struct Name##Tag, Extended>, Count> {}

VESTAMAR_UNPROVIDED_INTERFACE(IQelAnnotationsClipboard, 3);
VESTAMAR_UNPROVIDED_INTERFACE(IQelAnnotationsRemote, 5);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelClipboardFormat, 3);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelClipboardFormats, 8);
VESTAMAR_UNPROVIDED_EXTENSION(DIQelClipboardFormats2, DIQelClipboardFormats, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelCollectionEventsBridge, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelDdeSession, 3);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelExecuteActionBridge, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelExecuteCommandBridge, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelFeatures, 5);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelFileOperations, 13);
VESTAMAR_UNPROVIDED_EXTENSION(DIQelFileOperations2, DIQelFileOperations, 3);
VESTAMAR_UNPROVIDED_EXTENSION(DIQelFileOperations3, DIQelFileOperations2, 1);
VESTAMAR_UNPROVIDED_EXTENSION(DIQelFileOperations4, DIQelFileOperations3, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelIntegers, 7);
VESTAMAR_UNPROVIDED_INTERFACE(IQelIntegers, 4);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelJobCallback, 5);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelJScriptAsyncCallback, 2);
VESTAMAR_UNPROVIDED_INTERFACE(IQelAsyncCallback, 1);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianInformation, 20);
VESTAMAR_UNPROVIDED_EXTENSION(DIQelLibrarianInformation2, DIQelLibrarianInformation, 1);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianKeyValuePair, 4);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianKeyValuePairs, 5);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianLocation, 15);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianLocationEventsBridge, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianLocations, 1);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianResource, 12);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianResourceEventsBridge, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianResourceLocationState, 4);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianResources, 1);
VESTAMAR_UNPROVIDED_EXTENSION(DIQelLibrarianResources2, DIQelLibrarianResources, 1);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianSortableResourceTitle, 4);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianVolume, 7);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianVolumeEventsBridge, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelLibrarianVolumes, 6);
VESTAMAR_UNPROVIDED_INTERFACE(IQelLibrarianVolumes, 7);
VESTAMAR_UNPROVIDED_INTERFACE(IQelLibrarianInformation, 1);
VESTAMAR_UNPROVIDED_INTERFACE(IQelLibrarianLocationInfo, 1);
VESTAMAR_UNPROVIDED_INTERFACE(IQelLibrarianVolumeInfo, 1);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelObjectCreator, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelObjects, 7);
VESTAMAR_UNPROVIDED_INTERFACE(IQelObjects, 4);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelOffsetLengthPair, 4);
VESTAMAR_UNPROVIDED_INTERFACE(IQelOffsetLengthPair, 3);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelOffsetLengthPairs, 7);
VESTAMAR_UNPROVIDED_INTERFACE(IQelOffsetLengthPairs, 4);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelOptions, 6);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelOptionsEventsBridge, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelParameters, 11);
VESTAMAR_UNPROVIDED_INTERFACE(IQelParameters, 12);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelParametersEventsBridge, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelParametersNames, 6);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelPoint, 4);
VESTAMAR_UNPROVIDED_INTERFACE(IQelPoint, 3);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelPoints, 7);
VESTAMAR_UNPROVIDED_INTERFACE(IQelPoints, 4);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelQueryActionBridge, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelRectangle, 8);
VESTAMAR_UNPROVIDED_INTERFACE(IQelRectangle, 3);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelRectangles, 7);
VESTAMAR_UNPROVIDED_INTERFACE(IQelRectangles, 4);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelRunningObjectTable, 1);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelScreenCapture, 2);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelScriptLog, 12);
VESTAMAR_UNPROVIDED_INTERFACE(IQelSystemCacheLocationInfo, 3);
VESTAMAR_UNPROVIDED_INTERFACE(IQelSystemCacheVolumeInfo, 3);
VESTAMAR_UNPROVIDED_INTERFACE(DIQelWindowStateEventsBridge, 2);

#undef VESTAMAR_UNPROVIDED_INTERFACE
#undef VESTAMAR_UNPROVIDED_EXTENSION
