#include "tools/grids/reference_grid.h"

#include <algorithm>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/search.h"
#include "core/interfaces/utility.h"
#include "tools/common/list_objects.h"
#include "tools/grids/search_results_grid.h"

namespace LibraryTools {
namespace {

constexpr std::uint32_t kRelationIntersect = 0x20;
constexpr std::uint32_t kRelationStartsBefore = 0x40;

std::uint32_t Relations(IQelDataTypeCompare& compare, const char16_t* left, const char16_t* right,
                        std::uint32_t mask) {
  std::uint32_t relations = 0;
  ThrowIfFailedSeeLog(compare.Compare(left, right, mask, &relations));
  return relations;
}

IQelDataTypeCompare* ComparisonOf(IUnknown* manager, const char16_t* dataType) {
  if (manager == nullptr) throw kSeeLogFileMessage;
  IQelDataTypeCompare* compare = nullptr;
  if (dataType != nullptr && dataType[0] != u'\0') {
    auto* implementations = InterfaceCast<IQelDataTypeImplementations>(manager);
    if (implementations == nullptr) throw kSeeLogFileMessage;
    void* answer = nullptr;
    ThrowIfFailedSeeLog(implementations->GetCompareImpl(dataType, IID_IQelDataTypeCompare, &answer));
    compare = static_cast<IQelDataTypeCompare*>(answer);
  } else {
    compare = InterfaceCast<IQelDataTypeCompare>(manager);
  }
  if (compare == nullptr) throw kSeeLogFileMessage;
  return compare;
}

const char16_t* OrEmpty(const char16_t* text) { return text != nullptr ? text : u""; }

}  // namespace

bool ReferenceGridTable::ProcessResults(IQelResourceSearchResults* results, IUnknown* dataTypeManager,
                                        const char16_t* dataType, IQelStrings* filter) {
  if (results == nullptr) throw kSeeLogFileMessage;
  entries_.clear();
  resources_.clear();
  processing_ = true;

  auto* ex = InterfaceCast<IQelResourceSearchResultsEx>(results);
  if (ex == nullptr) throw kSeeLogFileMessage;
  unicode::ustring referenceField(u"reference");
  if (dataType != nullptr && dataType[0] != u'\0') {
    referenceField.push_back(u':');
    referenceField.append(std::u16string_view(dataType));
  }
  const char16_t* const fieldNames[] = {referenceField.c_str(), u"article", u"hits"};
  constexpr std::uint32_t kFieldCount = 3;
  IQelDataTypeCompare* compare = ComparisonOf(dataTypeManager, dataType);
  std::vector<unicode::ustring> filterTexts;
  if (filter != nullptr) filterTexts = ReadStringList(filter);
  resources_ = ResourcesWithResults(*ex);

  for (std::size_t r = 0; r < resources_.size(); ++r) {
    const char16_t* id = resources_[r].c_str();
    std::uint32_t resultCount = 0;
    std::uint32_t hitCount = 0;
    ThrowIfFailedSeeLog(ex->GetResourceCounts(id, &resultCount, &hitCount));
    // Blocks while one starts below the result count: a count that is a
    // multiple of the block size asks for no empty block after the last.
    for (std::uint32_t block = 0; static_cast<std::uint64_t>(block) * kResultBlockSize < resultCount; ++block) {
      const std::uint32_t first = block * kResultBlockSize;
      const std::uint32_t size = std::min(resultCount - first, kResultBlockSize);
      WideStrListHolder values(size * kFieldCount);
      ThrowIfFailedSeeLog(ex->GetResultData(id, kFieldCount, fieldNames, first, size, &values[0], 0));
      for (std::uint32_t i = 0; i < size; ++i) {
        const char16_t* reference = OrEmpty(values[i * kFieldCount]);
        if (!filterTexts.empty() &&
            (Relations(*compare, reference, filterTexts.front().c_str(), kRelationIntersect) & kRelationIntersect) ==
                0) {
          continue;
        }
        Place(*compare, r, reference, OrEmpty(values[i * kFieldCount + 1]), OrEmpty(values[i * kFieldCount + 2]));
      }
    }
  }
  processing_ = false;
  return true;
}

void ReferenceGridTable::Place(IQelDataTypeCompare& compare, std::size_t resource, const char16_t* reference,
                               const char16_t* article, const char16_t* hits) {
  std::size_t low = 0;
  std::size_t high = entries_.size();
  ReferenceEntry* entry = nullptr;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::uint32_t relations = Relations(compare, entries_[middle].reference.c_str(), reference,
                                              kRelationIntersect | kRelationStartsBefore);
    if ((relations & kRelationIntersect) != 0) {
      entry = &entries_[middle];
      break;
    }
    if ((relations & kRelationStartsBefore) != 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (entry == nullptr) {
    ReferenceEntry made;
    made.reference = unicode::ustring(reference);
    made.articles.resize(resources_.size());
    made.hits.resize(resources_.size());
    entry = &*entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(low), std::move(made));
  }
  entry->articles[resource] = unicode::ustring(article);
  entry->hits[resource] = unicode::ustring(hits);
}

const unicode::ustring* ReferenceGridTable::GetArticle(std::size_t reference, std::size_t resource) const {
  if (reference >= entries_.size()) return nullptr;
  const ReferenceEntry& entry = entries_[reference];
  if (resource >= entry.articles.size() || !entry.articles[resource]) return nullptr;
  return &*entry.articles[resource];
}

std::vector<std::u16string_view> ReferenceGridTable::GetHits(std::size_t reference, std::size_t resource) const {
  if (reference >= entries_.size()) return {};
  const ReferenceEntry& entry = entries_[reference];
  if (resource >= entry.hits.size() || !entry.hits[resource]) return {};
  return SplitTabbedTokens(entry.hits[resource]->view());
}

}  // namespace LibraryTools
