/*
 * Keeps one process-wide table of colours by kind flag, where DefaultFormatColor takes the first
 * entry that a whole flag word matches, and the setter and getter look up one exact flag through
 * Find.
 */
#include "layout/format/format_kind_colors.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace {

struct KindColor {
  std::uint32_t flag;
  std::atomic<COLORREF> color;
};

// In the order the kinds are tried; the last one is for no kind.
std::array<KindColor, 7>& KindColors() {
  static std::array<KindColor, 7> colors{{
      {0x80, 0x0000FF},
      {0x100, 0xFF0000},
      {0x400, 0x008000},
      {0x1000, 0x800000},
      {0x800, 0xFF0000},
      {0x200, 0x0000FF},
      {0, 0x0000FF},
  }};
  return colors;
}

KindColor* Find(std::uint32_t kindFlag) {
  for (KindColor& kind : KindColors()) {
    if (kind.flag == kindFlag) return &kind;
  }
  return nullptr;
}

}  // namespace

COLORREF DefaultFormatColor(std::uint32_t flags) {
  for (const KindColor& kind : KindColors()) {
    // The table order settles words with several kinds: 0x180 takes the colour of 0x80, and the
    // closing 0 entry matches whatever is left.
    if (kind.flag == 0 || (flags & kind.flag) != 0) return kind.color.load(std::memory_order_relaxed);
  }
  return 0x0000FF;
}

void SetDefaultFormatColor(std::uint32_t kindFlag, COLORREF color) {
  if (KindColor* kind = Find(kindFlag)) kind->color.store(color, std::memory_order_relaxed);
}

COLORREF GetDefaultFormatColor(std::uint32_t kindFlag) {
  const KindColor* kind = Find(kindFlag);
  return kind != nullptr ? kind->color.load(std::memory_order_relaxed) : 0x0000FF;
}
