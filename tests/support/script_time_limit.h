// The script time limit of the test programs, set before any test runs by
// the environment of tests/environment/shipped_system_data.h (the engine
// reads the limit when the first context is made, whichever test makes it).
#pragma once

#include <chrono>

namespace vestamar::test {

// Short enough that endless scripts end soon, long enough that an ordinary
// script on a loaded machine under the sanitizers never reaches it.
inline constexpr std::chrono::milliseconds kScriptTimeLimit{2000};

}  // namespace vestamar::test
