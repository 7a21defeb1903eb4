/*
 * Packs test records into the list chunks of an index file. Each function serialises its records
 * into a byte buffer and passes that to the index writer together with an info block carrying the
 * record count. The chunk it gets back goes on to the caller, who can still add to it. The
 * reference lists keep the caller's order, so a test can store records unsorted; cross-reference
 * records are sorted by number.
 */
#include "support/reference_index_writer.h"

#include <algorithm>

#include "support/byte_writer.h"

namespace vestamar::test {
namespace {

IndexBytes infoOf(std::size_t count) { return listInfoData(1, static_cast<std::int32_t>(count)); }

}  // namespace

ChunkSpec& addRefToArticleList(IndexFileWriter& writer, const std::vector<RefToArticleRecord>& records,
                               const std::optional<std::vector<MapEntry>>& bookMap) {
  ByteWriter out;
  for (const RefToArticleRecord& r : records)
    out.u16(r.ref).i32(r.startArticle).i32(r.startOffset).i32(r.endArticle).i32(r.endOffset);
  ChunkSpec& list = writer.list("RTAX", infoOf(records.size()), out.take());
  if (bookMap) list.add(ChunkSpec("bmap", {}, entryMapData(*bookMap)));
  return list;
}

ChunkSpec& addArticleToRefsList(IndexFileWriter& writer, const std::vector<ArticleToRefsRecord>& records) {
  ByteWriter out;
  for (const ArticleToRefsRecord& r : records) out.i32(r.article).u16(r.firstRef).u16(r.lastRef);
  return writer.list("ATRX", infoOf(records.size()), out.take());
}

ChunkSpec& addRefList(IndexFileWriter& writer, const std::vector<RefIndexRecord>& records) {
  ByteWriter out;
  for (const RefIndexRecord& r : records) out.u16(r.ref).i32(r.firstHit).i32(r.secondHit);
  return writer.list("RIDX", infoOf(records.size()), out.take());
}

ChunkSpec& addXRefList(IndexFileWriter& writer, const std::vector<XRefListSpec>& lists, bool withHits) {
  struct Header {
    std::int32_t number;
    std::int32_t count;
    std::uint32_t offset;
  };
  std::vector<Header> headers;
  ByteWriter hits;
  for (const XRefListSpec& list : lists) {
    // Taken before the list's leading word is written, so it points at that word. A first list of
    // 3 refs takes 2 + 3 * 2 = 8 bytes, which puts the second list at offset 8.
    const auto offset = static_cast<std::uint32_t>(hits.size());
    hits.u16(list.leadingWord);
    for (std::uint16_t ref : list.refs) hits.u16(ref);
    headers.push_back({list.number, list.storedCount.value_or(static_cast<std::int32_t>(list.refs.size())),
                       list.storedOffset.value_or(offset)});
  }
  // Sorting comes after the offsets are fixed and moves only the headers, so each still points at
  // its own hits. Lists with equal numbers keep the order given.
  std::stable_sort(headers.begin(), headers.end(),
                   [](const Header& a, const Header& b) { return a.number < b.number; });
  ByteWriter records;
  for (const Header& h : headers) records.i32(h.number).i32(h.count).u32(h.offset);
  ChunkSpec& list = writer.list("XIDX", infoOf(headers.size()), records.take());
  if (withHits) list.add(ChunkSpec("hits", {}, hits.take()));
  return list;
}

}  // namespace vestamar::test
