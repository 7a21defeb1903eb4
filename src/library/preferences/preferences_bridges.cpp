// The two script bridges of preference documents. Pages still create them
// by name, so they exist and answer; persistence and events go through the
// documents themselves on this platform.
#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/progids.h"
#include "core/interfaces/library.h"

namespace Preferences {
namespace {

// Asks the object for IUnknown, as the bridges do with what they are given;
// the answer is not kept.
void TouchObject(IUnknown* object) {
  if (object == nullptr) return;
  void* unknown = nullptr;
  object->QueryInterface(IID_IUnknown, &unknown);
}

}  // namespace

class CQelPersistPreferencesBridge final
    : public Component<CQelPersistPreferencesBridge, DIQelPersistPreferencesBridge> {
 public:
  HRESULT Initialize() override { return S_OK; }
  HRESULT Load(IUnknown* object) override {
    TouchObject(object);
    return S_OK;
  }
  HRESULT Save(IUnknown* object) override {
    TouchObject(object);
    return S_OK;
  }
  HRESULT IsDirty(std::uint8_t* /*dirty*/) override { return E_NOTPROVIDED; }
};

class CQelPreferencesEventsBridge final
    : public Component<CQelPreferencesEventsBridge, DIQelPreferencesEventsBridge> {
 public:
  HRESULT Advise(IUnknown* /*object*/) override { return E_NOTPROVIDED; }
  HRESULT Unadvise() override { return E_NOTPROVIDED; }
};

const ClassRegistration<CQelPersistPreferencesBridge> kRegisterPersistBridge(
    CLSID_Preferences_QelPersistPreferencesBridge);
const ClassRegistration<CQelPreferencesEventsBridge> kRegisterEventsBridge(
    CLSID_Preferences_QelPreferencesEventsBridge);

}  // namespace Preferences
