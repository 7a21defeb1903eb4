/*
 * Finds the span of text that belongs to a scripture reference in list n of "STAX". Two lists are
 * kept in memory: the header records hold a key offset and a span, and the key list holds the
 * references those offsets point to. A search settles on a record number, then ReadIndexHdr and
 * GetScripture fetch its span and its reference. GetClosestOffsets builds on
 * GetClosestOffsetsInBook and compares the stored references around the result to settle the final
 * record. The scheme read with the header must be known before keys are read or compared.
 */
#include "indexes/scripture/scr_to_article_index.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/log/log.h"
#include "files/input/read_values.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/base/list_part_file.h"
#include "indexes/bsearch/hdr_search.h"
#include "refs/scr/scr_schemes.h"

namespace indexes {
namespace {

constexpr riff::Tag kScrToArticleIndexListTag = riff::makeTag("STAX");
constexpr riff::Tag kMapForm = riff::makeTag("smap");
constexpr riff::Tag kScrToArticleIndexInfoTag = riff::makeTag("info");

// Scripture comparison: another scheme (-2) sorts below.
bool Below(const refs::CScr& a, const refs::CScr& b) { return a.CompareValues(b) < 0; }
bool Above(const refs::CScr& a, const refs::CScr& b) { return a.CompareValues(b) > 0; }

}  // namespace

void CScrToArticleIndex::SetPath(std::string_view parentPath) {
  path_ = riff::makeChunkPath(parentPath, kScrToArticleIndexListTag, 0, static_cast<std::size_t>(indexNumber_));
}

std::int32_t CScrToArticleIndex::ReadInfo(input::File& input) {
  const std::int32_t version = CIndexBase::ReadInfo(input);
  // The scheme name follows the base's values as a 16-bit length and that many bytes, with no
  // terminator read. The length is checked against the input before the string is sized by it.
  const auto length = input::ReadValue<std::uint16_t>(input);
  input::CheckItemCount(input, length, 1);
  std::string name(length, '\0');
  input.readBytes(name.data(), name.size());
  schemeName_ = std::move(name);
  scheme_ = refs::FindScheme(schemeName_);
  return version;
}

void CScrToArticleIndex::ReadHeaderWords(input::File& /*input*/) { VESTAMAR_PORT_NOTICE(); }

void CScrToArticleIndex::Load(input::File& input, std::int32_t indexNumber) {
  keys_.reset();
  headers_.reset();
  const auto tree = ReadIndexTree(input);
  const riff::Chunk* list = FindIndexList(*tree, riff::makeChunkPath("\\", kScrToArticleIndexListTag, 0, indexNumber));
  const riff::Chunk* keys = list != nullptr ? FindListPart(*list, kKeyListTag) : nullptr;
  // Without keys no record can be tied to a reference, so the index stays unloaded and the header
  // list is not read either.
  if (keys == nullptr) return;
  keys_ = LoadListPart(input, *keys);
  SetLoaded();
  if (const riff::Chunk* headers = FindListPart(*list, kHeaderListTag)) headers_ = LoadListPart(input, *headers);
}

void CScrToArticleIndex::Open(CIndexInfo* owner, input::File* input, std::string_view parentPath,
                              std::int32_t indexNumber, input::File* alternative) {
  Close();
  SetOwnerAndInput(owner, input);
  ReadOpenHeader(input, parentPath, indexNumber, alternative);
  // The member is passed because it is the number ReadOpenHeader settled on, which need not be the
  // parameter when an alternative source is given.
  if (input != nullptr) Load(*input, indexNumber_);
}

void CScrToArticleIndex::Close() {
  scheme_ = nullptr;
  keys_.reset();
  headers_.reset();
  Unload();
}

bool CScrToArticleIndex::ReadIndexHdr(std::int32_t r, ScrSpanRecord& out) {
  if (headers_ == nullptr) return false;
  // This moves the read position of the shared header copy, so seek and read belong together.
  SeekRecord(*headers_, r, kRecordSize);
  std::array<std::int32_t, 5> values{};
  headers_->readFourByteItems(values.data(), values.size());
  out.record = r;
  out.keyOffset = values[0];
  out.startArticle = values[1];
  out.startOffset = values[2];
  out.endArticle = values[3];
  out.endOffset = values[4];
  return true;
}

bool CScrToArticleIndex::GetScriptureAtKeyPos(std::int32_t keyOffset, refs::CScr& out) {
  if (keys_ == nullptr) return false;
  // keyOffset is a byte position in the key list, hence the record size of 1.
  SeekRecord(*keys_, keyOffset, 1);
  refs::CScr read;
  // The scheme is set first because the read relies on the object's own; reading into a local
  // leaves out untouched on failure.
  read.SetScheme(scheme_);
  // The reader refuses a field count of 0 or above 64 (and logs it).
  if (!read.ReadFromFile(*keys_, 0)) return false;
  out = std::move(read);
  return true;
}

bool CScrToArticleIndex::GetScripture(std::int32_t r, refs::CScr& out) {
  ScrSpanRecord record;
  // Two steps lead to the reference: record r gives the key offset, and the key list gives the
  // reference stored there.
  return ReadIndexHdr(r, record) && GetScriptureAtKeyPos(record.keyOffset, out);
}

bool CScrToArticleIndex::GetOffsetsInRange(const refs::CScr& reference, std::int32_t lo, std::int32_t hi,
                                           ScrSpanRecord& out) {
  CScrToArticleHdrSearch search;
  search.Init(scheme_, version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> found{};
  const std::int32_t r = search.SearchRange(reference, lo, hi, found.data());
  // The record number is set on a miss too, where it is negative; the span is filled only from the
  // header copy.
  out.record = r;
  return r >= 0 && ReadIndexHdr(r, out);
}

bool CScrToArticleIndex::GetOffsets(const refs::CScr& reference, ScrSpanRecord& out) {
  // A damaged "info" may claim any count, the most negative one included.
  if (headerCount_ <= 0) {
    out.record = -1;
    return false;
  }
  return GetOffsetsInRange(reference, 0, headerCount_ - 1, out);
}

bool CScrToArticleIndex::ReadScriptureMap(CScrToIndexEntryMap& map) {
  if (input_ == nullptr) return false;
  // The tree and the map are read anew on every call, so each closest search pays for both.
  const auto tree = ReadIndexTree(*input_);
  const auto found = tree->find(kScrToArticleIndexListTag, kMapForm);
  if (found == tree->end()) return false;
  input::Range range = riff::chunkRange(*input_, *found);
  map.Read(range);
  return true;
}

bool CScrToArticleIndex::GetClosestOffsetsInBook(const refs::CScr& reference, ScrSpanRecord& out) {
  if (headerCount_ <= 0) return false;
  std::int32_t lo = 0;
  std::int32_t hi = headerCount_ - 1;
  CScrToIndexEntryMap map;
  std::int32_t first = 0;
  std::int32_t count = 0;
  // The first field of the reference is the key of the map. When the map or the key is missing,
  // the whole list is searched.
  if (ReadScriptureMap(map) && map.Lookup(reference.GetField(0), first, count)) {
    // One record beyond the book on each side, so that a reference before
    // the book's first key or after its last still finds a neighbour.
    lo = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{first} - 1));
    // A run with first 20 and count 5 holds records 20 to 24, so 19 to 25 are searched, within the
    // list. The 64-bit sum cannot overflow.
    hi = static_cast<std::int32_t>(std::min<std::int64_t>(hi, std::int64_t{first} + count));
  }
  CClosestScrToArticleHdrSearch search;
  search.Init(scheme_, version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> found{};
  const std::int32_t r = search.SearchClosest(reference, lo, hi, found.data());
  out.record = r < 0 ? 0 : r;
  ReadIndexHdr(out.record, out);
  return true;
}

bool CScrToArticleIndex::GetClosestOffsets(const refs::CScr& reference, ScrSpanRecord& out, bool preferFollowing) {
  const std::int32_t d = headerCount_;
  refs::CScr key = reference;
  // The map lookup asks for field 0, so an empty reference is searched as a single 0; the
  // comparisons further down still use the reference as given.
  if (key.GetFieldCount() == 0) key.AppendField(0);
  ScrSpanRecord closest;
  if (!GetClosestOffsetsInBook(key, closest)) return false;
  const std::int32_t r = closest.record;
  refs::CScr found;
  GetScripture(r, found);
  // A result above the reference is refused, except at record 0, which also serves a reference
  // that comes before the whole list.
  if (r > 0 && Below(reference, found)) return false;
  if (r == d - 2) {
    // The walk back never lands on the last record: a reference after it
    // arrives here, one record short.
    refs::CScr last;
    GetScripture(d - 1, last);
    // With 5 records the search can stop at record 3; record 4 is taken when the reference lies
    // above both. The last test also demands that the two keys ascend.
    if (Above(reference, found) && Above(reference, last) && Above(last, found)) {
      ReadIndexHdr(d - 1, closest);
      out = closest;
      return true;
    }
  }
  // An exact match is never moved, and the last record has no follower to prefer.
  if (preferFollowing && Above(reference, found) && r < d - 1) {
    refs::CScr next;
    GetScripture(r + 1, next);
    // The first field that is not equal in all three decides. For 1, 4, 7 between 1, 3, 20 and 1,
    // 4, 9 that is the second field: only the next record has the 4, so it wins. Between 1, 4, 5
    // and 1, 4, 9 the third field matches neither, and the earlier record stays.
    for (int i = 0; i < reference.GetFieldCount(); ++i) {
      const std::uint32_t value = reference.GetField(i);
      if (found.GetField(i) == value && next.GetField(i) == value) continue;
      if (next.GetField(i) == value) ReadIndexHdr(r + 1, closest);
      break;
    }
  }
  out = closest;
  return true;
}

}  // namespace indexes
