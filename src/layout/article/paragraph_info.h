// What a paragraph tells its word and line breaker: its text, one 16-bit unit
// per position, with what each position's run carries, asked for by mask
// (CPara::GetParagraphInfo), and which of the break record's bit sets holds
// what.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ParagraphInfoRequest {
  // Bits of the mask.
  static constexpr std::uint32_t kText = 0x0001;
  static constexpr std::uint32_t kFields = 0x0002;
  static constexpr std::uint32_t kLanguages = 0x0004;
  static constexpr std::uint32_t kTextBreaks = 0x0008;  // not provided: only logged
  static constexpr std::uint32_t kLanguageChanges = 0x0010;
  static constexpr std::uint32_t kGraphics = 0x0020;
  static constexpr std::uint32_t kStacks = 0x0040;
  static constexpr std::uint32_t kSkipHidden = 0x0080;
  static constexpr std::uint32_t kRawPositions = 0x0100;  // with kText

  struct LanguageChange {
    std::int32_t position = 0;
    std::uint16_t language = 0;
  };
  struct Stack {
    std::int32_t position = 0;
    std::int32_t count = 0;
  };

  std::uint32_t mask = 0;
  // Sized by what the runs contribute, whatever the paragraph's stored
  // length says; the text ends in a NUL that `textCount` leaves out.
  std::u16string text;
  std::int32_t textCount = 0;
  std::vector<std::int32_t> rawPositions;
  std::vector<std::uint32_t> fields;
  std::vector<std::uint16_t> languages;
  std::vector<LanguageChange> languageChanges;
  std::vector<std::int32_t> graphics;
  std::vector<Stack> stacks;
};

// The bit sets of a paragraph's ParaBreakRecord (core/icu/word_break_iterator.h).
enum ParaBreakSet : std::size_t {
  kInWordSet = 0,     // the position belongs to a word
  kWordStartSet = 1,  // a word starts at the position
  kLineBreakSet = 2,  // a line may break before the position
};
