// What a text range asks of its resource about references: the stock data
// types of a resource with a search index, the reference navigation of one
// without, and the resource's own look-ups (a reference's places, a query
// search, the next contents entry). A resource object that implements this
// next to ITextRangeResource answers for its ranges; any other answers
// through the navigation and stock data types the range is linked to.
//
// Spans of the navigation end one past their last unit, as the stock data
// types' do.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"
#include "resource/navigation/reference_navigator.h"
#include "searchindex/article_offset_range.h"

class NameValueMap;

namespace KardoRes {

class CKardoResourceTextRange;

class ITextRangeReferenceSource {
 public:
  using Places = std::vector<SearchUtil::CArticleOffsetRange>;
  virtual ~ITextRangeReferenceSource() = default;

  // --- Stock data types ---
  // Appends the references of the data type in the range (one text for a
  // run with `single`).
  virtual void FindStockReferences(const SearchUtil::CArticleOffsetRange& range, const unicode::ustring& name,
                                   bool single, std::vector<unicode::ustring>& list) = 0;
  virtual void FindAllStockReferences(const SearchUtil::CArticleOffsetRange& range,
                                      std::vector<unicode::ustring>& list) = 0;
  // The score (100 at best) of the text read as a reference, and its places.
  virtual int ParseStockReference(const unicode::ustring& text, Places& places) = 0;

  // --- Reference navigation ---
  // The scheme records: a reference of each scheme with its coverage.
  virtual const SchemeList& GetSchemeRecords() = 0;
  // The reference of the scheme at the place; false when there is none.
  virtual bool FindReferenceAt(std::int32_t article, std::int32_t offset, const refs::CExtScr& scheme,
                               refs::CExtScr& found) = 0;
  // The last reference that begins at or before the place: `list` holds the
  // references of its article and `index` points at it.
  virtual bool GetReferenceAtPosition(std::int32_t article, std::int32_t offset, const refs::CExtScr& scheme,
                                      SchemeList& list, std::int32_t& index) = 0;
  // The reference before list[index], loading earlier articles as needed.
  virtual bool GetPreviousReference(SchemeList& list, std::int32_t& index) = 0;
  // Appends the references of the scheme that begin in the article.
  virtual void GetArticleReferences(std::int32_t article, const refs::CExtScr& scheme, SchemeList& list) = 0;
  // Appends the references of a topic data type in the whole article.
  virtual void FindTopicReferences(std::int32_t article, const unicode::ustring& name,
                                   std::vector<unicode::ustring>& list) = 0;
  // The places of a topic or text reference.
  virtual void FindTopicPlaces(const unicode::ustring& topic, Places& places) = 0;
  // kTestPartlyPresent or kTestPresent when the resource has the reference.
  virtual int TestReference(const refs::CExtScr& reference) = 0;
  virtual bool GetReferenceSpan(const refs::CExtScr& reference, ReferenceSpan& span) = 0;

  // --- The resource ---
  // The score the reference text reaches (the negated minimum below it, 0
  // for an empty text), with at most `maximum` groups of places.
  virtual int LookupReference(const unicode::ustring& text, int minimum, std::vector<Places>& groups,
                              std::uint32_t maximum) = 0;
  // Appends the hits of a query as places.
  virtual void SearchQuery(const unicode::ustring& query, const NameValueMap& options, std::uint32_t reserved,
                           Places& hits) = 0;
  // Where the contents entry after the place begins; false after the last.
  virtual bool NextContentsEntry(std::int32_t article, std::int32_t offset, std::int32_t& nextArticle,
                                 std::int32_t& nextOffset) = 0;

 protected:
  ITextRangeReferenceSource() = default;
  ITextRangeReferenceSource(const ITextRangeReferenceSource&) = default;
  ITextRangeReferenceSource& operator=(const ITextRangeReferenceSource&) = default;
};

// The source of a range's resource: the resource itself when it is one,
// else a source over the navigation and stock data types linked to the
// range, made for this holder's life.
class RangeReferenceSource {
 public:
  explicit RangeReferenceSource(const CKardoResourceTextRange& range);
  ~RangeReferenceSource();
  RangeReferenceSource(const RangeReferenceSource&) = delete;
  RangeReferenceSource& operator=(const RangeReferenceSource&) = delete;
  ITextRangeReferenceSource* operator->() const { return source_; }

 private:
  std::unique_ptr<ITextRangeReferenceSource> owned_;
  ITextRangeReferenceSource* source_ = nullptr;
};

}  // namespace KardoRes
