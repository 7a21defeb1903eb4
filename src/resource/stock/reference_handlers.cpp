/*
 * Chooses by data type name the function that places a reference the index does not hold, and
 * implements two of them. Both ask the index for the keys around the reference, append the first
 * range of an accepted key and return the confidence; with 0 they leave the ranges as they were.
 */
#include "resource/stock/reference_handlers.h"

#include <string>
#include <unordered_map>

#include "resource/stock/numeric_data_type.h"
#include "resource/stock/stored_keys.h"

namespace ResUtil {
namespace {

constexpr int kNeighbourConfidence = 60;

using HandlerTable = std::unordered_map<std::u16string, ReferenceResolver>;

// A local static is built on first call, so registration objects in other source files can add
// entries whatever the order of static initialization.
HandlerTable& Handlers() {
  static HandlerTable table{{u"bible", &ResolveBibleReference}};
  return table;
}
// Made before main, so that later readers on any thread find it filled.
[[maybe_unused]] const HandlerTable& kFilledBeforeMain = Handlers();

}  // namespace

void RegisterReferenceResolver(const char16_t* dataType, ReferenceResolver resolver) {
  if (dataType != nullptr && resolver != nullptr) Handlers()[dataType] = resolver;
}

ReferenceResolver FindReferenceResolver(const unicode::ustring& dataType) {
  const HandlerTable& table = Handlers();
  if (const auto found = table.find(std::u16string(dataType.view())); found != table.end()) return found->second;
  const std::u16string_view name = dataType.view();
  // "bible+x" finds "bible"; without a "+" this repeats the whole name.
  if (const auto found = table.find(std::u16string(name.substr(0, name.find(u'+')))); found != table.end())
    return found->second;
  return &ResolveByNeighbour;
}

int ResolveByNeighbour(SearchUtil::CNavigationIndex& index, const SearchUtil::CTerm& reference,
                       std::vector<SearchUtil::CArticleOffsetRange>& ranges) {
  const auto [before, after] = index.FindReferenceBracket(reference.View());
  // Needs a key on both sides, so a reference outside the span of the keys gets 0.
  if (before.IsEnd() || after.IsEnd() || before.GetValue().empty()) return 0;
  ranges.push_back(before.GetValue().front());
  return kNeighbourConfidence;
}

int ResolveBibleReference(SearchUtil::CNavigationIndex& index, const SearchUtil::CTerm& reference,
                          std::vector<SearchUtil::CArticleOffsetRange>& ranges) {
  CNumericDataType value;
  const std::u16string text(reference.View());
  value.Parse(text.c_str());
  if (value.GetLevelCount() < 3) return 0;
  // Keeps the first two levels for comparison: for bible.1.2.40 a neighbour bible.1.2.39 fits,
  // bible.1.3.1 does not. The earlier key is tried first, and one side may be missing.
  value.SetLevelCount(2);
  const auto [before, after] = index.FindReferenceBracket(reference.View());
  for (const auto& key : {before, after}) {
    if (key.IsEnd() || key.GetValue().empty()) continue;
    const CNumericDataType stored = ReadStoredKey(key.GetKey(), false);
    if (stored.PrefixEquals(value, 2)) {
      ranges.push_back(key.GetValue().front());
      return kNeighbourConfidence;
    }
  }
  return 0;
}

}  // namespace ResUtil
