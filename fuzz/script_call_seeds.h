// Starting inputs of the fuzz programs that call a report window's script
// methods (script_call_input.h reads them): a run of calls, each a call
// byte, an argument-kind byte and, for text, a length byte and the text; a
// number takes one byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vestamar::fuzzing {

enum ScriptArgumentKind : std::uint8_t { kText, kNone, kNull, kUndefined, kNumber, kList };

struct ScriptCallStep {
  std::uint8_t call;
  ScriptArgumentKind kind;
  std::string text = {};
};

inline std::vector<std::uint8_t> ScriptCallSeed(const std::vector<ScriptCallStep>& steps) {
  std::vector<std::uint8_t> bytes;
  for (const ScriptCallStep& step : steps) {
    bytes.push_back(step.call);
    bytes.push_back(step.kind);
    if (step.kind == kText) {
      bytes.push_back(static_cast<std::uint8_t>(step.text.size()));
      bytes.insert(bytes.end(), step.text.begin(), step.text.end());
    } else if (step.kind == kNumber) {
      bytes.push_back(12);
    }
  }
  return bytes;
}

}  // namespace vestamar::fuzzing
