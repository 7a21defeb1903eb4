#pragma once

// The work one expansion may do. Templates come from data files, and a few
// nested loops, a doubling rewrite or a macro calling itself twice per level
// run for minutes or claim gigabytes; every expansion gets one budget of
// macro calls and of units of text produced, and ends with
// kDieselTooManyIterations, naming the limit, once either is spent.

#include <cstdint>

#include "core/macro/diesel_work_budget.h"

namespace Diesel {

// A citation or page template makes some hundreds of calls; ten million
// is a few seconds of work, reached only by a runaway template. Loop turns
// count as calls, so a loop whose body calls nothing still ends.
inline constexpr uint64_t kMaxExpansionCalls = 10'000'000;

// Units of text macros may produce in one expansion, intermediate results
// included: 128 MB, thousands of times a real page, and a bound on the
// memory one template can claim.
inline constexpr uint64_t kMaxExpansionUnits = uint64_t{64} << 20;

class DieselExpansionBudget final : public DieselWorkBudget {
 public:
  // A host that needs answers sooner (a preview as the user types) may
  // lower the limits; they hold for every later expansion.
  void SetLimits(uint64_t maxCalls, uint64_t maxUnits) {
    maxCalls_ = maxCalls;
    maxUnits_ = maxUnits;
  }
  uint64_t GetCallLimit() const noexcept { return maxCalls_; }
  uint64_t GetUnitLimit() const noexcept { return maxUnits_; }
  uint64_t GetCallsSpent() const noexcept { return calls_; }
  uint64_t GetUnitsSpent() const noexcept { return units_; }

  void Reset() {
    calls_ = 0;
    units_ = 0;
  }
  // Throws a DieselException when the calls are spent. Inline: every
  // macro call spends one.
  void SpendCalls(uint64_t calls) {
    calls_ += calls;
    if (calls_ > maxCalls_) CallsExhausted();
  }
  // Throws a DieselException when the units are spent.
  void SpendUnits(uint64_t units) override;

 private:
  [[noreturn]] void CallsExhausted() const;

  uint64_t maxCalls_ = kMaxExpansionCalls;
  uint64_t maxUnits_ = kMaxExpansionUnits;
  uint64_t calls_ = 0;
  uint64_t units_ = 0;
};

}  // namespace Diesel
