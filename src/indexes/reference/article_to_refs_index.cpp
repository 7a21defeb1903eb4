/*
 * Answers which reference covers a position, or comes closest to it, by joining two indexes. A
 * record here gives an article's first and last reference; the first is looked up in the
 * reference-to-article index, and the entries from there on are walked until the last is passed.
 * Open must come first, as it sets the path, the borrowed index and the headers that ReadRecord
 * reads. FindArticle also reports where a failed search stopped, from which
 * GetClosestRefFromArticleAndOffset looks for neighbouring articles.
 */
#include "indexes/reference/article_to_refs_index.h"

#include <algorithm>
#include <array>

#include "core/log/assertion.h"
#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/bsearch/value_search.h"

namespace indexes {
namespace {

constexpr riff::Tag kArticleToRefsIndexListTag = riff::makeTag("ATRX");
constexpr std::int32_t kNoOffset = 0x7FFFFFFF;

ArticleRefs ReadArticleRefs(input::File& file) {
  ArticleRefs refs;
  refs.article = input::ReadValue<std::int32_t>(file);
  refs.first = input::ReadValue<std::uint16_t>(file);
  refs.last = input::ReadValue<std::uint16_t>(file);
  return refs;
}

}  // namespace

CArticleToRefsIndex::~CArticleToRefsIndex() = default;

void CArticleToRefsIndex::SetPath(std::string_view parentPath) {
  path_ = riff::makeChunkPath(parentPath, kArticleToRefsIndexListTag, 0, 0);
}

void CArticleToRefsIndex::Unload() {
  headers_.reset();
  CIndexBase::Unload();
}

void CArticleToRefsIndex::Load(input::File& input) {
  VESTAMAR_ASSERT_AS(headers_ == nullptr, "m_HdrCache == 0");
  if (auto headers = LoadListPart(input, path_, kHeaderListTag)) {
    headers_ = std::move(headers);
    SetLoaded();
  }
}

void CArticleToRefsIndex::Open(CIndexInfo* owner, CRefToArticleIndex* refToArticle, input::File* input,
                               std::string_view parentPath, input::File* alternative) {
  // Drops the headers of an earlier opening, which would fail the assertion in Load.
  Unload();
  SetOwnerAndInput(owner, input);
  SetPath(parentPath);
  refToArticle_ = refToArticle;
  ReadOpeningHeader(input, alternative);
  // The headers come from `input` even when an alternative was given for "info".
  if (headerCount_ > 0 && input != nullptr) Load(*input);
}

ArticleRefs CArticleToRefsIndex::ReadRecord(std::int32_t i) const {
  if (!headers_) throw io::OverrunError(0, 0, static_cast<std::uint64_t>(std::int64_t{i} * kRecordSize));
  SeekRecord(*headers_, i, kRecordSize);
  return ReadArticleRefs(*headers_);
}

bool CArticleToRefsIndex::FindArticle(std::int32_t article, ArticleRefs& found, std::int32_t& recordIndex) {
  recordIndex = -1;
  if (headerCount_ <= 0 || input_ == nullptr) return false;
  CArticleToRefsHdrSearch search;
  search.Init(version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> record{};
  const std::int32_t index = search.SearchAll(article, record.data());
  if (index < 0) {
    recordIndex = search.GetCurrentIndex();
    return false;
  }
  recordIndex = index;
  // The search has filled in the matching record's bytes, so they are decoded from memory with the
  // same reader as the headers.
  input::MemFile<util::op::Noop> fields(record.data(), kRecordSize);
  found = ReadArticleRefs(fields);
  return true;
}

CRefToArticleIndex& CArticleToRefsIndex::RequireRefToArticle() const {
  VESTAMAR_ASSERT_AS(refToArticle_ != nullptr, "GetRefToArticleIndex()");
  return *refToArticle_;
}

void CArticleToRefsIndex::RequireOffsets(refs::RefNumber ref, std::int32_t& index, RefToArticleEntry& entry) const {
  const bool found = RequireRefToArticle().GetOffsets(ref, index, entry);
  VESTAMAR_ASSERT_AS(found,
                     "GetRefToArticleIndex()->GetOffsets(Ref1, &liIndexHdr, &liNewArticle, &liNewCharOffset, "
                     "&liEndArticle, &liEndOffset)");
}

bool CArticleToRefsIndex::FindRefAtPosition(std::int32_t article, std::int32_t offset, refs::RefNumber& ref) {
  ArticleRefs refs;
  std::int32_t record = -1;
  if (!FindArticle(article, refs, record)) return false;
  const ArticlePosition position{article, offset};
  std::int32_t h = 0;
  RefToArticleEntry entry;
  RequireOffsets(refs.first, h, entry);
  const CRefToArticleIndex& refToArticle = RequireRefToArticle();
  for (;;) {
    if (entry.Covers(position)) {
      ref = entry.ref;
      return true;
    }
    // Ends the walk at the first entry that starts after the position: with stretches at 10 to 20
    // and 50 to 60, offset 30 passes the first and stops at the second.
    if (position < entry.start) return false;
    if (++h >= refToArticle.GetHeaderCount()) return false;
    entry = refToArticle.ReadEntry(h);
    if (entry.ref > refs.last) return false;
  }
}

bool CArticleToRefsIndex::GetClosestRefFromArticleAndOffset(std::int32_t article, std::int32_t offset,
                                                            refs::RefNumber& ref) {
  // An empty index answers before the reference-to-article index is required, so it needs none.
  if (headerCount_ <= 0) return false;
  const CRefToArticleIndex& refToArticle = RequireRefToArticle();
  ArticleRefs refs;
  std::int32_t record = -1;
  if (FindArticle(article, refs, record)) {
    const ArticlePosition position{article, offset};
    std::int32_t h = 0;
    RefToArticleEntry entry;
    RequireOffsets(refs.first, h, entry);
    // With stretches at 10 to 20 and 50 to 60, offset 30 gets the first reference, the last one
    // passed before the walk ended. Offset 5 gets it too, because the candidate starts out as the
    // first.
    refs::RefNumber candidate = refs.first;
    refs::RefNumber fallback = 0;
    for (;;) {
      if (entry.Covers(position) || position < entry.start) {
        fallback = entry.ref;
        break;
      }
      candidate = entry.ref;
      if (++h >= refToArticle.GetHeaderCount()) break;
      entry = refToArticle.ReadEntry(h);
      if (entry.ref > refs.last) break;
    }
    // 0 counts as no reference here, so the fallback is used only when the candidate is 0.
    ref = candidate != 0 ? candidate : fallback;
    return true;
  }

  // An article without references: the earliest-starting reference of the
  // next article that has some.
  for (std::int32_t j = std::max(record - 2, 0); j < headerCount_; ++j) {
    const ArticleRefs next = ReadRecord(j);
    // The scan starts two records before the one compared last, so articles up to the wanted one
    // are skipped. For article 8 among 3, 7 and 12, a search that stopped at 12 starts the scan at
    // 3 and takes 12.
    if (next.article <= article) continue;
    std::int32_t h = 0;
    RefToArticleEntry entry;
    RequireOffsets(next.first, h, entry);
    std::int32_t best = kNoOffset;
    refs::RefNumber kept = 0;
    while (entry.start.article == next.article) {
      // The earliest start need not come first in the walk: offsets 40, 15 and 60 keep the second
      // reference. Among equal offsets the first one seen stays.
      if (entry.start.offset < best) {
        best = entry.start.offset;
        kept = entry.ref;
      }
      if (++h >= refToArticle.GetHeaderCount()) break;
      entry = refToArticle.ReadEntry(h);
      if (entry.ref > next.last) break;
    }
    if (best != kNoOffset) {
      ref = kept;
      return true;
    }
    article = next.article;
  }
  // Else the last reference of the article before. The record the search
  // compared last is looked at too: past the last article it is the one.
  for (std::int32_t j = std::min(record, headerCount_ - 1); j >= 0; --j) {
    const ArticleRefs previous = ReadRecord(j);
    // For article 20 among 3, 7 and 12, a search that stopped at 12 gives that record's last
    // reference. If the search compared nothing, record is -1 and the loop does not run.
    if (article > previous.article) {
      ref = previous.last;
      return true;
    }
  }
  return false;
}

}  // namespace indexes
