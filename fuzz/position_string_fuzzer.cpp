// Reads arbitrary bytes as 16-bit text (little-endian units) and parses it
// as a position string, a hit move and a position look-up without a book.
// Nothing may throw; parsing is bounded by the text.
#include <cstdint>
#include <vector>

#include "entry_points.h"
#include "indexes/position/position_lookup.h"
#include "indexes/position/position_string.h"
#include "indexes/position/position_text.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(position_string)(const std::uint8_t* data, std::size_t size) {
  std::vector<char16_t> text(size / 2 + 1, 0);
  for (std::size_t i = 0; i + 1 < size; i += 2) text[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  HvrUtil::CPositionString position(nullptr, 1, 2, 3);
  if (position.Parse(text.data())) {
    // What parsed formats and parses back to the same place.
    HvrUtil::CPositionString again;
    if (!again.Parse(position.Format(true).c_str()) || again.GetArticle() != position.GetArticle() ||
        again.GetOffset() != position.GetOffset() || again.GetLength() != position.GetLength())
      __builtin_trap();
  }
  HvrUtil::CHitPositionString move;
  move.Parse(text.data());
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  char16_t tail[HvrUtil::kPositionTailUnits];
  HvrUtil::GetPositionFromString(nullptr, text.data(), article, offset, length, tail);
  return 0;
}
