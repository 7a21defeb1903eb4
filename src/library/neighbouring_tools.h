// Small routines this area lends to tools of other areas: the order of font
// map names (the font map text converter) and the reading and ordering of
// the reference keys of a pericope set's index. None keeps state.
#pragma once

#include <cstdint>
#include <utility>

#include "core/interfaces/datatypes.h"
#include "core/unicode/ustring.h"

// One entry of a node of a pericope set's reference index: a reference text
// of the set's data type and, in a leaf, the pericope's number in its set.
struct PericopeIndexEntry {
  unicode::ustring key;
  std::uint32_t value = 0;
};

// -1, 0 or 1 by 16-bit units as unsigned numbers, first difference first; a
// name that begins another comes first.
std::int32_t CompareFontMapNames(const char16_t* a, const char16_t* b);

// The relation bits of `mask` that `compare` reports between two references;
// 0 when it reports none (also when it fails before answering).
std::uint32_t CompareReferenceTexts(IQelDataTypeCompare& compare, const unicode::ustring& left,
                                    const unicode::ustring& right, std::uint32_t mask);

// The order of a pericope set's keys: by where a reference begins, then by
// where it ends; 0 only when the data type calls them equal. A compare that
// reports nothing orders left after right (1).
std::int32_t OrderReferenceTexts(IQelDataTypeCompare& compare, const unicode::ustring& left,
                                 const unicode::ustring& right);

// Replaces `target` by the next text of an index file (any reader with
// `ReadString(unicode::ustring&)`). What the read throws reaches the caller
// and `target` keeps its former text.
template <class IndexFile>
void ReadIndexKey(IndexFile& file, unicode::ustring& target) {
  unicode::ustring text;
  file.ReadString(text);
  target = std::move(text);
}
