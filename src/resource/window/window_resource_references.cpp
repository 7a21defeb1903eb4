// References of the window's resource object: the stock template's answers
// with a search-index version, else the title's through the reference
// navigator, reference texts written in the resource's older data-type
// names on the way in and in the current ones on the way out.
#include <vector>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "resource/kardo/reference_for_position.h"
#include "resource/kardo/title_steps.h"
#include "resource/names/data_type_names.h"
#include "resource/stock/hand_out.h"
#include "resource/window/window_resource.h"

namespace {

// The stock template's guarded answers report every failure but memory as
// E_GENERALFAILURE here.
HRESULT Guarded(HRESULT answer) {
  // S_FALSE is not a failure and passes unchanged, so callers can still tell "nothing found" from
  // an error; E_POINTER, for one, becomes E_GENERALFAILURE.
  return Failed(answer) && answer != E_OUTOFMEMORY ? E_GENERALFAILURE : answer;
}

}  // namespace

// A search-index version other than 0 hands the question to the stock template. Otherwise the
// navigator fills the texts, rangeForm plays no part, and a missing navigator gives 0 with the
// list emptied.
std::uint32_t WindowResource::DoFindReferences(const SearchUtil::CArticleOffsetRange& range,
                                               const unicode::ustring& name, bool rangeForm,
                                               std::vector<unicode::ustring>& texts) {
  if (searchIndexVersion() != 0) return CStockResource::DoFindReferences(range, name, rangeForm, texts);
  texts.clear();
  if (!navigator_) return 0;
  return static_cast<std::uint32_t>(KardoRes::FindTitleReferences(*navigator_, range, name, texts));
}

// Offers the title's data type names to a chooser that looks up references at the range. S_FALSE
// covers a null out pointer, no names, no navigator and no suitable reference. On the navigator
// path the out pointer is cleared before the other checks, so a caller such as GetCitation can
// test it for null.
HRESULT WindowResource::GetReferenceForPosition(const SearchUtil::CArticleOffsetRange& range, char16_t** reference,
                                                std::uint32_t flags) {
  if (searchIndexVersion() != 0) return GetActiveReference(range, reference, flags);
  if (reference == nullptr) return S_FALSE;
  *reference = nullptr;
  if (!dataTypeNames_ || dataTypeNames_->empty() || !navigator_) return S_FALSE;
  return MethodFrame<E_GENERALFAILURE>([&]() -> HRESULT {
    // Handed to the chooser as a callback, so the navigator is asked only for the names the
    // chooser looks up.
    const auto lookup = [&](const unicode::ustring& name) {
      // The list holds the title's names: the answers go out in current ones.
      std::vector<unicode::ustring> found;
      KardoRes::FindTitleReferences(*navigator_, range, name, found);
      for (unicode::ustring& text : found) text = ResUtil::MapDataTypeNameString(text);
      return found;
    };
    unicode::ustring found;
    if (!KardoRes::ChooseReferenceForPosition(*dataTypeNames_, flags, lookup, found)) return S_FALSE;
    ResUtil::HandOutText(found, reference);
    return S_OK;
  });
}

// Rates a reference against the title and collects what it resolves to. An empty text scores 0
// with no matches, before either path is taken. On the navigator path flags and finalValue are not
// used; only the stock path passes them on to Resolve.
std::int32_t WindowResource::ScoreReference(const char16_t* reference, std::int32_t minimum, std::uint32_t flags,
                                            std::vector<ResUtil::CResolvedReference>& matches,
                                            std::int32_t finalValue) {
  matches.clear();
  const unicode::ustring text = ResUtil::TextOf(reference);
  if (text.empty()) return 0;
  if (searchIndexVersion() != 0) return Resolve(text.c_str(), minimum, flags, finalValue, matches);

  // Checked after the empty text, so an empty reference scores 0 even without a navigator, while a
  // real one throws.
  if (!navigator_) ThrowResult(E_UNEXPECTED);
  unicode::ustring dataType;
  ResUtil::SplitReference(text.c_str(), dataType, nullptr);
  // The data type is mapped on its own as well as within the whole text, so that both arguments of
  // RateReference use the same older names.
  const unicode::ustring mappedType = ResUtil::MapDataTypeName(dataType.c_str(), true);
  const unicode::ustring mapped = ResUtil::MapDataTypeName(text.c_str(), true);
  const int rating = navigator_->RateReference(mapped, mappedType, minimum, &matches);
  // ConvertReferenceToPosition compares its own mapped text with this value, so the mapped form
  // must be stored, not the caller's text.
  cachedReference_ = mapped;
  // The matches are translated back only when mapping changed the data type on the way in;
  // otherwise their texts stay as the navigator wrote them.
  if (mappedType != dataType)
    for (ResUtil::CResolvedReference& match : matches) match.text = ResUtil::MapDataTypeNameString(match.text);
  // A rating below the minimum is answered as the negated minimum: with minimum 50, a rating of 70
  // returns 70 and a rating of 30 returns -50.
  return rating >= minimum ? rating : -minimum;
}

// Finds the places of a reference and hands them out as position strings. The stock path returns
// its answer without Guarded, and the navigator path throws instead of returning failures, so
// callers must be ready for both.
HRESULT WindowResource::GetReferencePositions(const char16_t* reference, std::uint32_t limit, std::uint32_t flags,
                                              std::uint32_t* count, char16_t*** positions) {
  if (searchIndexVersion() != 0)
    return CStockResource::ConvertReferenceToPositions(reference, limit, flags, count, positions);
  // Must come before the early S_OK returns below, which write nothing to the out parameters
  // themselves.
  if (const HRESULT cleared = ResUtil::ClearListOut(count, positions); Failed(cleared)) ThrowResult(cleared);
  // A limit of 0 asks for nothing, so it succeeds before a navigator is needed.
  if (limit == 0) return S_OK;
  if (!navigator_) ThrowResult(E_UNEXPECTED);
  const unicode::ustring text = ResUtil::MapDataTypeName(reference, true);
  if (text.empty()) return S_OK;
  std::vector<SearchUtil::CArticleOffsetRange> spans;
  navigator_->FindReferencePositions(text, spans, flags);
  if (spans.empty()) return S_OK;
  std::vector<unicode::ustring> found;
  found.reserve(spans.size());
  // FormatPosition writes only the start of a span, so two spans that start at the same place give
  // two equal strings.
  for (const SearchUtil::CArticleOffsetRange& span : spans) found.push_back(FormatPosition(span));
  ResUtil::HandOutList(found, count, positions);
  return S_OK;
}

// Both paths turn failures into codes: the stock one through Guarded, the navigator one through
// the method frame, which lets the checks inside throw. The result is set to 0 before the
// navigator is required, so a missing navigator leaves 0 there.
HRESULT WindowResource::TestReference(const char16_t* reference, std::uint32_t reserved, std::int32_t* result) {
  if (searchIndexVersion() != 0) return Guarded(CStockResource::TestReference(reference, reserved, result));
  return MethodFrame<E_GENERALFAILURE>([&] {
    CheckArgument(result != nullptr);
    *result = 0;
    if (!navigator_) ThrowResult(E_UNEXPECTED);
    *result = navigator_->ProbeReference(ResUtil::MapDataTypeName(reference, true));
  });
}

// Not guarded: a null out pointer reaches the caller as E_POINTER. Nothing
// found answers 1 with the out pointer null.
HRESULT WindowResource::ConvertReferenceToPosition(const char16_t* reference, std::uint32_t option,
                                                   char16_t** position) {
  // Here the stock path is guarded, so its failures other than out of memory arrive as
  // E_GENERALFAILURE, unlike the exceptions thrown further down.
  if (searchIndexVersion() != 0) return Guarded(CStockResource::ConvertReferenceToPosition(reference, option, position));
  if (position == nullptr) ThrowResult(E_POINTER);
  *position = nullptr;
  const unicode::ustring text = ResUtil::MapDataTypeName(reference, true);
  // The last resolved position is reused when the mapped texts agree; an empty cachedPosition_
  // means there is nothing to reuse. This comes before the navigator check, so a hit needs no
  // navigator.
  if (!cachedPosition_.empty() && text == cachedReference_) {
    ResUtil::HandOutText(cachedPosition_, position);
    return S_OK;
  }
  // Comes before the test for an empty text: without a navigator even an empty reference throws
  // instead of answering S_FALSE.
  if (!navigator_) ThrowResult(E_UNEXPECTED);
  if (text.empty()) return S_FALSE;
  std::vector<SearchUtil::CArticleOffsetRange> spans;
  if (navigator_->FindReferencePositions(text, spans, option) == 0 || spans.empty()) return S_FALSE;
  // Only the first span counts, so the order in which the navigator lists them decides the answer.
  ResUtil::HandOutText(FormatPosition(spans.front()), position);
  return S_OK;
}

// The stock template's answers.
HRESULT WindowResource::GetTitle(char16_t** title) { return Guarded(CStockResource::GetTitle(title)); }
// The CStockResource:: qualifier is essential throughout this group: an unqualified call would
// find the method of this class again and recurse without end. Guarded sees only the returned
// code, so an exception thrown by the stock method passes straight through.
HRESULT WindowResource::GetSortTitle(char16_t** title) { return Guarded(CStockResource::GetSortTitle(title)); }
HRESULT WindowResource::GetGuid(char16_t** id) { return Guarded(CStockResource::GetGuid(id)); }
HRESULT WindowResource::GetName(char16_t** name) { return Guarded(CStockResource::GetName(name)); }
HRESULT WindowResource::GetCreator(char16_t** creator) { return Guarded(CStockResource::GetCreator(creator)); }
HRESULT WindowResource::GetOwnerName(char16_t** owner) { return Guarded(CStockResource::GetOwnerName(owner)); }
HRESULT WindowResource::GetMetadataElement(InterfaceId iid, void** element) {
  return Guarded(CStockResource::GetMetadataElement(iid, element));
}
HRESULT WindowResource::IsValidPosition(const char16_t* position) {
  return Guarded(CStockResource::IsValidPosition(position));
}
HRESULT WindowResource::GetReferenceDataTypes(std::uint32_t* count, char16_t*** names) {
  return Guarded(CStockResource::GetReferenceDataTypes(count, names));
}
// This overload hands the score out through a pointer and returns a status; the one with a match
// list returns the score itself.
HRESULT WindowResource::ScoreReference(const char16_t* reference, std::int32_t minimum, std::uint32_t option,
                                       std::int32_t* score) {
  return Guarded(CStockResource::ScoreReference(reference, minimum, option, score));
}
HRESULT WindowResource::CanExploreReference(const char16_t* reference) {
  return Guarded(CStockResource::CanExploreReference(reference));
}
HRESULT WindowResource::GetRelatedReference(const char16_t* reference, std::uint32_t relation, std::uint32_t reserved,
                                            char16_t** related) {
  return Guarded(CStockResource::GetRelatedReference(reference, relation, reserved, related));
}
HRESULT WindowResource::ConvertReferenceToTextReferences(const char16_t* reference, std::uint32_t option,
                                                         std::uint32_t* count, char16_t*** names) {
  return Guarded(CStockResource::ConvertReferenceToTextReferences(reference, option, count, names));
}
HRESULT WindowResource::ConvertReferenceToScheme(const char16_t* reference, const char16_t* dataType,
                                                 std::uint32_t option, char16_t** result) {
  return Guarded(CStockResource::ConvertReferenceToScheme(reference, dataType, option, result));
}
HRESULT WindowResource::ConvertReferenceToSchemes(const char16_t* reference, const char16_t* dataType,
                                                  std::uint32_t countArgument, std::uint32_t option,
                                                  std::uint32_t* count, char16_t*** results) {
  return Guarded(CStockResource::ConvertReferenceToSchemes(reference, dataType, countArgument, option, count, results));
}
HRESULT WindowResource::ConvertPositionToTextReferences(const char16_t* position, std::uint32_t reserved,
                                                        std::uint32_t* count, char16_t*** names) {
  return Guarded(CStockResource::ConvertPositionToTextReferences(position, reserved, count, names));
}
HRESULT WindowResource::ConvertPositionToReference(const char16_t* position, const char16_t* dataType,
                                                   std::uint32_t reserved, char16_t** reference) {
  return Guarded(CStockResource::ConvertPositionToReference(position, dataType, reserved, reference));
}
HRESULT WindowResource::ConvertPositionToReferences(const char16_t* position, const char16_t* dataType,
                                                    std::uint32_t countArgument, std::uint32_t reserved,
                                                    std::uint32_t* count, char16_t*** references) {
  return Guarded(
      CStockResource::ConvertPositionToReferences(position, dataType, countArgument, reserved, count, references));
}
// GetReferencePositions calls the stock method directly and not this one, so the translation of
// failures here does not apply to it.
HRESULT WindowResource::ConvertReferenceToPositions(const char16_t* reference, std::uint32_t maximum,
                                                    std::uint32_t option, std::uint32_t* count,
                                                    char16_t*** positions) {
  return Guarded(CStockResource::ConvertReferenceToPositions(reference, maximum, option, count, positions));
}
