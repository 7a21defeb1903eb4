// The results reporter: writes what a search over resources gathered into the
// request elements of a "qel-search-results" document, and answers the search
// object's array questions (which resources have results, the counts of one,
// named data for a window of one resource's results). Made on the stack for
// each such call over the worker's containers, and bound to the worker so
// that it can open resources through the worker's driver.
//
// Request elements come from pages: every value read from them is bounded,
// and a request that cannot be filled is left as far as it got.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/interfaces/unknown.h"
#include "core/unicode/ustring.h"
#include "core/xml/xml_clone.h"
#include "core/xml/xml_dom.h"
#include "search/state/kardo_search_state.h"

class IQelDataTypeParseRender;

namespace KardoRes {

class IReportedResource;
class ISearchResultsContext;
class ResourceResults;
class SearchResults;
class TermListResourceData;
class TermListResults;
struct SearchResult;
struct SearchResultHit;

namespace reporter {
struct ResultTemplate;
struct TermTemplate;
}  // namespace reporter

class CKardoSearchResultsReporter {
 public:
  // Either container may be null (nothing to report of that kind).
  CKardoSearchResultsReporter(SearchResults* results, TermListResults* terms, bool termListMode);
  virtual ~CKardoSearchResultsReporter();
  CKardoSearchResultsReporter(const CKardoSearchResultsReporter&) = delete;
  CKardoSearchResultsReporter& operator=(const CKardoSearchResultsReporter&) = delete;

  // The search whose driver opens the results' resources (not owned; null
  // unbinds). Drops the resource opened last and the service fetched.
  void Bind(ISearchResultsContext* context);
  ISearchResultsContext* GetContext() const { return context_; }

  // Fills one "results" (or "terms") request element in place: its parent
  // then holds the filled copies instead. S_OK, also for an element meant
  // for another driver; 0x80000008 (logged) when a step failed, keeping what
  // was filled.
  HRESULT FillRequest(XmlDom::XmlElement request);

  // The identifiers of the resources that have results (term results in
  // term-list mode), a new array of new texts the caller deletes; both outs
  // untouched when there are none.
  void ListResultResources(std::uint32_t* count, char16_t*** identifiers) const;

  // The number of results and the total of hits of one resource of the
  // index results; both outs untouched when it has no record.
  void GetResourceCounts(const unicode::ustring& identifier, std::uint32_t* resultCount, std::uint32_t* hitCount) const;

  // For `resultCount` results of one resource from `first` on, the value of
  // each data name as a new text, into row r, entry n of `values`
  // (values[r * nameCount + n]); empty values and rows past the last result
  // stay untouched, and so does everything for a resource without a record.
  void GetResultData(const unicode::ustring& identifier, std::uint32_t nameCount, const char16_t* const* names,
                     std::uint32_t first, std::uint32_t resultCount, char16_t** values);

  // --- Set-up and lookups (search_results_reporter_setup.cpp) ---
  // Binds the search for a new round of reporting, as Bind does.
  void Reset(ISearchResultsContext* context);
  // The result numbered `number` (from 0) across the resources of the list
  // the mode reads (the term lists in term-list mode, else the index
  // results), resources without results passed over: the resource's index
  // in its list, the result's index in the resource, and the resource's
  // record through the out of its kind (the other out stays null). False,
  // with nothing written, when an out is null; false, with the outs cleared,
  // when the number is not below the total.
  bool FindResult(std::uint32_t number, std::uint32_t* resourceIndex, std::uint32_t* indexInResource,
                  ResourceResults** record, TermListResourceData** terms) const;
  // The bound search's resource driver; a missing search or driver is
  // thrown as E_POINTER for the interface's handler to report.
  IUnknown* GetDriver() const;
  // The driver's parse-render service, asked for on the first call and kept
  // (a null answer too) until the next Bind; null without a search.
  IQelDataTypeParseRender* GetDataTypeInterface();

 private:
  struct TitleText {
    unicode::ustring markup;    // XML text of the title; empty for none
    unicode::ustring language;  // empty when unknown
  };

  void FillFor(XmlDom::XmlElement copy, const XmlDom::XmlElement& request, const unicode::ustring& identifier);
  void FillRecord(XmlDom::XmlElement copy, const XmlDom::XmlElement& request, std::uint32_t n);
  void FillResultsFor(XmlDom::XmlElement copy, const XmlDom::XmlElement& request, ResourceResults& record);
  void FillResultsWithoutResource(const XmlDom::XmlElement& request, XmlDom::XmlElement copy);
  using Attribute = XmlDom::AttributeText;
  // A copy of a "result" template filled with result k of the record, its
  // numbering attributes as given; null when there is no copy to place.
  XmlDom::XmlElement FillResultElementCommon(const XmlDom::XmlElement& templateElement,
                                             const reporter::ResultTemplate& wanted, ResourceResults& record,
                                             std::uint32_t k, std::span<const Attribute> numbers);
  void FillHits(XmlDom::XmlElement hits, const SearchResult& result);
  void FillTermsFor(XmlDom::XmlElement copy, const XmlDom::XmlElement& request, const TermListResourceData& data);
  void FillTermsWithoutResource(XmlDom::XmlElement copy);
  // False for a term without text.
  bool FillTerm(XmlDom::XmlElement term, const reporter::TermTemplate& wanted, const TermListResourceData& data,
                std::uint32_t k);
  static std::string TermIdsText(const SearchResultHit& hit);

  // The title as XML text and its language; an encoded reference is
  // rendered through the driver's parse-render service.
  TitleText RenderTitle(const ResourceResults& record, SearchResult& result);
  void WriteTitle(XmlDom::XmlElement title, const TitleText& text);
  // The references of a result in a data type (empty: the resource's own).
  std::vector<unicode::ustring> RenderReferences(const ResourceResults& record, const SearchResult& result,
                                                 const unicode::ustring& dataType);
  // The resource of the identifier, opened once and kept until another is
  // asked for; null when there is none.
  IReportedResource* OpenResource(const unicode::ustring& identifier);
  void DropResource();
  // The driver's parse-render service, asked for once.
  IQelDataTypeParseRender* ParseRenderService();

  bool termListMode_;
  // Set while an element that names a resource is filled.
  bool namesResource_ = false;
  SearchResults* results_;
  TermListResults* terms_;
  unicode::ustring currentId_;
  IReportedResource* resource_ = nullptr;
  CKardoSearchState state_;
  IQelDataTypeParseRender* parseRender_ = nullptr;
  bool parseRenderAsked_ = false;
  ISearchResultsContext* context_ = nullptr;
};

}  // namespace KardoRes
