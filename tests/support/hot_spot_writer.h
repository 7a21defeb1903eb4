// Writer of the hot spot records of pictures, for tests. The record layout is
// described at the top of src/layout/hotspot/hot_spot.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vestamar::test {

struct HotSpotRecord {
  HotSpotRecord(std::uint16_t x0, std::uint16_t y0, std::uint16_t x1, std::uint16_t y1, std::uint16_t linkFlags,
                std::string linkText, std::optional<std::uint16_t> storedLength = std::nullopt)
      : left(x0), top(y0), right(x1), bottom(y1), flags(linkFlags), text(std::move(linkText)), length(storedLength) {}

  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t right = 0;
  std::uint16_t bottom = 0;
  std::uint16_t flags = 0;
  std::string text;
  // The stored length; none writes the text's own length. A length that
  // differs from the text makes a broken record.
  std::optional<std::uint16_t> length;
};

std::vector<std::uint8_t> hotSpotRecord(const HotSpotRecord& record);

}  // namespace vestamar::test
