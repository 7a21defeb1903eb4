// Fields and elements of a range: a walk over its runs that gathers the
// named text fields they belong to, or the data-type references their field
// codes, marks and links carry, each with a new range over the text it
// covers.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "core/collections/name_value_map.h"
#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/interfaces/resource_text_range.h"
#include "core/interfaces/text_range_element_array.h"
#include "core/log/log.h"
#include "core/params/parameter_text.h"
#include "indexes/article/article_index.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/article/range_functor.h"
#include "layout/title/parsed_references.h"
#include "layout/runs/run.h"
#include "layout/title/title.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace KardoRes {

// Ors the field bits of every run walked.
class CFieldFinder final : public HvrUtil::CFromStartToEndFunctor {
 public:
  // Returns true for a null run as well, so the walk goes on to runs that may still add bits.
  bool VisitRun(CRun* run, std::int32_t, std::int32_t, std::int32_t) override {
    if (run != nullptr) mask_ |= run->GetFields();
    return true;
  }
  std::uint32_t GetMask() const { return mask_; }

 private:
  std::uint32_t mask_ = 0;
};

// Gathers the references of the runs walked, each with a range over the
// stretch it covers; the records' texts and ranges go to the caller.
class CElementFinder final : public HvrUtil::CFromStartToEndFunctor {
 public:
  CElementFinder(CTitle* title, CKardoResourceTextRange& range) : parser_(title), title_(title), range_(range) {}
  // Frees the records that were not handed out, as when the walk throws; HandOut empties the list,
  // so records given to the caller are not freed here.
  ~CElementFinder() override {
    for (TextRangeElement& element : result_) TextRangeElementArray::FreeElement(element);
  }
  CElementFinder(const CElementFinder&) = delete;
  CElementFinder& operator=(const CElementFinder&) = delete;

  HvrUtil::ParsedReferences& Parser() { return parser_; }

  // Sets the bases that VisitRun adds to run positions, so it has to run for each list before that
  // list's runs. The article comes from the range, whose walk moves it on from article to article.
  bool BeginParaList(CParaList* list, std::int32_t start, std::int32_t, std::int32_t) override {
    const CArticle* article = range_.GetCurrentArticle();
    if (article == nullptr) {
      if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "ArticleCache", "No Article Loaded in Element Finder!");
      return false;
    }
    indexes::CArticleIndex* index = range_.GetArticleIndex();
    articleStart_ = index != nullptr ? static_cast<std::int64_t>(index->GetCumulativeCount(article->GetArticleNumber(), false)) : 0;
    const CParaList* header = article->GetHeaderParaList();
    const bool inBody = header != nullptr && list != header;
    // The header's length is kept in both units: list positions for the parser's window, index
    // positions for linear results. Both are 0 in the header itself.
    listOffset_ = inBody ? header->m_nLength : 0;
    listIndexOffset_ = inBody ? header->m_nIndexLength : 0;
    list_ = list;
    begin_ = start;
    return true;
  }

  bool VisitRun(CRun* run, std::int32_t, std::int32_t end, std::int32_t position) override {
    if (run == nullptr || list_ == nullptr) return true;
    const std::int32_t length = run->GetPositionCount();
    const auto windowPosition = static_cast<std::uint32_t>(std::max<std::int64_t>(0, std::int64_t{position} + listOffset_));
    // A run starting inside the range needs a window just when the range ends before the run does;
    // end is measured from the run's start.
    if (position >= begin_) {
      if (end < length) parser_.SetRunWindow(windowPosition, 0, static_cast<std::uint32_t>(std::max(end, 0)));
    } else {
      // The range starts inside this run: with begin_ 12, a run at 10 and end 6, the window covers
      // units 2 to 6 of the run.
      parser_.SetRunWindow(windowPosition, static_cast<std::uint32_t>(begin_ - position),
                           static_cast<std::uint32_t>(std::max(end, 0)));
    }
    const int added = parser_.ParseRun(run);
    // The flag is not cleared again, so after the first run that yields references it holds for
    // the rest of the walk.
    if (added > 0) parser_.SetFlags(parser_.GetFlags() | HvrUtil::ParsedReferences::kNoPromotion);
    // Opens the window again, because a run lying wholly inside the range sets none above and
    // would be parsed with the previous run's limits.
    parser_.SetRunWindow(0, 0, HvrUtil::ParsedReferences::kNoWindowEnd);
    if (added <= 0) return true;

    // Brings the run into linear positions: article start 1000, header index length 5 and a run at
    // body indexes 20 to 26 give 1025 to 1031.
    const std::int64_t base = articleStart_ + listIndexOffset_;
    const std::int64_t runStart = base + list_->NonIndexToIndex(position);
    const std::int64_t runEnd = base + list_->NonIndexToIndex(position + length);
    const int count = parser_.GetCount();
    // The parser collects references over the whole walk, so the ones from this run are the last
    // added entries.
    for (int i = std::max(0, count - added); i < count; ++i) {
      const HvrUtil::ParsedReference& reference = parser_.GetReference(i);
      if (counted_++ < first_) continue;
      Record(reference, runStart, runEnd);
      if (maximum_ != kNoMaximum && result_.size() >= maximum_) return false;
    }
    return true;
  }

  // Hands the records to the caller: a new array, count 0 and null when
  // there are none.
  void HandOut(std::uint32_t& count, TextRangeElement*& elements) {
    count = 0;
    elements = nullptr;
    if (result_.empty()) return;
    // If this allocation throws, the records are still in result_ and the destructor frees them.
    elements = new TextRangeElement[result_.size()];
    for (std::size_t i = 0; i < result_.size(); ++i) elements[i] = result_[i];
    count = static_cast<std::uint32_t>(result_.size());
    // The array now holds the same text and range pointers, so the records are dropped here
    // without being freed.
    result_.clear();
  }

 private:
  static constexpr std::uint32_t kNoMaximum = 0xFFFFFFFFu;

  static char16_t* Copy(const unicode::ustring& text) {
    char16_t* copy = new char16_t[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    return copy;
  }

  void Record(const HvrUtil::ParsedReference& reference, std::int64_t runStart, std::int64_t runEnd) {
    // The empty record goes in first and is filled in place, so that what it already holds is
    // freed by the destructor if a later step throws.
    result_.push_back(TextRangeElement{});
    TextRangeElement& element = result_.back();
    element.text = Copy(reference.GetTypedReference());
    const unicode::ustring fields = reference.GetFieldNames(title_);
    if (!fields.empty()) element.fields = Copy(fields);

    auto* made = new CKardoResourceTextRange();
    IUnknown* unknown = nullptr;
    // The query yields the interface pointer the record keeps. If it fails, no one else holds the
    // new range, and it is deleted directly.
    const HRESULT queried = made->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
    if (Failed(queried) || unknown == nullptr) {
      delete made;
      ThrowResult(Failed(queried) ? queried : E_FAIL);
    }
    element.range = unknown;
    // The copy brings the resource, title and bounds along with the walked range's ends, which are
    // then replaced by the reference's own.
    made->CopyFrom(range_);
    std::uint32_t spanStart = 0;
    std::uint32_t spanLength = 0;
    reference.GetSpan(spanStart, spanLength);
    std::int64_t start = runStart;
    std::int64_t end = runEnd;
    // Without a span the range covers the whole run. A local span counts from the run's start,
    // others from the article's: local span 3 of length 4 in a run at 1025 gives 1028 to 1032. A
    // start without a length gives an empty range.
    if (spanStart != HvrUtil::ParsedReference::kNoSpan) {
      start = spanStart + (reference.IsLocal() ? runStart : articleStart_);
      end = spanLength != HvrUtil::ParsedReference::kNoSpan ? start + spanLength : start;
    }
    made->SetStart(Clamp(start), -1);
    made->SetEnd(Clamp(end), -1);
  }

  // Sums are made in 64 bits and limited here, because endpoints hold 32-bit positions and
  // negative ones are not places in the title.
  static std::int32_t Clamp(std::int64_t linear) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(linear, 0, INT32_MAX));
  }

  HvrUtil::ParsedReferences parser_;
  std::uint32_t first_ = 0;
  std::uint32_t maximum_ = kNoMaximum;
  std::uint32_t counted_ = 0;
  std::vector<TextRangeElement> result_;
  CTitle* title_;
  CKardoResourceTextRange& range_;
  const CParaList* list_ = nullptr;
  std::int64_t articleStart_ = 0;
  std::int32_t listOffset_ = 0;
  std::int32_t listIndexOffset_ = 0;
  std::int32_t begin_ = 0;
};

// The walk may come before the title check, since LoadArticle fails without a title and nothing is
// visited.
unicode::ustring CKardoResourceTextRange::GetFieldNames() {
  CFieldFinder finder;
  WalkRange(start_, end_, finder);
  if (title_ == nullptr) return unicode::ustring();
  std::string names;
  title_->GetFieldNames(finder.GetMask(), names);
  unicode::ustring out;
  out.assign_utf8(names.data(), static_cast<unicode::ustring::size_type>(names.size()));
  return out;
}

HRESULT CKardoResourceTextRange::GetElements(const unicode::ustring& options, std::uint32_t& count,
                                             TextRangeElement*& elements) {
  // Cleared before anything can throw, so a caller does not see stale values after a failure.
  count = 0;
  elements = nullptr;
  NameValueMap map;
  if (!options.empty()) ParseNameValuePairs(map, options);
  // Outside a view these two options get defaults, but a value passed in by the caller stands.
  if (!view_) {
    if (!UStringMapContains(map, u"interlinear-top-line")) map.Set(u"interlinear-top-line", u"default");
    if (!UStringMapContains(map, u"hyperlink-promote")) map.Set(u"hyperlink-promote", u"no");
  }
  CElementFinder finder(title_, *this);
  finder.Parser().SetOptions(map);
  WalkRange(start_, end_, finder);
  // Has to come before the finder goes out of scope, as its destructor would free the records. A
  // range without references also ends in S_OK, with count 0 and a null array.
  finder.HandOut(count, elements);
  return S_OK;
}

}  // namespace KardoRes
