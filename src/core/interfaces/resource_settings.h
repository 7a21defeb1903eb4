// The settings a resource-settings callback answers by name ("lang": the
// language the front end renders in). Kept beside resource.h so that the
// few consumers that ask for a setting include it alone.
#pragma once

#include "core/interfaces/unknown.h"

VESTAMAR_DECLARE_INTERFACE(IQelResourceSettingsCallback);
class IQelResourceSettingsCallback : public virtual IUnknown {
 public:
  // The setting's text, a new array the caller frees with delete[]; S_FALSE
  // with null when the setting has no value.
  virtual HRESULT GetSetting(const char16_t* name, char16_t** value) = 0;
};
