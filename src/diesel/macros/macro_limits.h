#pragma once

// The stack bound of user macros; the work of an expansion as a whole is
// bounded by its budget (diesel/interp/diesel_budget.h).

#include <cstdint>

#include "diesel/interp/diesel_exception.h"

namespace Diesel {

// User-macro calls running at one time (recursion included).
inline constexpr int kMaxUserMacroFrames = 200;

}  // namespace Diesel
