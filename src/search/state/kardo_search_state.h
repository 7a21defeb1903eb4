// The per-resource context of one search over resources: which resource is
// searched under which options and within which range, and how a result's
// title is made. The range's reference groups become constraints once per
// resource; the searches then ask whether each place passes them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "search/results/resource_results.h"
#include "search/state/search_state_resource.h"
#include "searchindex/article_offset_range.h"
#include "searchindex/data_type_links.h"

class CMLString;
class IUnknown;
class IQelDataTypeManagerProvider;
namespace refs {
class CRef;
}

namespace KardoRes {

class ResourceSearchOptions;

class CKardoSearchState {
 public:
  CKardoSearchState() = default;

  // Copies what the searches read of the resource's title; null takes the
  // resource away but keeps the title pointer.
  void SetResource(ISearchStateResource* resource);
  ISearchStateResource* GetResource() const { return resource_; }
  CTitle* GetTitle() const { return title_; }
  indexes::CArticleIndex* GetArticleIndex() const { return articleIndex_; }
  std::uint32_t GetTitleWord() const { return titleWord_; }
  const std::string& GetMapName() const { return mapName_; }

  // A null identifier is ignored.
  void SetIdentifier(const char16_t* identifier);
  const unicode::ustring& GetIdentifier() const { return identifier_; }
  void SetOptions(const ResourceSearchOptions* options) { options_ = options; }
  const ResourceSearchOptions* GetOptions() const { return options_; }
  // A new provider drops the data type manager fetched from the old one.
  void SetProvider(IQelDataTypeManagerProvider* provider);
  IUnknown* GetDataTypeManager() const { return dataTypeManager_; }
  // Appends a group of reference texts; an empty group is dropped.
  void AddRange(std::vector<unicode::ustring> group);
  bool AppliesToResults() const { return appliesToResults_; }
  void SetAppliesToResults(bool applies) { appliesToResults_ = applies; }
  bool IsConstrained() const { return constrained_; }

  // Whether the title search keeps verse hits and word hits.
  bool WantsVerseHits() const;
  bool WantsWordHits() const;
  bool AcceptReference(ISearchStateResource* resource, const SearchUtil::CArticleOffsetRange& place,
                       const unicode::ustring& reference) const;

  // Turns the range groups into constraints; false when the resource is not
  // to be searched.
  bool Prepare();
  // Whether a place lies within the resource and every constraint.
  bool PassesConstraints(const SearchUtil::CArticleOffsetRange& place);

  // The result at a place of the record, added when new.
  static SearchResult& GetResult(ResourceResults& results, std::uint32_t article, std::uint32_t offset);
  // The result's title becomes an encoded Bible reference in the state's map.
  void SetReferenceTitle(const refs::CRef& reference, SearchResult& result) const;
  // The title of the heading that holds the place, or an empty one.
  void RenderPositionAsTitle(std::int32_t article, std::int32_t offset, SearchResult& result) const;
  void RenderPositionAsTitle2(std::int32_t article, std::int32_t offset, SearchResult& result) const;
  static void SetTitleFromText(const CMLString& text, SearchResult& result);
  // The same with the language list's tags given (tests give their own).
  static void SetTitleFromText(const CMLString& text, SearchResult& result, const char* (*tagOf)(int));

 private:
  struct DataTypeEntry {
    SearchUtil::CDataTypeCompareLink compare;
    bool compareFetched = false;
    std::vector<unicode::ustring> references;
  };
  struct Constraint {
    std::vector<SearchUtil::CArticleOffsetRange> ranges;
    std::map<unicode::ustring, DataTypeEntry> dataTypes;
    bool hasDataTypes = false;
  };

  bool Satisfies(Constraint& constraint, const SearchUtil::CArticleOffsetRange& place);
  IUnknown* FetchDataTypeManager();

  const ResourceSearchOptions* options_ = nullptr;
  indexes::CArticleIndex* articleIndex_ = nullptr;
  CTitle* title_ = nullptr;
  std::uint32_t titleWord_ = 0;
  std::string mapName_;
  ISearchStateResource* resource_ = nullptr;
  unicode::ustring identifier_;
  IQelDataTypeManagerProvider* provider_ = nullptr;
  IUnknown* dataTypeManager_ = nullptr;
  std::vector<std::vector<unicode::ustring>> rangeGroups_;
  std::vector<Constraint> constraints_;
  bool constrained_ = false;
  bool appliesToResults_ = false;
  std::map<unicode::ustring, bool> matchedReferences_;
};

}  // namespace KardoRes
