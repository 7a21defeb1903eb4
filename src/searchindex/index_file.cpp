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
namespace {

constexpr std::size_t kMaxVarUIntBytes = 5;

// Puts the file back where a compound read started unless the read
// completed, so that a refused read moves nothing.
class PositionRestorer {
 public:
  explicit PositionRestorer(input::File& file) : file_(file), start_(file.position()) {}
  ~PositionRestorer() {
    if (done_) return;
    try {
      file_.seek(start_);
    } catch (...) {
      // The start was a valid position; nothing can fail here worth reporting.
    }
  }
  PositionRestorer(const PositionRestorer&) = delete;
  PositionRestorer& operator=(const PositionRestorer&) = delete;

  io::offset_t start() const { return start_; }
  void done() { done_ = true; }

 private:
  input::File& file_;
  io::offset_t start_;
  bool done_ = false;
};

}  // namespace

CIndexFile::CIndexFile(input::File& input) {
  std::uint32_t signature = 0;
  {
    PositionRestorer restore(input);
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
  file_ = nullptr;
  owned_.reset();
}

input::File& CIndexFile::file() const {
  VESTAMAR_CHECK(file_ != nullptr, input::UnsetInputError());
  return *file_;
}

std::uint32_t CIndexFile::Length() const { return file().length(); }

std::uint32_t CIndexFile::Tell() const { return file().position(); }

std::uint32_t CIndexFile::Seek(std::int32_t offset, int origin) {
  input::File& in = file();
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
  if (position > std::numeric_limits<io::offset_t>::max()) {
    throw io::OverrunError(in.length(), in.position(), position);
  }
  in.seek(static_cast<io::offset_t>(position));
  return in.position();
}

void CIndexFile::RequireItems(std::uint64_t count, std::uint32_t width) const {
  const input::File& in = file();
  const std::uint64_t left = in.length() - std::min(in.position(), in.length());
  if (count > left / width) throw io::OverrunError(in.length(), in.position(), count * width);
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
  RequireItems(count, 4);
  // Copied as stored: the host is little-endian like the file.
  file().readBytes(buffer, count * 4);
}

std::size_t CIndexFile::ReadVarUInt(std::uint32_t& value) {
  value = 0;
  input::File& in = file();
  // One read of the longest encoding (or what is left) instead of one per
  // byte; the position then moves past exactly the bytes used.
  const io::offset_t start = in.position();
  const auto available = static_cast<std::size_t>(in.length() - std::min(start, in.length()));
  const std::size_t n = std::min(kMaxVarUIntBytes, available);
  std::uint8_t bytes[kMaxVarUIntBytes];
  in.readBytes(bytes, n);
  in.seek(start);

  std::uint32_t decoded = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t byte = bytes[i];
    if (i == kMaxVarUIntBytes - 1) {
      SEARCHINDEX_FORMAT_CHECK(!(byte & 0x80), "a varint longer than five bytes");
      SEARCHINDEX_FORMAT_CHECK(byte <= 0x0F, "a varint above 0xFFFFFFFF");
    }
    decoded |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) {
      in.seek(start + static_cast<io::offset_t>(i + 1));
      value = decoded;
      return i + 1;
    }
  }
  // The file ends inside the varint.
  throw io::OverrunError(in.length(), start, n + 1);
}

std::size_t CIndexFile::ReadString(unicode::ustring& text) {
  text.clear();
  PositionRestorer restore(file());
  std::uint32_t count = 0;
  const std::size_t countBytes = ReadVarUInt(count);
  if (count != 0) {
    RequireItems(count, 1);
    std::vector<char> utf8(count);
    file().readBytes(utf8.data(), count);
    ConvertUtf8RangeToUString(utf8.data(), utf8.data() + utf8.size(), text);
  }
  restore.done();
  return countBytes + count;
}

void CIndexFile::ReadWideString(unicode::ustring& text) {
  PositionRestorer restore(file());
  std::uint32_t count = 0;
  ReadVarUInt(count);
  ReadUnits(text, count);
  restore.done();
}

void CIndexFile::ReadUnits(unicode::ustring& text, std::uint32_t count) {
  RequireItems(count, 2);
  SEARCHINDEX_FORMAT_CHECK(count <= unicode::ustring::max_size, "a text longer than any string");
  unicode::ustring units;
  units.resize(count);
  // Copied as stored: the host is little-endian like the file.
  if (count != 0) file().readBytes(units.data(), std::size_t{count} * 2);
  text = std::move(units);
}

CIndexFile& CIndexFile::ReadRange(CArticleOffsetRange& range) {
  PositionRestorer restore(file());
  std::uint32_t fields[4];
  for (std::uint32_t& field : fields) ReadVarUInt(field);
  range.SetBounds(fields[0], fields[1], fields[2], fields[3]);
  restore.done();
  return *this;
}

CIndexFile& CIndexFile::ReadVarUIntArray(std::vector<std::uint32_t>& values) {
  PositionRestorer restore(file());
  std::uint32_t count = 0;
  ReadVarUInt(count);
  RequireItems(count, 1);
  std::vector<std::uint32_t> read(count);
  for (std::uint32_t& value : read) ReadVarUInt(value);
  values = std::move(read);
  restore.done();
  return *this;
}

}  // namespace SearchUtil
