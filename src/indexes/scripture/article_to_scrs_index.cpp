/*
 * Goes from an article to the scripture references of its text, and from a text position to the
 * reference covering it. Open reads the header of list number n and copies its 12-byte records; a
 * search yields a record number, and ReadIndexHdr takes the values from the copy.
 * CArticleToScrsIndexHits turns one record into a stream: Start sets the count and scheme,
 * LoadHits opens the expanded block, and Next reads one reference per call.
 * GetScriptureForPosition joins the two, asking the paired index for the span of a reference.
 */
#include "indexes/scripture/article_to_scrs_index.h"

#include <array>
#include <utility>

#include "core/log/log.h"
#include "files/expanded/stcomp_file.h"
#include "files/input/read_values.h"
#include "files/io/describe_load_error.h"
#include "files/io/exceptions.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/base/list_part_file.h"
#include "indexes/bsearch/value_search.h"
#include "indexes/scripture/scr_to_article_index.h"

namespace indexes {
namespace {

constexpr riff::Tag kArticleToScrsIndexListTag = riff::makeTag("ATSX");
constexpr riff::Tag kHitsTag = riff::makeTag("hits");
// The hit data starts after the first bytes of "hits".
constexpr io::offset_t kSkippedHitBytes = 2;

// Record 5 gives 60. The unsigned product wraps for a huge record number, where a signed one would
// be undefined.
std::int32_t ByteOffset(std::int32_t record) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(record) *
                                   std::uint32_t{CArticleToScrsIndex::kRecordSize});
}

using Position = std::pair<std::int32_t, std::int32_t>;  // article, offset

}  // namespace

// --- CArticleToScrsIndex ---

void CArticleToScrsIndex::SetPath(std::string_view parentPath) {
  path_ = riff::makeChunkPath(parentPath, kArticleToScrsIndexListTag, 0, static_cast<std::size_t>(indexNumber_));
}

void CArticleToScrsIndex::Unload() {
  headers_.reset();
  CIndexBase::Unload();
}

void CArticleToScrsIndex::ReadHeaderWords(input::File& input) {
  CIndexBase::ReadHeaderWords(input);
  // The number has to be read before SetPath runs, because the path is built from it;
  // ReadOpenHeader keeps that order for an alternative source.
  indexNumber_ = input::ReadValue<std::uint16_t>(input);
}

void CArticleToScrsIndex::Load(input::File& input, std::int32_t indexNumber) {
  headers_.reset();
  // The tree is held in a local so that it outlives the chunk pointers taken from it below.
  const auto tree = ReadIndexTree(input);
  const riff::Chunk* list = FindIndexList(*tree, riff::makeChunkPath("\\", kArticleToScrsIndexListTag, 0, indexNumber));
  const riff::Chunk* headers = list != nullptr ? FindListPart(*list, kHeaderListTag) : nullptr;
  if (headers != nullptr) headers_ = LoadListPart(input, *headers);
  // The index counts as loaded even when no header list was found; HasHeaderList tells the two
  // cases apart.
  SetLoaded();
}

void CArticleToScrsIndex::Open(CIndexInfo* owner, input::File* input, std::string_view parentPath,
                               std::int32_t indexNumber, CScrToArticleIndex* paired, input::File* alternative) {
  Unload();
  SetOwnerAndInput(owner, input);
  paired_ = paired;
  ReadOpenHeader(input, parentPath, indexNumber, alternative);
  // The member is passed, not the parameter, since an alternative source may have set another
  // number.
  if (headerCount_ > 0 && input != nullptr) Load(*input, indexNumber_);
}

bool CArticleToScrsIndex::ReadIndexHdr(std::int32_t r, ArticleScrsRecord& out) {
  if (headers_ == nullptr) return false;
  SeekRecord(*headers_, r, kRecordSize);
  std::array<std::int32_t, 3> values{};
  headers_->readFourByteItems(values.data(), values.size());
  out.record = r;
  out.byteOffset = ByteOffset(r);
  out.article = values[0];
  out.hitsOffset = values[1];
  out.hitsCount = values[2];
  return true;
}

bool CArticleToScrsIndex::GetOffsetsFromArticle(std::int32_t article, ArticleScrsRecord& out) {
  CArticleToScrsHdrSearch search;
  search.Init(version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> found{};
  // Only the record number is used from the search; the values come from the header copy, so
  // without that copy the answer is false even when the article was found.
  const std::int32_t r = search.SearchAll(article, found.data());
  out.record = r;
  return r >= 0 && ReadIndexHdr(r, out);
}

bool CArticleToScrsIndex::GetClosestOffsetsFromArticle(std::int32_t article, ArticleScrsRecord& out) {
  if (headerCount_ <= 0) return false;
  CClosestArticleToScrsHdrSearch search;
  search.Init(version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> found{};
  const std::int32_t r = search.SearchClosest(article, found.data());
  ArticleScrsRecord closest;
  // A negative result means no record was settled on, and record 0 stands in for it.
  closest.record = r < 0 ? 0 : r;
  ReadIndexHdr(closest.record, closest);
  // The walk back of the search never examines the last record, so an
  // article after it lands one record short.
  ArticleScrsRecord last;
  // With articles 3, 7 and 9 and article 12 wanted, the search gives record 1; record 2 holds 9,
  // which is not above 12, and replaces it. With a single record the test compares with -1 and
  // never holds.
  if (closest.record == headerCount_ - 2 && ReadIndexHdr(headerCount_ - 1, last) && last.article <= article)
    closest = last;
  out = closest;
  return true;
}

bool CArticleToScrsIndex::GetScriptureForPosition(std::int32_t article, std::int32_t offset, refs::CScr& out) {
  if (headerCount_ <= 0) return false;
  CArticleToScrsIndexHits hits(this);
  refs::CScr result;
  ArticleScrsRecord closest;
  GetClosestOffsetsFromArticle(article, closest);
  hits.StartAtIndexHdr(closest.record);
  if (closest.article == article) {
    // Pairs compare by article first and by offset within the same article, so a span may run
    // across articles.
    const Position position{article, offset};
    ScrSpanRecord span;  // a reference without a span keeps the one before
    bool first = true;
    // Next hands out a pointer to one object that it overwrites on the following call, so a
    // reference to be kept is copied into result.
    for (const refs::CScr* reference = hits.Next(); reference != nullptr; reference = hits.Next()) {
      // The lookup fills a separate record because GetOffsets sets the record number even when it
      // fails, which would spoil the span kept from before.
      ScrSpanRecord found;
      if (paired_ != nullptr && paired_->GetOffsets(*reference, found)) span = found;
      // Take spans 0 to 40 and 60 to 90 in one article. Offset 50 passes the first, lies before
      // the second and keeps the first reference; offset 70 takes the second. A position before
      // the very first span still gets the first reference.
      if (position < Position{span.startArticle, span.startOffset}) {
        if (first) result = *reference;
        break;
      }
      result = *reference;
      if (position <= Position{span.endArticle, span.endOffset}) break;
      first = false;
    }
  } else if (closest.article < article) {
    // The nearest article lies before the wanted one, so its references are read to the end and
    // the last one is nearest to the position.
    for (const refs::CScr* reference = hits.Next(); reference != nullptr; reference = hits.Next()) result = *reference;
  } else if (const refs::CScr* reference = hits.Next()) {
    result = *reference;
  }
  out = std::move(result);
  return true;
}

// --- CArticleToScrsIndexHits ---

CArticleToScrsIndexHits::CArticleToScrsIndexHits(CArticleToScrsIndex* owner) : CbIndexHits2(owner) {}

CArticleToScrsIndexHits::~CArticleToScrsIndexHits() = default;

void CArticleToScrsIndexHits::SetIndexHdr(std::int32_t r) {
  // The number is stored even when the record cannot be read; the hit values then keep what they
  // held.
  foundIndex_ = r;
  ArticleScrsRecord record;
  if (Owner() != nullptr && Owner()->ReadIndexHdr(r, record)) {
    TakeRecord(record);
    article_ = record.article;
  }
}

void CArticleToScrsIndexHits::TakeRecord(const ArticleScrsRecord& record) {
  foundIndex_ = record.record;
  headerByteOffset_ = record.byteOffset;
  firstHitValue_ = record.hitsOffset;
  secondHitValue_ = record.hitsCount;
}

void CArticleToScrsIndexHits::StartAtIndexHdr(std::int32_t r) {
  SetIndexHdr(r);
  Start();
}

bool CArticleToScrsIndexHits::StartAtArticle(std::int32_t article) {
  article_ = article;
  ArticleScrsRecord record;
  if (Owner() == nullptr || !Owner()->GetOffsetsFromArticle(article, record)) return false;
  TakeRecord(record);
  Start();
  return true;
}

void CArticleToScrsIndexHits::Start() {
  remaining_ = secondHitValue_;
  const CScrToArticleIndex* paired = Owner() != nullptr ? Owner()->GetPairedIndex() : nullptr;
  // The stored references carry no scheme name, so the scheme must come from the paired index
  // before the first one is read.
  current_.SetScheme(paired != nullptr ? paired->GetScheme() : nullptr);
  LoadHits();
}

void CArticleToScrsIndexHits::LoadHits() {
  // Each early return below leaves hitData_ null, which Next treats as the end of the references.
  hitData_.reset();
  input::File* input = Owner() != nullptr ? Owner()->GetInput() : nullptr;
  if (input == nullptr) return;
  const auto tree = ReadIndexTree(*input);
  const riff::Chunk* list = FindIndexList(*tree, Owner()->GetPath());
  const riff::Chunk* hitsPart = list != nullptr ? FindListPart(*list, kHitsTag) : nullptr;
  if (hitsPart == nullptr || hitsPart->length() <= kSkippedHitBytes) return;
  input::Range chunk = riff::chunkRange(*input, *hitsPart);
  input::Range data(chunk, kSkippedHitBytes, chunk.length() - kSkippedHitBytes);
  // The offset counts from behind the skipped bytes, so offset 10 is byte 12 of "hits". A record
  // size of 1 makes this a seek by bytes, and it must come before the expanding file is set on the
  // range.
  SeekRecord(data, firstHitValue_, 1);
  hitData_ = std::make_unique<input::StCompFile>(data);
  leadingWord_ = 0;
  article_ = -1;
}

const refs::CScr* CArticleToScrsIndexHits::Next() {
  if (remaining_ < 0) return nullptr;
  if (remaining_ == 0 || hitData_ == nullptr) {
    remaining_ = -1;
    return nullptr;
  }
  --remaining_;
  // Stays false when the read throws, so an overrun and a refused reference leave by the same
  // exit. Other exceptions pass on to the caller.
  bool read = false;
  try {
    read = current_.ReadFromFile(*hitData_, 0);
  } catch (const io::OverrunError& error) {
    // A count larger than the block holds.
    if (LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "Index", "Scripture hits end before their count: %s",
                 io::DescribeLoadError(error).c_str());
  }
  if (!read) {
    remaining_ = -1;
    return nullptr;
  }
  return &current_;
}

}  // namespace indexes
