// Base of an events bridge: an object that a page script creates to receive a
// source's events. The bridge implements the source's events interface
// `Events` (its operations do nothing and return S_OK, written by the bridge
// class) and the script-facing interface `ScriptInterface`, whose connect
// operation uses AdviseSource and whose disconnect operation is not provided
// on this platform.
//
//   class CQelThingEventsBridge final
//       : public Component<CQelThingEventsBridge, DIQelThingEventsBridge>,
//         public DIQelEventsBridgeImpl<CQelThingEventsBridge, DIQelThingEventsBridge,
//                                      IQelThingEvents> {
//    public:
//     HRESULT AdviseThing(IUnknown* thing, std::uint32_t* cookie) override {
//       return AdviseSource(thing, cookie);
//     }
//     HRESULT UnadviseThing(std::uint32_t) override { return E_NOTPROVIDED; }
//     HRESULT ThingChanged() override { return S_OK; }
//   };
#pragma once

#include <cstdint>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/interfaces/component_links.h"

template <class Bridge, class ScriptInterface, class Events>
class DIQelEventsBridgeImpl : public virtual ScriptInterface, public virtual Events {
 protected:
  // Registers this bridge with `source` (through its IQelAdvise) as a sink of
  // `Events`; the cookie comes from the source.
  HRESULT AdviseSource(IUnknown* source, std::uint32_t* cookie) {
    return MethodFrame([&] {
      InitOutValue(cookie);
      CheckArgument(source != nullptr);
      IQelAdvise* advise = InterfaceCast<IQelAdvise>(source);
      CheckArgument(advise != nullptr);
      IUnknown* sink = static_cast<Events*>(this);
      ThrowIfFailed(advise->Advise(InterfaceIdOf<Events>, sink, cookie));
    });
  }
};
