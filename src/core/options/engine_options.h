// Numeric tuning values and switches that the layout, copy, display and search
// code consult before falling back on their built-in behaviour. Nothing fills
// the table, so every consumer takes its own default; the readers keep one
// place from which such settings would come.
#pragma once

#include <cstdint>

// Number of option slots; valid option numbers are 0 to kEngineOptionCount - 1.
inline constexpr int kEngineOptionCount = 35;

// True when option n exists and is not 0.
bool IsEngineOptionSet(int n);

// The value of option n, or 0 for a number outside the table.
uint32_t GetEngineOption(int n);
