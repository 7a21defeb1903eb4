/*
 * Holds what the search of one resource needs and tests whether places lie in the requested range.
 * AddRange collects groups of references; once SetResource has given a resource, Prepare resolves
 * the groups against it into constraints, and PassesConstraints tests candidate places by them.
 * The references within a group are alternatives. Constraints belong to the resource they were
 * resolved for, so Prepare has to run again after a change of resource.
 */
#include "search/state/kardo_search_state.h"

#include <algorithm>
#include <utility>

#include "core/interfaces/datatypes.h"
#include "indexes/article/article_index.h"
#include "library/common_components.h"
#include "resource/names/data_type_names.h"
#include "search/options/resource_search_options.h"

namespace KardoRes {

void CKardoSearchState::SetResource(ISearchStateResource* resource) {
  resource_ = resource;
  if (resource == nullptr) {
    // The title stays: results already made may still render through it.
    articleIndex_ = nullptr;
    titleWord_ = 0;
    mapName_.clear();
    return;
  }
  title_ = resource->GetSearchTitle();
  articleIndex_ = resource->GetArticleIndex();
  titleWord_ = resource->GetTitleWord();
  mapName_ = resource->GetMapName();
}

void CKardoSearchState::SetIdentifier(const char16_t* identifier) {
  if (identifier != nullptr) identifier_ = identifier;
}

void CKardoSearchState::SetProvider(IQelDataTypeManagerProvider* provider) {
  // A manager got through the old provider must not serve the new one; the next fetch asks again.
  if (provider != provider_) dataTypeManager_ = nullptr;
  provider_ = provider;
}

void CKardoSearchState::AddRange(std::vector<unicode::ustring> group) {
  // An empty group could resolve to nothing and would make Prepare refuse the resource.
  if (!group.empty()) rangeGroups_.push_back(std::move(group));
}

bool CKardoSearchState::WantsVerseHits() const {
  return options_ == nullptr || !options_->Test(ResourceSearchOptions::kNoVerseHits);
}

bool CKardoSearchState::WantsWordHits() const {
  return options_ == nullptr || !options_->Test(ResourceSearchOptions::kNoWordHits);
}

bool CKardoSearchState::AcceptReference(ISearchStateResource*, const SearchUtil::CArticleOffsetRange&,
                                        const unicode::ustring&) const {
  return true;
}

IUnknown* CKardoSearchState::FetchDataTypeManager() {
  if (dataTypeManager_ != nullptr) return dataTypeManager_;
  void* manager = nullptr;
  if (provider_ != nullptr && provider_->QueryDataTypeManager(IID_IUnknown, &manager) == S_OK && manager != nullptr) {
    dataTypeManager_ = static_cast<IUnknown*>(manager);
  } else {
    // The process's shared manager (the member of that name answers this cache).
    dataTypeManager_ = ::GetDataTypeManager();
  }
  return dataTypeManager_;
}

bool CKardoSearchState::Prepare() {
  // Reset ahead of the early returns, so nothing resolved for an earlier resource outlives them.
  // constrained_ turns true only after each group has found something.
  matchedReferences_.clear();
  constraints_.clear();
  constrained_ = false;
  if (resource_ == nullptr) return false;
  if (rangeGroups_.empty()) return true;

  for (const std::vector<unicode::ustring>& group : rangeGroups_) {
    Constraint& constraint = constraints_.emplace_back();
    for (const unicode::ustring& text : group) {
      if (ResUtil::IsTopicOrTextReference(text)) {
        std::vector<SearchUtil::CArticleOffsetRange> ranges;
        if (resource_->LookupReference(text, 100, &ranges) > 0 && !ranges.empty()) {
          constraint.ranges.push_back(ranges.front());
        }
        continue;
      }
      unicode::ustring name;
      // Other references are filed under their data type instead of being resolved to places;
      // Satisfies compares them later with the references found at a place. One whose type the
      // resource lacks is dropped here.
      ResUtil::SplitReference(text.c_str(), name, nullptr);
      if (resource_->LookupReference(name, 100, nullptr) == 100) {
        constraint.dataTypes[name].references.push_back(text);
        constraint.hasDataTypes = true;
      }
    }
  }
  for (const Constraint& constraint : constraints_) {
    // A single group with nothing in this resource rules the resource out: when the first of two
    // groups resolves to a range and the second to nothing, the answer is false.
    if (constraint.ranges.empty() && !constraint.hasDataTypes) return false;
  }
  constrained_ = true;
  return true;
}

bool CKardoSearchState::PassesConstraints(const SearchUtil::CArticleOffsetRange& place) {
  // Also covers a state without a resource: SetResource clears the index along with it, so
  // Satisfies is not reached with a null resource_. A negative count is raised to 0 because the
  // cast alone would turn -1 into 4294967295. With 50 articles, places starting in articles 0 to
  // 49 go on.
  if (articleIndex_ == nullptr ||
      place.StartArticle() >= static_cast<std::uint32_t>(std::max(articleIndex_->GetArticleCount(), 0))) {
    return false;
  }
  if (!constrained_) return true;
  for (Constraint& constraint : constraints_) {
    if (!Satisfies(constraint, place)) return false;
  }
  return true;
}

bool CKardoSearchState::Satisfies(Constraint& constraint, const SearchUtil::CArticleOffsetRange& place) {
  const SearchUtil::CArticleOffsetRangeCompare compareRanges;
  for (const SearchUtil::CArticleOffsetRange& range : constraint.ranges) {
    // The range is the left side and the place the right, so the place has to lie within the
    // range; swapping the two would ask the reverse.
    if ((compareRanges(range, place, dtCompareRightInLeft) & dtCompareRightInLeft) != 0) return true;
  }
  std::vector<unicode::ustring> found;
  for (auto& [name, entry] : constraint.dataTypes) {
    found.clear();
    resource_->ReferencesAt(name, place, found);
    for (const unicode::ustring& reference : found) {
      if (matchedReferences_.contains(reference)) return true;
    }
    if (found.empty()) continue;
    if (!entry.compareFetched) {
      // Set before the try, so a type whose look-up throws is not asked for again until Prepare
      // rebuilds the constraints.
      entry.compareFetched = true;
      try {
        entry.compare = SearchUtil::CDataTypeManagerLink(FetchDataTypeManager()).GetCompare(name.c_str());
      } catch (long) {
        // A data type without a comparison matches nothing by comparing.
      }
    }
    for (const unicode::ustring& reference : found) {
      for (const unicode::ustring& text : entry.references) {
        if ((entry.compare.Compare(text.c_str(), reference.c_str(), dtCompareRightInLeft) & dtCompareRightInLeft) !=
            0) {
          matchedReferences_[reference] = true;
          return true;
        }
      }
    }
  }
  return false;
}

SearchResult& CKardoSearchState::GetResult(ResourceResults& results, std::uint32_t article, std::uint32_t offset) {
  return results.GetResult(article, offset);
}

}  // namespace KardoRes
