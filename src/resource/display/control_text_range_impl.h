// KardoRes::CKardoResourceControlTextRangeImpl: the text ranges of a
// displayed resource with the selection, view and point interfaces of a
// display control. On this platform the front end shows resources through
// its own objects, so every one of those operations answers -1; the class
// fixes which interfaces a display control has. The ProgID
// "KardoRes.KardoResourceControlTextRangeImpl" makes one.
#pragma once

#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/interfaces/resource_control.h"
#include "resource/textrange/kardo_resource_text_range_impl.h"

namespace KardoRes {

class CKardoResourceControlTextRangeImpl
    : public CKardoResourceTextRangeImpl,
      public NotProvidedSlots<CLSID_KardoRes_KardoResourceControlTextRangeImpl, IQelResourceTextRangePoint,
                              IQelResourceTextRangeSelect, IQelResourceTextRangeView, IQelResourceControlSelection,
                              IQelResourceControlSelectionClipboard, IQelResourceControlSelectionText,
                              IQelResourceControlSelectionConvert, IQelResourceControlSelectionPoint,
                              IQelResourceControlSelectionView, IQelResourceControlSelectionFind> {
 public:
  CKardoResourceControlTextRangeImpl() = default;
  ~CKardoResourceControlTextRangeImpl() override = default;

  // IUnknown and the ten control interfaces; the text-range interfaces of
  // the base, like any other id, get null and E_NOINTERFACE.
  HRESULT QueryInterface(InterfaceId iid, void** out) override;
};

}  // namespace KardoRes
