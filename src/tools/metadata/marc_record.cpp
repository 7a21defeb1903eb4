/*
 * Parses a MARC record in place and answers queries about its fields and subfields. Attaching
 * reads the leader and directory into a list of entries sorted by tag, which the tag lookups
 * search by bisection. Field contents are not checked at that point; each accessor tests the field
 * against the record limit before it touches the bytes. The text accessors at the end build on
 * these lookups, decode MARC-8 and, for joined values, trim punctuation.
 */
#include "tools/metadata/marc_record.h"

#include <algorithm>
#include <cstring>

#include "tools/metadata/marc8.h"
#include "tools/metadata/marc_punctuation.h"

namespace MarcUtil {
namespace {

// The leader and the directory's terminator: a base address of 25 means no fields, 37 means one.
constexpr std::size_t kMinimumBase = kLeaderLength + 1;
constexpr std::u16string_view kComputerFile = u"[computer file]";
constexpr std::uint32_t kTitleTag = 245;

}  // namespace

bool CMarcRecord::Grow(std::size_t) { return false; }

// Only forgets the buffer; the caller owns the bytes, so nothing is freed.
void CMarcRecord::Clear() {
  data_ = nullptr;
  limit_ = declaredLength_ = 0;
  writable_ = nullptr;
  capacity_ = 0;
  entries_.clear();
  irregular_ = false;
}

// The limit must be set before Parse, whose reads are checked against it. The writable buffer is
// dropped too, so WriteBytes fails after a plain Attach.
bool CMarcRecord::Attach(const std::uint8_t* bytes, std::size_t length) {
  Clear();
  if (bytes == nullptr) return false;
  data_ = bytes;
  limit_ = length;
  if (Parse()) return true;
  Clear();
  return false;
}

bool CMarcRecord::AttachWritable(std::uint8_t* buffer, std::size_t capacity) {
  if (!Attach(buffer, capacity)) return false;
  // Parse accepts a record longer than the bytes given and merely lowers the limit; a writable
  // buffer has to hold the whole declared length.
  if (capacity < declaredLength_) {
    Clear();
    return false;
  }
  // Set only now because Attach clears both members.
  writable_ = buffer;
  capacity_ = capacity;
  return true;
}

bool CMarcRecord::InitEmpty() {
  if (writable_ == nullptr || (capacity_ < kEmptyRecord.size() && !Grow(kEmptyRecord.size()))) return false;
  // Read after Grow, and copied because AttachWritable clears the members before parsing.
  std::uint8_t* buffer = writable_;
  const std::size_t capacity = capacity_;
  std::memcpy(buffer, kEmptyRecord.data(), kEmptyRecord.size());
  return AttachWritable(buffer, capacity);
}

// Directory entries are read in record order and kept sorted by tag; the
// sort is stable, so fields with one tag keep their record order.
bool CMarcRecord::Parse() {
  const long declared = NumberAt(0, 5);
  if (declared < static_cast<long>(kLeaderLength)) return false;
  declaredLength_ = static_cast<std::size_t>(declared);
  // From here on reads stop at the declared end even if more bytes were given, and at the given
  // end if the record is truncated.
  limit_ = std::min(limit_, declaredLength_);
  const long base = NumberAt(12, 5);
  // The first test also keeps the unsigned subtraction from wrapping. A base of 61 leaves 36
  // bytes, which is 3 entries.
  if (base < static_cast<long>(kMinimumBase) || (base - kMinimumBase) % kDirectoryEntryLength != 0) return false;
  const std::size_t fields = (static_cast<std::size_t>(base) - kMinimumBase) / kDirectoryEntryLength;
  // Each entry must be read from the record before it is kept, so the
  // count is bounded by the bytes really given.
  if (!InRecord(kLeaderLength, fields * kDirectoryEntryLength)) return false;
  entries_.reserve(fields + 1);
  // The leader takes index 0 with tag 0, so it counts as a control field and real fields start at
  // index 1.
  entries_.push_back({0, 0, static_cast<std::int32_t>(kLeaderLength)});
  long expectedStart = 0;
  for (std::size_t f = 0; f < fields; ++f) {
    const std::size_t at = kLeaderLength + f * kDirectoryEntryLength;
    const long tag = NumberAt(at, 3);
    const long length = NumberAt(at + 3, 4);
    const long start = NumberAt(at + 7, 5);
    if (tag < 0 || length < 0 || start < 0) return false;
    // Fields are expected end to end: one of length 40 at 0 puts the next at 40. A deviation is
    // recorded but does not reject the record.
    if (start != expectedStart) irregular_ = true;
    expectedStart = start + length;
    // back() is still the previous directory entry here, as sorting comes after the loop.
    if (tag < static_cast<long>(entries_.back().tag)) irregular_ = true;
    // The start becomes an offset from the record's beginning and the terminator is taken off the
    // length. A declared length of 0 thus becomes -1, which FieldReadable refuses.
    entries_.push_back({static_cast<std::uint32_t>(tag), static_cast<std::int32_t>(start + base),
                        static_cast<std::int32_t>(length - 1)});
  }
  // Sorting starts after the leader, which keeps index 0 even if a field has tag 0.
  std::stable_sort(entries_.begin() + 1, entries_.end(),
                   [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.tag < b.tag; });
  return true;
}

const CMarcRecord::DirectoryEntry* CMarcRecord::FieldEntry(int index) const {
  if (index < 0 || index >= FieldCount()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

// Relies on the sorted entries; fields with the same tag follow directly after the returned index.
int CMarcRecord::FirstFieldIndex(std::uint32_t tag) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), tag,
                                   [](const DirectoryEntry& e, std::uint32_t t) { return e.tag < t; });
  if (it == entries_.end() || it->tag != tag) return -1;
  return static_cast<int>(it - entries_.begin());
}

CMarcRecord::Range CMarcRecord::FieldRange(std::uint32_t lowTag, std::uint32_t highTag) const {
  const auto first = std::lower_bound(entries_.begin(), entries_.end(), lowTag,
                                      [](const DirectoryEntry& e, std::uint32_t t) { return e.tag < t; });
  // Searching from `first` makes a range whose high tag is below its low tag come out empty.
  const auto last = std::upper_bound(first, entries_.end(), highTag,
                                     [](std::uint32_t t, const DirectoryEntry& e) { return t < e.tag; });
  if (first == last) return {-1, 0};
  return {static_cast<int>(first - entries_.begin()), static_cast<int>(last - first)};
}

// Parse keeps entries that point outside the record, so every access to field data has to pass
// this test first.
bool CMarcRecord::FieldReadable(int index) const {
  const DirectoryEntry* entry = FieldEntry(index);
  return entry != nullptr && entry->length >= 0 &&
         InRecord(static_cast<std::size_t>(entry->start), static_cast<std::size_t>(entry->length));
}

// Also false for a bad index, which is why callers test FieldReadable as well.
bool CMarcRecord::IsControlField(int index) const {
  const DirectoryEntry* entry = FieldEntry(index);
  return entry != nullptr && entry->tag <= 9;
}

int CMarcRecord::SubfieldCount(int index) const {
  if (IsControlField(index) || !FieldReadable(index)) return -1;
  const DirectoryEntry& entry = entries_[static_cast<std::size_t>(index)];
  // Nothing follows the two indicators, or they are incomplete.
  if (entry.length <= 2) return 0;
  const std::uint8_t* from = data_ + entry.start + 2;
  return static_cast<int>(std::count(from, data_ + entry.start + entry.length, kSubfieldDelimiter));
}

bool CMarcRecord::Subfield(int index, int n, SubfieldSpan& out) const {
  if (n < 0 || IsControlField(index) || !FieldReadable(index)) return false;
  const DirectoryEntry& entry = entries_[static_cast<std::size_t>(index)];
  const std::size_t end = static_cast<std::size_t>(entry.start) + static_cast<std::size_t>(entry.length);
  std::size_t at = static_cast<std::size_t>(entry.start) + 2;
  int seen = -1;
  for (; at < end; ++at) {
    // `seen` advances only on a delimiter, so n = 0 stops at the first one.
    if (data_[at] == kSubfieldDelimiter && ++seen == n) break;
  }
  if (at >= end || at + 1 >= end) return false;  // absent, or its code cut off
  // For a field at 37 holding two indicators, a delimiter, 'a' and "Title", the delimiter is at 39
  // and the data runs from 41 to 46, length 5.
  std::size_t dataEnd = at + 2;
  while (dataEnd < end && data_[dataEnd] != kSubfieldDelimiter && data_[dataEnd] != kFieldTerminator) ++dataEnd;
  out.code = static_cast<char>(data_[at + 1]);
  out.start = static_cast<std::int32_t>(at + 2);
  out.length = static_cast<std::int32_t>(dataEnd - (at + 2));
  return true;
}

bool CMarcRecord::Subfields(int index, std::vector<SubfieldSpan>& out) const {
  out.clear();
  if (IsControlField(index) || !FieldReadable(index)) return false;
  const DirectoryEntry& entry = entries_[static_cast<std::size_t>(index)];
  const std::size_t end = static_cast<std::size_t>(entry.start) + static_cast<std::size_t>(entry.length);
  std::size_t at = static_cast<std::size_t>(entry.start) + 2;
  while (at < end && data_[at] != kSubfieldDelimiter) ++at;
  while (at < end) {
    // The subfields found before the cut stay in `out`, and callers that ignore the result still
    // use them.
    if (at + 1 >= end) return false;  // a delimiter without its code
    std::size_t dataEnd = at + 2;
    while (dataEnd < end && data_[dataEnd] != kSubfieldDelimiter && data_[dataEnd] != kFieldTerminator) ++dataEnd;
    out.push_back({static_cast<char>(data_[at + 1]), static_cast<std::int32_t>(at + 2),
                   static_cast<std::int32_t>(dataEnd - (at + 2))});
    at = dataEnd;
    while (at < end && data_[at] != kSubfieldDelimiter) ++at;
  }
  return true;
}

// The first match wins; an unreadable or control field leaves the list empty and gives -1.
int CMarcRecord::SubfieldIndex(int index, char code) const {
  std::vector<SubfieldSpan> subfields;
  Subfields(index, subfields);
  for (std::size_t n = 0; n < subfields.size(); ++n)
    if (subfields[n].code == code) return static_cast<int>(n);
  return -1;
}

std::uint8_t CMarcRecord::Indicator(int index, int which) const {
  if (which < 0 || which > 1 || IsControlField(index) || !FieldReadable(index)) return 0;
  const DirectoryEntry& entry = entries_[static_cast<std::size_t>(index)];
  // A field too short to hold this indicator gives 0 as well.
  if (entry.length <= which) return 0;
  return data_[entry.start + which];
}

std::uint8_t CMarcRecord::ByteAt(std::size_t offset) const { return InRecord(offset, 1) ? data_[offset] : 0; }

// No sign or blank is accepted, so -1 cannot be mistaken for a value read.
long CMarcRecord::NumberAt(std::size_t offset, std::size_t count) const {
  if (!InRecord(offset, count)) return -1;
  long value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t digit = data_[offset + i];
    if (digit < '0' || digit > '9') return -1;
    value = value * 10 + (digit - '0');
  }
  return value;
}

std::string CMarcRecord::BytesAt(std::size_t offset, std::size_t count) const {
  if (!InRecord(offset, count)) return {};
  return std::string(reinterpret_cast<const char*>(data_ + offset), count);
}

std::u16string CMarcRecord::TextAt(std::size_t offset, std::size_t count) const {
  std::u16string text;
  if (InRecord(offset, count)) AppendMarc8Text(data_ + offset, count, text);
  return text;
}

// Reads see the new bytes at once because both pointers share one buffer, but the entries and
// declared length stay as parsed; changing the leader or directory needs a new attach.
bool CMarcRecord::WriteBytes(std::size_t offset, const void* bytes, std::size_t count) {
  if (writable_ == nullptr || !InRecord(offset, count)) return false;
  std::memcpy(writable_ + offset, bytes, count);
  return true;
}

std::u16string CMarcRecord::GetFirstSubfield(std::uint32_t tag, char code, int occurrence) const {
  const int first = FirstFieldIndex(tag);
  if (first < 0 || occurrence < 0) return {};
  const int index = first + occurrence;
  const DirectoryEntry* entry = FieldEntry(index);
  // Adding the occurrence can run past the last field with this tag into the next tag; that counts
  // as absent.
  if (entry == nullptr || entry->tag != tag) return {};
  SubfieldSpan subfield{};
  // A missing code gives position -1, which Subfield refuses. The value is returned untrimmed,
  // unlike in GetSubfieldValues.
  if (!Subfield(index, SubfieldIndex(index, code), subfield)) return {};
  return TextAt(static_cast<std::size_t>(subfield.start), static_cast<std::size_t>(subfield.length));
}

std::u16string CMarcRecord::GetSubfieldValues(std::uint32_t tag, char code, int occurrence,
                                              std::u16string_view separator) const {
  std::u16string joined;
  const int first = FirstFieldIndex(tag);
  if (first < 0 || occurrence < 0) return joined;
  const int index = first + occurrence;
  const DirectoryEntry* entry = FieldEntry(index);
  if (entry == nullptr || entry->tag != tag) return joined;
  const bool title = tag == kTitleTag;
  std::vector<SubfieldSpan> subfields;
  Subfields(index, subfields);
  for (const SubfieldSpan& subfield : subfields) {
    if (subfield.code != code) continue;
    std::u16string value = TextAt(static_cast<std::size_t>(subfield.start), static_cast<std::size_t>(subfield.length));
    if (!value.empty()) {
      if (title) {
        // Has to come before trimming, which could take the closing bracket and hide the phrase.
        // "Maps [computer file] /" ends as "Maps".
        if (const std::size_t at = value.find(kComputerFile); at != std::u16string::npos)
          value.erase(at, kComputerFile.size());
        TrimPunctuation(value, kTitleLeadingPunctuation, kTitleTrailingPunctuation);
      } else {
        TrimPunctuation(value, kLeadingPunctuation, kTrailingPunctuation);
      }
    }
    // Tests the text so far, not the value, so leading empty values add no separator.
    if (!joined.empty()) {
      joined += separator;
      joined += u' ';
    }
    joined += value;
  }
  return joined;
}

// With ";" as separator, a field holding "a" and "b" followed by one holding "c" gives "a; b;c":
// the blank appears only within a field.
std::u16string CMarcRecord::GetAllSubfieldValues(std::uint32_t tag, char code, std::u16string_view separator) const {
  std::u16string joined;
  const Range range = FieldRange(tag, tag);
  for (int occurrence = 0; occurrence < range.count; ++occurrence) {
    const std::u16string values = GetSubfieldValues(tag, code, occurrence, separator);
    if (values.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += values;
  }
  return joined;
}

}  // namespace MarcUtil
