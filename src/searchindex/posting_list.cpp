/*
 * Walks a term's postings one document block at a time, from packed bits in a file or from plain
 * words in memory. ReadHead turns the list's head into field widths, constants and bit offsets;
 * EnterBlock then loads a document's number and hit count, and hits are located by multiplying the
 * record size. A block's end is known only from its hit count, so NextDocument moves forward and
 * never back. Window fills move the shared file's position, which is why the opening functions and
 * the copy constructor save it.
 */
#include "searchindex/posting_list.h"

#include "searchindex/postings_entry.h"

#include "searchindex/format_error.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"

namespace SearchUtil {
namespace {

// Widths read with 5 bits are at most 31, so they stay under the bit buffer's limit of 32.
constexpr unsigned kWidthBits = 5;

// Widths and constants are stored with language before length.
constexpr int kStoredOrder[] = {1, 0, 2, 3, 4, 5};

// An index without a manager is read as the latest version, with its counts as varints ahead of
// the packed data.
std::uint16_t FormatVersion(const CIndex& index) {
  const CIndexManager* manager = index.GetIndexManager();
  return manager != nullptr ? manager->Version() : CIndexManager::kLatestVersion;
}

std::uint16_t LevelCount(const CIndex& index) {
  const CIndexManager* manager = index.GetIndexManager();
  return manager != nullptr ? manager->LevelCount() : 1;
}

}  // namespace

// file_ has to be set before ReadHead, because the window built there is filled through it at
// once.
CPostingList::CPostingList(const CIndex& index, CIndexFile& file) : index_(&index), file_(&file) {
  ReadHead(file);
}

CPostingList::CPostingList(const CIndex& index) : index_(&index) {
  const std::uint8_t options = index.GetOptions();
  // These three fields are kept whatever the options say. Options 0x05 add length and the feature
  // bit, giving flags 0xA8C0 and records of five words. No constant bit is set, so each present
  // field is stored in the record.
  flags_ = kHasNameId | kHasSubPosition | kHasSubLength;
  if (options & 0x04) flags_ |= kHasLength;
  if (options & 0x02) flags_ |= kHasLanguage;
  if (options & 0x08) flags_ |= kHasField;
  if (options & 0x01) flags_ |= kFeature;
  levelCounts_.assign(LevelCount(index), 0);
  LayOutWords();
}

CPostingList::CPostingList(const CPostingList& other) : index_(other.index_), file_(other.file_) {
  flags_ = other.flags_;
  // The bit window cannot be shared, since its callback holds a pointer to the other list. Reading
  // the head again builds a window tied to this list, along with the widths, constants and
  // offsets.
  if (file_ != nullptr) {
    const std::uint32_t resume = file_->Tell();
    file_->SeekTo(other.listPosition_);
    ReadHead(*file_);
    file_->SeekTo(resume);
  }
  // ReadHead left this list at its first document, so the reader's place is copied after it.
  // positionSum_ and summedHit_ belong together and to the block at blockPosition_.
  levelCounts_ = other.levelCounts_;
  total_ = other.total_;
  documentCount_ = other.documentCount_;
  blockPosition_ = other.blockPosition_;
  documentIndex_ = other.documentIndex_;
  currentDocument_ = other.currentDocument_;
  previousDocument_ = other.previousDocument_;
  hitCount_ = other.hitCount_;
  positionSum_ = other.positionSum_;
  summedHit_ = other.summedHit_;
  words_ = other.words_;
  wordBlock_ = other.wordBlock_;
  lastAppended_ = other.lastAppended_;
  LayOutWords();
}

CPostingList::~CPostingList() = default;

// With only name id, sub-position and sub-length stored, their offsets are 1, 2 and 3 and a record
// takes 4 words. A field that is not stored gets the offset of the next stored one, but
// ReadHitSlowly answers it before using the offset.
void CPostingList::LayOutWords() {
  wordsPerRecord_ = 1;  // the position
  for (int f = 0; f < kFieldCount; ++f) {
    const auto field = static_cast<Field>(f);
    wordOffsets_[field] = wordsPerRecord_;
    if (Stored(field)) ++wordsPerRecord_;
  }
}

// Leaves the file wherever the read ended, so code sharing the file must seek before its own
// reads. userData is the list itself, which must therefore stay at its address while the window
// exists.
std::uint32_t CPostingList::Fill(std::uint8_t* window, std::uint32_t byteOffset, std::uint32_t byteCount,
                                 void* userData) {
  auto& list = *static_cast<CPostingList*>(userData);
  list.file_->SeekTo(list.dataStart_ + byteOffset);
  list.file_->ReadBytes(window, byteCount);
  return byteCount;
}

void CPostingList::ReadHead(CIndexFile& file) {
  listPosition_ = file.Tell();
  flags_ = input::ReadValue<std::uint16_t>(file.Input());
  const std::uint16_t levels = LevelCount(*index_);
  levelCounts_.assign(levels, 0);
  documentCount_ = 0;
  currentDocument_ = 0;
  // An unpacked list ends here with no bit window; a null bits_ is what later calls take as
  // nothing to read.
  if (!(flags_ & kPacked)) return;

  const bool version1 = FormatVersion(*index_) <= 1;
  if (!version1) {
    file.ReadVarUInt(documentCount_);
    input::CheckItemCount(file.Input(), levels, 1);
    for (std::uint32_t& count : levelCounts_) file.ReadVarUInt(count);
    file.ReadVarUInt(total_);
  }
  file.ReadVarUInt(dataBytes_);
  input::CheckItemCount(file.Input(), dataBytes_, 1);
  // Must be set before the window is made, as its constructor calls Fill, which adds dataStart_ to
  // the offset.
  dataStart_ = file.Tell();
  bits_ = std::make_unique<CStreamingPackedBitBuffer>(&CPostingList::Fill, this, dataBytes_, kWindowBytes);
  // The first fill left the file inside the packed data; this moves it behind the list.
  file.SeekTo(dataStart_ + dataBytes_);

  CStreamingPackedBitBuffer& bits = *bits_;
  bits.Seek(0, 0);
  bits.Read(positionWidth_, kWidthBits);
  // The bits carry no field tags, so the order and the presence test must match the stored form
  // exactly. With name id as the one present field, the widths take 4 * 5 = 20 bits: position,
  // name id, document, hit count.
  for (const int stored : kStoredOrder) {
    const auto field = static_cast<Field>(stored);
    widths_[field] = 0;
    if (Has(field)) bits.Read(widths_[field], kWidthBits);
  }
  bits.Read(documentWidth_, kWidthBits);
  bits.Read(hitCountWidth_, kWidthBits);
  for (const int stored : kStoredOrder) {
    const auto field = static_cast<Field>(stored);
    constants_[field] = 0;
    if (IsConstant(field)) bits.Read(constants_[field], widths_[field]);
  }
  // In version 1 the counts sit in the bit stream between the constants and the first block, so
  // they must be read here even if unused.
  if (version1) {
    for (std::uint32_t& count : levelCounts_) count = ReadGammaCode(bits);
    if (!levelCounts_.empty()) documentCount_ = levelCounts_[0];
    total_ = ReadGammaCode(bits);
  }
  // Runs after the constants are read, because it clears the widths they needed. With position 10
  // bits, length constant, language 4 and name id 6, the offsets are 10 for language and 14 for
  // name id, and a record is 20 bits.
  recordBits_ = positionWidth_;
  for (int f = 0; f < kFieldCount; ++f) {
    const auto field = static_cast<Field>(f);
    offsets_[field] = recordBits_;
    if (Stored(field)) recordBits_ += widths_[field];
    // A field the records do not hold reads as no bits inside the record,
    // joined to its constant (0 when absent): ReadHit reads every field alike.
    else widths_[field] = 0;
  }
  // From here on blocks are read by absolute position, and blockPosition_ alone tracks the
  // reader's place.
  blockPosition_ = bits.Tell();
  documentIndex_ = 0;
  previousDocument_ = 0;
  EnterBlock(true);
}

void CPostingList::EnterBlock(bool first) {
  // Position differences restart in each block, so a sum from the previous document must not carry
  // over.
  positionSum_ = 0;
  summedHit_ = -1;
  hitCount_ = 0;
  if (InMemory() && documentIndex_ < documentCount_) {
    // AppendDocument stores whole blocks only.
    currentDocument_ = words_[wordBlock_];
    hitCount_ = words_[wordBlock_ + 1];
    return;
  }
  if (bits_ == nullptr || documentIndex_ >= documentCount_) {
    // An empty list shows document 0, not kNoDocument; DocumentCount() tells it apart from a list
    // whose first document is 0.
    currentDocument_ = first ? 0 : kNoDocument;
    return;
  }
  const std::uint32_t number = ReadBits(blockPosition_, documentWidth_);
  const std::uint32_t hits = ReadBits(blockPosition_ + documentWidth_, hitCountWidth_);
  // Checked before the hit count is accepted. With 10 data bytes, records starting at bit 32 and
  // 12 bits each, 4 hits end at bit 80 and pass; 5 would end at 92 and throw.
  const std::uint64_t end = RecordStart(0) + std::uint64_t{hits} * recordBits_;
  SEARCHINDEX_FORMAT_CHECK(end <= std::uint64_t{dataBytes_} * 8, "a document's hits run past the posting list");
  // The first number is absolute and later ones add to the one before: 7 followed by a stored 3 is
  // document 10.
  currentDocument_ = (flags_ & kDocumentDeltas) && !first ? previousDocument_ + number : number;
  hitCount_ = hits;
}

void CPostingList::NextDocument() {
  if (InMemory() && documentIndex_ < documentCount_) {
    // The word after the last record starts the next block: from word 0, 3 hits of 4 words lead to
    // 0 + 2 + 12 = 14. It needs the old hit count, which EnterBlock resets. Past the last document
    // this is the end of words_, where AppendDocument puts the next block.
    wordBlock_ = WordRecord(hitCount_);
    ++documentIndex_;
    EnterBlock(false);
    return;
  }
  if (bits_ == nullptr || documentIndex_ >= documentCount_) return;
  // Saved before EnterBlock overwrites it, as the next number may be a difference from it.
  previousDocument_ = currentDocument_;
  blockPosition_ = RecordStart(0) + std::uint64_t{hitCount_} * recordBits_;
  ++documentIndex_;
  EnterBlock(false);
}

std::uint32_t CPostingList::LevelDocumentCount(std::uint32_t level) const {
  return level < levelCounts_.size() ? levelCounts_[level] : 0;
}

// Uses the same bits as the index's options byte, so a list made from options 0x05 answers 5.
std::uint32_t CPostingList::Features() const {
  return ((flags_ & kFeature) ? 1u : 0u) | ((flags_ & kHasLanguage) ? 2u : 0u) |
         ((flags_ & kHasLength) ? 4u : 0u) | ((flags_ & kHasField) ? 8u : 0u);
}

// With stored differences 5, 3, 4, hit 2 gives 12; asking for hit 0 next subtracts 4 and 3 and
// gives 5. Asking for the same hit again runs no loop. The arithmetic is modulo 2^32, so stepping
// back exactly undoes stepping forward.
std::uint32_t CPostingList::HitPosition(std::uint32_t i) {
  if (!(flags_ & kPositionDeltas)) return ReadBits(RecordStart(i), positionWidth_);
  // The sum follows the hit asked for: forward by adding, back by subtracting.
  if (summedHit_ < 0) {
    positionSum_ = 0;
    for (std::uint32_t k = 0; k <= i; ++k) positionSum_ += ReadBits(RecordStart(k), positionWidth_);
  } else if (i > summedHit_) {
    for (auto k = static_cast<std::uint32_t>(summedHit_) + 1; k <= i; ++k)
      positionSum_ += ReadBits(RecordStart(k), positionWidth_);
  } else {
    for (auto k = i + 1; k <= static_cast<std::uint32_t>(summedHit_); ++k)
      positionSum_ -= ReadBits(RecordStart(k), positionWidth_);
  }
  summedHit_ = i;
  return positionSum_;
}

void CPostingList::ReadHitSlowly(std::uint32_t i, std::uint32_t* position,
                                 std::uint32_t* const (&outputs)[kFieldCount]) {
  const bool readable = bits_ != nullptr && documentIndex_ < documentCount_;
  // A list without a file answers only hits it holds: the words end there.
  const bool held = InMemory() && documentIndex_ < documentCount_ && i < hitCount_;
  if (held) {
    if (position != nullptr) *position = words_[WordRecord(i)];
  } else if (position != nullptr) {
    *position = readable ? HitPosition(i) : 0;
  }
  for (int f = 0; f < kFieldCount; ++f) {
    if (outputs[f] == nullptr) continue;
    const auto which = static_cast<Field>(f);
    // Absence and constants are settled from the flags first, so a constant is returned even when
    // no document is current. The outputs must come in the order of the Field enum.
    if (!Has(which)) *outputs[f] = 0;
    else if (IsConstant(which)) *outputs[f] = constants_[which];
    else if (held)
      *outputs[f] = words_[WordRecord(i) + wordOffsets_[which]];
    else if (readable)
      *outputs[f] = ReadBits(RecordStart(i) + offsets_[which], widths_[which]);
    else
      *outputs[f] = 0;
  }
}

bool CPostingList::AppendDocument(std::uint32_t number, std::span<const Hit> hits) {
  // kNoDocument marks the end of the list, so it cannot be a document's number, and the count must
  // still have room to grow.
  if (!InMemory() || number == kNoDocument || documentCount_ == kNoDocument) return false;
  // The count is tested first so that document 0 can be the first one, since lastAppended_ also
  // starts at 0.
  if (documentCount_ > 0 && number <= lastAppended_) return false;
  if (hits.size() > 0xFFFFFFFFu) return false;
  std::vector<std::uint32_t> block;
  block.reserve(2 + hits.size() * wordsPerRecord_);
  block.push_back(number);
  block.push_back(static_cast<std::uint32_t>(hits.size()));
  for (const Hit& hit : hits) {
    // In record order.
    const std::uint32_t fields[kFieldCount] = {hit.length, hit.language,    hit.field,
                                               hit.nameId, hit.subPosition, hit.subLength};
    // Positions are stored as given, with no differences, and the fields follow in the order
    // LayOutWords assumes.
    block.push_back(hit.position);
    for (int f = 0; f < kFieldCount; ++f)
      if (Stored(static_cast<Field>(f))) block.push_back(fields[f]);
  }
  words_.insert(words_.end(), block.begin(), block.end());
  lastAppended_ = number;
  ++documentCount_;
  // True when the reader stood at the end before this call; wordBlock_ already points at the new
  // block, so it can be entered directly.
  if (documentIndex_ == documentCount_ - 1) EnterBlock(documentIndex_ == 0);
  return true;
}

CPostingList& OpenPostings(const CIndex& index, CIndexFile& file, CPostingsEntry& entry) {
  if (entry.postings == nullptr) {
    // The dictionary walk that asked goes on from where it was.
    const input::PositionGuard resume(file.Input());
    file.SeekTo(std::uint64_t{index.GetOffset()} + entry.position);
    // If reading throws, the entry stays without a list and the next call tries again. Later
    // callers share this one list and its current document.
    entry.postings = std::make_shared<CPostingList>(index, file);
  }
  return *entry.postings;
}

CPostingList* OpenPostingsReader(const CIndex& index, CIndexFile* file, CPostingsEntry& entry) {
  std::shared_ptr<CPostingList> reader;
  if (entry.postings != nullptr && entry.postings->InMemory()) {
    // The copy has its own words, so documents appended to the entry's list later do not appear in
    // it.
    reader = std::make_shared<CPostingList>(*entry.postings);
  } else if (file != nullptr) {
    const input::PositionGuard resume(file->Input());
    file->SeekTo(std::uint64_t{index.GetOffset()} + entry.position);
    reader = std::make_shared<CPostingList>(index, *file);
  } else {
    return nullptr;
  }
  // The entry shares ownership, so the returned pointer stays valid while the entry keeps this
  // reader.
  entry.readers.push_back(reader);
  return reader.get();
}

}  // namespace SearchUtil
