#include "files/input/read_values.h"

#include <limits>

#include "files/io/exceptions.h"

namespace input {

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

}  // namespace input
