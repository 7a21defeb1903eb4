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
  // Keeps `provider` (not owned): S_OK when one is kept, S_FALSE when none is
  // (a null provider, or one that is not a service provider when T is
  // IQelServiceProvider). Throws nothing.
  HRESULT SetServiceProvider(IUnknown* provider) override {
    provider_ = nullptr;
    if (provider == nullptr) return S_FALSE;
    if constexpr (std::is_same_v<T, IUnknown>) {
      provider_ = provider;
    } else {
      provider_ = dynamic_cast<IQelServiceProvider*>(provider);
      if (provider_ == nullptr) provider_ = InterfaceCast<IQelServiceProvider>(provider);
    }
    return provider_ != nullptr ? S_OK : S_FALSE;
  }

 protected:
  T* ServiceProvider() const { return provider_; }

 private:
  T* provider_ = nullptr;
};
