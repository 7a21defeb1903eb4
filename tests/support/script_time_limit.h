// The script time limit of a test program. The engine reads the limit when
// the first context is made, whichever test makes it, so a program whose
// tests make contexts sets it before any test runs: including this header
// registers that environment, once per program.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "platform/script_context.h"

namespace vestamar::test {

// Short enough that endless scripts end soon, long enough that an ordinary
// script on a loaded machine under the sanitizers never reaches it.
inline constexpr std::chrono::milliseconds kScriptTimeLimit{2000};

class ScriptTimeLimitEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(platform::ScriptContext::setTimeLimit(kScriptTimeLimit)); }
};

inline ::testing::Environment* const kScriptTimeLimitEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScriptTimeLimitEnvironment);

}  // namespace vestamar::test
