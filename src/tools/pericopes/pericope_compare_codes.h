// The relations a pericope search can ask for, by code, and the four tests
// each code makes over a set's reference index: on a leaf key (T), as a
// filter inside a subtree taken whole (F), on a child's first and last keys
// to take it whole (W) or to look inside it (M). Every test compares a key
// (first) with the query (second) asking only for the flags it reads.
#pragma once

#include <cstdint>

#include "core/interfaces/datatypes.h"
#include "core/unicode/ustring.h"

namespace LibraryTools {

enum PericopeCompareCode : int {
  kCompareIntersect = 0,
  kCompareEqual = 1,
  kCompareNotEqual = 2,
  kCompareLess = 3,
  kCompareLessEqual = 4,
  kCompareGreater = 5,
  kCompareGreaterEqual = 6,
  kCompareSuperset = 7,
  kCompareSubset = 8,
  kCompareEvery = 9,
  kCompareStartsEqual = 10,
  kCompareEndsEqual = 11,
};

// "equal" .. "subset" by exact unit comparison; any other text is code 0.
PericopeCompareCode CompareCodeFromText(const char16_t* text);

// The tests of one code over one query, through the data type's compare.
class PericopeReferenceTests {
 public:
  PericopeReferenceTests(IQelDataTypeCompare& compare, const unicode::ustring& query, PericopeCompareCode code)
      : compare_(compare), query_(query), code_(code) {}

  bool Leaf(const unicode::ustring& key) const;
  bool Filter(const unicode::ustring& keyOrBound) const;
  bool Whole(const unicode::ustring& first, const unicode::ustring& last) const;
  bool MayContain(const unicode::ustring& first, const unicode::ustring& last) const;
  // Where the query sorts against a key: -1 before, 0 equal, 1 after.
  std::int32_t OrderAgainst(const unicode::ustring& key) const;

  PericopeCompareCode code() const { return code_; }

 private:
  // The flags of `mask` that hold with `text` first and the query second.
  std::uint32_t Relations(const unicode::ustring& text, std::uint32_t mask) const;
  bool Has(const unicode::ustring& text, std::uint32_t flag) const { return Relations(text, flag) != 0; }

  IQelDataTypeCompare& compare_;
  const unicode::ustring& query_;
  PericopeCompareCode code_;
};

}  // namespace LibraryTools
