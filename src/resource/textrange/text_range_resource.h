// What a text range needs of the resource it belongs to: who the resource
// is, which of its two reference sources it answers from, and its version.
// The resource object implements it; tests give ranges a small fake.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

namespace ResUtil {
class CStockDataTypes;
}

namespace KardoRes {

class CReferenceNavigator;

class ITextRangeResource {
 public:
  virtual ~ITextRangeResource() = default;

  // The resource identifier; two ranges belong to the same resource when
  // their resources give equal identifiers.
  virtual unicode::ustring GetTextRangeResourceId() = 0;
  // True when the resource's manifest gives a search-index version: its
  // references then come from the stock data types, else from the
  // reference navigation.
  virtual bool HasStockIndex() = 0;
  // Either may be null when the resource has none; neither is owned.
  virtual ResUtil::CStockDataTypes* GetTextRangeStockDataTypes() = 0;
  virtual CReferenceNavigator* GetTextRangeReferenceNavigation() = 0;
  // The resource's version, seconds of UTC from its metadata; 0 when it has
  // none.
  virtual std::int32_t GetTextRangeResourceVersion() = 0;

 protected:
  ITextRangeResource() = default;
  ITextRangeResource(const ITextRangeResource&) = default;
  ITextRangeResource& operator=(const ITextRangeResource&) = default;
};

}  // namespace KardoRes
