// The text forms of positions in a resource of the older format, read and
// written without a title: the position forms and the hit move that may
// follow them. Numbers are decimal; a, o, l stand for article, offset and
// length, d for the article's context name, c for an article change.
//
//   form                                  | meaning
//   "HVR-AOL:" a "<" d ">" "." o "." l    | with context name (the form written)
//   "HVR-AOL:" a "." o "." l              | article, offset, length
//   "HVR-AO:" a "." o                     | length 0
//   "HVR-A:" a                            | offset and length 0
//   "::OLA:" o "." l "." c                | hit move
//   "::OL:" o "." l                       | hit move, article change 0
//
// Position numbers are read as the C library reads unsigned longs (leading
// white space, a sign, the low 32 bits kept); hit move numbers are decimal
// with an optional "-". A context name has 1 to 255 characters and no ">".
// The parser is bounded: it reads each character at most a few times and
// copies at most 255 characters of a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace HvrUtil {

inline constexpr std::size_t kMaxContextUnits = 255;

struct PositionFields {
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::optional<std::u16string> context;  // the four-field form only
};

struct HitMoveFields {
  std::int32_t offset = 0;
  std::int32_t length = 0;
  std::int32_t articleChange = 0;
};

// The first form, in the order of the table, that the start of the text
// gives in full; what follows it is not looked at. Nothing when none does.
std::optional<PositionFields> ParsePositionForms(std::u16string_view text);
// A hit move at the start of the text ("::OL" first).
std::optional<HitMoveFields> ParseHitMoveForms(std::u16string_view text);
// Where the first "::OL" of the text begins, or npos.
std::size_t FindHitMove(std::u16string_view text);

// "HVR-AOL:" a ["<" context ">"] "." o "." l; no brackets for an empty context.
std::u16string FormatPositionText(std::uint32_t article, std::u16string_view context, std::uint32_t offset,
                                  std::uint32_t length);
// "::OLA:" o "." l "." c.
std::u16string FormatHitMoveText(const HitMoveFields& move);

}  // namespace HvrUtil
