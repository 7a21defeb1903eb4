// The reading layer under every search index: an input::File plus seeking
// with an origin and the index encodings. A file that begins with "VZCS" is a
// zlib block file and is read unpacked; every position and length then refers
// to the unpacked contents. Fixed-width values are little-endian.
//
// Stored encodings:
//   varint          1 to 5 bytes, 7 value bits each, lowest group first; the
//                   high bit (0x80) is set on every byte but the last. Values
//                   are 32-bit: 300 is AC 02, 0xFFFFFFFF is FF FF FF FF 0F.
//   string          varint byte count n, then n bytes of UTF-8
//   wide string     varint unit count n, then n UTF-16LE units
//   range           four varints: start article, start offset, end article,
//                   end offset
//   varint array    varint count n, then n varints
//
// Every read either completes or throws an io::Exception: io::OverrunError
// for a read past the end (a stored count is checked against the bytes left
// before anything is sized for it), IndexFormatError for a varint longer than
// five bytes or above 0xFFFFFFFF. The readers of the sub-indexes read their
// fixed-width values through files/input/read_values.h on Input().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"
#include "files/input/file.h"
#include "files/input/read_values.h"
#include "searchindex/article_offset_range.h"

namespace SearchUtil {

class CIndexFile {
 public:
  // Borrows `input`, which the caller keeps alive (and unmoved by others) as
  // long as this file and everything read through it are in use. Reads its
  // first four bytes without moving it; throws io::OverrunError when it is
  // shorter than that, and the zlib block file's errors for a broken "VZCS".
  explicit CIndexFile(input::File& input);
  ~CIndexFile();
  CIndexFile(const CIndexFile&) = delete;
  CIndexFile& operator=(const CIndexFile&) = delete;

  // Releases the unpacking layer, if any; later reads throw.
  void Close();
  bool IsCompressed() const { return owned_ != nullptr; }

  // The length of the (unpacked) contents.
  std::uint32_t Length() const;
  std::uint32_t Tell() const;
  // Origin 0 counts from the start, 1 from the current position, 2 from the
  // end. An origin outside these, or a target before the start, fails its
  // assertion; a target past the end throws io::OverrunError. Returns the new
  // position.
  std::uint32_t Seek(std::int32_t offset, int origin);
  // Moves to an absolute position, which may lie beyond what a signed 32-bit
  // offset reaches; past the end throws io::OverrunError.
  std::uint32_t SeekTo(std::uint64_t position);

  void ReadBytes(void* buffer, std::size_t count);
  void ReadUInt16(std::uint16_t* buffer, std::size_t count);
  void ReadUInt32(std::uint32_t* buffer, std::size_t count);
  // One value; returns the file so that reads chain.
  CIndexFile& ReadUInt32(std::uint32_t& value);
  void ReadFloat32(float* buffer, std::size_t count);

  // Sets value to 0, then decodes one varint; returns its byte count. On
  // failure nothing is consumed.
  std::size_t ReadVarUInt(std::uint32_t& value);
  // Returns the bytes the string took, its count included; count 0 gives the
  // empty string and 1.
  std::size_t ReadString(unicode::ustring& text);
  void ReadWideString(unicode::ustring& text);
  CIndexFile& ReadRange(CArticleOffsetRange& range);
  // The array replaces `values` only once it has been read whole.
  CIndexFile& ReadVarUIntArray(std::vector<std::uint32_t>& values);
  // `count` UTF-16LE units as they are stored (0 units kept); replaces text
  // only once they have been read.
  void ReadUnits(unicode::ustring& text, std::uint32_t count);

  // The (unpacked) contents, for input::ReadValue, ReadArray and
  // CheckItemCount; throws input::UnsetInputError once closed.
  input::File& Input() const;

 private:
  input::File& file() const;

  input::File* file_ = nullptr;
  std::unique_ptr<input::File> owned_;
};

// Readers of values stored in index files, by type; the B-trees read their
// keys and values through these.
template <typename T>
struct CStandardIO;

template <>
struct CStandardIO<CArticleOffsetRange> {
  static void Read(CIndexFile& file, CArticleOffsetRange& range) { file.ReadRange(range); }
};

template <>
struct CStandardIO<std::uint32_t> {
  static void Read(CIndexFile& file, std::uint32_t& value) { file.ReadVarUInt(value); }
};

template <>
struct CStandardIO<std::vector<std::uint32_t>> {
  static void Read(CIndexFile& file, std::vector<std::uint32_t>& values) { file.ReadVarUIntArray(values); }
};

// A varint count, then that many ranges.
template <>
struct CStandardIO<std::vector<CArticleOffsetRange>> {
  static void Read(CIndexFile& file, std::vector<CArticleOffsetRange>& ranges) {
    input::PositionGuard guard(file.Input());
    std::uint32_t count = 0;
    file.ReadVarUInt(count);
    input::CheckItemCount(file.Input(), count, 4);  // a range takes at least four bytes
    std::vector<CArticleOffsetRange> read;
    for (std::uint32_t i = 0; i < count; ++i) file.ReadRange(read.emplace_back());
    ranges = std::move(read);
    guard.keep();
  }
};

}  // namespace SearchUtil
