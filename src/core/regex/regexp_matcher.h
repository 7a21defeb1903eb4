// Runs a program over a text. Private to src/core/regex.
#pragma once

#include <cstdint>

#include "core/regex/regexp_program.h"

namespace detail {

// Why a search was given up.
enum class MatchLimit { kNone, kDepth, kSteps };

// Recursion is one frame per nested group, alternative and repetition
// reached, so it grows with the text a complex loop covers; past this many
// frames the search is given up rather than risking the stack.
inline constexpr uint32_t kMatchDepthLimit = 5000;
// Backtracking can take exponential time. A search may take this many steps,
// plus kMatchStepsPerUnit for each unit of text it has reached; past that it
// is given up. Linear work over any text stays well inside the budget.
inline constexpr uint64_t kMatchStepBase = uint64_t{1} << 22;
inline constexpr uint64_t kMatchStepsPerUnit = 64;

struct SearchOutcome {
  bool matched = false;
  MatchLimit limit = MatchLimit::kNone;
};

// Finds the first match in the zero-terminated text; on success the
// program's start and end positions describe it. notBol: the text does not
// begin at a line start. Never throws.
SearchOutcome SearchProgram(Program& program, const char16_t* text, bool notBol);

}  // namespace detail
