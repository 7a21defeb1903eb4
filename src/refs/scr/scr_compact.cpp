// Reading the compact form of a scripture reference (layout in scr.h), from
// memory and from a file. Nothing is changed until the whole record is read.
#include <cstring>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "files/input/file.h"
#include "refs/scr/scr.h"
#include "refs/scr/scr_schemes.h"

namespace refs {
namespace {

// Little-endian reads from a bounded buffer; false when the bytes run out.
class ByteReader {
 public:
  // A null buffer counts as empty, whatever size was passed, so the length checks refuse a read
  // before it touches the pointer.
  ByteReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(bytes != nullptr ? size : 0) {}

  bool u16(std::uint16_t& value) {
    // at_ never passes size_, so this subtraction cannot wrap. A failed read leaves at_ where it
    // was.
    if (size_ - at_ < 2) return false;
    value = static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  bool u32(std::uint32_t& value) {
    if (size_ - at_ < 4) return false;
    // Each byte is widened to unsigned before its shift, since a byte of 128 or more shifted by 24
    // would not fit a signed int.
    value = static_cast<std::uint32_t>(bytes_[at_]) | static_cast<std::uint32_t>(bytes_[at_ + 1]) << 8 |
            static_cast<std::uint32_t>(bytes_[at_ + 2]) << 16 | static_cast<std::uint32_t>(bytes_[at_ + 3]) << 24;
    at_ += 4;
    return true;
  }
  bool text(std::size_t length, std::string& value) {
    if (size_ - at_ < length) return false;
    value.assign(reinterpret_cast<const char*>(bytes_ + at_), length);
    at_ += length;
    return true;
  }
  std::size_t used() const { return at_; }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool nameLengthFits(int length) { return length >= 1 && length <= CScr::kMaxSchemeNameLength; }
bool countFits(int count) { return count >= 1 && count <= CScr::kMaxValues; }

}  // namespace

// Reads into locals and assigns the members only after the last value, so a record cut short
// changes nothing. Without kWithSchemeName the reference keeps the scheme it has. A three-letter
// name with two values uses 2 + 3 + 2 + 8 = 15 bytes, which is the result; bytes after the record
// are ignored.
std::size_t CScr::ReadFromMemory(const std::uint8_t* bytes, std::size_t size, int flags) {
  ByteReader in(bytes, size);
  const CScrScheme* scheme = scheme_;
  if ((flags & kWithSchemeName) != 0) {
    std::uint16_t length = 0;
    std::string name;
    if (!in.u16(length) || !nameLengthFits(length) || !in.text(length, name)) return 0;
    scheme = FindScheme(name);
    if (scheme == nullptr) return 0;
  }
  std::uint16_t count = 0;
  // The count is limited before the vector is sized from it, so at most 64 values are allocated.
  if (!in.u16(count) || !countFits(count)) return 0;
  std::vector<std::uint32_t> values(count);
  for (std::uint32_t& value : values) {
    if (!in.u32(value)) return 0;
  }
  scheme_ = scheme;
  values_ = std::move(values);
  return in.used();
}

bool CScr::ReadFromFile(input::File& file, int flags) {
  const CScrScheme* scheme = scheme_;
  if ((flags & kWithSchemeName) != 0) {
    std::uint16_t length = 0;
    file.readUInt16s(&length, 1);
    if (!nameLengthFits(length)) {
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, "Resource", "The length of scheme name to be read is not valid: %d characters", length);
      return false;
    }
    std::string name(length, '\0');
    file.readBytes(name.data(), name.size());
    // An unknown scheme does not stop the read: the values that follow still have to be consumed
    // to leave the file at the end of this record.
    scheme = FindScheme(name);
    if (scheme == nullptr && LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "Scheme", "Scheme %s not loaded", name.c_str());
  }
  std::uint16_t count = 0;
  file.readUInt16s(&count, 1);
  if (!countFits(count)) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "Resource", "SR field count (%d) exceeds %d", count, kMaxValues);
    return false;
  }
  std::vector<std::uint32_t> values(count);
  // This may throw, so it must stay ahead of the two assignments below.
  file.readUInt32s(values.data(), values.size());
  scheme_ = scheme;
  values_ = std::move(values);
  return true;
}

}  // namespace refs
