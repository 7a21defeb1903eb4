// Result codes of the conversions between reference numbers and book,
// chapter and verse.
#pragma once

#include <cstdint>

namespace refs {

// A 16-bit verse number inside one reference map; 0 is never assigned.
using RefNumber = std::uint16_t;

// Book, chapter or verse that cannot be determined.
inline constexpr int kNoPart = -1;

// GetBookChapterVerse: the number is assigned to no verse.
inline constexpr int32_t kRefNotAssigned = 5;

// GetReferenceNumber: what had to be clamped (the first that applied).
enum RefClamp : int32_t {
  kClampExact = 0,
  kClampBook = 1,
  kClampChapter = 2,
  kClampVerse = 3,
};

// PlaceReference: where the requested verse fell.
enum RefPlacement : int32_t {
  kPlaceBeforeFirstBook = 0,
  kPlaceBeforeFirstChapter = 1,
  kPlaceBeforeFirstVerse = 2,
  kPlaceExact = 3,
  kPlaceAfterLastVerse = 4,
  kPlaceAfterLastChapter = 5,
  kPlaceAfterLastBook = 6,
};

}  // namespace refs
