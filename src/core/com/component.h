// The root of every implementation class: it answers QueryInterface from the
// list of interfaces the class names, so a component writes no lookup code.
#pragma once

#include "core/interfaces/unknown.h"

template <class... Interfaces>
struct InterfaceList {};

// Component<Derived, Answered...> derives virtually from each interface in
// `Answered` and implements QueryInterface for the whole object:
//   1. IID_IUnknown gives the object's single IUnknown;
//   2. the id of an interface in `Answered` gives the object as that
//      interface;
//   3. the id of an interface in `Derived::AnsweredByCast` (optional, an
//      InterfaceList) gives a dynamic cast of the object to it, with S_OK even
//      when the cast is null, so callers test the pointer;
//   4. any other id gives null and E_NOINTERFACE.
// A null out pointer gives E_POINTER rather than a crash.
// An interface the class inherits but does not list is not answered.
//
// Derive from it directly (not virtually) and make the class final:
//   class CQelThing final : public Component<CQelThing, IQelThing, IQelHasParent,
//                                            IQelHasParentInit>,
//                           public IQelHasParentImpl { ... };
template <class Derived, class... Answered>
class Component : public virtual IUnknown, public virtual Answered... {
 public:
  HRESULT QueryInterface(InterfaceId iid, void** out) final {
    if (out == nullptr) return E_POINTER;
    Derived* self = static_cast<Derived*>(this);
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(self);
      return S_OK;
    }
    if ((AnswerDirect<Answered>(self, iid, out) || ...)) return S_OK;
    if constexpr (requires { typename Derived::AnsweredByCast; }) {
      if (AnswerByCast(self, iid, out, typename Derived::AnsweredByCast{})) return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

 private:
  template <class Interface>
  static bool AnswerDirect(Derived* self, InterfaceId iid, void** out) {
    if (iid != InterfaceIdOf<Interface>) return false;
    *out = static_cast<Interface*>(self);
    return true;
  }

  template <class... Cast>
  static bool AnswerByCast([[maybe_unused]] Derived* self, [[maybe_unused]] InterfaceId iid,
                           [[maybe_unused]] void** out, InterfaceList<Cast...>) {
    return ((iid == InterfaceIdOf<Cast> ? (*out = dynamic_cast<Cast*>(self), true) : false) ||
            ...);
  }
};
