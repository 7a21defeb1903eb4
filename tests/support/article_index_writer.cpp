/*
 * Builds an article index list from a spec. Header records and title bytes grow side by side, so
 * that each record can carry the offset of its own title, and both then go into one "AIDX" list.
 * The optional article map and character counts are added to that same list as further chunks.
 */
#include "support/article_index_writer.h"

#include "support/byte_writer.h"

namespace vestamar::test {

IndexBytes articleHdrRecord(const ArticleHdrSpec& hdr, std::int32_t titleOffset) {
  ByteWriter out;
  // The main article flag shares a word with the offset: offset 5 in a main article is stored as
  // 0x80000005.
  const std::uint32_t offsetAndFlag =
      (static_cast<std::uint32_t>(hdr.charOffset) & 0x7FFFFFFFu) | (hdr.mainArticle ? 0x80000000u : 0u);
  out.i32(hdr.article).i32(hdr.bodyOffset).i32(titleOffset).u32(offsetAndFlag).i32(hdr.levelIndexOffset).u8(hdr.level);
  return out.take();
}

IndexBytes countedTitle(std::u16string_view title) {
  ByteWriter out;
  out.u16(static_cast<std::uint16_t>(title.size())).utf16(title, true);
  return out.take();
}

ChunkSpec& addArticleIndex(IndexFileWriter& writer, const ArticleIndexSpec& spec) {
  ByteWriter info;
  const auto count = spec.headerCount.value_or(static_cast<std::int32_t>(spec.headers.size()));
  info.i16(spec.version).i32(count).i32(spec.articleCount).i16(spec.fourthValue);

  ByteWriter records;
  ByteWriter titles;
  for (const ArticleHdrSpec& hdr : spec.headers) {
    std::int32_t titleOffset = -1;
    if (hdr.title) {
      // Taken before the title is appended, so it is where the title starts: after "ab" (2 + 4 + 2
      // bytes) the next offset is 8.
      titleOffset = static_cast<std::int32_t>(titles.size());
      titles.bytes(countedTitle(*hdr.title));
    }
    records.bytes(articleHdrRecord(hdr, hdr.titleOffset.value_or(titleOffset)));
  }
  // Raw titles replace only the bytes; the records keep the offsets worked out from the spec's own
  // titles.
  IndexBytes titleBytes = spec.rawTitles ? *spec.rawTitles : titles.take();

  ChunkSpec& list = writer.list("AIDX", info.take(), records.take(), std::move(titleBytes));
  if (spec.articleToHdr) {
    ByteWriter map;
    for (std::int32_t hdr : *spec.articleToHdr) map.i32(hdr);
    list.add(ChunkSpec("atoi", {}, map.take()));
  }
  if (spec.charCounts) {
    ByteWriter counts;
    for (std::uint32_t total : *spec.charCounts) counts.u32(total);
    list.add(ChunkSpec("ccct", {}, counts.take()));
  }
  return list;
}

}  // namespace vestamar::test
