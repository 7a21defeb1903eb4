// What the resource's text ranges ask of it.
#include "resource/kardo/kardo_resource.h"

namespace KardoRes {

// The id handed to text ranges is the resource's own id text.
unicode::ustring CKardoResource::GetTextRangeResourceId() { return GetResourceIDText(); }

bool CKardoResource::HasStockIndex() { return searchIndexVersion() != 0; }

ResUtil::CStockDataTypes* CKardoResource::GetTextRangeStockDataTypes() { return &stockDataTypes(); }

// Null when the resource has no navigator; the object stays owned by navigator_.
CReferenceNavigator* CKardoResource::GetTextRangeReferenceNavigation() { return navigator_.get(); }

std::int32_t CKardoResource::GetTextRangeResourceVersion() {
  std::int32_t version = 0;
  // A failed GetVersion answers 0, which a caller cannot tell from a version of 0.
  return Succeeded(GetVersion(&version)) ? version : 0;
}

}  // namespace KardoRes
