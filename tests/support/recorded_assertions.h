// Records the expression of every assertion reported while it lives, in
// place of the handler in use (which it puts back afterwards). Checks that
// report and go on are then seen without anything being thrown.
#pragma once

#include <string>
#include <vector>

#include "core/log/assertion.h"

namespace vestamar::test {

class RecordedAssertions {
 public:
  RecordedAssertions() : previous_(g_assertionHandler) {
    recorded_ = &expressions_;
    g_assertionHandler = [](AssertionInfo& info) { recorded_->push_back(info.expression); };
  }
  RecordedAssertions(const RecordedAssertions&) = delete;
  RecordedAssertions& operator=(const RecordedAssertions&) = delete;
  ~RecordedAssertions() {
    g_assertionHandler = previous_;
    recorded_ = nullptr;
  }
  const std::vector<std::string>& expressions() const { return expressions_; }

 private:
  static inline std::vector<std::string>* recorded_ = nullptr;
  AssertionHandler previous_;
  std::vector<std::string> expressions_;
};

}  // namespace vestamar::test
