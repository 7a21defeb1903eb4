/*
 * Fills a "results" or "terms" request: deep copies of the element receive the counts and items of
 * the search and then take its place in the document. With a "resource" attribute a copy covers
 * one record; without it a single copy covers all records and its numbers run on across them. Both
 * forms expand a template child into one clone per item of a window and share the code that fills
 * an item. The opened resource and the parse-render service are kept between calls, so titles and
 * references that need them require Bind first.
 */
#include "search/reporter/search_results_reporter.h"

#include <array>
#include <string>
#include <utility>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/util/describe_thrown.h"
#include "indexes/position/position_string.h"
#include "search/reporter/result_names.h"
#include "search/reporter/result_ranges.h"
#include "search/reporter/result_requests.h"
#include "search/reporter/search_results_context.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"

namespace KardoRes {

using reporter::kNames;

namespace {

constexpr char kLogFacility[] = "SearchResultsReporter";

std::string Utf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// A window over `count` items picked by a range text; empty when there are
// no items.
struct Window {
  // Both ends belong to the window, so one item has start equal to end and no items needs the
  // flag.
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool empty = true;
};

Window WindowOver(std::uint32_t count, const reporter::AskedValue& range) {
  Window window;
  // Without this, count - 1 would wrap to the largest number and give a huge window.
  if (count == 0) return window;
  const reporter::ResultRange defaults{0, count - 1};
  // For 20 items "5-9" picks 5 to 9. "30" gives 30 to 30, past the last item, so the filling loops
  // also test against the count.
  const reporter::ResultRange picked =
      range.HasRange() ? reporter::ParseResultRange(std::string_view(range.text), defaults) : defaults;
  window.start = picked.start;
  window.end = picked.end;
  window.empty = false;
  return window;
}

// For numbers over all records of a list, taken in growing order: the record
// that holds each and the number inside it. The records are walked once.
template <class List, class CountOf>
class RecordWalk {
 public:
  RecordWalk(const List& list, CountOf countOf) : list_(list), countOf_(countOf) {}

  // Null past the last record.
  auto* Locate(std::uint64_t n, std::uint32_t& inside) {
    // With records of 3, 0 and 4 items, number 4 passes the first two records, which leaves
    // before_ at 3, and is item 1 of the third. The position never moves back, so a number smaller
    // than an earlier one would be looked for in the wrong record.
    while (index_ < list_.Count()) {
      auto* record = list_.At(index_);
      const std::uint32_t count = countOf_(*record);
      if (n < before_ + count) {
        inside = static_cast<std::uint32_t>(n - before_);
        return record;
      }
      before_ += count;
      ++index_;
    }
    // The null is cast to the pointer type At returns, so that both returns deduce the same type.
    return decltype(list_.At(0))(nullptr);
  }

 private:
  // Held by reference, so the list must outlive the walk and keep its records meanwhile.
  const List& list_;
  CountOf countOf_;
  std::uint32_t index_ = 0;
  // The number of items in all records before index_.
  std::uint64_t before_ = 0;
};

// Where the merged form's running numbers start: the "index" range's start.
std::uint64_t FirstRunningNumber(const reporter::AskedValue& index) {
  if (!index.HasRange()) return 0;
  // For "10-19" this is 10. The end is not used: how many items are written depends on the
  // "driver-index" window.
  return reporter::ParseResultRange(std::string_view(index.text), reporter::ResultRange{0, 0xFFFFFFFFu}).start;
}

const char* TermTypeName(std::int32_t type) {
  static constexpr const char* kTypeNames[] = {"location", "reference", "text", "topic"};
  // A number outside 0 to 3 gives an empty name.
  return type >= 0 && type < 4 ? kTypeNames[type] : "";
}

}  // namespace

CKardoSearchResultsReporter::CKardoSearchResultsReporter(SearchResults* results, TermListResults* terms,
                                                         bool termListMode)
    : termListMode_(termListMode), results_(results), terms_(terms) {}

CKardoSearchResultsReporter::~CKardoSearchResultsReporter() = default;

void CKardoSearchResultsReporter::Bind(ISearchResultsContext* context) {
  // The resource and the service come from the old context, so both are forgotten before the new
  // one is used, even when the same context is bound again.
  DropResource();
  context_ = context;
  parseRender_ = nullptr;
  parseRenderAsked_ = false;
}

HRESULT CKardoSearchResultsReporter::FillRequest(XmlDom::XmlElement request) {
  // Declared outside the try block so that copies made before a failure can still be placed after
  // it.
  std::vector<XmlDom::XmlNode> copies;
  // Stays false for a request meant for another mode or driver, which is then left in the document
  // untouched.
  bool formed = false;
  HRESULT answer = S_OK;
  try {
    if (request.IsNull()) return S_OK;
    if (request.GetTagName() != (termListMode_ ? kNames.terms : kNames.results)) return S_OK;
    const XmlDom::XmlString driver = request.GetAttribute(kNames.driver);
    // The attribute may be a leading part of the ProgID: "KardoRes" is accepted, while a longer or
    // different text is not.
    if (!driver.IsEmpty() && std::string_view(kNames.driverProgId).substr(0, std::string_view(driver.chars()).size()) !=
                                 std::string_view(driver.chars())) {
      return S_OK;
    }
    formed = true;
    if (!request.HasAttribute(kNames.resource)) {
      namesResource_ = false;
      XmlDom::XmlElement copy(request.CloneNode(true));
      // The copy is listed before it is filled. The element is a handle to the same node, so later
      // changes show in the list, and a failure midway still leaves the copy to be placed.
      copies.push_back(copy);
      if (termListMode_) {
        FillTermsWithoutResource(copy);
      } else {
        FillResultsWithoutResource(request, copy);
      }
    } else {
      namesResource_ = true;
      const XmlDom::XmlString wanted = request.GetAttribute(kNames.resource);
      const unicode::ustring identifier = wanted.IsEmpty()
                                              ? unicode::ustring()
                                              : UTF8ToUString(wanted.chars(), std::string_view(wanted.chars()).size());
      const std::uint32_t records =
          termListMode_ ? (terms_ != nullptr ? terms_->Count() : 0) : (results_ != nullptr ? results_->Count() : 0);
      // A named resource gives one copy, even when no record has that identifier. An empty
      // attribute gives one copy per record, each with its own identifier written in; without
      // records the request just disappears.
      if (!identifier.empty()) {
        XmlDom::XmlElement copy(request.CloneNode(true));
        copies.push_back(copy);
        FillFor(copy, request, identifier);
      } else {
        for (std::uint32_t n = 0; n < records; ++n) {
          XmlDom::XmlElement copy(request.CloneNode(true));
          copies.push_back(copy);
          const unicode::ustring& id =
              termListMode_ ? terms_->At(n)->GetIdentifier() : results_->At(n)->GetIdentifier();
          copy.SetAttribute(kNames.resource, Utf8(id).c_str());
          FillRecord(copy, request, n);
        }
      }
    }
  } catch (...) {
    LogMessage(kLogError, kLogFacility, "Filling a search results request failed: %s",
               util::DescribeCurrentException().c_str());
    // The exception ends here and becomes the return code; the copies listed so far still replace
    // the request, the last one perhaps partly filled.
    answer = E_FAIL;
  }
  namesResource_ = false;
  if (formed) {
    // Placing has its own try block, since it also runs after a failed filling and may throw
    // itself.
    try {
      reporter::ReplaceByCopies(request, copies);
    } catch (...) {
      LogMessage(kLogError, kLogFacility, "Placing filled search results failed: %s",
                 util::DescribeCurrentException().c_str());
      answer = E_FAIL;
    }
  }
  return answer;
}

void CKardoSearchResultsReporter::FillFor(XmlDom::XmlElement copy, const XmlDom::XmlElement& request,
                                          const unicode::ustring& identifier) {
  if (termListMode_) {
    // When the identifier is not found, the copy stays as cloned, with its templates unfilled.
    const TermListResourceData* data = terms_ != nullptr ? terms_->Find(identifier) : nullptr;
    if (data != nullptr) FillTermsFor(copy, request, *data);
  } else {
    ResourceResults* record = results_ != nullptr ? results_->Find(identifier) : nullptr;
    if (record != nullptr) FillResultsFor(copy, request, *record);
  }
}

void CKardoSearchResultsReporter::FillRecord(XmlDom::XmlElement copy, const XmlDom::XmlElement& request,
                                             std::uint32_t n) {
  // The lists are not tested for null, because n comes from a loop over their own count, which is
  // 0 for a missing list.
  if (termListMode_) {
    FillTermsFor(copy, request, *terms_->At(n));
  } else {
    FillResultsFor(copy, request, *results_->At(n));
  }
}

void CKardoSearchResultsReporter::FillResultsFor(XmlDom::XmlElement copy, const XmlDom::XmlElement& request,
                                                 ResourceResults& record) {
  const std::uint32_t count = record.GetResultCount();
  // A record without results leaves the copy as it is, counts and templates included.
  if (count == 0) return;
  const reporter::CountsRequest asked(request);
  if (asked.count.asked) reporter::SetNumber(copy, kNames.count, count);
  if (asked.totalCount.asked) reporter::SetNumber(copy, kNames.totalCount, count);
  if (asked.hitCount.asked) reporter::SetNumber(copy, kNames.hitCount, record.GetHitCount());
  if (asked.totalCountExact) copy.SetAttribute(kNames.totalCountExact, kNames.yes);

  for (const XmlDom::XmlElement& templateElement : reporter::ChildElements(copy, kNames.result)) {
    const reporter::ResultTemplate wanted(templateElement);
    // A range in "rank" goes before one in "index"; without either, the window covers all results.
    const Window window = WindowOver(count, wanted.rank.HasRange() ? wanted.rank : wanted.index);
    std::vector<XmlDom::XmlNode> made;
    // Results past the last fail anyway: the window stops there.
    for (std::uint64_t k = window.start; !window.empty && k <= window.end && k < count; ++k) {
      const std::string number = std::to_string(k);
      // One number is written per result, under "rank" when that is asked and else under "index".
      const Attribute numbered{wanted.rank.asked ? kNames.rank : kNames.index, number.c_str()};
      const bool numbers = wanted.rank.asked || wanted.index.asked;
      const XmlDom::XmlElement result = FillResultElementCommon(
          templateElement, wanted, record, static_cast<std::uint32_t>(k), {&numbered, numbers ? 1u : 0u});
      // The number is the position in the list, so a result refused for its score leaves a gap: 0,
      // 2, 3 when result 1 is refused.
      if (!result.IsNull()) made.push_back(result);
    }
    reporter::ReplaceByCopies(templateElement, made);
  }
}

XmlDom::XmlElement CKardoSearchResultsReporter::FillResultElementCommon(const XmlDom::XmlElement& templateElement,
                                                                        const reporter::ResultTemplate& wanted,
                                                                        ResourceResults& record, std::uint32_t k,
                                                                        std::span<const Attribute> numbers) {
  // The resource kept from an earlier result is dropped once the record changes; results of the
  // same record go on sharing it.
  if (record.GetIdentifier() != currentId_) DropResource();
  const bool hasScores = record.GetSort();
  // The sorted order needs both a "rank" request and scores. The same k can therefore mean
  // different results under "rank" and "index".
  const std::vector<SearchResult*>& list =
      wanted.rank.asked && hasScores ? record.SortedResults() : record.OrderedResults();
  // A null element tells the caller to leave this result out.
  if (k >= list.size()) return {};
  SearchResult& result = *list[k];

  // The copy is made with its values in place of the template's.
  std::array<Attribute, 6> texts{};
  // The callers pass at most two numbers, and resource, score and article may follow, so six
  // places are enough. The entries are bare pointers: the strings they point into are declared at
  // function level to live until CloneWith has read them.
  std::size_t used = 0;
  for (const Attribute& number : numbers) texts[used++] = number;
  std::string resource;
  if (wanted.resource.asked) {
    resource = Utf8(record.GetIdentifier());
    texts[used++] = {kNames.resource, resource.c_str()};
  }
  std::string score;
  if (hasScores) {
    if (wanted.score.asked) {
      if (wanted.score.HasRange()) {
        const reporter::ResultRange accepted =
            reporter::ParseResultRange(std::string_view(wanted.score.text), reporter::ResultRange{0, 10000});
        // Both ends are accepted: "2500-" takes scores from 2500 to 10000, and "2500" alone takes
        // exactly that score.
        if (result.score < accepted.start || result.score > accepted.end) return {};
      }
      score = std::to_string(result.score);
      texts[used++] = {kNames.score, score.c_str()};
    }
  } else if (wanted.score.asked) {
    texts[used++] = {kNames.score, nullptr};
  }
  std::string article;
  if (wanted.article.asked) {
    const HvrUtil::CPositionString place(nullptr, result.article, result.offset, 0);
    article = Utf8(place.Format(true));
    texts[used++] = {kNames.article, article.c_str()};
  }
  XmlDom::XmlElement copy = XmlDom::CloneWith(templateElement, {texts.data(), used});

  const XmlDom::XmlElement title = reporter::FirstChildElement(copy, kNames.title);
  // The title comes before the references because RenderTitle may store a title in the result, and
  // RenderReferences then looks at it.
  if (!title.IsNull()) WriteTitle(title, RenderTitle(record, result));

  for (XmlDom::XmlElement reference : reporter::ChildElements(copy, kNames.reference)) {
    const XmlDom::XmlString type = reference.GetAttribute(kNames.type);
    const std::string typeText = type.IsNull() ? std::string() : std::string(type.chars());
    const std::vector<unicode::ustring> found =
        RenderReferences(record, result, UTF8ToUString(typeText.data(), typeText.size()));
    // Skipping keeps the template's "reference" element in the copy; replacing it by an empty list
    // would remove it.
    if (found.empty()) continue;
    std::vector<XmlDom::XmlNode> made;
    for (const unicode::ustring& text : found) {
      XmlDom::XmlNode filled = reference.CloneNode(true);
      filled.SetText(reinterpret_cast<const XmlDom::XChar*>(Utf8(text).c_str()));
      made.push_back(filled);
    }
    reporter::ReplaceByCopies(reference, made);
  }

  for (XmlDom::XmlElement hits : reporter::ChildElements(copy, kNames.hits)) FillHits(hits, result);
  return copy;
}

void CKardoSearchResultsReporter::FillHits(XmlDom::XmlElement hits, const SearchResult& result) {
  // This is the count kept in the result, while the window below goes by the hits actually listed.
  if (hits.HasAttribute(kNames.hitCount)) reporter::SetNumber(hits, kNames.hitCount, result.hitCount);
  const std::uint32_t count = static_cast<std::uint32_t>(result.hits.size());
  for (const XmlDom::XmlElement& templateElement : reporter::ChildElements(hits, kNames.hit)) {
    const reporter::HitTemplate wanted(templateElement);
    const Window window = WindowOver(count, wanted.index);
    std::vector<XmlDom::XmlNode> made;
    for (std::uint64_t k = window.start; !window.empty && k <= window.end && k < count; ++k) {
      const SearchResultHit& hit = result.hits[k];
      std::array<Attribute, 3> texts{};
      std::size_t used = 0;
      std::string index;
      if (wanted.index.asked) {
        index = std::to_string(k);
        texts[used++] = {kNames.index, index.c_str()};
      }
      std::string pos;
      if (wanted.pos) {
        // The hit's length goes into the position here, where the "article" value of a result is
        // written with length 0.
        const HvrUtil::CPositionString place(nullptr, hit.article, hit.offset, hit.length);
        pos = Utf8(place.Format(true));
        texts[used++] = {kNames.pos, pos.c_str()};
      }
      std::string termIds;
      if (wanted.termId) {
        termIds = TermIdsText(hit);
        texts[used++] = {kNames.termId, termIds.c_str()};
      }
      made.push_back(XmlDom::CloneWith(templateElement, {texts.data(), used}));
    }
    reporter::ReplaceByCopies(templateElement, made);
  }
}

void CKardoSearchResultsReporter::FillResultsWithoutResource(const XmlDom::XmlElement& request,
                                                             XmlDom::XmlElement copy) {
  const std::uint32_t totalResults = results_ != nullptr ? results_->GetResultCount() : 0;
  const std::uint32_t totalHits = results_ != nullptr ? results_->GetHitCount() : 0;
  const reporter::CountsRequest asked(request);
  if (asked.count.asked) {
    // The number already in the request is added to: "40" with 12 results becomes 52, so totals
    // grow when several drivers fill one document in turn. An empty attribute counts as 0.
    reporter::SetNumber(copy, kNames.count,
                        reporter::AddCounts(reporter::ParseDecimal(asked.count.text), totalResults));
  }
  if (asked.totalCount.asked) {
    reporter::SetNumber(copy, kNames.totalCount,
                        reporter::AddCounts(reporter::ParseDecimal(asked.totalCount.text), totalResults));
  }
  if (asked.hitCount.asked) {
    reporter::SetNumber(copy, kNames.hitCount,
                        reporter::AddCounts(reporter::ParseDecimal(asked.hitCount.text), totalHits));
  }
  if (asked.totalCountExact) copy.SetAttribute(kNames.totalCountExact, kNames.yes);

  for (const XmlDom::XmlElement& templateElement : reporter::ChildElements(copy, kNames.result)) {
    // Here the name must match in full, unlike the leading part accepted on the request. Templates
    // of other drivers, or without a driver, stay in place.
    if (templateElement.GetAttribute(kNames.driver) != kNames.driverProgId) continue;
    std::vector<XmlDom::XmlNode> made;
    if (totalResults != 0) {
      const reporter::ResultTemplate wanted(templateElement);
      // The window is picked by "driver-index" over the results of all records, while "index" only
      // gives the number to start from.
      const Window window = WindowOver(totalResults, wanted.driverIndex);
      std::uint64_t number = FirstRunningNumber(wanted.index);
      // A new walk for each template, as its numbers start again from the window's start.
      RecordWalk walk(*results_, [](const ResourceResults& record) { return record.GetResultCount(); });
      for (std::uint64_t n = window.start; !window.empty && n <= window.end && n < totalResults; ++n) {
        std::uint32_t inside = 0;
        ResourceResults* record = walk.Locate(n, inside);
        if (record == nullptr) break;
        const std::string index = std::to_string(number);
        const std::string driverIndex = std::to_string(n);
        std::array<Attribute, 2> numbers{};
        std::size_t used = 0;
        if (wanted.index.asked) numbers[used++] = {kNames.index, index.c_str()};
        if (wanted.driverIndex.asked) numbers[used++] = {kNames.driverIndex, driverIndex.c_str()};
        const XmlDom::XmlElement result =
            FillResultElementCommon(templateElement, wanted, *record, inside, {numbers.data(), used});
        if (!result.IsNull()) {
          made.push_back(result);
          // Only written results raise the running number. With "index" at 10 and driver results 0
          // to 2, a refused result 1 leaves index 10 and 11 beside driver-index 0 and 2.
          ++number;
        }
      }
    }
    reporter::ReplaceByCopies(templateElement, made);
  }
}

void CKardoSearchResultsReporter::FillTermsFor(XmlDom::XmlElement copy, const XmlDom::XmlElement& request,
                                               const TermListResourceData& data) {
  const std::uint32_t count = data.TermCount();
  // The count is written even when it is 0. The term templates then vanish, because an empty
  // window makes no copies.
  if (reporter::CountsRequest(request).count.asked) reporter::SetNumber(copy, kNames.count, count);
  for (const XmlDom::XmlElement& templateElement : reporter::ChildElements(copy, kNames.term)) {
    const reporter::TermTemplate wanted(templateElement);
    const Window window = WindowOver(count, wanted.index);
    std::vector<XmlDom::XmlNode> made;
    for (std::uint64_t k = window.start; !window.empty && k <= window.end && k < count; ++k) {
      XmlDom::XmlElement term(templateElement.CloneNode(true));
      // A term without text is left out, and the terms after it keep their own position as index.
      if (!FillTerm(term, wanted, data, static_cast<std::uint32_t>(k))) continue;
      if (wanted.index.asked) reporter::SetNumber(term, kNames.index, k);
      made.push_back(term);
    }
    reporter::ReplaceByCopies(templateElement, made);
  }
}

void CKardoSearchResultsReporter::FillTermsWithoutResource(XmlDom::XmlElement copy) {
  const std::uint32_t total = terms_ != nullptr ? terms_->TotalTerms() : 0;
  // The attributes are read from the copy before any of them is overwritten; the struct holds its
  // own texts.
  const reporter::CountsRequest asked(copy);
  if (asked.count.asked) {
    reporter::SetNumber(copy, kNames.count, reporter::AddCounts(reporter::ParseDecimal(asked.count.text), total));
  }
  // Unlike the "result" templates of the merged form, "term" templates are filled without looking
  // at a driver attribute.
  for (const XmlDom::XmlElement& templateElement : reporter::ChildElements(copy, kNames.term)) {
    std::vector<XmlDom::XmlNode> made;
    if (total != 0) {
      const reporter::TermTemplate wanted(templateElement);
      const Window window = WindowOver(total, wanted.driverIndex);
      std::uint64_t number = FirstRunningNumber(wanted.index);
      RecordWalk walk(*terms_, [](const TermListResourceData& data) { return data.TermCount(); });
      for (std::uint64_t n = window.start; !window.empty && n <= window.end && n < total; ++n) {
        std::uint32_t inside = 0;
        const TermListResourceData* data = walk.Locate(n, inside);
        if (data == nullptr) break;
        XmlDom::XmlElement term(templateElement.CloneNode(true));
        if (!FillTerm(term, wanted, *data, inside)) continue;
        if (wanted.index.asked) reporter::SetNumber(term, kNames.index, number);
        if (wanted.driverIndex.asked) reporter::SetNumber(term, kNames.driverIndex, n);
        // Reached for written terms only, so "index" has no gaps, while "driver-index" keeps the
        // term's place among all terms.
        ++number;
        made.push_back(term);
      }
    }
    reporter::ReplaceByCopies(templateElement, made);
  }
}

bool CKardoSearchResultsReporter::FillTerm(XmlDom::XmlElement term, const reporter::TermTemplate& wanted,
                                           const TermListResourceData& data, std::uint32_t k) {
  const unicode::ustring text = data.TermText(k);
  // Tested before anything is set; the callers throw away the clone on false.
  if (text.empty()) return false;
  if (wanted.resource.asked) term.SetAttribute(kNames.resource, Utf8(data.GetIdentifier()).c_str());
  term.SetText(reinterpret_cast<const XmlDom::XChar*>(Utf8(text).c_str()));
  if (wanted.type) term.SetAttribute(kNames.type, TermTypeName(data.TermType(k)));
  return true;
}

std::string CKardoSearchResultsReporter::TermIdsText(const SearchResultHit& hit) {
  std::string text;
  for (const std::string& id : hit.termIds) {
    // The space goes before every id but the first, so ids "3" and "7" give "3 7", and a hit
    // without ids gives an empty text.
    if (!text.empty()) text.push_back(' ');
    text += id;
  }
  return text;
}

}  // namespace KardoRes
