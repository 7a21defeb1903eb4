// CPostingList: the postings of one term, handed out a document at a time.
// The hit records are bit-packed and read through a 4096-byte window, so a
// long list costs memory for one window only.
//
// Stored form, at the list's position (varints as in index_file.h):
//   size    | meaning
//   2       | flags (below)
//   varint  | format version > 1: document count
//   varint  | format version > 1: one document count per level of the index
//   varint  | format version > 1: total
//   varint  | byte count N of the packed data
//   N       | packed data, a bit stream (packed_bit_buffer.h):
//             - 5-bit widths: position; then, each only when its field is
//               present: language, length, field, field-name id,
//               sub-position, sub-length; then document number, hit count
//             - constants of the present constant fields, in their widths,
//               in the same order (language before length)
//             - format version 1: gamma codes: per-level counts (the first
//               is the document count), then the total
//             - one block per document: number (a difference from the
//               previous one under 0x0010), hit count n, n records
//   Each record holds, when present and not constant: position (a
//   difference from the previous hit of the block under 0x0020), length,
//   language, field, field-name id, sub-position, sub-length - length
//   before language, unlike the widths.
//
// Flags: 0x0008 packed (else the list is empty); 0x0010, 0x0020 the
// differences above; 0x0040 a feature bit; present/constant pairs: length
// 0x0080/0x0002, language 0x0100/0x0001, field 0x0200/0x0004, field-name id
// 0x0800/0x0400, sub-position 0x2000/0x1000, sub-length 0x8000/0x4000.
//
// Every read stays inside the N bytes; a block whose hits would run past
// them is an IndexFormatError when it becomes current. Bit positions are
// 64-bit.
//
// A list made without a file holds the same values as 32-bit words, one
// block per document: number, hit count n, then n records of the position
// and the fields present (no constants, no differences applied).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "searchindex/packed_bit_buffer.h"

namespace SearchUtil {

class CIndex;
class CIndexFile;
struct CPostingsEntry;

class CPostingList {
 public:
  static constexpr std::uint32_t kWindowBytes = 4096;
  static constexpr std::uint32_t kNoDocument = 0xFFFFFFFF;

  static constexpr std::uint16_t kConstantLanguage = 0x0001;
  static constexpr std::uint16_t kConstantLength = 0x0002;
  static constexpr std::uint16_t kConstantField = 0x0004;
  static constexpr std::uint16_t kPacked = 0x0008;
  static constexpr std::uint16_t kDocumentDeltas = 0x0010;
  static constexpr std::uint16_t kPositionDeltas = 0x0020;
  static constexpr std::uint16_t kFeature = 0x0040;
  static constexpr std::uint16_t kHasLength = 0x0080;
  static constexpr std::uint16_t kHasLanguage = 0x0100;
  static constexpr std::uint16_t kHasField = 0x0200;
  static constexpr std::uint16_t kConstantNameId = 0x0400;
  static constexpr std::uint16_t kHasNameId = 0x0800;
  static constexpr std::uint16_t kConstantSubPosition = 0x1000;
  static constexpr std::uint16_t kHasSubPosition = 0x2000;
  static constexpr std::uint16_t kConstantSubLength = 0x4000;
  static constexpr std::uint16_t kHasSubLength = 0x8000;

  // Reads the list at the file's position (borrowed for the list's life)
  // and leaves the file after it; the first document is current.
  CPostingList(const CIndex& index, CIndexFile& file);
  // An empty list without a file, its fields those the index's options
  // byte names. AppendDocument fills it.
  explicit CPostingList(const CIndex& index);
  // A second reader over the same list, at the same document; the file's
  // position is kept.
  CPostingList(const CPostingList& other);
  CPostingList& operator=(const CPostingList&) = delete;
  ~CPostingList();

  // Made without a file.
  bool InMemory() const { return file_ == nullptr; }
  std::uint16_t Flags() const { return flags_; }
  std::uint32_t DocumentCount() const { return documentCount_; }
  // 0 for a level the index does not have.
  std::uint32_t LevelDocumentCount(std::uint32_t level) const;
  std::uint32_t Total() const { return total_; }
  // Bit 0 feature, bit 1 languages, bit 2 lengths, bit 3 fields.
  std::uint32_t Features() const;

  // kNoDocument once past the last document.
  std::uint32_t CurrentDocument() const { return currentDocument_; }
  std::uint32_t HitCount() const { return hitCount_; }
  // Hit i of the current document into the outputs given (each may be
  // null): an absent field gives 0, a constant field its constant.
  // Inline whatever the optimiser would choose: a record wholly inside the
  // window, the common case, costs no call into the engine, and a caller's
  // null outputs drop their reads.
  [[gnu::always_inline]] inline void ReadHit(std::uint32_t i, std::uint32_t* position, std::uint32_t* length, std::uint32_t* language,
                      std::uint32_t* field, std::uint32_t* nameId, std::uint32_t* subPosition,
                      std::uint32_t* subLength);
  // Makes the next document current; past the last one nothing is read.
  void NextDocument();

  // Every field of a hit, for a list without a file; it keeps only the
  // fields its flags say records have.
  struct Hit {
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    std::uint32_t language = 0;
    std::uint32_t field = 0;
    std::uint32_t nameId = 0;
    std::uint32_t subPosition = 0;
    std::uint32_t subLength = 0;
  };
  // A list without a file only: adds a document after the last one with
  // its hits. A reader standing past the end (or on the empty list) stands
  // on the new document. False, with nothing added, for a list read from a
  // file or a number not above the last one's.
  bool AppendDocument(std::uint32_t number, std::span<const Hit> hits);

 private:
  // The fields after the position, in record order.
  enum Field { kLength, kLanguage, kFieldNumber, kNameId, kSubPosition, kSubLength, kFieldCount };

  void ReadHead(CIndexFile& file);
  // Inline, as the other helpers of ReadHit: the engine is built as a
  // shared library, where a call within it is not inlined otherwise.
  inline bool Has(Field field) const;
  inline bool IsConstant(Field field) const;
  bool Stored(Field field) const { return Has(field) && !IsConstant(field); }
  std::uint32_t ReadBits(std::uint64_t at, unsigned width) {
    std::uint32_t value = 0;
    if (!bits_->ReadInWindow(at, value, width)) bits_->ReadAt(at, value, width);
    return value;
  }
  // Makes the block at blockPosition_ current: its number and hit count.
  void EnterBlock(bool first);
  std::uint64_t RecordStart(std::uint32_t i) const {
    return blockPosition_ + documentWidth_ + hitCountWidth_ + std::uint64_t{i} * recordBits_;
  }
  std::uint32_t HitPosition(std::uint32_t i);
  // ReadHit for a record outside the window, a list without a file or a
  // reader past its documents.
  void ReadHitSlowly(std::uint32_t i, std::uint32_t* position, std::uint32_t* const (&outputs)[kFieldCount]);
  static std::uint32_t Fill(std::uint8_t* window, std::uint32_t byteOffset, std::uint32_t byteCount,
                            void* userData);
  // Where each stored field sits in a record of words; set from the flags.
  void LayOutWords();
  // Word index of record i of the current block.
  std::size_t WordRecord(std::uint32_t i) const { return wordBlock_ + 2 + std::size_t{i} * wordsPerRecord_; }

  const CIndex* index_;
  CIndexFile* file_ = nullptr;
  std::uint32_t listPosition_ = 0;
  std::uint64_t dataStart_ = 0;
  std::uint32_t dataBytes_ = 0;
  std::uint16_t flags_ = 0;

  unsigned positionWidth_ = 0;
  std::array<unsigned, kFieldCount> widths_{};
  std::array<std::uint32_t, kFieldCount> constants_{};
  std::array<unsigned, kFieldCount> offsets_{};  // bits from the record's start
  unsigned documentWidth_ = 0;
  unsigned hitCountWidth_ = 0;
  std::uint32_t recordBits_ = 0;

  std::uint32_t documentCount_ = 0;
  std::vector<std::uint32_t> levelCounts_;
  std::uint32_t total_ = 0;

  std::uint64_t blockPosition_ = 0;
  std::uint32_t documentIndex_ = 0;
  std::uint32_t currentDocument_ = 0;
  std::uint32_t previousDocument_ = 0;
  std::uint32_t hitCount_ = 0;
  std::uint32_t positionSum_ = 0;
  std::int64_t summedHit_ = -1;  // the last hit the sum covers; -1 none

  std::unique_ptr<CStreamingPackedBitBuffer> bits_;

  // Without a file: the blocks, the current one's first word, the words of
  // a record and each stored field's place in it.
  std::vector<std::uint32_t> words_;
  std::size_t wordBlock_ = 0;
  std::uint32_t wordsPerRecord_ = 1;
  std::array<unsigned, kFieldCount> wordOffsets_{};
  std::uint32_t lastAppended_ = 0;
};

namespace detail {
// Each field's bit saying it is there and bit saying it is a constant, in
// record order: length, language, field, field-name id, sub-position,
// sub-length.
inline constexpr std::uint16_t kPostingFieldPresent[] = {
    CPostingList::kHasLength,   CPostingList::kHasLanguage,    CPostingList::kHasField,
    CPostingList::kHasNameId,   CPostingList::kHasSubPosition, CPostingList::kHasSubLength};
inline constexpr std::uint16_t kPostingFieldConstant[] = {
    CPostingList::kConstantLength, CPostingList::kConstantLanguage,    CPostingList::kConstantField,
    CPostingList::kConstantNameId, CPostingList::kConstantSubPosition, CPostingList::kConstantSubLength};
}  // namespace detail

inline bool CPostingList::Has(Field field) const { return (flags_ & detail::kPostingFieldPresent[field]) != 0; }

inline bool CPostingList::IsConstant(Field field) const {
  return Has(field) && (flags_ & detail::kPostingFieldConstant[field]) != 0;
}

[[gnu::always_inline]] inline void CPostingList::ReadHit(std::uint32_t i, std::uint32_t* position, std::uint32_t* length,
                                  std::uint32_t* language, std::uint32_t* field, std::uint32_t* nameId,
                                  std::uint32_t* subPosition, std::uint32_t* subLength) {
  // A record wholly inside the window is read field after field from its
  // bytes; the bounds were checked once for the record.
  std::uint64_t at = 0;
  const std::uint8_t* bytes = bits_ != nullptr && documentIndex_ < documentCount_ && !InMemory()
                                  ? bits_->WindowHolding(RecordStart(i), recordBits_, at)
                                  : nullptr;
  if (bytes == nullptr) {
    std::uint32_t* const outputs[kFieldCount] = {length, language, field, nameId, subPosition, subLength};
    ReadHitSlowly(i, position, outputs);
    return;
  }
  if (position != nullptr) {
    const std::uint32_t stored = CPackedBitBuffer::ExtractBits(bytes, at, positionWidth_);
    if (!(flags_ & kPositionDeltas)) {
      *position = stored;
    } else if (static_cast<std::int64_t>(i) == summedHit_ + 1) {
      // The next hit after the one summed last: the common, forward read.
      positionSum_ = (summedHit_ < 0 ? 0 : positionSum_) + stored;
      summedHit_ = i;
      *position = positionSum_;
    } else {
      *position = HitPosition(i);
    }
  }
  // Every field is read before any is stored: an output may be any
  // 32-bit word, so a store between reads would make the compiler load the
  // layout again. Six straight reads at every optimisation level, not a loop.
  std::uint32_t values[kFieldCount];
#pragma GCC unroll 6
  for (int f = 0; f < kFieldCount; ++f)
    values[f] = constants_[f] | CPackedBitBuffer::ExtractBits(bytes, at + offsets_[f], widths_[f]);
  if (length != nullptr) *length = values[kLength];
  if (language != nullptr) *language = values[kLanguage];
  if (field != nullptr) *field = values[kFieldNumber];
  if (nameId != nullptr) *nameId = values[kNameId];
  if (subPosition != nullptr) *subPosition = values[kSubPosition];
  if (subLength != nullptr) *subLength = values[kSubLength];
}

// The entry's posting list, read on first use from the index's start plus
// the entry's position; the file's position is kept.
CPostingList& OpenPostings(const CIndex& index, CIndexFile& file, CPostingsEntry& entry);
// A new reader of the entry's postings for one query leaf, kept with the
// entry: a copy of a list made without a file (standing where that list
// stands), else read afresh from the file at its first document. Null
// without either. The file's position is kept.
CPostingList* OpenPostingsReader(const CIndex& index, CIndexFile* file, CPostingsEntry& entry);

}  // namespace SearchUtil
