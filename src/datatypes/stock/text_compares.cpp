/*
 * Compares two references as text, either by strict code-unit order or with '?' and '*' as
 * wildcards. Each Compare narrows its inputs to the text after the prefix, works out a single
 * outcome, and reports it only if the mask asks for it. The helpers walk NUL-terminated strings
 * and need non-null pointers.
 */
#include "datatypes/stock/text_compares.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "datatypes/stock/reference_prefix.h"

namespace DataTypeStockImpl {

namespace {

// The relations of an order: before, equal or after.
uint32_t OrderRelations(int order) {
  return order < 0 ? kCompareOrderedBefore : order == 0 ? kCompareOrderedEqual : kCompareOrderedAfter;
}

int CompareUnits(const char16_t* left, const char16_t* right) {
  for (;; ++left, ++right) {
    if (*left != *right) return *left < *right ? -1 : 1;  // a NUL is the smallest unit
    if (*left == 0) return 0;
  }
}

const char16_t* AfterFirstDot(const char16_t* text) {
  for (const char16_t* p = text; *p != 0; ++p) {
    if (*p == u'.') return p + 1;
  }
  return u"";
}

enum class WildcardOutcome { kSmaller, kEqual, kGreater, kNone };

WildcardOutcome MatchWildcards(const char16_t* left, const char16_t* right) {
  bool metQuestionMark = false;
  WildcardOutcome outcome = WildcardOutcome::kEqual;
  for (;; ++left, ++right) {
    if (*left == 0 || *right == 0) {
      if (*left == *right) break;
      const char16_t next = *left == 0 ? *right : *left;
      // A '*' facing the end of the other text matches nothing at all, so "ab" and "ab*" are
      // equal.
      if (next == u'*') return WildcardOutcome::kEqual;
      outcome = *left == 0 ? WildcardOutcome::kSmaller : WildcardOutcome::kGreater;
      break;
    }
    if (*left == u'?' || *right == u'?') {
      metQuestionMark = true;
      continue;
    }
    if (*left == u'*' || *right == u'*') return WildcardOutcome::kEqual;
    if (*left != *right) {
      outcome = *left < *right ? WildcardOutcome::kSmaller : WildcardOutcome::kGreater;
      break;
    }
  }
  // Once a '?' has stood for some unit, an order has no meaning: "a?c" against "abd" differs at
  // the last unit and gives kNone, while "a?c" against "abc" stays equal.
  if (metQuestionMark && outcome != WildcardOutcome::kEqual) return WildcardOutcome::kNone;
  return outcome;
}

}  // namespace

HRESULT CQelDataTypeLexicographicCompare::Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                                                  uint32_t* relations) {
  return MethodFrame([&]() -> HRESULT {
    InitOutValue(relations);
    if (detail::SkipCommonPrefix(left, right)) *relations = OrderRelations(CompareUnits(left, right)) & mask;
    // The test comes after masking, so a smaller left text answers S_FALSE when the mask asks only
    // for equality.
    return *relations == 0 ? S_FALSE : S_OK;
  });
}

HRESULT CQelDataTypeWildcardStringCompare::Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                                                   uint32_t* relations) {
  return MethodFrame([&] {
    InitOutValue(relations);
    // AfterFirstDot dereferences its argument, so null must be ruled out first. An empty reference
    // stops here, but "x." and "y." pass, both read as empty texts, and are equal.
    if (left == nullptr || right == nullptr || *left == 0 || *right == 0) return;
    switch (MatchWildcards(AfterFirstDot(left), AfterFirstDot(right))) {
      case WildcardOutcome::kSmaller: *relations = kCompareOrderedBefore & mask; break;
      case WildcardOutcome::kEqual: *relations = kCompareOrderedEqual & mask; break;
      case WildcardOutcome::kGreater: *relations = kCompareOrderedAfter & mask; break;
      case WildcardOutcome::kNone: break;
    }
  });
}

namespace {
const ClassRegistration<CQelDataTypeLexicographicCompare> kRegisterLexicographicCompare(
    CLSID_DataTypeStockImpl_QelDataTypeLexicographicCompare);
const ClassRegistration<CQelDataTypeWildcardStringCompare> kRegisterWildcardStringCompare(
    CLSID_DataTypeStockImpl_QelDataTypeWildcardStringCompare);
}  // namespace

}  // namespace DataTypeStockImpl
