// The text shapes of a data type defined by templates.
//
// A reference is "name.field.field…", the name possibly with a "+subtype";
// a range is "start-end", its end part holding the end reference's fields in
// full ("page.1.2-1.5"). The render template's output marks the parts to
// show with a marker unit: with "^", "^3^:^16^" shows as "3:16" and the
// text after the last marker is dropped.
#pragma once

#include <string_view>
#include <vector>

#include "core/unicode/ustring.h"

namespace DataTypeStockImpl {

// The text between the first '+' and the first '.' (to the end without a
// '.'); empty without a '+' or when the '.' comes first.
std::u16string_view SubTypeOf(std::u16string_view nameOrReference);

// The fields of a part of a reference, split at '.': an empty piece before
// a '.' is a field, an empty piece at the end is not, so an empty part has
// no fields.
std::vector<std::u16string_view> SplitFields(std::u16string_view part);

// The start and end part of a reference: the start from behind the first
// '.' up to the first '-' after it, the end behind that '-'. Both are empty
// without a '.', the end without a '-'. The '-' is looked for behind the
// name, so a name holding '-' ("af-morph") still reads.
struct ReferenceParts {
  std::u16string_view start;
  std::u16string_view end;
};
ReferenceParts SplitReference(std::u16string_view reference);

// The range of two parsed references: the start, '-', and the end's fields.
// An end with fewer fields than the start gets the start's leading fields
// first, so the end part always holds the end in full and renders on its
// own ("b.1.2" and "b.5" join to "b.1.2-1.5"). An end without fields is no
// range: the start is the answer.
unicode::ustring JoinRange(std::u16string_view start, std::u16string_view end);

// The marked parts of a render output, in order: from the start (behind a
// leading marker) to each marker. Text after the last marker is no part.
std::vector<std::u16string_view> MarkedSegments(std::u16string_view text, char16_t marker);

// The marked parts joined; empty for a text without a marker.
unicode::ustring MarkedText(std::u16string_view text, char16_t marker);

// The display text of a range: every part of the start, '-', then the
// non-empty parts of the end from the first one that differs from the
// start's part at the same place ("1:2" and "1:5" give "1:2-5"). Sides that
// agree throughout give the start and a trailing '-'.
unicode::ustring RangeText(std::u16string_view start, std::u16string_view end, char16_t marker);

}  // namespace DataTypeStockImpl
