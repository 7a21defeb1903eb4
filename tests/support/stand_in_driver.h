// A resource driver that only names a caches folder: the parent a resource
// opened by path asks for it.
#pragma once

#include <string>

#include "core/com/component.h"
#include "core/interfaces/resource.h"
#include "core/unicode/utf8.h"

namespace vestamar::test {

class StandInDriver final : public Component<StandInDriver, IQelResourceDriver> {
 public:
  explicit StandInDriver(const std::string& cachesFolder)
      : folder_(UTF8ToUString(cachesFolder.data(), cachesFolder.size())) {}

  HRESULT GetDriverID(const char** id) override {
    *id = "Test.StandInDriver";
    return S_OK;
  }
  HRESULT QueryAttachedObject(InterfaceId, void** out) override {
    *out = nullptr;
    return E_FAIL;
  }
  HRESULT GetCachesFolder(const char16_t** folder) override {
    if (failing) return E_FAIL;
    *folder = folder_.c_str();
    return S_OK;
  }

  bool failing = false;

 private:
  unicode::ustring folder_;
};

}  // namespace vestamar::test
