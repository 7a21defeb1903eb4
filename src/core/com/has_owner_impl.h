// Owner link mix-in over the owner's interface T: implements IQelHasOwnerInit
// and IQelHasOwner. The class that inherits it forwards to Owner().
#pragma once

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/interfaces/component_links.h"

template <class T>
class IQelHasOwnerImplT : public virtual IQelHasOwnerInit, public virtual IQelHasOwner {
 public:
  // Clears the owner, then keeps `owner` (not owned) when it answers `iid`;
  // an owner without that interface gives E_FAIL and no owner. A null owner
  // leaves the object without one and succeeds.
  HRESULT SetOwner(InterfaceId iid, IUnknown* owner) override {
    return MethodFrame([&] {
      owner_ = nullptr;
      if (owner == nullptr) return;
      void* answer = nullptr;
      ThrowIfFailed(owner->QueryInterface(iid, &answer));
      if (answer == nullptr) return;
      // The owner is kept as a T; the answer is one only when `iid` names T.
      owner_ = iid == InterfaceIdOf<T> ? static_cast<T*>(answer) : InterfaceCast<T>(owner);
    });
  }

  // The owner's answer for `iid`; S_OK even when the owner lacks it or there
  // is no owner (the out pointer then stays null).
  HRESULT GetOwner(InterfaceId iid, void** out) override {
    return MethodFrame([&] {
      InitOutPointer(out);
      if (owner_ != nullptr) owner_->QueryInterface(iid, out);
    });
  }

 protected:
  T* Owner() const { return owner_; }

 private:
  T* owner_ = nullptr;
};
