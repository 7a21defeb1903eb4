// The Kardo resource as a search state and the new-index search read it:
// its title's parts, its reference look-ups (through the stock data types
// when it has a search index, else through its own answers), its first
// stock index and its metadata. The resource outlives this object.
#pragma once

#include "search/state/search_state_resource.h"

namespace KardoRes {

class CKardoResource;

class CKardoSearchResource final : public ISearchStateResource {
 public:
  explicit CKardoSearchResource(CKardoResource& resource) : resource_(resource) {}

  CKardoResource& GetKardoResource() const { return resource_; }

  CTitle* GetSearchTitle() override;
  indexes::CArticleIndex* GetArticleIndex() override;
  // The title's flag word.
  std::uint32_t GetTitleWord() override;
  std::string GetMapName() override;
  // A bare data type name answers 100 when the resource has references of
  // that type; a reference answers the resource's confidence.
  std::int32_t LookupReference(const unicode::ustring& reference, std::int32_t quality,
                               std::vector<SearchUtil::CArticleOffsetRange>* ranges) override;
  void ReferencesAt(const unicode::ustring& dataType, const SearchUtil::CArticleOffsetRange& place,
                    std::vector<unicode::ustring>& out) override;

  SearchUtil::CIndexManager* GetStockIndex() override;
  bool HasStockIndexStream() override;
  XmlDom::XmlElement GetSearchMetadata() override;

 private:
  bool HasDataType(const unicode::ustring& name);

  CKardoResource& resource_;
};

}  // namespace KardoRes
