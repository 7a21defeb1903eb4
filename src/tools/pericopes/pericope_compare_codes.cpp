/*
 * Turns relation words into codes and answers, for one code and one query, the questions a search
 * over the reference tree asks. Whole and MayContain look at a child's first and last keys to
 * choose between collecting the child and descending into it. Leaf then judges the keys reached by
 * descent, and Filter those inside a collected child. Whole and Filter work as a pair that has to
 * select the same keys as Leaf would, so a change to one case must be checked against the same
 * case in the others.
 */
#include "tools/pericopes/pericope_compare_codes.h"

#include <iterator>

#include "core/unicode/wide_text.h"
#include "library/neighbouring_tools.h"

namespace LibraryTools {

namespace {

struct NamedCode {
  const char16_t* text;
  PericopeCompareCode code;
};

constexpr NamedCode kNamedCodes[] = {
    {u"equal", kCompareEqual},     {u"not-equal", kCompareNotEqual},
    {u"less", kCompareLess},       {u"less-equal", kCompareLessEqual},
    {u"greater", kCompareGreater}, {u"greater-equal", kCompareGreaterEqual},
    {u"superset", kCompareSuperset}, {u"subset", kCompareSubset},
};

constexpr std::uint32_t EQ = dtCompareEqual, LT = dtCompareLessThan, GT = dtCompareGreaterThan,
                        LIN = dtCompareLeftInRight, RIN = dtCompareRightInLeft, INT = dtCompareIntersect,
                        SB = dtCompareStartsBefore, SE = dtCompareStartsEqual, SA = dtCompareStartsAfter,
                        EB = dtCompareEndsBefore, EE = dtCompareEndsEqual, EA = dtCompareEndsAfter;

}  // namespace

// Null, "intersect" and unknown words all end as kCompareIntersect. Codes 9 to 11 have no word in
// the table, so they can be asked for only by code.
PericopeCompareCode CompareCodeFromText(const char16_t* text) {
  if (text == nullptr) return kCompareIntersect;
  for (const NamedCode& named : kNamedCodes)
    if (UStrCmp(text, named.text) == 0) return named.code;
  return kCompareIntersect;
}

// The key goes first and the query second, so LT means that the key lies before the query and LIN
// that it lies within it. Swapping the two would turn every directional test round.
std::uint32_t PericopeReferenceTests::Relations(const unicode::ustring& text, std::uint32_t mask) const {
  return CompareReferenceTexts(compare_, text, query_, mask);
}

bool PericopeReferenceTests::Leaf(const unicode::ustring& k) const {
  switch (code_) {
    case kCompareIntersect: return Has(k, INT);
    case kCompareEqual: return Has(k, EQ);
    case kCompareNotEqual: return !Has(k, EQ);
    case kCompareLess: return Has(k, LT);
    case kCompareLessEqual: return Relations(k, EQ | LT) != 0;
    case kCompareGreater: return Has(k, GT);
    case kCompareGreaterEqual: return Relations(k, EQ | GT) != 0;
    case kCompareSuperset: return Has(k, RIN);
    case kCompareSubset: return Has(k, LIN);
    case kCompareEvery: return true;
    case kCompareStartsEqual: return Has(k, SE);
    // Both flags are asked for in one compare, and the key passes only when EE comes back without
    // EB.
    case kCompareEndsEqual: return Relations(k, EE | EB) == EE;
  }
  return false;
}

bool PericopeReferenceTests::Filter(const unicode::ustring& k) const {
  switch (code_) {
    // Enough only after Whole: no key there lies after the query, so one that is not before it
    // either must meet it.
    case kCompareIntersect: return !Has(k, LT);
    case kCompareEqual: return Has(k, EE);
    case kCompareNotEqual: return !Has(k, EQ);
    case kCompareLess: return Has(k, LT);
    case kCompareLessEqual: return Relations(k, EQ | LT) != 0;
    case kCompareGreater: return Has(k, GT);
    case kCompareGreaterEqual: return Relations(k, EQ | GT) != 0;
    // Whole has settled that the key starts no later than the query; not ending before it then
    // makes the key contain it.
    case kCompareSuperset: return !Has(k, EB);
    case kCompareSubset: return !Has(k, EA);
    case kCompareEvery:
    case kCompareStartsEqual: return true;
    case kCompareEndsEqual: return Relations(k, EE | EB) == EE;
  }
  return false;
}

bool PericopeReferenceTests::Whole(const unicode::ustring& f, const unicode::ustring& l) const {
  switch (code_) {
    case kCompareIntersect:
    case kCompareEndsEqual: return !Has(f, GT) && !Has(l, GT);
    case kCompareEqual:
    case kCompareStartsEqual: return Has(f, SE) && Has(l, SE);
    // Two unequal end keys can still enclose an equal one, so no child is taken whole and each
    // leaf is judged key by key.
    case kCompareNotEqual: return false;
    case kCompareLess:
    case kCompareLessEqual: return Has(f, SB) && Has(l, SB);
    case kCompareGreater:
    case kCompareGreaterEqual: return Has(f, GT) && Has(l, GT);
    case kCompareSuperset: return !Has(f, SA) && !Has(l, SA);
    case kCompareSubset: return !Has(f, SB) && !Has(l, GT);
    case kCompareEvery: return true;
  }
  return false;
}

bool PericopeReferenceTests::MayContain(const unicode::ustring& f, const unicode::ustring& l) const {
  switch (code_) {
    case kCompareIntersect:
    // Only the first key can rule a child out. A last key before the query proves nothing, as an
    // earlier key may be long enough to reach it.
    case kCompareEndsEqual: return !Has(f, GT);
    case kCompareEqual:
    case kCompareStartsEqual: return !Has(f, SA) && !Has(l, SB);
    case kCompareNotEqual:
    case kCompareEvery: return true;
    case kCompareLess:
    case kCompareLessEqual:
    case kCompareSuperset: return !Has(f, SA);
    case kCompareGreater: return Has(l, GT);
    // A key equal to the query starts where it starts, so a child whose last
    // key starts there (not only one that lies wholly after) may hold it.
    case kCompareGreaterEqual: return !Has(l, SB);
    case kCompareSubset: return !Has(f, GT) && !Has(l, SB);
  }
  return false;
}

// The query goes first here, the reverse of Relations, so a negative result sends a bisection
// towards the lower keys.
std::int32_t PericopeReferenceTests::OrderAgainst(const unicode::ustring& key) const {
  return OrderReferenceTexts(compare_, query_, key);
}

}  // namespace LibraryTools
