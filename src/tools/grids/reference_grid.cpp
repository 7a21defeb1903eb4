/*
 * Reads a finished search resource by resource, in blocks, and merges the results into one list of
 * references kept sorted by a data type's comparison. ProcessResults finds the comparison and
 * reads the filter, Begin resets the table and sets up the state, and Continue walks the results
 * and lets Place file each one that passes the filter. The state holds the position reached, so
 * Continue can stop at a deadline and resume at the same result. It exists only while processing
 * is under way; the entries stay for the getters.
 */
#include "tools/grids/reference_grid.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/search.h"
#include "core/interfaces/utility.h"
#include "tools/common/list_objects.h"
#include "tools/grids/search_results_grid.h"

namespace LibraryTools {
namespace {

// Used both to say which relations are asked for and to test the answer.
constexpr std::uint32_t kRelationIntersect = 0x20;
constexpr std::uint32_t kRelationStartsBefore = 0x40;

std::uint32_t Relations(IQelDataTypeCompare& compare, const char16_t* left, const char16_t* right,
                        std::uint32_t mask) {
  std::uint32_t relations = 0;
  // A failed comparison ends the processing by exception; a value of 0 would otherwise read as
  // "sorts after".
  ThrowIfFailedSeeLog(compare.Compare(left, right, mask, &relations));
  return relations;
}

IQelDataTypeCompare* ComparisonOf(IUnknown* manager, const char16_t* dataType) {
  if (manager == nullptr) throw kSeeLogFileMessage;
  IQelDataTypeCompare* compare = nullptr;
  // A null and an empty data type are treated alike: both take the manager itself as the
  // comparison.
  if (dataType != nullptr && dataType[0] != u'\0') {
    auto* implementations = InterfaceCast<IQelDataTypeImplementations>(manager);
    if (implementations == nullptr) throw kSeeLogFileMessage;
    void* answer = nullptr;
    ThrowIfFailedSeeLog(implementations->GetCompareImpl(dataType, IID_IQelDataTypeCompare, &answer));
    // The cast from void* is right only because the call above asked for exactly this interface.
    compare = static_cast<IQelDataTypeCompare*>(answer);
  } else {
    compare = InterfaceCast<IQelDataTypeCompare>(manager);
  }
  if (compare == nullptr) throw kSeeLogFileMessage;
  return compare;
}

const char16_t* OrEmpty(const char16_t* text) { return text != nullptr ? text : u""; }

}  // namespace

// The position is the triple of resource, block and index. Together with the loaded block it is
// all Continue needs to resume.
struct ReferenceGridTable::State {
  IQelResourceSearchResultsEx* results = nullptr;
  Compare compare;
  unicode::ustring referenceField;
  std::vector<unicode::ustring> filter;
  std::size_t resource = 0;
  std::uint32_t resultCount = 0;
  // Set once the counts of the current resource are fetched, so a resumed slice neither asks again
  // nor starts over at block 0.
  bool resourceBegun = false;
  std::uint32_t block = 0;
  // Null means the current block has not been fetched yet.
  std::unique_ptr<WideStrListHolder> values;  // the current block, row-major
  std::uint32_t blockSize = 0;
  std::uint32_t index = 0;  // the next result of the block
};

// Must match the field names in Continue and the order in which it reads them; it is also the row
// width of a block.
constexpr std::uint32_t kFieldCount = 4;

ReferenceGridTable::ReferenceGridTable() = default;
// Defined here because the unique_ptr can only destroy State where that type is complete.
ReferenceGridTable::~ReferenceGridTable() = default;

// Entries and resource list are kept. A later Continue finds no state and reports completion.
void ReferenceGridTable::Stop() noexcept { state_.reset(); }

bool ReferenceGridTable::ProcessResults(IQelResourceSearchResults* results, IUnknown* dataTypeManager,
                                        const char16_t* dataType, IQelStrings* filter) {
  if (results == nullptr) throw kSeeLogFileMessage;
  // The comparison and the filter are obtained before Begin clears anything, so a failure in
  // either leaves the previous table intact.
  IQelDataTypeCompare* compare = ComparisonOf(dataTypeManager, dataType);
  std::vector<unicode::ustring> filterTexts;
  if (filter != nullptr) filterTexts = ReadStringList(filter);
  Begin(
      results,
      [compare](const char16_t* left, const char16_t* right, std::uint32_t mask) {
        return Relations(*compare, left, right, mask);
      },
      dataType, std::move(filterTexts));
  return Continue();
}

void ReferenceGridTable::Begin(IQelResourceSearchResults* results, Compare compare, const char16_t* dataType,
                               std::vector<unicode::ustring> filter) {
  if (results == nullptr || !compare) throw kSeeLogFileMessage;
  // The old content goes before the new results are examined, so a failure further down leaves an
  // empty table rather than a mixed one.
  state_.reset();
  entries_.clear();
  resources_.clear();
  auto* ex = InterfaceCast<IQelResourceSearchResultsEx>(results);
  if (ex == nullptr) throw kSeeLogFileMessage;
  auto state = std::make_unique<State>();
  state->results = ex;
  state->compare = std::move(compare);
  // The field asked for is "reference", or with a data type "abc" it is "reference:abc".
  state->referenceField = unicode::ustring(u"reference");
  if (dataType != nullptr && dataType[0] != u'\0') {
    state->referenceField.push_back(u':');
    state->referenceField.append(std::u16string_view(dataType));
  }
  state->filter = std::move(filter);
  resources_ = ResourcesWithResults(*ex);
  // Installed last: if listing the resources throws, the table does not count as processing.
  state_ = std::move(state);
}

bool ReferenceGridTable::Continue(const ProcessingDeadline& deadline) {
  if (state_ == nullptr) return true;
  State& s = *state_;
  const char16_t* const fieldNames[kFieldCount] = {s.referenceField.c_str(), u"article", u"hits", u"term-ids"};
  bool resultDone = false;
  // A slice may end only after it has handled a result. Even a deadline already past therefore
  // advances by one, and repeated calls always finish.
  const auto due = [&] { return resultDone && DeadlinePassed(deadline); };
  for (; s.resource < resources_.size(); ++s.resource) {
    const char16_t* id = resources_[s.resource].c_str();
    if (!s.resourceBegun) {
      if (due()) return false;
      std::uint32_t hitCount = 0;
      ThrowIfFailedSeeLog(s.results->GetResourceCounts(id, &s.resultCount, &hitCount));
      s.block = 0;
      s.values.reset();
      s.resourceBegun = true;
    }
    // Blocks while one starts below the result count: a count that is a
    // multiple of the block size asks for no empty block after the last.
    for (; static_cast<std::uint64_t>(s.block) * kResultBlockSize < s.resultCount; ++s.block) {
      if (s.values == nullptr) {
        if (due()) return false;
        const std::uint32_t first = s.block * kResultBlockSize;
        // The last block is shorter: with blocks of 100 and 250 results, the one starting at 200
        // holds 50. The loop condition keeps this size at 1 or more.
        s.blockSize = std::min(s.resultCount - first, kResultBlockSize);
        auto values = std::make_unique<WideStrListHolder>(s.blockSize * kFieldCount);
        ThrowIfFailedSeeLog(s.results->GetResultData(id, kFieldCount, fieldNames, first, s.blockSize, &(*values)[0], 0));
        // Stored only after the fetch succeeded, so a call after a failure fetches the same block
        // again.
        s.values = std::move(values);
        s.index = 0;
      }
      for (; s.index < s.blockSize; ++s.index) {
        if (due()) return false;
        // Each result takes four neighbouring slots: field 1 of result 2 is slot 2 * 4 + 1 = 9. A
        // null slot reads as empty text.
        const auto value = [&](std::uint32_t field) { return OrEmpty((*s.values)[s.index * kFieldCount + field]); };
        const char16_t* reference = value(0);
        // Set ahead of the filter, so skipped results count as progress too and a strict filter
        // cannot hold a slice past its deadline.
        resultDone = true;
        // Only the first filter text is compared; further ones have no effect.
        if (!s.filter.empty() &&
            (s.compare(reference, s.filter.front().c_str(), kRelationIntersect) & kRelationIntersect) == 0) {
          continue;
        }
        Place(s.resource, reference, value(1), value(2), value(3));
      }
      // Reached only when the block is used up. An early return skips it, so the loaded block
      // survives until the next slice.
      s.values.reset();
    }
    // Makes the next resource fetch its own counts and start at block 0.
    s.resourceBegun = false;
  }
  state_.reset();
  return true;
}

// Binary search over entries sorted by the comparison. Placing D among A, C, E: C sorts before D,
// so low becomes 2; E neither matches nor sorts before, so high becomes 2; D goes in at 2.
void ReferenceGridTable::Place(std::size_t resource, const char16_t* reference, const char16_t* article,
                               const char16_t* hits, const char16_t* termIds) {
  const Compare& compare = state_->compare;
  std::size_t low = 0;
  std::size_t high = entries_.size();
  ReferenceEntry* entry = nullptr;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::uint32_t relations =
        compare(entries_[middle].reference.c_str(), reference, kRelationIntersect | kRelationStartsBefore);
    // A match is tested first and wins over the order bit. The entry keeps the reference text it
    // was made with.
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
    // One slot per resource from the start, which keeps the indexing by `resource` below within
    // range.
    made.articles.resize(resources_.size());
    made.hits.resize(resources_.size());
    made.termIds.resize(resources_.size());
    // The pointer comes from the iterator insert returns, because inserting may move the entries.
    entry = &*entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(low), std::move(made));
  }
  // A further result of the same resource at a matching reference replaces these texts. An empty
  // article still fills its slot, so GetArticle tells it from a missing result.
  entry->articles[resource] = unicode::ustring(article);
  entry->hits[resource] = unicode::ustring(hits);
  entry->termIds[resource] = unicode::ustring(termIds);
}

const unicode::ustring* ReferenceGridTable::GetArticle(std::size_t reference, std::size_t resource) const {
  if (reference >= entries_.size()) return nullptr;
  const ReferenceEntry& entry = entries_[reference];
  if (resource >= entry.articles.size() || !entry.articles[resource]) return nullptr;
  return &*entry.articles[resource];
}

// The member pointer picks hits or term IDs. The views returned point into the stored text, so
// they end when that slot is replaced or the table starts over.
std::vector<std::u16string_view> ReferenceGridTable::Split(
    const std::vector<std::optional<unicode::ustring>> ReferenceEntry::*slots, std::size_t reference,
    std::size_t resource) const {
  if (reference >= entries_.size()) return {};
  const auto& texts = entries_[reference].*slots;
  if (resource >= texts.size() || !texts[resource]) return {};
  // The setting is read at each call, so changing it also affects entries already made.
  return splitAtEveryTab_ ? SplitAtEveryTab(texts[resource]->view()) : SplitTabbedTokens(texts[resource]->view());
}

std::vector<std::u16string_view> ReferenceGridTable::GetHits(std::size_t reference, std::size_t resource) const {
  return Split(&ReferenceEntry::hits, reference, resource);
}

std::vector<std::u16string_view> ReferenceGridTable::GetTermIds(std::size_t reference, std::size_t resource) const {
  return Split(&ReferenceEntry::termIds, reference, resource);
}

}  // namespace LibraryTools
