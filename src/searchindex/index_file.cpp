/*
 * Reads index values from either the caller's file or an unpacking layer over it, chosen once from
 * the signature. Every access goes through one accessor that throws after Close. Readers of values
 * made of several parts hold a position guard and release it with keep() only at the end, so a
 * failure midway puts the file back where the value began.
 */
#include "searchindex/index_file.h"

#include <algorithm>
#include <limits>

#include "core/log/assertion.h"
#include "core/unicode/utf8.h"
#include "files/input/errors.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "files/zlib/bzlib_file.h"
#include "searchindex/format_error.h"

namespace SearchUtil {

// The guard ends before the layer is chosen, so the caller's position is back in place by then and
// a plain file is read on from there.
CIndexFile::CIndexFile(input::File& input) {
  std::uint32_t signature = 0;
  {
    input::PositionGuard restore(input);
    input.seek(0);
    signature = input::ReadValue<std::uint32_t>(input);
  }
  if (signature == input::BZlibFile::Signature) {
    owned_ = std::make_unique<input::BZlibFile>(input);
    file_ = owned_.get();
  } else {
    file_ = &input;
  }
}

CIndexFile::~CIndexFile() = default;

void CIndexFile::Close() {
  // Cleared first, since it may point at the layer released next.
  file_ = nullptr;
  owned_.reset();
}

input::File& CIndexFile::Input() const { return file(); }

input::File& CIndexFile::file() const {
  VESTAMAR_CHECK(file_ != nullptr, input::UnsetInputError());
  return *file_;
}

std::uint32_t CIndexFile::Length() const { return file().length(); }

std::uint32_t CIndexFile::Tell() const { return file().position(); }

std::uint32_t CIndexFile::Seek(std::int32_t offset, int origin) {
  input::File& in = file();
  // Summed in 64 bits: position 3,000,000,000 plus 2,000,000,000 reaches SeekTo as 5,000,000,000
  // and does not wrap to a smaller position.
  std::int64_t base = 0;
  switch (origin) {
    case 0:
      break;
    case 1:
      base = in.position();
      break;
    case 2:
      base = in.length();
      break;
    default:
      VESTAMAR_ASSERT_MSG(false, "invalid seek origin");
  }
  const std::int64_t npos = base + offset;
  VESTAMAR_ASSERT(npos >= 0);
  return SeekTo(static_cast<std::uint64_t>(npos));
}

std::uint32_t CIndexFile::SeekTo(std::uint64_t position) {
  input::File& in = file();
  // Tested before the cast, which could otherwise cut a far target down to a valid position.
  if (position > std::numeric_limits<io::offset_t>::max()) {
    throw io::OverrunError(in.length(), in.position(), position);
  }
  in.seek(static_cast<io::offset_t>(position));
  return in.position();
}

void CIndexFile::ReadBytes(void* buffer, std::size_t count) { file().readBytes(buffer, count); }

void CIndexFile::ReadUInt16(std::uint16_t* buffer, std::size_t count) { file().readUInt16s(buffer, count); }

void CIndexFile::ReadUInt32(std::uint32_t* buffer, std::size_t count) { file().readUInt32s(buffer, count); }

CIndexFile& CIndexFile::ReadUInt32(std::uint32_t& value) {
  value = input::ReadValue<std::uint32_t>(file());
  return *this;
}

void CIndexFile::ReadFloat32(float* buffer, std::size_t count) {
  static_assert(sizeof(float) == 4);
  input::CheckItemCount(file(), count, 4);
  // Copied as stored: the host is little-endian like the file.
  file().readBytes(buffer, count * 4);
}

std::size_t CIndexFile::ReadVarUInt(std::uint32_t& value) {
  const std::size_t bytes = input::ReadVarUInt32(file(), value);
  // A byte count of 0 is how the decoder reports a malformed varint.
  SEARCHINDEX_FORMAT_CHECK(bytes != 0, "a varint longer than five bytes or above 0xFFFFFFFF");
  return bytes;
}

// The text is emptied first, so a read that runs past the end leaves it empty, not with its old
// contents. The result counts stored bytes, not units: a string of 300 bytes has a two-byte count
// and returns 302.
std::size_t CIndexFile::ReadString(unicode::ustring& text) {
  text.clear();
  input::PositionGuard guard(file());
  std::uint32_t count = 0;
  const std::size_t countBytes = ReadVarUInt(count);
  const std::vector<std::uint8_t> utf8 = input::ReadArray<std::uint8_t>(file(), count);
  if (!utf8.empty()) {
    const auto* first = reinterpret_cast<const char*>(utf8.data());
    ConvertUtf8RangeToUString(first, first + utf8.size(), text);
  }
  guard.keep();
  return countBytes + count;
}

void CIndexFile::ReadWideString(unicode::ustring& text) {
  input::PositionGuard guard(file());
  std::uint32_t count = 0;
  ReadVarUInt(count);
  ReadUnits(text, count);
  guard.keep();
}

void CIndexFile::ReadUnits(unicode::ustring& text, std::uint32_t count) {
  // Checked before the array is sized, so a huge stored count fails without a large allocation.
  input::CheckItemCount(file(), count, 2);
  SEARCHINDEX_FORMAT_CHECK(count <= unicode::ustring::max_size, "a text longer than any string");
  const std::vector<std::uint16_t> units = input::ReadArray<std::uint16_t>(file(), count);
  const auto* first = reinterpret_cast<const char16_t*>(units.data());
  text = unicode::ustring(first, first + units.size());
}

CIndexFile& CIndexFile::ReadRange(CArticleOffsetRange& range) {
  input::PositionGuard guard(file());
  std::uint32_t fields[4];
  for (std::uint32_t& field : fields) ReadVarUInt(field);
  // Set only after all four varints are read, so a failed read leaves the range unchanged.
  range.SetBounds(fields[0], fields[1], fields[2], fields[3]);
  guard.keep();
  return *this;
}

CIndexFile& CIndexFile::ReadVarUIntArray(std::vector<std::uint32_t>& values) {
  input::PositionGuard guard(file());
  std::uint32_t count = 0;
  ReadVarUInt(count);
  // Every varint takes at least a byte; the array grows as they are read.
  input::CheckItemCount(file(), count, 1);
  // Read into a separate array, so the caller's values survive a failure at any element.
  std::vector<std::uint32_t> read;
  for (std::uint32_t i = 0; i < count; ++i) ReadVarUInt(read.emplace_back());
  values = std::move(read);
  guard.keep();
  return *this;
}

}  // namespace SearchUtil
