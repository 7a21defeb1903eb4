// The keys the data type manager derives from data-type names and
// references. A name is "type" or "type+qualifier"; a reference is a name,
// '.', and a value ("strongs+h.430").
#pragma once

#include <string_view>

// The text before the first '.'; a name without '.' is its own base name.
std::u16string_view DataTypeBaseName(std::u16string_view name);

// The base name cut before its first '+' ("strongs+h" gives "strongs"):
// implementations are shared by every qualifier of a type.
std::u16string_view DataTypeImplementationKey(std::u16string_view name);

// The data type of a reference: the text before its first '.', or empty when
// there is no '.' (such a text is no reference).
std::u16string_view DataTypeOfReference(std::u16string_view reference);

// Whether a name or reference is of the Bible's data type: its implementation
// key is "bible" ("bible", "bible+kjv", "bible.43.3.16"; not "bibles").
bool IsBibleDataType(std::u16string_view nameOrReference);
bool IsBibleDataType(std::string_view nameOrReference);
