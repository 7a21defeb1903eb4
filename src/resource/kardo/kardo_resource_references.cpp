// The resource object's reference answers: the stock data types' when the
// resource has a search-index version, else the title's through the
// reference navigator. Texts entering the title-based path are written in
// the resource's older data-type names and texts leaving it in the current
// ones.
#include <string>
#include <string_view>
#include <vector>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "indexes/position/position_lookup.h"
#include "layout/references/data_type_name_maps.h"
#include "layout/title/title.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/kardo/reference_for_position.h"
#include "resource/kardo/title_steps.h"
#include "resource/names/data_type_names.h"
#include "resource/stock/hand_out.h"

namespace KardoRes {
namespace {

using ResUtil::ClearListOut;
using ResUtil::ClearTextOut;
using ResUtil::HandOutList;
using ResUtil::HandOutText;
using ResUtil::TextOf;

std::string ToUtf8(const unicode::ustring& text) {
  return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size());
}

unicode::ustring ToUString(std::string_view text) { return UTF8ToUString(text.data(), text.size()); }

// Puts caller text into the older data-type names before it reaches the navigator or is compared
// with cachedReference_, which is kept in that form too.
unicode::ustring ToResourceName(const char16_t* text) { return HvrUtil::ToOldDataTypeName(TextOf(text)); }

// The name is brought to its current form first, so a list entry written with an older name is
// matched against the same four page types.
bool IsPageType(const unicode::ustring& name) {
  const unicode::ustring current = HvrUtil::ToNewDataTypeName(name);
  for (const char16_t* page : {u"page", u"vnp", u"volpg", u"vp"})
    if (current == unicode::ustring(page)) return true;
  return false;
}

// Takes the first text in the lookup's order and leaves the reference untouched when there is
// none, so the caller can go on to the next data type.
bool FirstFound(const std::vector<unicode::ustring>& found, unicode::ustring& reference) {
  if (found.empty()) return false;
  reference = found.front();
  return true;
}

}  // namespace

bool ChooseReferenceForPosition(const std::vector<DataTypeEntry>& names, std::uint32_t flags,
                                const ReferencesOfDataType& lookup, unicode::ustring& reference) {
  // With the flag set, page types get a first pass of their own. For a list holding an ordinary
  // type and then page, both with a reference at the place, the flag gives the page one; without
  // it the ordinary type wins.
  if ((flags & kPreferPageReference) != 0) {
    for (const DataTypeEntry& entry : names)
      if (IsPageType(entry.name) && FirstFound(lookup(entry.name), reference)) return true;
  }
  // The general pass goes in list order, so the order of the resource's data types decides between
  // several hits. Page types are in it too, and serve here when nothing earlier in the list has a
  // reference.
  for (const DataTypeEntry& entry : names) {
    // Topic and text references are skipped in this pass without a lookup; a place that has only
    // these answers false.
    if (ResUtil::IsTopicOrTextReference(entry.name)) continue;
    if (FirstFound(lookup(entry.name), reference)) return true;
  }
  return false;
}

HRESULT CKardoResource::GetReferenceDataTypes(std::uint32_t* count, char16_t*** names) {
  // The outputs are cleared before the work starts, so an early return leaves an empty list.
  if (const HRESULT cleared = ClearListOut(count, names); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    if (searchIndexVersion() != 0) return CStockResource::GetReferenceDataTypes(count, names);
    if (!dataTypeNames_ || dataTypeNames_->empty()) return S_OK;
    std::vector<unicode::ustring> texts;
    texts.reserve(dataTypeNames_->size());
    for (const DataTypeEntry& entry : *dataTypeNames_) texts.push_back(entry.name);
    HandOutList(texts, count, names);
    return S_OK;
  });
}

HRESULT CKardoResource::TestReference(const char16_t* reference, std::uint32_t reserved, std::int32_t* result) {
  if (result == nullptr) return E_POINTER;
  *result = 0;
  return MethodFrame([&]() -> HRESULT {
    // This only leaves a trace; the test still runs and gives its normal answer.
    if ((flags_ & kOptimizedForSearching) != 0)
      LOGLIB_TRACE("Resource", "Error, resource is optimized for searching: " << ToUtf8(TextOf(reference)));
    if (searchIndexVersion() != 0) return CStockResource::TestReference(reference, reserved, result);
    if (navigator_) *result = navigator_->ProbeReference(ToResourceName(reference));
    return S_OK;
  });
}

HRESULT CKardoResource::ScoreReference(const char16_t* reference, std::int32_t minimum, std::uint32_t option,
                                       std::int32_t* score) {
  if (score == nullptr) return E_POINTER;
  *score = 0;
  return MethodFrame([&]() -> HRESULT {
    if (searchIndexVersion() != 0) return CStockResource::ScoreReference(reference, minimum, option, score);
    // The cache of the last scored reference is emptied before the early return below, so an empty
    // reference or a missing navigator cannot leave the position of an earlier one behind.
    cachedReference_.clear();
    cachedPosition_.clear();
    const unicode::ustring text = TextOf(reference);
    if (text.empty() || !navigator_) return S_OK;
    cachedReference_ = HvrUtil::ToOldDataTypeName(text);
    unicode::ustring dataType;
    ResUtil::SplitReference(cachedReference_.c_str(), dataType, nullptr);
    std::vector<ResUtil::CResolvedReference> matches;
    // A rating below the minimum is reported as the negated minimum: with a minimum of 50, a
    // rating of 70 gives 70 and a rating of 30 gives -50.
    const int rating = navigator_->RateReference(cachedReference_, dataType, minimum, &matches);
    *score = rating >= minimum ? rating : -minimum;
    // Only the first range of the first match is kept, for ConvertReferenceToPosition to answer
    // the same reference without a new search. This does not depend on the rating reaching the
    // minimum.
    if (!matches.empty() && !matches.front().ranges.empty())
      cachedPosition_ = FormatPosition(matches.front().ranges.front());
    return S_OK;
  });
}

HRESULT CKardoResource::CanExploreReference(const char16_t* reference) {
  return MethodFrame([&]() -> HRESULT {
    if (searchIndexVersion() != 0) return CStockResource::CanExploreReference(reference);
    // Topic and text references are turned down before the probe. For the others TestReference
    // must both succeed and give a non-zero result, so a failure there becomes S_FALSE, not an
    // error.
    if (ResUtil::IsTopicOrTextReference(reference)) return S_FALSE;
    std::int32_t test = 0;
    return TestReference(reference, 0, &test) == S_OK && test != 0 ? S_OK : S_FALSE;
  });
}

HRESULT CKardoResource::GetRelatedReference(const char16_t* reference, std::uint32_t relation, std::uint32_t reserved,
                                            char16_t** related) {
  if (const HRESULT cleared = ClearTextOut(related); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    if (searchIndexVersion() != 0) return CStockResource::GetRelatedReference(reference, relation, reserved, related);
    // Relations 0 to 5 are accepted on the title-based path. The check stands before the one for a
    // null reference, so relation 6 with a null reference gives E_FAIL, not S_FALSE.
    if (relation >= 6) return E_FAIL;
    if (!navigator_ || reference == nullptr) return S_FALSE;
    std::string found;
    const HRESULT answer =
        navigator_->GetNewReferenceText(ToUtf8(ToResourceName(reference)).c_str(), static_cast<int>(relation), found);
    // A failure code from the navigator is not passed on; it and an empty text both come out as
    // S_FALSE with the output cleared.
    if (answer != S_OK || found.empty()) return S_FALSE;
    HandOutText(HvrUtil::ToNewDataTypeName(ToUString(found)), related);
    return S_OK;
  });
}

HRESULT CKardoResource::ConvertReferenceToScheme(const char16_t* reference, const char16_t* dataType,
                                                 std::uint32_t option, char16_t** result) {
  if (const HRESULT cleared = ClearTextOut(result); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    if (searchIndexVersion() != 0) return CStockResource::ConvertReferenceToScheme(reference, dataType, option, result);
    if (!navigator_) return S_FALSE;
    std::string found;
    navigator_->ConvertReferenceToSchemeText(ToUtf8(ToResourceName(reference)), ToUtf8(ToResourceName(dataType)),
                                             found);
    if (found.empty()) return S_FALSE;
    HandOutText(HvrUtil::ToNewDataTypeName(ToUString(found)), result);
    return S_OK;
  });
}

HRESULT CKardoResource::ConvertReferenceToSchemes(const char16_t* reference, const char16_t* dataType,
                                                  std::uint32_t countArgument, std::uint32_t option,
                                                  std::uint32_t* count, char16_t*** results) {
  if (const HRESULT cleared = ClearListOut(count, results); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    if (searchIndexVersion() != 0)
      return CStockResource::ConvertReferenceToSchemes(reference, dataType, countArgument, option, count, results);
    // A count of 0 asks for nothing and succeeds with an empty list. A larger count, be it 1 or
    // 10, gets at most one entry on this path, because the work is done by
    // ConvertReferenceToScheme, which gives a single text.
    if (countArgument == 0) return S_OK;
    WideStrArrayHolder found;
    const HRESULT answer = ConvertReferenceToScheme(reference, dataType, option, found.receive());
    ThrowIfFailed(answer);
    if (answer != S_OK) return S_FALSE;
    HandOutList({unicode::ustring(found.get())}, count, results);
    return S_OK;
  });
}

HRESULT CKardoResource::ConvertPositionToTextReferences(const char16_t* position, std::uint32_t reserved,
                                                        std::uint32_t* count, char16_t*** names) {
  if (const HRESULT cleared = ClearListOut(count, names); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    if (searchIndexVersion() != 0) return CStockResource::ConvertPositionToTextReferences(position, reserved, count, names);
    std::uint32_t article = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    if (!title_ || !navigator_ || position == nullptr ||
        !HvrUtil::GetPositionFromString(title_.get(), position, article, offset, length))
      return S_OK;
    const auto a = static_cast<std::int32_t>(article);
    const auto o = static_cast<std::int32_t>(offset);
    // Orders two places by article and then by offset. Equal places count as in order, so both
    // ends of a scheme belong to it. For a scheme from article 3 offset 10 to article 5 offset 0,
    // article 4 offset 200 is inside, while article 5 offset 1 is not, as 1 <= 0 fails.
    const auto before = [](std::int32_t a1, std::int32_t o1, std::int32_t a2, std::int32_t o2) {
      return a1 < a2 || (a1 == a2 && o1 <= o2);
    };
    std::vector<unicode::ustring> found;
    for (const SchemeEntry& scheme : navigator_->GetSchemeList()) {
      // A scheme without a name of its own goes by the text of its reference.
      const unicode::ustring name = ToUString(!scheme.name.empty() ? scheme.name : scheme.reference.ToString());
      if (ResUtil::IsTextPlusName(name)) continue;
      if (before(scheme.startArticle, scheme.startOffset, a, o) && before(a, o, scheme.endArticle, scheme.endOffset))
        found.push_back(HvrUtil::ToNewDataTypeName(name));
    }
    if (!found.empty()) HandOutList(found, count, names);
    return S_OK;
  });
}

HRESULT CKardoResource::ConvertReferenceToPosition(const char16_t* reference, std::uint32_t option,
                                                   char16_t** position) {
  if (const HRESULT cleared = ClearTextOut(position); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    if (searchIndexVersion() != 0) return CStockResource::ConvertReferenceToPosition(reference, option, position);
    const unicode::ustring text = ToResourceName(reference);
    // The cache is filled by ScoreReference with the text in older names, which is why the
    // incoming text is converted before this comparison. Scoring another reference replaces it.
    if (!cachedPosition_.empty() && text == cachedReference_) {
      HandOutText(cachedPosition_, position);
      return S_OK;
    }
    if (!navigator_ || text.empty()) return S_FALSE;
    std::vector<SearchUtil::CArticleOffsetRange> spans;
    if (navigator_->FindReferencePositions(text, spans, option) == 0 || spans.empty()) return S_FALSE;
    HandOutText(FormatPosition(spans.front()), position);
    return S_OK;
  });
}

// Every place of the reference, cut at the maximum; the reference cache is
// left to ConvertReferenceToPosition, whose answer is one place.
HRESULT CKardoResource::ConvertReferenceToPositions(const char16_t* reference, std::uint32_t maximum,
                                                    std::uint32_t option, std::uint32_t* count,
                                                    char16_t*** positions) {
  if (const HRESULT cleared = ClearListOut(count, positions); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    if (searchIndexVersion() != 0)
      return CStockResource::ConvertReferenceToPositions(reference, maximum, option, count, positions);
    const unicode::ustring text = ToResourceName(reference);
    // A maximum of 0 gives S_FALSE here, unlike the count of 0 in ConvertReferenceToSchemes.
    if (maximum == 0 || !navigator_ || text.empty()) return S_FALSE;
    std::vector<SearchUtil::CArticleOffsetRange> spans;
    navigator_->FindReferencePositions(text, spans, option);
    if (spans.empty()) return S_FALSE;
    std::vector<unicode::ustring> found;
    for (const SearchUtil::CArticleOffsetRange& span : spans) {
      if (found.size() >= maximum) break;
      found.push_back(FormatPosition(span));
    }
    HandOutList(found, count, positions);
    return S_OK;
  });
}

std::uint32_t CKardoResource::DoFindReferences(const SearchUtil::CArticleOffsetRange& range,
                                               const unicode::ustring& name, bool rangeForm,
                                               std::vector<unicode::ustring>& texts) {
  if (searchIndexVersion() != 0) return CStockResource::DoFindReferences(range, name, rangeForm, texts);
  // Emptied before the navigator check, so texts from an earlier call do not stand beside a count
  // of 0.
  texts.clear();
  if (!navigator_) return 0;
  const int count = FindTitleReferences(*navigator_, range, name, texts);
  // A name that differs from its older form is expected to give exactly one reference; another
  // count is only traced and still returned.
  if (HvrUtil::ToOldDataTypeName(name) != name && count != 1)
    LOGLIB_TRACE("Resource", "Number of references is : " << count << " instead of 1!");
  return static_cast<std::uint32_t>(count);
}

HRESULT CKardoResource::GetReferenceForPosition(const SearchUtil::CArticleOffsetRange& range, char16_t** reference,
                                                std::uint32_t flags) {
  if (searchIndexVersion() != 0) return GetActiveReference(range, reference, flags);
  if (reference == nullptr) return S_FALSE;
  *reference = nullptr;
  if (!dataTypeNames_ || dataTypeNames_->empty() || !navigator_) return S_FALSE;
  return MethodFrame([&]() -> HRESULT {
    // Looks from the start of the range; its length plays no part. The name goes in as an older
    // name and the texts come back in current ones, so ChooseReferenceForPosition works without
    // knowing of the two sets.
    const auto lookup = [&](const unicode::ustring& name) {
      std::vector<unicode::ustring> found;
      navigator_->FindReferencesInRange(static_cast<std::int32_t>(range.StartArticle()),
                                        static_cast<std::int32_t>(range.StartOffset()),
                                        HvrUtil::ToOldDataTypeName(name), found);
      for (unicode::ustring& text : found) text = HvrUtil::ToNewDataTypeName(text);
      return found;
    };
    unicode::ustring found;
    if (!ChooseReferenceForPosition(*dataTypeNames_, flags, lookup, found)) return S_FALSE;
    HandOutText(found, reference);
    return S_OK;
  });
}

}  // namespace KardoRes
