// The text of a reference of the string data type: the data type name, '.',
// then the free text encoded so that it holds no blank:
//
//   text        encoded
//   blank       "_"
//   "_"         "\_"
//   "\"         "\\"
//   other       itself
//
// Decoding reads "\" followed by any other unit as both units, a final "\"
// as itself, and a blank (which no encoder writes) as "*".
#pragma once

#include <string_view>

#include "core/unicode/ustring.h"

namespace DataTypeStockImpl {

unicode::ustring EncodeStringReferenceText(std::u16string_view text);

// Sets `foundBlank` when the encoded text held a blank.
unicode::ustring DecodeStringReferenceText(std::u16string_view encoded, bool& foundBlank);

}  // namespace DataTypeStockImpl
