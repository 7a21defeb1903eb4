#include "files/input/read_values.h"

#include <algorithm>
#include <limits>

#include "files/io/exceptions.h"

namespace input {

PositionGuard::~PositionGuard() {
  if (kept_) return;
  try {
    file_.seek(start_);
  } catch (...) {
    // The start was a valid position; a file that cannot go back to it has
    // already failed the read this guard is undoing.
  }
}

void CheckItemCount(const File& file, std::size_t count, std::size_t itemBytes) {
  const io::offset_t left = file.position() <= file.length() ? file.length() - file.position() : 0;
  if (count <= left / itemBytes) return;
  const std::uint64_t request = count <= std::numeric_limits<std::uint64_t>::max() / itemBytes
                                    ? static_cast<std::uint64_t>(count) * itemBytes
                                    : std::numeric_limits<std::uint64_t>::max();
  throw io::OverrunError(file.length(), file.position(), request);
}

void ReadShortString(File& file, std::string& text) {
  text.clear();
  const auto length = ReadValue<std::uint16_t>(file);
  if (length == 0) return;
  CheckItemCount(file, length, 1);
  text.resize(length);
  file.readBytes(text.data(), length);
}

std::size_t ReadVarUInt32(File& file, std::uint32_t& value) {
  constexpr std::size_t kMaxBytes = 5;
  value = 0;
  // One read of the longest encoding (or what is left) instead of one per
  // byte; the position then moves past exactly the bytes used.
  const io::offset_t start = file.position();
  const std::size_t n = std::min<std::size_t>(kMaxBytes, file.length() - std::min(start, file.length()));
  std::uint8_t bytes[kMaxBytes];
  file.readBytes(bytes, n);
  file.seek(start);

  std::uint32_t decoded = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t byte = bytes[i];
    if (i == kMaxBytes - 1 && byte > 0x0F) return 0;  // a sixth byte follows, or bits past 32
    decoded |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) {
      file.seek(start + static_cast<io::offset_t>(i + 1));
      value = decoded;
      return i + 1;
    }
  }
  throw io::OverrunError(file.length(), start, n + 1);
}

}  // namespace input
