// What CStockDataTypes keeps between calls, shared by the source files that
// implement it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "resource/stock/stock_data_types.h"

namespace ResUtil {

struct CStockDataTypes::Span {
  SearchUtil::CNavigationIndex::RangePosition first, last, end;
  bool HasEntries() const { return !first.IsEnd() && !last.IsEnd(); }
};

struct CStockDataTypes::Cache {
  PreferredTextCallback preferredText = nullptr;
  void* userData = nullptr;
  bool activeTypesLoaded = false;
  std::vector<unicode::ustring> activeDataTypes;
  std::unordered_map<std::u16string, std::vector<unicode::ustring>> topicIndexNamesByLanguage;
  std::unordered_map<std::u16string, int> syntaxByDataType;
  std::unordered_map<std::u16string, Span> spanByDataType;
};

}  // namespace ResUtil
