// How a text operation of the macro language reports the work it does, so
// that whoever runs it can bound it: a template from a data file may ask
// for a rewrite that never ends.
#pragma once

#include <cstdint>

namespace Diesel {

class DieselWorkBudget {
 public:
  // Called as units of text are produced; throws (the owner's own error)
  // once the budget is spent, which ends the operation.
  virtual void SpendUnits(uint64_t units) = 0;

 protected:
  ~DieselWorkBudget() = default;
};

}  // namespace Diesel
