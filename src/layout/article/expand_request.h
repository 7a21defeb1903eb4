// What the display window asks of every paragraph after loading an article:
// the display options to show a Bible text with (CPara::Expand).
#pragma once

#include <cstdint>

class IRunReferences;
class ITitle;

struct ExpandRequest {
  // Bits of the option word (tested alone where it says "only").
  static constexpr std::uint32_t kVerseText = 0x0001;
  static constexpr std::uint32_t kUndoAll = 0x0002;       // only: also shows hidden runs
  static constexpr std::uint32_t kUndoInserted = 0x0008;  // only
  static constexpr std::uint32_t kOneVersePerLine = 0x0010;
  static constexpr std::uint32_t kRemoveNotShown = 0x0020;
  static constexpr std::uint32_t kRemoveOnRequest = 0x0040;  // only
  static constexpr std::uint32_t kVerseNumbers = 0x0100;
  static constexpr std::uint32_t kInlineValues = 0x1000;
  static constexpr std::uint32_t kRemoveInline = 0x2000;  // only
  static constexpr std::uint32_t kInterlinearValues = 0x4000;
  static constexpr std::uint32_t kUnwrapStacks = 0x8000;  // only

  std::uint32_t options = 0;
  // Built as -1 and 0; nothing reads them.
  std::int32_t reserved1 = -1;
  std::int32_t reserved2 = 0;
  ITitle* title = nullptr;
  // Reads the runs' references for the inline and interlinear values (the
  // display window hands down the title's parser); none: no values.
  IRunReferences* references = nullptr;
};
