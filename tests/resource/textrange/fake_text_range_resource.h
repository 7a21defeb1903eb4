// A resource as a text range sees it, with every answer settable: for the
// range tests until they run over the real resource object.
#pragma once

#include <cstdint>
#include <utility>

#include "core/unicode/ustring.h"
#include "resource/textrange/text_range_resource.h"

namespace text_range_testing {

class FakeTextRangeResource final : public KardoRes::ITextRangeResource {
 public:
  explicit FakeTextRangeResource(unicode::ustring id = u"HVR:Sample") : id(std::move(id)) {}

  unicode::ustring GetTextRangeResourceId() override { return id; }
  bool HasStockIndex() override { return stockIndex; }
  ResUtil::CStockDataTypes* GetTextRangeStockDataTypes() override { return stockDataTypes; }
  KardoRes::CReferenceNavigator* GetTextRangeReferenceNavigation() override { return navigation; }
  std::int32_t GetTextRangeResourceVersion() override { return version; }

  unicode::ustring id;
  bool stockIndex = false;
  ResUtil::CStockDataTypes* stockDataTypes = nullptr;
  KardoRes::CReferenceNavigator* navigation = nullptr;
  std::int32_t version = 0;
};

}  // namespace text_range_testing
