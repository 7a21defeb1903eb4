// Four-character chunk tags: the first character in the low byte, so that a
// tag's bytes in a file read as its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace riff {

using Tag = std::uint32_t;

constexpr Tag makeTag(char a, char b, char c, char d) {
  return static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b) << 8 | static_cast<std::uint8_t>(c) << 16 |
         static_cast<Tag>(static_cast<std::uint8_t>(d)) << 24;
}

// "AIDX" -> the tag; the text must have exactly four characters.
constexpr Tag makeTag(const char (&text)[5]) { return makeTag(text[0], text[1], text[2], text[3]); }

// The tag's four characters.
inline std::string tagText(Tag tag) {
  return std::string{static_cast<char>(tag & 0xFF), static_cast<char>(tag >> 8 & 0xFF),
                     static_cast<char>(tag >> 16 & 0xFF), static_cast<char>(tag >> 24 & 0xFF)};
}

}  // namespace riff
