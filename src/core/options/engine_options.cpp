#include "core/options/engine_options.h"

#include <array>
#include <cstddef>

namespace {

// Never written: every option keeps the value that lets its reader choose.
constexpr std::array<uint32_t, kEngineOptionCount> kEngineOptions{};

}  // namespace

bool IsEngineOptionSet(int n) { return GetEngineOption(n) != 0; }

uint32_t GetEngineOption(int n) {
  if (n < 0 || n >= kEngineOptionCount) return 0;
  return kEngineOptions[static_cast<size_t>(n)];
}
