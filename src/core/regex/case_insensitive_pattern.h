#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

// With REGEXP_IGNORECASE in flags, the pattern rewritten so that every
// letter matches in either case: "abc" becomes "[Aa][Bb][Cc]", "[a-z0-9]"
// becomes "[A-Za-z0-9]"; escapes are kept ("x\." becomes "[Xx]\."), a
// trailing backslash is dropped. Units with one case form are written in
// lower case. Without the flag, the pattern as it is. Case forms come from
// the locale-independent mapping of the engine strings and are compared unit
// by unit, so mappings that change a text's length are not used.
unicode::ustring MakeCaseInsensitivePattern(const char16_t* pattern, uint32_t flags);
