/*
 * Maps articles to context names and back, reading the index file at each look-up. From an article
 * the path runs through "coff" to a record number, then through the record's key offset to the
 * text in "klst". From a text, a binary search over the sorted records gives the article. Open has
 * to come first, because the look-ups depend on the input and path it sets.
 */
#include "indexes/context/context_index.h"

#include <algorithm>
#include <cstring>

#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/base/list_part_file.h"
#include "indexes/bsearch/hdr_search.h"

namespace indexes {
namespace {

constexpr riff::Tag kContextIndexTag = riff::makeTag("CIDX");
constexpr riff::Tag kArticleToRecordTag = riff::makeTag("coff");

}  // namespace

void CContextIndex::SetPath(std::string_view parentPath) {
  path_ = riff::makeChunkPath(parentPath, kContextIndexTag, 0, 0);
}

void CContextIndex::Open(CIndexInfo* owner, input::File* input, std::string_view parentPath, input::File* alternative) {
  SetOwnerAndInput(owner, input);
  SetPath(parentPath);
  ReadOpeningHeader(input, alternative);
}

// The result is a record number in "hlst", not a byte offset. Entries take 4 bytes, so the one for
// article 3 starts at byte 12.
std::int32_t CContextIndex::GetContextOffset(std::int32_t a) {
  std::int32_t record = -1;
  // Without "CIDX" or "coff" nothing is read and the answer stays -1.
  GoToAndRead(kArticleToRecordTag, 0, a, 4, record);
  return record;
}

bool CContextIndex::ReadIndexHdr(std::int32_t r, std::uint32_t& keyOffset, std::int32_t& article) {
  if (input_ == nullptr) return false;
  std::optional<input::Range> headers = FindPartRange(kHeaderListTag);
  if (!headers) return false;
  SeekRecord(*headers, r, kHdrRecordSize);
  // Both fields are read into locals first, so a read that throws leaves the caller's outputs
  // unchanged.
  const auto offset = input::ReadValue<std::uint32_t>(*headers);
  const auto owner = input::ReadValue<std::int32_t>(*headers);
  keyOffset = offset;
  article = owner;
  return true;
}

char* CContextIndex::ReadKeyText(std::int32_t r, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return buffer;
  // Emptied before any look-up, so each early return below hands back a terminated text.
  buffer[0] = '\0';
  std::uint32_t keyOffset = 0;
  std::int32_t article = 0;
  if (!ReadIndexHdr(r, keyOffset, article)) return buffer;
  std::optional<input::Range> texts = FindPartRange(kKeyListTag);
  // An offset at or past the end is turned away here, which also keeps the unsigned subtraction
  // below from wrapping.
  if (!texts || keyOffset >= texts->length()) return buffer;
  // One byte is kept for the terminator: a text without its 0 byte still
  // ends inside the caller's buffer.
  const std::uint64_t bytes =
      std::min<std::uint64_t>(std::uint64_t(capacity) - 1, std::uint64_t{texts->length()} - keyOffset);
  texts->seek(keyOffset);
  // The copy may run on into the keys that follow; the text's own 0 byte ends it for C string
  // readers. With capacity 256 and 40 bytes left in "klst", 40 bytes are read and the terminator
  // lands in buffer[40].
  texts->readBytes(buffer, static_cast<std::size_t>(bytes));
  buffer[bytes] = '\0';
  return buffer;
}

char* CContextIndex::GetContextText(std::int32_t a, char* buffer, int capacity) {
  const std::int32_t record = GetContextOffset(a);
  if (record < 0) {
    if (buffer != nullptr && capacity > 0) buffer[0] = '\0';
    return buffer;
  }
  return ReadKeyText(record, buffer, capacity);
}

bool CContextIndex::FindContext(const char* text, std::uint32_t& keyOffset, std::int32_t& article) {
  std::int32_t record = -1;
  return FindContext(text, keyOffset, article, record);
}

bool CContextIndex::FindContext(const char* text, std::uint32_t& keyOffset, std::int32_t& article,
                                std::int32_t& record) {
  if (text == nullptr) return false;
  CContextHdrSearch search(CbDiskBSearch::kWindowSize);
  search.Init(version_, headerCount_, path_, input_);
  // Has to follow Init, which clears the shared locator.
  search.ShareList(ListParts());
  std::uint8_t found[kHdrRecordSize] = {};
  const std::int32_t index = search.SearchAll(text, found);
  if (index < 0) return false;
  input::MemFile<util::op::Noop> fields(found, kHdrRecordSize);
  // The outputs are written only after a match; on a miss they keep the caller's values.
  keyOffset = input::ReadValue<std::uint32_t>(fields);
  article = input::ReadValue<std::int32_t>(fields);
  record = index;
  return true;
}

}  // namespace indexes
