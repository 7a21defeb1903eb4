// Reads the input of a fuzz program that calls a report window's script
// methods (script_call_seeds.h writes its seeds): a run of calls, each a
// byte picking the call, a byte picking the argument's kind and, for text,
// a length byte and that many bytes; a number is one signed byte, scaled.
// Past the end every byte reads 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/script_value.h"

namespace vestamar::fuzzing {

class ScriptCallInput {
 public:
  ScriptCallInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool more() const { return at_ < size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

  // The arguments of one call for the kind read (kind % kinds): text, none,
  // null, undefined, a number, or `list`.
  std::vector<platform::ScriptValue> arguments(int kind, double numberScale,
                                               const platform::ScriptValue& list = platform::ScriptValue()) {
    std::vector<platform::ScriptValue> made;
    if (kind == 0) {
      const std::size_t length = next();
      std::string text;
      for (std::size_t i = 0; i < length && more(); ++i) text.push_back(static_cast<char>(next()));
      made.push_back(platform::ScriptValue::string(std::move(text)));
    } else if (kind == 2) {
      made.push_back(platform::ScriptValue::null());
    } else if (kind == 3) {
      made.push_back(platform::ScriptValue());
    } else if (kind == 4) {
      made.push_back(
          platform::ScriptValue::number(static_cast<double>(static_cast<std::int8_t>(next())) * numberScale));
    } else if (kind == 5) {
      made.push_back(list);
    }
    return made;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace vestamar::fuzzing
