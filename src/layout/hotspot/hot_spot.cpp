/*
 * Fills a hot spot from the stream by reading its fields strictly in stored order, since each read
 * moves the position on.
 */
#include "layout/hotspot/hot_spot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/input/read_values.h"

CHotSpot::CHotSpot(input::File& file) {
  rect_.left = input::ReadValue<std::int16_t>(file);
  rect_.top = input::ReadValue<std::int16_t>(file);
  rect_.right = input::ReadValue<std::int16_t>(file);
  rect_.bottom = input::ReadValue<std::int16_t>(file);
  flags_ = input::ReadValue<std::uint16_t>(file);
  const auto length = input::ReadValue<std::int16_t>(file);
  if (length > 0) {
    const std::vector<char> bytes = input::ReadArray<char>(file, static_cast<std::size_t>(length));
    std::string& text = text_;
    // The position is already past all n bytes here; a NUL at index 3 of 10 keeps three
    // characters.
    text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
  }
}
