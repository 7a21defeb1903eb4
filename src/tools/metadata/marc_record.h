// One MARC 21 bibliographic record in the ISO 2709 transmission structure,
// read in place from bytes the caller keeps alive.
//
//   offset         size  meaning
//   0              5     record length in decimal digits, terminator included
//   5              5     status, type, level, control, coding scheme
//   10             2     indicator count, subfield code length ("22")
//   12             5     base address of data (24 + 12 * fields + 1)
//   17             3     encoding level, cataloguing form, multipart level
//   20             4     entry map ("4500")
//   24 + 12 * f    3     field f's tag (decimal digits)
//   27 + 12 * f    4     field f's length, field terminator included
//   31 + 12 * f    5     field f's start, relative to the base address
//   base - 1       1     0x1E, the end of the directory
//   base + start   ...   the field: tags up to 9 hold text; others two
//                        indicators, then subfields (0x1F, code, data);
//                        each field ends with 0x1E, the record with 0x1D
//
// Every read is checked against the smaller of the declared record length
// and the bytes given, so a truncated or lying record never reads past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MarcUtil {

inline constexpr std::uint8_t kSubfieldDelimiter = 0x1F;
inline constexpr std::uint8_t kFieldTerminator = 0x1E;
inline constexpr std::uint8_t kRecordTerminator = 0x1D;
inline constexpr std::size_t kLeaderLength = 24;
inline constexpr std::size_t kDirectoryEntryLength = 12;
// The leader and terminators of a record without fields.
inline constexpr std::string_view kEmptyRecord = "00026     2200025   4500\x1E\x1D";

class CMarcRecord {
 public:
  struct DirectoryEntry {
    std::uint32_t tag;
    std::int32_t start;   // from the start of the record
    std::int32_t length;  // without the field terminator
  };
  struct SubfieldSpan {
    char code;
    std::int32_t start;
    std::int32_t length;
  };
  struct Range {
    int first;  // -1 when no entry lies in the range
    int count;
  };

  CMarcRecord() = default;
  CMarcRecord(const CMarcRecord&) = delete;
  CMarcRecord& operator=(const CMarcRecord&) = delete;
  virtual ~CMarcRecord() = default;

  // A record never enlarges its buffer.
  virtual bool Grow(std::size_t requiredSize);

  // Parses `length` bytes; false, with the record empty, when they are not a
  // record.
  bool Attach(const std::uint8_t* bytes, std::size_t length);
  // As Attach, keeping `buffer` for writing; fails when the capacity is
  // smaller than the declared record length.
  bool AttachWritable(std::uint8_t* buffer, std::size_t capacity);
  // Writes the empty record into the writable buffer and parses it.
  bool InitEmpty();

  // Entries: 0 is the leader, the others in ascending tag order (record
  // order among equal tags).
  int FieldCount() const { return static_cast<int>(entries_.size()); }
  const DirectoryEntry* FieldEntry(int index) const;
  // The first entry with `tag`, or -1.
  int FirstFieldIndex(std::uint32_t tag) const;
  Range FieldRange(std::uint32_t lowTag, std::uint32_t highTag) const;
  // True when the directory was out of tag order or had gaps or overlaps.
  bool DirectoryIrregular() const { return irregular_; }

  // True when the field lies within the record.
  bool FieldReadable(int index) const;
  // -1 for a control field or an index without a readable field.
  int SubfieldCount(int index) const;
  // The position of the first subfield with `code`, or -1.
  int SubfieldIndex(int index, char code) const;
  // The n-th subfield; false when there is none or its code is cut off.
  bool Subfield(int index, int n, SubfieldSpan& out) const;
  // Every subfield of the field in one pass; false when the field cannot be
  // read, is a control field, or a subfield's code is cut off.
  bool Subfields(int index, std::vector<SubfieldSpan>& out) const;
  // 0 for a control field or a bad index.
  std::uint8_t Indicator(int index, int which) const;

  // 0 outside the record.
  std::uint8_t ByteAt(std::size_t offset) const;
  // The decimal value of `count` digits, or -1.
  long NumberAt(std::size_t offset, std::size_t count) const;
  // Empty when the range leaves the record.
  std::string BytesAt(std::size_t offset, std::size_t count) const;
  std::u16string TextAt(std::size_t offset, std::size_t count) const;
  // False when the range leaves the record or there is no writable buffer.
  bool WriteBytes(std::size_t offset, const void* bytes, std::size_t count);
  const std::uint8_t* Data() const { return data_; }
  // The declared record length (0 for an empty record).
  std::size_t Length() const { return declaredLength_; }

  // Accessors of the bibliographic mappings. `occurrence` counts fields with
  // the tag from 0 in directory order.
  std::u16string GetFirstSubfield(std::uint32_t tag, char code, int occurrence) const;
  // Every `code` subfield of the field, trimmed of cataloguing punctuation
  // and joined by `separator` and a blank.
  std::u16string GetSubfieldValues(std::uint32_t tag, char code, int occurrence, std::u16string_view separator) const;
  // GetSubfieldValues of every field with the tag, joined by `separator`
  // alone, empty results skipped.
  std::u16string GetAllSubfieldValues(std::uint32_t tag, char code, std::u16string_view separator) const;

 private:
  bool Parse();
  void Clear();
  bool InRecord(std::size_t offset, std::size_t count) const { return offset <= limit_ && count <= limit_ - offset; }
  bool IsControlField(int index) const;

  const std::uint8_t* data_ = nullptr;
  std::size_t limit_ = 0;  // min(declared length, bytes given)
  std::size_t declaredLength_ = 0;
  std::uint8_t* writable_ = nullptr;
  std::size_t capacity_ = 0;
  std::vector<DirectoryEntry> entries_;
  bool irregular_ = false;
};

}  // namespace MarcUtil
