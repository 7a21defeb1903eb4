#pragma once

// Bounds that make a runaway template end with a Diesel error instead of
// hanging or exhausting the stack (kDieselTooManyIterations; user macros
// nested too deeply give kDieselNestingTooDeep).

#include <cstdint>

#include "diesel/interp/diesel_exception.h"

namespace Diesel {

// Bodies one loop call may evaluate (Repeat's count included).
inline constexpr int32_t kMaxLoopIterations = 100'000;

// User-macro calls running at one time (recursion included).
inline constexpr int kMaxUserMacroFrames = 200;

// Units ReplaceAll may scan beyond what a text of its length needs (see
// ReplaceAllOccurrences).
inline constexpr uint64_t kMaxReplaceWork = uint64_t{1} << 21;

}  // namespace Diesel
