// A value as page scripts pass it to a collection's `Item`: a type tag, then
// the value. A text is looked up by name, an integer by position; each tag
// reads only its own member, so a text's pointer is never taken for a number.
#pragma once

#include <cstdint>

struct ScriptTaggedValue {
  static constexpr std::uint16_t kInteger = 3;  // a signed 32-bit number
  static constexpr std::uint16_t kText = 8;     // a NUL-terminated 16-bit text

  std::uint16_t tag = 0;
  // The value fills the second 8 bytes, so a pointer keeps all 64 bits.
  union {
    std::int32_t integer;
    const char16_t* text;
  };

  ScriptTaggedValue() : text(nullptr) {}
  static ScriptTaggedValue Integer(std::int32_t value) {
    ScriptTaggedValue tagged;
    tagged.tag = kInteger;
    tagged.integer = value;
    return tagged;
  }
  static ScriptTaggedValue Text(const char16_t* value) {
    ScriptTaggedValue tagged;
    tagged.tag = kText;
    tagged.text = value;
    return tagged;
  }
};

static_assert(sizeof(ScriptTaggedValue) == 16 && alignof(ScriptTaggedValue) == 8);
