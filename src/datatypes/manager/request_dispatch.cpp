// The manager's requests by data-type name, each passed to the
// implementation that serves the name and answered by the manager itself
// when there is none or it declines.
#include <memory>
#include <vector>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/com/wide_str.h"
#include "core/datatypes/data_type_names.h"
#include "core/unicode/wide_text.h"
#include "datatypes/manager/data_type_log.h"
#include "datatypes/manager/qel_data_type_manager.h"

namespace DataTypeManager {
namespace {

using detail::LogText;

// True when an implementation declined, so the fallback runs; a failure is
// raised with the "see the log" text. Callers first free whatever a
// declining or failing implementation left in the outs.
bool Declined(HRESULT result) {
  // E_NOTIMPL is tested first because it is itself a failing code and would otherwise be raised
  // like one. A success gives false: the implementation's answer stands, even an empty one.
  if (result == E_NOTIMPL) return true;
  ThrowIfFailedSeeLog(result);
  return false;
}

// True when `input` is a reference of `dataType`: the type, '.', anything.
bool IsReferenceOf(std::u16string_view dataType, std::u16string_view input) {
  // The size test comes first, so the unit after the type exists when it is read. With type
  // "bible", "bible.1.1.1" passes (11 > 5 and unit 5 is '.'), while "bible" alone and "bibles.1"
  // do not. Case matters.
  return !dataType.empty() && input.size() > dataType.size() && input.substr(0, dataType.size()) == dataType &&
         input[dataType.size()] == u'.';
}

// Ignores ASCII case only: 'B' (66) becomes 98, which is 'b', and units outside A to Z are
// compared as they are. The length test keeps the loop inside both texts and rejects "bibles".
bool IsBibleKey(std::u16string_view key) {
  constexpr std::u16string_view kBible = u"bible";
  if (key.size() != kBible.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const char16_t unit = key[i] >= u'A' && key[i] <= u'Z' ? static_cast<char16_t>(key[i] + (u'a' - u'A')) : key[i];
    if (unit != kBible[i]) return false;
  }
  return true;
}

// Frees what a declining or failing implementation left in the outs.
void FreeTexts(char16_t*** texts, uint32_t* count) {
  // The holder takes array and count and frees them when it goes out of scope. The outs are
  // emptied in the same step, so no caller is left with a freed array.
  const WideStrListHolder left(std::exchange(*texts, nullptr), std::exchange(*count, 0u));
}

// The base name of a requested data type; empty (logged) when there is none.
std::u16string RequestedBaseName(const char16_t* dataType) {
  std::u16string base(DataTypeBaseName(WideStrView(dataType)));
  if (base.empty()) DATATYPE_TRACE(" Parse Empty data type passed to Parse; input ignored .");
  return base;
}

}  // namespace

HRESULT CQelDataTypeManager::Parse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                                   char16_t** reference, int32_t* score) {
  return MethodFrame([&] {
    // Cleared ahead of the score's line, so the reference is null even if the call ends there.
    if (reference != nullptr) *reference = nullptr;
    InitOutSigned(score);
    InitOutPointer(reference);
    const std::u16string base = RequestedBaseName(dataType);
    if (base.empty()) return;
    if (IQelDataTypeParseRender* implementation = FindParseRenderImpl(base, language)) {
      const WideStrArrayHolder baseCopy(WideStrDupOrThrow(base.c_str()));
      // The text stays in this holder until the call has succeeded, and a failing call's text is
      // freed with it. The score goes straight to the caller, so it is reset by hand before
      // Declined can throw.
      WideStrArrayHolder parsed;
      const HRESULT result = implementation->Parse(baseCopy.get(), input, language, parsed.receive(), score);
      if (result < 0) {
        *score = 0;
      } else {
        *reference = parsed.release();
      }
      if (!Declined(result)) return;
    }
    const std::u16string_view inputText = WideStrView(input);
    // The full requested name is matched here, not the base name given to the implementation. For
    // type "bible" the input "bible.1.1.1" comes back unchanged, while "John 1:1" leaves the
    // reference null.
    if (IsReferenceOf(WideStrView(dataType), inputText)) {
      *reference = WideStrDupOrThrow(input);
      *score = 100;
    }
  });
}

HRESULT CQelDataTypeManager::Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                                    char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    const std::u16string_view referenceText = WideStrView(reference);
    if (referenceText.empty()) return;
    const std::u16string type(DataTypeOfReference(referenceText));
    // A text without a type gives null and not its own text; the copy at the end is for references
    // whose type can be read.
    if (type.empty()) {
      DATATYPE_TRACE(" Render Invalid reference passed to Render:  " << LogText(referenceText));
      return;
    }
    if (IQelDataTypeParseRender* implementation = FindParseRenderImpl(type, language)) {
      WideStrArrayHolder rendered;
      const HRESULT result = implementation->Render(reference, language, style, rendered.receive());
      if (result >= 0) *text = rendered.release();
      if (!Declined(result)) return;
    } else {
      DATATYPE_TRACE("Render No parse/render implementation found for data type  " << LogText(type));
    }
    *text = WideStrDupOrThrow(reference);
  });
}

// Makes up to three attempts: the implementation's MultiParse, its Parse if that is declined, and
// the manager's own reading if both are. Any other failure is raised, after the outs have been
// emptied.
HRESULT CQelDataTypeManager::MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                                        uint32_t* count, char16_t*** references, int32_t* score) {
  return MethodFrame([&] {
    if (score != nullptr) *score = 0;
    ClearOutParams(references, count);
    InitOutSigned(score);
    const std::u16string base = RequestedBaseName(dataType);
    if (base.empty()) return;
    if (IQelDataTypeParseRender* implementation = FindParseRenderImpl(base, language)) {
      const WideStrArrayHolder baseCopy(WideStrDupOrThrow(base.c_str()));
      // The caller's outs go to the implementation with no holder between, which is why FreeTexts
      // has to run on a failure before Declined may throw.
      HRESULT result = implementation->MultiParse(baseCopy.get(), input, language, count, references, score);
      if (result == E_NOTIMPL) {
        // Whatever the declined call left must go before Parse's answer takes its place, and Parse
        // writes to the same score.
        FreeTexts(references, count);
        *score = 0;
        // One reading of the whole input stands in for several.
        WideStrArrayHolder single;
        result = implementation->Parse(baseCopy.get(), input, language, single.receive(), score);
        // A success without a text leaves the count at 0 and still ends the request, since
        // Declined returns false for it.
        if (result >= 0 && single.get() != nullptr) {
          WideStrListHolder texts(1);
          texts[0] = single.release();
          *references = texts.release();
          *count = 1;
        }
      }
      // Judges whichever call came last, so E_NOTIMPL here means that both were declined and the
      // fallback runs.
      if (result < 0) {
        FreeTexts(references, count);
        *score = 0;
      }
      if (!Declined(result)) return;
    } else {
      DATATYPE_TRACE("No parse/render implementation found for data type ." << LogText(base));
    }

    // Fallback: the input is references of the type separated by single
    // spaces, or nothing is read.
    const std::u16string_view type = WideStrView(dataType);
    const std::u16string_view text = WideStrView(input);
    if (type.empty() || text.size() <= type.size()) return;
    std::vector<std::u16string_view> segments;
    for (size_t start = 0;;) {
      // In "bible.1.1.1 bible.1.1.2" the space is at 11, so the segments are units 0 to 10 and the
      // rest from 12: count 2, three slots. A leading, trailing or doubled space makes an empty
      // segment, which fails the test and drops the whole input.
      const size_t space = text.find(u' ', start);
      const std::u16string_view segment = text.substr(start, space == std::u16string_view::npos ? space : space - start);
      if (!IsReferenceOf(type, segment)) return;
      // Only views are gathered; copying starts once the last segment has passed, so a late
      // mismatch has nothing to free.
      segments.push_back(segment);
      if (space == std::u16string_view::npos) break;
      start = space + 1;
    }
    // One slot more than the count, left null, ends the array.
    WideStrListHolder texts(static_cast<uint32_t>(segments.size() + 1));
    for (uint32_t i = 0; i < segments.size(); ++i) {
      // A segment can end in the middle of the input, without a terminator, so it is copied by
      // length. If a copy fails, the holder frees the earlier ones as the exception leaves.
      texts[i] = WideStrDupSized(segments[i].data(), segments[i].size());
      if (texts[i] == nullptr) throw std::bad_alloc();
    }
    *references = texts.release();
    *count = static_cast<uint32_t>(segments.size());
    *score = 100;
  });
}

HRESULT CQelDataTypeManager::MultiRender(uint32_t count, const char16_t* const* references, const char16_t* language,
                                         const char16_t* style, char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    // The count is tested before references[0] is read. An empty first reference ends the call
    // whatever follows it, because the first one supplies the type for the whole list.
    if (count == 0 || references == nullptr || WideStrView(references[0]).empty()) return;
    const std::u16string type(DataTypeOfReference(WideStrView(references[0])));
    if (type.empty()) {
      DATATYPE_TRACE("MultiRender First reference passed to MultiRender is invalid:" << LogText(WideStrView(references[0])));
      return;
    }
    for (uint32_t i = 1; i < count; ++i) {
      const std::u16string_view other = DataTypeOfReference(WideStrView(references[i]));
      // A differing type is logged and nothing more: the complete list still goes to the
      // implementation of the first type.
      if (other != type) {
        DATATYPE_TRACE(" MultiRender Data type of reference " << i << " " << LogText(other)
                                                              << " does not match data type of reference . "
                                                              << LogText(type));
      }
    }

    if (IQelDataTypeParseRender* implementation = FindParseRenderImpl(type, language)) {
      WideStrArrayHolder rendered;
      const HRESULT result = implementation->MultiRender(count, references, language, style, rendered.receive());
      if (result >= 0) *text = rendered.release();
      if (!Declined(result)) return;
      // One rendering per reference, joined by spaces; those that fail are
      // left out.
      WideStrArrayHolder first;
      // The first reference decides whether rendering one by one works: E_NOTIMPL leads to the
      // plain join below and another failure is raised. From the second on, either one only skips
      // that reference and its space, so A, B, C with B failing gives "A C".
      if (!Declined(implementation->Render(references[0], language, style, first.receive()))) {
        std::u16string joined(first.view());
        for (uint32_t i = 1; i < count; ++i) {
          WideStrArrayHolder rendered;
          if (implementation->Render(references[i], language, style, rendered.receive()) < 0) continue;
          joined += u' ';
          joined += rendered.view();
        }
        *text = WideStrDupOrThrow(joined.c_str());
        return;
      }
    } else {
      DATATYPE_TRACE("MultiRender No parse/render implementation found for data type " << LogText(type));
    }

    // The references' own texts are joined here. The separator depends on position alone, so an
    // empty entry in the middle leaves two spaces in a row.
    std::u16string joined;
    for (uint32_t i = 0; i < count; ++i) {
      if (i > 0) joined += u' ';
      joined += WideStrView(references[i]);
    }
    *text = WideStrDupOrThrow(joined.c_str());
  });
}

HRESULT CQelDataTypeManager::Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                                     uint32_t* relations) {
  return MethodFrame([&] {
    InitOutValue(relations);
    const std::u16string_view leftText = WideStrView(left);
    const std::u16string_view rightText = WideStrView(right);
    if (leftText.empty() || rightText.empty()) {
      DATATYPE_TRACE("One or both references passed to Compare are empty. ");
      return;
    }
    const std::u16string leftType(DataTypeOfReference(leftText));
    const std::u16string_view rightType = DataTypeOfReference(rightText);
    if (leftType.empty() || rightType.empty()) {
      DATATYPE_TRACE(" Compare Invalid reference passed to Compare, or data types of references do not match "
                     << LogText(leftType) << " vs. " << LogText(rightType));
      return;
    }
    // The left reference's type alone picks the implementation; the right one only has to have a
    // type.
    if (IQelDataTypeCompare* implementation = FindCompareImpl(leftType)) {
      const HRESULT result = implementation->Compare(left, right, mask, relations);
      // The implementation wrote into the caller's value directly, so a failed answer is wiped
      // before Declined can throw.
      if (result < 0) *relations = 0;
      if (!Declined(result)) return;
    }
    // Texts are ordered by code unit, not by number: "bible.1.1.10" comes before "bible.1.1.2", as
    // '1' is less than '2' where they first differ. The mask then keeps the one bit that fits, or
    // gives 0 if the caller did not ask for it.
    const int order = leftText.compare(rightText);
    *relations = mask & (order < 0 ? kCompareOrderedBefore : order == 0 ? kCompareOrderedEqual : kCompareOrderedAfter);
  });
}

HRESULT CQelDataTypeManager::CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) {
  return MethodFrame([&]() -> HRESULT {
    const std::u16string_view leftText = WideStrView(left);
    const std::u16string_view rightText = WideStrView(right);
    if (DataTypeOfReference(leftText).empty() || DataTypeOfReference(rightText).empty()) return S_FALSE;
    IQelDataTypeCompare* implementation = FindCompareImpl(std::u16string(DataTypeOfReference(leftText)));
    // Casting a null pointer gives null, so a missing implementation and one without the named
    // form both reach the manager's own answer. That call must keep its qualified name: a plain
    // CompareEx with these arguments would enter this method again.
    if (auto* named = dynamic_cast<IQelDataTypeCompareEx*>(implementation)) {
      const HRESULT result = named->CompareEx(left, right, op);
      // E_NOTIMPL has no special case here, unlike in Compare: it is treated as any other failure
      // and no fallback follows.
      ThrowIfFailedSeeLog(result);
      return result == S_OK ? S_OK : S_FALSE;
    }
    // The twelve relation names through the manager's own Compare.
    return IQelDataTypeCompareExImpl<CQelDataTypeManager>::CompareEx(left, right, op) == S_OK ? S_OK : S_FALSE;
  });
}

HRESULT CQelDataTypeManager::ScanText(const char16_t* dataType, const char16_t* text, const char16_t* language,
                                      uint32_t* count, DataTypeScanTextHit** hits) {
  return MethodFrame([&] {
    ClearOutParams(hits, count);
    const std::u16string base(DataTypeBaseName(WideStrView(dataType)));
    // Only Bible references are looked for in running text.
    if (!IsBibleKey(DataTypeImplementationKey(base))) return;
    IQelDataTypeScanText* implementation = FindScanTextImpl(base, language);
    if (implementation == nullptr) {
      DATATYPE_TRACE("No ScanText implementation found for data type  " << LogText(base));
      return;
    }
    std::uint32_t foundCount = 0;
    DataTypeScanTextHit* foundHits = nullptr;
    // The implementation receives the data type as the caller wrote it, not the base name used to
    // find it.
    const HRESULT result = implementation->ScanText(dataType, text, language, &foundCount, &foundHits);
    // Owned from here on and released with delete[], so an implementation has to allocate its hits
    // with new[]. If the call failed, they are freed and the caller keeps the cleared outs.
    std::unique_ptr<DataTypeScanTextHit[]> found(foundHits);
    if (result >= 0) {
      *count = foundCount;
      *hits = found.release();
    }
    // A declined scan ends like one that found nothing, as there is no built-in scan to turn to.
    if (result != E_NOTIMPL) ThrowIfFailedSeeLog(result);
  });
}

// Has no built-in answer: an unreadable reference, a missing implementation and a declining one
// all give E_NOTIMPL as the result, while other failures are raised.
HRESULT CQelDataTypeManager::MakeIndexReferences(const char16_t* reference, char16_t** first, char16_t** second) {
  return MethodFrame([&]() -> HRESULT {
    if (first != nullptr) *first = nullptr;
    InitOutPointer(second);
    InitOutPointer(first);
    const std::u16string_view referenceText = WideStrView(reference);
    if (referenceText.empty()) {
      DATATYPE_TRACE("Indexing Invalid reference passed to MakeIndexReferences: ");
      return E_NOTIMPL;
    }
    const std::u16string type(DataTypeOfReference(referenceText));
    if (type.empty()) {
      DATATYPE_TRACE(" Indexing Invalid reference passed to MakeIndexReferences: " << LogText(referenceText));
      return E_NOTIMPL;
    }
    IQelDataTypeIndexing* implementation = FindIndexingImpl(type);
    if (implementation == nullptr) {
      DATATYPE_TRACE("Indexing No Indexing implementation found for data type " << LogText(type));
      return E_NOTIMPL;
    }
    // Both texts wait in holders, so the caller receives the pair together or, after a failure,
    // neither.
    WideStrArrayHolder madeFirst;
    WideStrArrayHolder madeSecond;
    const HRESULT result = implementation->MakeIndexReferences(reference, madeFirst.receive(), madeSecond.receive());
    if (result >= 0) {
      *first = madeFirst.release();
      *second = madeSecond.release();
    }
    if (result != E_NOTIMPL) ThrowIfFailedSeeLog(result);
    return result;
  });
}

}  // namespace DataTypeManager
