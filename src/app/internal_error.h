// A failed check of the front end: it ends the operation that made it and
// reaches the handler of uncaught errors, the internal-error alert.
#pragma once

#include <exception>
#include <string>

#include "core/util/runtime_error.h"

namespace app {

class InternalError : public util::RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};

// What the alert says of an escaped exception: a name and a reason.
struct ErrorReport {
  std::string name;
  std::string reason;
};
ErrorReport describeError(std::exception_ptr error);

}  // namespace app
