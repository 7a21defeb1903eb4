// Resource-settings callback mix-in: implements
// IQelResourceSettingsCallbackConsumer by keeping the callback's IUnknown
// (not owned). T is the class that uses it.
#pragma once

#include "core/com/method_frame.h"
#include "core/interfaces/resource.h"

namespace ResUtil {

template <class T>
class CQelResourceSettingsCallbackConsumerImpl : public virtual IQelResourceSettingsCallbackConsumer {
 public:
  // Keeps what the callback answers for IUnknown; null clears the held one.
  // S_OK, E_OUTOFMEMORY when memory ran out, E_FAIL for any other failure.
  HRESULT SetSettingsCallback(IUnknown* callback) override {
    return MethodFrame([&] {
      settingsCallback_ = nullptr;
      if (callback == nullptr) return;
      void* unknown = nullptr;
      callback->QueryInterface(IID_IUnknown, &unknown);
      settingsCallback_ = static_cast<IUnknown*>(unknown);
    });
  }

  IUnknown* GetSettingsCallback() const { return settingsCallback_; }

 protected:
  CQelResourceSettingsCallbackConsumerImpl() = default;
  ~CQelResourceSettingsCallbackConsumerImpl() override { settingsCallback_ = nullptr; }

 private:
  IUnknown* settingsCallback_ = nullptr;
};

}  // namespace ResUtil
