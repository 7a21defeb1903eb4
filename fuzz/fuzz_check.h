// A fuzz program's own expectation: a trap, which libFuzzer and the replay
// under the sanitizers both report as a crash on the input at hand.
#pragma once

namespace vestamar::fuzzing {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace vestamar::fuzzing
