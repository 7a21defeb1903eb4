// The library's tests read the stream logger's trace entries, which are
// written only with its debug switch on.
#include <gtest/gtest.h>

#include "core/log/loglib.h"

namespace {

class LibraryTraceSwitch : public testing::Environment {
 public:
  void SetUp() override { loglib::Logger::instance().setTraceOn(true); }
};

[[maybe_unused]] testing::Environment* const kLibraryTraceSwitch =
    testing::AddGlobalTestEnvironment(new LibraryTraceSwitch);

}  // namespace
