// Writing Bible reference texts as display text in a language record:
// bible.64.3.16 as "John 3:16", bible.64.3.16-64.3.18 as "John 3:16-18", and
// in a list each reference relative to the one written before it
// ("John 3:16; 18; Acts 1:1"). The output is rich text: any text taken from
// the reference itself (a reference that names no book, a side beyond the
// record's books) is escaped, as is the reference in a cross-reference span.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "refs/records/book_name_records.h"

namespace DataTypeBibleImpl {

// The style argument: a form name ("long", "display", "browse", "short",
// "medium"; any other word, or none, is medium), or with a "|" a parameter
// list whose verb is the form name and whose "xrefs=yes" asks for spans.
struct RenderStyle {
  int32_t nameIndex = 1;  // 0 long, 1 medium, 2 short
  bool crossReferenceSpans = false;
};

RenderStyle ReadRenderStyle(const char16_t* style);

// One side of a reference range.
struct ReferenceParts {
  std::u16string name;  // the book's name, the side's own text beyond the record's books, or empty
  int32_t count = 0;    // 0 empty, 1 book, 2 and chapter, 3 and verse
  int32_t book = 0;
  int32_t chapter = 0;
  int32_t verse = 0;
};

// The display text of one reference text, written relative to `previous`
// (the last reference written; empty parts for none), which it updates. A
// text that names no book, or that the reference rule refuses
// (core/datatypes/data_type_reference.h), comes back unchanged (escaped) and
// leaves `previous` as it was; only a text whose first number lies beyond the
// record's books is still shown, loosely read, as its own text.
std::u16string RenderReference(std::u16string_view reference, const refs::BookNameRecord& record, int32_t nameIndex,
                               ReferenceParts& previous);

// `current` as written after `previous`: its name when that differs, then
// what of chapter and verse differs. Empty when nothing differs.
std::u16string RenderRelative(const ReferenceParts& current, const ReferenceParts& previous,
                              const refs::BookNameRecord& record);

// The rendered text inside a span that makes it a live reference.
std::u16string WrapInCrossReferenceSpan(std::u16string_view reference, std::u16string_view text);

}  // namespace DataTypeBibleImpl
