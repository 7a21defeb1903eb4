/*
 * Looks up phrases in a phrase index and reads their headers, key texts and letter map. A header
 * record leads to its key: ReadHeader gets the key offset, ReadKeyText reads the bytes there, and
 * GetKey joins the two. FindKey and FindKeysWithPrefix leave the searching to header search
 * objects set up with this index's state. Open must run first, since both answer "nothing found"
 * without an input or headers.
 */
#include "indexes/phrase/phrase_index.h"

#include <algorithm>
#include <array>

#include "files/io/exceptions.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/bsearch/hdr_search.h"

namespace indexes {
namespace {

constexpr riff::Tag kListTag = riff::makeTag("PIDX");
constexpr riff::Tag kLetterMapTag = riff::makeTag("lmap");
// Every phrase index reads the first list of the tag, whatever its slot.
constexpr std::string_view kFirstListPath = "\\PIDX";

std::int32_t ReadI32(const std::uint8_t* at) {
  // Little-endian whatever the host: 10 27 00 00 gives 10000. The bytes are widened to unsigned
  // first, so shifting the top one by 24 cannot overflow a signed int.
  return static_cast<std::int32_t>(std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                                   std::uint32_t{at[3]} << 24);
}

// Index x record size, as the 32-bit field it is stored in.
std::int32_t ByteOffset(std::int32_t index) {
  // Multiplied unsigned, so a large index wraps instead of overflowing.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(index) * std::uint32_t{CPhraseIndex::kRecordSize});
}

}  // namespace

void CPhraseIndex::SetPath(std::string_view parentPath) {
  path_ = riff::makeChunkPath(parentPath, kListTag, static_cast<riff::Tag>(languageSlot_), 0);
}

void CPhraseIndex::Open(CIndexInfo* owner, input::File* input, std::uint16_t languageId, std::string_view parentPath,
                        input::File* alternative) {
  Init(owner, input, languageId);
  SetPath(parentPath);
  ReadOpeningHeader(input, alternative);
}

bool CPhraseIndex::FindKey(const CLString& key, PhraseHeader& found) {
  if (headerCount_ <= 0 || input_ == nullptr) return false;
  CPhraseHdrSearch search;
  search.Init(languageId_, languageSlot_, version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> record{};
  const std::int32_t index = search.SearchAll(key, record.data());
  // `found` is written only after a hit, so a failed search leaves it as it was.
  if (index < 0) return false;
  found.index = index;
  // The record holds the key offset at 0 and the hit values at 4 and 8; the byte offset is not
  // stored but worked out from the index.
  found.keyOffset = ReadI32(record.data());
  found.byteOffset = ByteOffset(index);
  found.firstHitValue = ReadI32(record.data() + 4);
  found.secondHitValue = ReadI32(record.data() + 8);
  return true;
}

std::vector<std::int32_t> CPhraseIndex::FindKeysWithPrefix(const CLString& prefix, std::int32_t first,
                                                           std::int32_t count) {
  std::vector<std::int32_t> found;
  if (headerCount_ <= 0 || input_ == nullptr || first < 0 || count <= 0 || first >= headerCount_) return found;
  // The last index is inclusive, and the sum is taken in 64 bits so a huge count cannot overflow.
  // With 100 headers, first 90 and count 20, min(110, 100) - 1 gives 99.
  const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{first} + count, headerCount_) - 1);
  CPartialPhraseHdrSearch search;
  search.Init(languageId_, languageSlot_, version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> record{};
  // The search walks back to the first key of the run that begins so.
  const std::int32_t start = search.SearchRange(prefix, first, last, record.data());
  // Also catches a negative answer, as `first` is at least 0 here.
  if (start < first) return found;
  CLString key;
  for (std::int32_t i = start; i <= last && GetKey(i, key); ++i) {
    // Matching keys stand next to each other, so the first one that differs ends the run.
    if (search.CompareKeys(prefix, key) != 0) break;
    found.push_back(i);
  }
  return found;
}

bool CPhraseIndex::ReadHeader(std::int32_t i, std::int32_t& keyOffset, std::int32_t& byteOffset) {
  // Just the key offset is read from the record; on failure `byteOffset` is not set.
  if (!GoToAndRead(kHeaderListTag, 0, i, kRecordSize, keyOffset)) return false;
  byteOffset = ByteOffset(i);
  return true;
}

std::int32_t CPhraseIndex::ReadKeyText(std::int32_t keyOffset, char* buffer, std::int32_t n) {
  if (input_ == nullptr) return -1;
  const auto tree = ReadIndexTree(*input_);
  const riff::Chunk* list = FindIndexList(*tree, kFirstListPath);
  const riff::Chunk* keys = list != nullptr ? FindListPart(*list, kKeyListTag) : nullptr;
  if (keys == nullptr) return -1;
  input::Range range = riff::chunkRange(*input_, *keys);
  // seek refuses an offset past the end with io::OverrunError.
  range.seek(static_cast<io::offset_t>(static_cast<std::uint32_t>(keyOffset)));
  // Reads no more than the chunk still holds: with n 1024 and 40 bytes left, 40. A negative n
  // counts as 0, and the answer is then 0, not the -1 that means no key list.
  const auto count = static_cast<std::size_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(n, 0)), range.length() - range.position()));
  range.readBytes(buffer, count);
  return static_cast<std::int32_t>(count);
}

bool CPhraseIndex::GetKey(std::int32_t i, CLString& key) {
  std::int32_t keyOffset = 0;
  std::int32_t byteOffset = 0;
  // One byte more than is ever read, leaving room for the terminator.
  std::array<char, kMaxKeyBytes + 1> buffer{};
  // A key near the end of "klst" is read up to the end, not 1024 bytes on.
  const std::int32_t read =
      ReadHeader(i, keyOffset, byteOffset) ? ReadKeyText(keyOffset, buffer.data(), kMaxKeyBytes) : -1;
  if (read < 0) {
    key.Empty();
    return false;
  }
  // Closes a key with no zero byte among the bytes read. Otherwise the text ends at the key's own
  // zero, ahead of the following keys that were read along with it.
  buffer[static_cast<std::size_t>(read)] = '\0';
  key.SetText(languageId_, buffer.data());
  return true;
}

void CPhraseIndex::ReadLetterMap(CWCharToIndexEntryMap& map) {
  if (input_ == nullptr) return;
  const auto tree = ReadIndexTree(*input_);
  const riff::Chunk* list = FindIndexList(*tree, kFirstListPath);
  const riff::Chunk* letters = list != nullptr ? FindListPart(*list, kLetterMapTag) : nullptr;
  // Without a letter chunk the map keeps its present entries; once Read starts, they are gone even
  // if the chunk proves truncated.
  if (letters == nullptr) return;
  input::Range range = riff::chunkRange(*input_, *letters);
  map.Read(range);
}

}  // namespace indexes
