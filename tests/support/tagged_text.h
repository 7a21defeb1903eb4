// Plane-14 language runs spelled out for tests.
#pragma once

#include <string>
#include <string_view>

namespace vestamar::test {

// LANGUAGE TAG followed by the tag characters of code.
inline std::u16string LanguageRun(std::string_view code) {
  std::u16string run = {0xDB40, 0xDC01};
  for (char c : code) {
    run.push_back(0xDB40);
    run.push_back(static_cast<char16_t>(0xDC00 + (static_cast<unsigned char>(c) & 0x7F)));
  }
  return run;
}

// LANGUAGE TAG then CANCEL TAG: what ends a tagged element.
inline const std::u16string kCancelRun = {0xDB40, 0xDC01, 0xDB40, 0xDC7F};

}  // namespace vestamar::test
