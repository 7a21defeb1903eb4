// What a search state needs of the resource it searches: the open title's
// parts it copies, the reference look-up and the references at a place.
// The Kardo resource answers it; tests give a double.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"
#include "searchindex/article_offset_range.h"

class CTitle;
namespace indexes {
class CArticleIndex;
}
namespace SearchUtil {
class CIndexManager;
}

namespace KardoRes {

class ISearchStateResource {
 public:
  virtual ~ISearchStateResource() = default;

  // The open title and its article index; null while none is open.
  virtual CTitle* GetSearchTitle() = 0;
  virtual indexes::CArticleIndex* GetArticleIndex() = 0;
  // The title's data record word that the searches read.
  virtual std::uint32_t GetTitleWord() = 0;
  // The title's versification map name; empty for the default map.
  virtual std::string GetMapName() = 0;

  // How well the resource knows a reference (100: exactly, 0: not at all);
  // with `ranges` given, the places the reference covers are appended.
  virtual std::int32_t LookupReference(const unicode::ustring& reference, std::int32_t quality,
                                       std::vector<SearchUtil::CArticleOffsetRange>* ranges) = 0;
  // The resource's references of one data type at a place, into `out`.
  virtual void ReferencesAt(const unicode::ustring& dataType, const SearchUtil::CArticleOffsetRange& place,
                            std::vector<unicode::ustring>& out) = 0;

  // What the new-index search reads: the first stock index of the
  // resource's search index (null without one) and the resource's metadata
  // element, whose index and field names queries may use. A resource
  // without a search index keeps these answers.
  virtual SearchUtil::CIndexManager* GetStockIndex() { return nullptr; }
  virtual bool HasStockIndexStream() { return GetStockIndex() != nullptr; }
  virtual XmlDom::XmlElement GetSearchMetadata() { return XmlDom::XmlElement(); }
};

}  // namespace KardoRes
