// The case this run of the shared components' test program checks, and what
// the first accessor call of the process wrote (made by the environment
// before any test, except in the threads case, where the test makes it).
#pragma once

#include <string>

class IUnknown;

namespace vestamar::test {

enum class FactoryCase { kInstalled, kFirstCallsFromThreads, kWithoutFeatureList };

FactoryCase CurrentFactoryCase();

// The definitions the data root holds: "fixture-a", and "fixture-b" with the
// subtypes "x" and "y".
inline constexpr unsigned kFixtureDataTypeEntries = 3;

// The stream logger's output (standard output) and the engine log of the
// first accessor call, and of a second call right after it.
struct FirstCallLogs {
  std::string firstOutput;
  std::string firstEngineLog;
  std::string secondOutput;
};
const FirstCallLogs& FirstCall();


}  // namespace vestamar::test
