// KardoRes::CKardoResourceDisplay: the display control of a resource. It
// keeps a settings callback and data-type options, and when a resource
// attaches it, builds the display window over the resource's title. It
// answers QueryInterface for IUnknown alone; the resource reaches Attach
// directly. The ProgID "KardoRes.KardoResourceDisplay" makes one.
#pragma once

#include <memory>

#include "resource/display/control_text_range_impl.h"
#include "resource/display/data_type_options_consumer_impl.h"
#include "resource/stock/settings_callback_consumer_impl.h"

class CFEdit;
class CTitle;

namespace KardoRes {

class CKardoResource;

class CKardoResourceDisplay final
    : public CKardoResourceControlTextRangeImpl,
      public ResUtil::CQelResourceSettingsCallbackConsumerImpl<CKardoResourceDisplay>,
      public CQelDataTypeOptionsConsumerImpl<CKardoResourceDisplay> {
 public:
  // The horizontal margin of the window an attach makes.
  static constexpr std::int32_t kHorizontalMargin = 16;

  CKardoResourceDisplay();
  // Frees the window; the title and the resource stay their owners'.
  ~CKardoResourceDisplay() override;

  HRESULT QueryInterface(InterfaceId iid, void** out) override;

  // Hands the callback to the settings consumer; S_OK whatever it answers.
  HRESULT SetSettingsCallback(IUnknown* callback) override;

  // Called by the resource, with itself, when it attaches a full display or
  // a pop-up (the flag changes nothing here). Makes the window over the
  // resource's title. Reports nothing: a resource without a title, or a
  // failure on the way, ends it with the steps before kept.
  void Attach(CKardoResource* resource, bool popup);

  CKardoResource* AttachedResource() const { return attachedResource_; }
  CTitle* AttachedTitle() const { return attachedTitle_; }
  CFEdit* Window() const { return window_.get(); }

 private:
  CKardoResource* attachedResource_ = nullptr;  // not owned
  CTitle* attachedTitle_ = nullptr;             // not owned
  std::unique_ptr<CFEdit> window_;
};

}  // namespace KardoRes
