/*
 * Finds a numbered list of references and hands them out one by one. FindNumber gets the list's
 * count and offset by binary search, Find places a reader at that offset in "hits", and NextHit
 * draws from the reader until the count is used up. NextHit gives nothing until a Find has
 * succeeded.
 */
#include "indexes/crossref/xref_index.h"

#include <array>

#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/bsearch/value_search.h"

namespace indexes {
namespace {

constexpr riff::Tag kListTag = riff::makeTag("XIDX");
constexpr riff::Tag kHitsTag = riff::makeTag("hits");

}  // namespace

void CXRefIndex::SetPath(std::string_view parentPath) { path_ = riff::makeChunkPath(parentPath, kListTag, 0, 0); }

void CXRefIndex::Open(CIndexInfo* owner, input::File* input, std::string_view parentPath, input::File* alternative) {
  SetOwnerAndInput(owner, input);
  SetPath(parentPath);
  ReadOpeningHeader(input, alternative);
  SetLoaded();
}

bool CXRefIndex::FindNumber(std::int32_t number, XRefList& found) {
  if (headerCount_ <= 0 || input_ == nullptr) return false;
  CXRefHdrSearch search;
  search.Init(version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> record{};
  // On a miss the function returns before touching found.
  if (search.SearchAll(number, record.data()) < 0) return false;
  input::MemFile<util::op::Noop> fields(record.data(), kRecordSize);
  found.number = input::ReadValue<std::int32_t>(fields);
  found.refCount = input::ReadValue<std::int32_t>(fields);
  found.listOffset = input::ReadValue<std::uint32_t>(fields);
  return true;
}

bool CXRefIndexHits::Find(std::int32_t number) {
  auto* index = static_cast<CXRefIndex*>(index_);
  XRefList list;
  if (index == nullptr || !index->FindNumber(number, list)) return false;
  // The new list is read aside and taken only once its start has been read.
  std::optional<input::Range> reader;
  std::int32_t leadingWord = leadingWord_;
  if (index->GetInput() != nullptr) {
    reader = index->FindPartRange(kHitsTag);
    if (reader) {
      reader->seek(list.listOffset);
      // This read also moves the reader to the first reference: for list offset 100 the word fills
      // bytes 100 and 101, and the references start at 102.
      leadingWord = input::ReadValue<std::uint16_t>(*reader);
    }
  }
  number_ = number;
  listOffset_ = list.listOffset;
  refCount_ = list.refCount;
  remaining_ = list.refCount;
  leadingWord_ = leadingWord;
  reader_ = std::move(reader);
  current_.SetNumber(0);
  return true;
}

const refs::CRef* CXRefIndexHits::NextHit() {
  // Covers both no open list and one already ended; a negative stored count ends up here too. With
  // a count of 2, two calls give references and the third sets -1.
  if (remaining_ < 0) return nullptr;
  // Without "hits" a found number has no references to give.
  if (remaining_ == 0 || !reader_) {
    remaining_ = -1;
    reader_.reset();
    return nullptr;
  }
  // Counted down before the read, so a read that throws still uses up its reference.
  --remaining_;
  current_.SetNumber(input::ReadValue<std::uint16_t>(*reader_));
  // Points into this object: the next NextHit or successful Find overwrites the value, so a caller
  // that keeps it must copy it.
  return &current_;
}

}  // namespace indexes
