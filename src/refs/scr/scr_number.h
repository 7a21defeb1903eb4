// Field values of scripture reference texts are read the way older files
// were written: as C reads an unsigned number with automatic base ("0x1f" is
// hexadecimal, "010" octal and reads 8), in 32 bits, saturating at the
// largest value instead of wrapping.
#pragma once

#include <cstdint>
#include <string_view>

namespace refs {

// Reads from the start of the text (leading white space and a sign allowed)
// up to the first character that is not part of the number; no number reads 0.
std::uint32_t ReadFieldValue(std::string_view text);

}  // namespace refs
