// The controls a resource offers (display, pop-up, contents, locator) and
// its one feature, the hot-spot graphic.
#include <memory>
#include <string_view>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/unicode/wide_text.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/display/kardo_resource_display.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"

namespace KardoRes {
namespace {

constexpr std::u16string_view kDisplayControl = u"display";
constexpr std::u16string_view kPopupControl = u"popup";
constexpr std::u16string_view kContentsControl = u"contents";
constexpr std::u16string_view kLocatorControl = u"locator";
constexpr char16_t kHotSpotGraphicFeature[] = u"HotSpotGraphic";
// The classes of the contents and locator controls live outside the engine.
constexpr char kContentsControlProgId[] = "KardoRes.QelResourceContentsControl";
constexpr char kLocatorControlProgId[] = "KardoRes.QelResourceLocatorControl";

// Bit 2 of the flag word: the resource has a table of contents.
constexpr std::uint32_t kHasContents = CKardoResource::kHasContentsFlag;

// The display of a control that answers the display's ProgID used as an
// interface id; a control that does not answer it (the display itself
// answers IUnknown alone) is a failure, and nothing is changed.
CKardoResourceDisplay& DisplayOf(IUnknown& control) {
  void* display = nullptr;
  ThrowIfFailed(control.QueryInterface(CLSID_KardoRes_KardoResourceDisplay, &display));
  if (display == nullptr) ThrowResult(E_NOINTERFACE);
  return *static_cast<CKardoResourceDisplay*>(display);
}

}  // namespace

HRESULT CKardoResource::GetControlProgID(const char16_t* name, const char** progId) {
  if (progId == nullptr) return E_POINTER;
  *progId = nullptr;
  const std::u16string_view control = WideStrView(name);
  if (control == kDisplayControl || control == kPopupControl) {
    *progId = CLSID_KardoRes_KardoResource;
  } else if ((flags_ & kHasContents) != 0 && control == kContentsControl) {
    *progId = kContentsControlProgId;
  } else if ((flags_ & kHasContents) != 0 && control == kLocatorControl) {
    *progId = kLocatorControlProgId;
  }
  return *progId != nullptr ? S_OK : S_FALSE;
}

HRESULT CKardoResource::AttachControl(const char16_t* name, IUnknown* control) {
  return MethodFrame([&]() -> HRESULT {
    CheckArgument(control != nullptr);
    const std::u16string_view kind = WideStrView(name);
    if (kind == kDisplayControl) {
      CKardoResourceDisplay& display = DisplayOf(*control);
      CKardoResource* shown = this;
      // A second display gets a resource object of its own over the same
      // file, so that the two keep apart what each shows.
      if (displayCount_++ > 0) {
        if (driver_ == nullptr) ThrowResult(E_UNEXPECTED);
        void* further = nullptr;
        ThrowIfFailedSeeLog(driver_->OpenAtLocation(path_.c_str(), nullptr, nullptr, IID_IUnknown, &further));
        if (further == nullptr) throw kSeeLogFileMessage;
        void* resource = nullptr;
        ThrowIfFailedSeeLog(static_cast<IUnknown*>(further)->QueryInterface(CLSID_KardoRes_KardoResource, &resource));
        if (resource == nullptr) throw kSeeLogFileMessage;
        shown = static_cast<CKardoResource*>(resource);
      }
      display.Attach(shown, false);
      return S_OK;
    }
    if (kind == kPopupControl) {
      DisplayOf(*control).Attach(this, true);
      return S_OK;
    }
    if (kind == kContentsControl || kind == kLocatorControl) {
      if ((flags_ & kHasContents) == 0) return S_OK;
      auto* owned = dynamic_cast<IQelHasOwnerInit*>(control);
      CheckArgument(owned != nullptr);
      owned->SetOwner(IID_IQelResourceContents, static_cast<IQelResourceContents*>(contents_.get()));
      if (kind == kContentsControl) ThrowIfFailed(owned->SetOption(u"auto-sync", u"yes"));
      return S_OK;
    }
    return E_INVALIDARG;
  });
}

HRESULT CKardoResource::GetFeatures(std::uint32_t* count, char16_t*** names) {
  return MethodFrame([&] {
    ClearOutParams(names, count);
    WideStrResultBuilder made;
    const char16_t** list = made.list(1);
    list[0] = made.text(kHotSpotGraphicFeature);
    made.handOut();
    *names = const_cast<char16_t**>(list);
    *count = 1;
  });
}

HRESULT CKardoResource::HasFeature(const char16_t* name) {
  return WideStrView(name) == kHotSpotGraphicFeature ? S_OK : S_FALSE;
}

HRESULT CKardoResource::GetFeature(const char16_t* name, InterfaceId iid, void** out) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(out);
    if (WideStrView(name) != kHotSpotGraphicFeature) return S_FALSE;
    std::unique_ptr<IUnknown> feature(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_QelKardoHotSpotGraphic));
    if (feature == nullptr) ThrowResult(E_FAIL);
    const HRESULT hr = feature->QueryInterface(iid, out);
    // The requester owns the feature from here on.
    if (*out != nullptr) feature.release();
    return hr;
  });
}

}  // namespace KardoRes
