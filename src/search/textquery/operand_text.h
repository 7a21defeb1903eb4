// Small text helpers of the operands: the characters of a multilingual text
// without its run markers, a CLString as 16-bit units, and the label of an
// operand's written form.
#pragma once

#include <string>

#include "core/unicode/ustring.h"

class CLString;
class CMLString;

namespace KardoRes {

// The characters of text, run markers and identifiers left out.
std::u16string PlainCharacters(const CMLString& text);
// The characters of a string as 16-bit units.
std::u16string StringUnits(const CLString& text);

// Writes label "(" content ")" in language 1033. The label is string id of
// the string table; when it cannot be loaded the check expression is
// reported and the label stays empty.
void FormatLabelled(CMLString& out, unsigned id, const char* check, const CMLString& content);

}  // namespace KardoRes
