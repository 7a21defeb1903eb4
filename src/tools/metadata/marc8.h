// MARC-8 text as the records of this area carry it: ASCII below 0x80 and the
// extended Latin (ANSEL) set above it. Escape sequences to other sets are not
// interpreted; the leader's coding-scheme byte is never consulted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace MarcUtil {

// The code point of one byte from 0x80 up, as the table published with
// MARC 21 gives it; a position the table leaves unassigned gives the code
// point of the same number. Bytes below 0x80 give themselves.
char16_t Marc8CodePoint(std::uint8_t byte);

// True for the combining marks 0xE0-0xFF.
constexpr bool IsMarc8Mark(std::uint8_t byte) { return byte >= 0xE0; }

// Appends the text of `length` bytes. A mark is written after the next
// character that is not a mark ("\xE2e" gives "e" U+0301); marks still held
// at the end are written there, in the order they came.
void AppendMarc8Text(const std::uint8_t* bytes, std::size_t length, std::u16string& out);

// Appends the MARC-8 bytes of `text`: the inverse of the decoding, a
// character without a byte of its own decomposed first, each mark written
// before the character it follows. False, with `out` as it was, when a
// character has no MARC-8 form.
bool AppendMarc8Bytes(std::u16string_view text, std::string& out);

}  // namespace MarcUtil
