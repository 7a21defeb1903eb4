/*
 * Ends an expansion with an exception that names the limit it went past.
 */
#include "diesel/interp/diesel_budget.h"

#include <string>

#include "diesel/interp/diesel_exception.h"

namespace Diesel {
namespace {

[[noreturn]] void Exhausted(const char* what, uint64_t limit) {
  const std::string text = "The expansion went past its limit of " + std::to_string(limit) + " " + what;
  throw DieselException(kDieselTooManyIterations, DieselTypedefs::string_type(text.c_str()));
}

}  // namespace

void DieselExpansionBudget::CallsExhausted() const { Exhausted("macro calls", maxCalls_); }

void DieselExpansionBudget::SpendUnits(uint64_t units) {
  // The units are added before the test, so spending exactly the limit passes and one more throws.
  units_ += units;
  if (units_ > maxUnits_) Exhausted("units of text", maxUnits_);
}

}  // namespace Diesel
