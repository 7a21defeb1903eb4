// Service-provider link mix-in: implements IQelServiceProviderConsumer and
// keeps the provider as a T, where T is IUnknown or IQelServiceProvider.
#pragma once

#include <type_traits>

#include "core/interfaces/component_links.h"

template <class T>
class IQelServiceProviderConsumerImplT : public virtual IQelServiceProviderConsumer {
  static_assert(std::is_same_v<T, IUnknown> || std::is_same_v<T, IQelServiceProvider>,
                "the provider is kept as IUnknown or IQelServiceProvider");

 public:
  // Keeps `provider` (not owned): S_OK when one is kept, S_FALSE for a null
  // provider. With T = IQelServiceProvider an object that is no service
  // provider (the library's usable data types, say) is still kept, as its
  // IUnknown: the holder may want it for other interfaces. Throws nothing.
  HRESULT SetServiceProvider(IUnknown* provider) override {
    provider_ = nullptr;
    object_ = nullptr;
    if (provider == nullptr) return S_FALSE;
    if constexpr (std::is_same_v<T, IUnknown>) {
      provider_ = provider;
      object_ = provider;
    } else {
      provider_ = dynamic_cast<IQelServiceProvider*>(provider);
      if (provider_ == nullptr) provider_ = InterfaceCast<IQelServiceProvider>(provider);
      object_ = InterfaceCast<IUnknown>(provider);
    }
    return object_ != nullptr ? S_OK : S_FALSE;
  }

 protected:
  // The kept provider as a T; null when none is kept or the kept object is
  // not a T (never a pointer of the wrong type).
  T* ServiceProvider() const { return provider_; }
  // The kept object whatever it offers; null when none is kept.
  IUnknown* ServiceProviderObject() const { return object_; }

 private:
  T* provider_ = nullptr;
  IUnknown* object_ = nullptr;
};
