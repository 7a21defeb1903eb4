// The stored form of a CLString, as resources and indexes keep it.
//
// Little-endian, each part present only when its flag is set:
//
//   size          | flag | meaning
//   --------------+------+-----------------------------------------------------
//   2             | 8    | character count (replaces the caller's count; not
//                 |      | counted in the answer)
//   2             | 4    | language identifier
//   1             | 2    | character set; 0xF0 (also the default) means UTF-16
//   count × 2 / 1 |      | the characters: UTF-16 units, or bytes of that set
//   2 / 1         | 1    | a terminator read with the characters; with count 0
//                 |      | it is skipped over
//
// A leading byte-order mark (U+FEFF or U+FFFE) of UTF-16 text is dropped; a
// string that is nothing but the mark becomes U+200B, so that it keeps its
// place as a zero-width character.
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/log/assertion.h"
#include "files/input/file.h"
#include "text/lstring/lstring.h"
#include "text/lstring/stored_size.h"

namespace {

constexpr std::uint8_t kUnicodeCharSet = 0xF0;
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kSwappedByteOrderMark = 0xFFFE;
constexpr char16_t kZeroWidthSpace = 0x200B;

}  // namespace

int CLString::Read(input::File& file, int count, unsigned flags) {
  if ((flags & kStoredCount) != 0) {
    std::uint16_t stored = 0;
    file.readUInt16s(&stored, 1);
    count = stored;
  }
  if (count < 0) count = 0;
  int consumed = 0;
  std::optional<std::uint16_t> languageId;
  if ((flags & kStoredLanguage) != 0) {
    std::uint16_t id = 0;
    file.readUInt16s(&id, 1);
    languageId = id;
    consumed += 2;
  }
  std::uint8_t charSet = kUnicodeCharSet;
  if ((flags & kStoredCharSet) != 0) {
    file.readBytes(&charSet, 1);
    consumed += 1;
  }

  const bool unicode = charSet == kUnicodeCharSet;
  const int size = unicode ? 2 : 1;
  const bool terminated = (flags & kStoredTerminator) != 0;
  const std::uint64_t contentBytes = static_cast<std::uint64_t>(count) * size;
  const std::uint64_t storedBytes = contentBytes + (terminated ? size : 0);
  lstring::detail::RequireStoredBytes(file, storedBytes);
  VESTAMAR_ASSERT(storedBytes <= INT_MAX - 2);

  // Everything is read before the string changes, so a failed read keeps it.
  std::vector<char16_t> wide;
  std::vector<char> bytes;
  if (count == 0) {
    if (terminated) file.skip(static_cast<io::offset_t>(size));
  } else if (unicode) {
    wide.resize(static_cast<std::size_t>(count) + (terminated ? 1 : 0));
    file.readUInt16s(reinterpret_cast<std::uint16_t*>(wide.data()), wide.size());
    wide.resize(static_cast<std::size_t>(count));
    if (wide.front() == kByteOrderMark || wide.front() == kSwappedByteOrderMark) {
      if (wide.size() == 1) {
        wide.front() = kZeroWidthSpace;
      } else {
        wide.erase(wide.begin());
      }
    }
  } else {
    bytes.resize(static_cast<std::size_t>(count) + (terminated ? 1 : 0));
    file.readBytes(bytes.data(), bytes.size());
    bytes.resize(static_cast<std::size_t>(count));
  }
  consumed += static_cast<int>(terminated ? storedBytes : contentBytes);

  std::free(buffer_);
  buffer_ = nullptr;
  length_ = 0;
  capacity_ = 0;
  const std::uint16_t tag = unicode ? kUnicodeTag : charSet;
  if (unicode) {
    assign(wide.data(), static_cast<int>(wide.size() * 2), tag);
  } else {
    assign(bytes.data(), static_cast<int>(bytes.size()), tag);
  }
  if (languageId) SetLanguage(*languageId);
  return consumed;
}
