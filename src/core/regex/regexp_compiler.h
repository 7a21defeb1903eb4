// Turns a pattern into a program. Private to src/core/regex.
#pragma once

#include <memory>

#include "core/regex/regexp_program.h"

namespace detail {

// The program for the zero-terminated pattern, or null when the pattern does
// not compile (the cause is not reported).
std::unique_ptr<Program> CompileRegExp(const char16_t* pattern);

}  // namespace detail
