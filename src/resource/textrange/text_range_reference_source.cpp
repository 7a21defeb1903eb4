// The reference source of a resource that is none itself: its reference
// navigation, its stock data types and its title's contents, as the
// range is linked to them. Missing links answer "nothing there".
#include "resource/textrange/text_range_reference_source.h"

#include <utility>

#include "core/log/assertion.h"
#include "resource/contents/contents_steps.h"
#include "layout/title/title.h"
#include "resource/stock/stock_data_types.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_range_resource.h"

namespace KardoRes {
namespace {

// Adds behind what the target already holds and moves the strings, so the source vector is left
// with emptied or unspecified texts and must not be read afterwards.
void AppendAll(std::vector<unicode::ustring>& to, std::vector<unicode::ustring>&& from) {
  for (unicode::ustring& text : from) to.push_back(std::move(text));
}

// Takes the three links from the range once, at construction. They are plain pointers that it does
// not own, so the linked objects must outlive it, and a link changed on the range later is not
// noticed.
class CLinkedReferenceSource final : public ITextRangeReferenceSource {
 public:
  explicit CLinkedReferenceSource(const CKardoResourceTextRange& range)
      : navigation_(range.GetReferenceNavigation()),
        stock_(range.GetStockDataTypes()),
        title_(range.GetTitle()) {}

  void FindStockReferences(const SearchUtil::CArticleOffsetRange& range, const unicode::ustring& name, bool single,
                           std::vector<unicode::ustring>& list) override {
    if (stock_ == nullptr) return;
    // Collected in a separate vector so that entries already in list stay, whatever the callee
    // does with its output.
    std::vector<unicode::ustring> found;
    stock_->FindReferences(range, name, single, &found);
    AppendAll(list, std::move(found));
  }
  void FindAllStockReferences(const SearchUtil::CArticleOffsetRange& range,
                              std::vector<unicode::ustring>& list) override {
    if (stock_ == nullptr) return;
    std::vector<unicode::ustring> found;
    stock_->FindAllReferences(range, found);
    AppendAll(list, std::move(found));
  }
  // Flattens the ranges of all resolved entries into one list. Places may be added even when the
  // score is low, so callers must check the score before using them, as FindReference does by
  // insisting on 100.
  int ParseStockReference(const unicode::ustring& text, Places& places) override {
    if (stock_ == nullptr || text.empty()) return 0;
    std::vector<ResUtil::CResolvedReference> entries;
    const int score = stock_->ResolveReferenceText(text, ResUtil::kConfidenceExact, &entries);
    for (const ResUtil::CResolvedReference& entry : entries) places.insert(places.end(), entry.ranges.begin(), entry.ranges.end());
    return score;
  }

  // Lists the schemes on the first call and returns the same vector afterwards. The reference
  // stays valid only as long as this object lives.
  const SchemeList& GetSchemeRecords() override {
    if (!schemesListed_ && navigation_ != nullptr) navigation_->ListReferenceSchemes(schemes_);
    // Set even without a navigation or with an empty result, so that an empty list counts as an
    // answer and is not fetched again.
    schemesListed_ = true;
    return schemes_;
  }
  bool FindReferenceAt(std::int32_t article, std::int32_t offset, const refs::CExtScr& scheme,
                       refs::CExtScr& found) override {
    // Without a navigation the output is left untouched. The same holds for the other look-ups
    // here that return false, so a caller's starting value such as index -1 survives.
    return navigation_ != nullptr && navigation_->GetReferenceAtOffset(article, offset, scheme, found);
  }
  bool GetReferenceAtPosition(std::int32_t article, std::int32_t offset, const refs::CExtScr& scheme, SchemeList& list,
                              std::int32_t& index) override {
    return navigation_ != nullptr && navigation_->GetReferenceAtPosition(article, offset, scheme, list, index);
  }
  bool GetPreviousReference(SchemeList& list, std::int32_t& index) override {
    int found = 0;
    // The number written to found is dropped; callers work with the result and the moved index
    // alone.
    return navigation_ != nullptr && navigation_->GetPreviousReference(list, index, 0, false, 1, found);
  }
  void GetArticleReferences(std::int32_t article, const refs::CExtScr& scheme, SchemeList& list) override {
    // The caller's list is handed on directly, because GetReferences passes the same one for
    // article after article and expects the entries to gather in it.
    if (navigation_ != nullptr) navigation_->GetArticleReferences(article, scheme, list, true);
  }
  void FindTopicReferences(std::int32_t article, const unicode::ustring& name,
                           std::vector<unicode::ustring>& list) override {
    if (navigation_ == nullptr) return;
    std::vector<unicode::ustring> found;
    navigation_->FindReferencesInRange(article, 0, name, found);
    AppendAll(list, std::move(found));
  }
  void FindTopicPlaces(const unicode::ustring& topic, Places& places) override {
    if (navigation_ == nullptr) return;
    Places found;
    navigation_->FindReferencePositions(topic, found, 0);
    places.insert(places.end(), found.begin(), found.end());
  }
  int TestReference(const refs::CExtScr& reference) override {
    // FindReference accepts only the two "present" answers, so a missing navigation ends there as
    // a reference that was not found.
    return navigation_ != nullptr ? navigation_->TestSchemeReference(reference) : kTestNotApplicable;
  }
  bool GetReferenceSpan(const refs::CExtScr& reference, ReferenceSpan& span) override {
    return navigation_ != nullptr && navigation_->FindReferenceSpan(reference.ToString(), span);
  }

  // The stock data types are asked first, and the navigation only when there are none; a poor
  // score from the stock does not lead to a second try. With neither, the score stays 0.
  int LookupReference(const unicode::ustring& text, int minimum, std::vector<Places>& groups,
                      std::uint32_t maximum) override {
    if (text.empty()) return 0;
    std::vector<ResUtil::CResolvedReference> entries;
    int score = 0;
    if (stock_ != nullptr)
      score = stock_->ResolveReferenceText(text, minimum, &entries);
    else if (navigation_ != nullptr)
      score = navigation_->RateReference(text, unicode::ustring(), minimum, &entries);
    // A score below the minimum comes back as the negated minimum and adds no groups: with a
    // minimum of 80, a score of 65 returns -80.
    if (score < minimum) return -minimum;
    for (const ResUtil::CResolvedReference& entry : entries) {
      // Groups already in the vector count towards the maximum: with two present and a maximum of
      // 3, one more is added. The score is returned in full even when groups are left out.
      if (groups.size() >= maximum) break;
      groups.push_back(entry.ranges);
    }
    return score;
  }
  void SearchQuery(const unicode::ustring&, const NameValueMap&, std::uint32_t, Places&) override {
    // The query search of this resource kind runs no search.
    AssertionInfo info("0", __FILE__, __LINE__);
    ReportAssertion(info);
  }
  bool NextContentsEntry(std::int32_t article, std::int32_t offset, std::int32_t& nextArticle,
                         std::int32_t& nextOffset) override {
    // Without a title there is no next entry, and MoveEndToContentsEntryEnd then uses the end of
    // the article.
    return title_ != nullptr && contents::NextContentsEntry(*title_, article, offset, nextArticle, nextOffset);
  }

 private:
  CReferenceNavigator* navigation_;
  ResUtil::CStockDataTypes* stock_;
  CTitle* title_;
  SchemeList schemes_;
  // Kept apart from schemes_, since an empty list cannot tell "not listed yet" from "nothing to
  // list".
  bool schemesListed_ = false;
};

}  // namespace

RangeReferenceSource::RangeReferenceSource(const CKardoResourceTextRange& range) {
  // A cast across to another interface of the same object. A null resource also yields null here
  // and so gets the linked source.
  source_ = dynamic_cast<ITextRangeReferenceSource*>(range.GetResource());
  if (source_ == nullptr) {
    // owned_ is set only in this case. Otherwise source_ points at the resource itself, which this
    // holder does not own and which must therefore outlive it.
    owned_ = std::make_unique<CLinkedReferenceSource>(range);
    source_ = owned_.get();
  }
}

RangeReferenceSource::~RangeReferenceSource() = default;

}  // namespace KardoRes
