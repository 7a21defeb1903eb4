// The settings consumer that also answers a language: the setting "lang" of
// the held callback, asked once and cached. T is the class that uses it.
#pragma once

#include <memory>
#include <mutex>

#include "core/com/check.h"
#include "core/interfaces/resource_settings.h"
#include "resource/stock/settings_callback_consumer_impl.h"

namespace ResUtil {

template <class T>
class CQelResourceSettingsCallbackConsumerLanguageImpl : public CQelResourceSettingsCallbackConsumerImpl<T> {
 public:
  // The cached language; the first call made while a callback is held asks
  // it for "lang" first. Null while there is no language.
  const char16_t* GetLanguage() {
    const std::lock_guard<std::mutex> lock(languageMutex_);
    IUnknown* callback = this->GetSettingsCallback();
    if (fetchAgain_ && callback != nullptr) {
      fetchAgain_ = false;
      char16_t* value = nullptr;
      if (auto* settings = InterfaceCast<IQelResourceSettingsCallback>(callback)) {
        if (settings->GetSetting(u"lang", &value) < 0) value = nullptr;
      }
      language_.reset(value);
    }
    return language_.get();
  }

 protected:
  CQelResourceSettingsCallbackConsumerLanguageImpl() = default;
  ~CQelResourceSettingsCallbackConsumerLanguageImpl() override = default;

 private:
  std::mutex languageMutex_;
  std::unique_ptr<char16_t[]> language_;
  bool fetchAgain_ = true;
};

}  // namespace ResUtil
