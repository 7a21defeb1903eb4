/*
 * Lays out the binary parts of test index files and wraps them in chunks. The functions for keyed
 * lists fill two buffers side by side, one of fixed-size records and one of key or hit data; a
 * record normally takes the second buffer's size as its offset before its data is appended. The
 * free functions return plain bytes, and IndexFileWriter puts such bytes under the root chunk.
 */
#include "support/index_file_writer.h"

#include "support/byte_writer.h"
#include "support/expanded_writer.h"

namespace vestamar::test {
namespace {

// Offset (or key), then the record's number, then zeros.
void writeRecord(ByteWriter& out, std::uint64_t key, std::size_t keyBytes, std::size_t index, std::size_t recordSize) {
  const std::size_t start = out.size();
  if (keyBytes == 2)
    out.u16(static_cast<std::uint16_t>(key));
  else
    out.u32(static_cast<std::uint32_t>(key));
  if (recordSize >= keyBytes + 4) out.u32(static_cast<std::uint32_t>(index));
  // recordSize must cover at least the key, since the subtraction is unsigned. A 4-byte key in a
  // 10-byte record is followed by the index and two zeros; in a 6-byte record the index is dropped
  // and two zeros follow the key.
  out.zeros(recordSize - (out.size() - start));
}

}  // namespace

IndexBytes indexInfoData(std::int16_t count, const std::vector<std::uint16_t>& languageIds, std::int16_t first,
                         std::uint32_t second, std::int16_t third) {
  ByteWriter out;
  out.i16(first).u32(second).i16(third).i16(count);
  for (std::uint16_t id : languageIds) out.u16(id);
  return out.take();
}

IndexBytes listInfoData(std::int16_t version, std::int32_t headerCount) {
  ByteWriter out;
  out.i16(version).i32(headerCount);
  return out.take();
}

KeyedRecords textKeyedRecords(const std::vector<std::string>& keys, std::size_t recordSize) {
  ByteWriter records;
  ByteWriter texts;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The offset is taken before the key is appended: keys "ab" and "c" get 0 and 3.
    writeRecord(records, texts.size(), 4, i, recordSize);
    texts.text(keys[i]).u8(0);
  }
  return {records.take(), texts.take()};
}

KeyedRecords scriptureKeyedRecords(const std::vector<std::vector<std::uint32_t>>& keys, std::size_t recordSize) {
  ByteWriter records;
  ByteWriter stored;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    writeRecord(records, stored.size(), 4, i, recordSize);
    // A key takes 2 + 4n bytes, so after a first key of two values the next offset is 10.
    stored.u16(static_cast<std::uint16_t>(keys[i].size()));
    for (std::uint32_t value : keys[i]) stored.u32(value);
  }
  return {records.take(), stored.take()};
}

IndexBytes valueRecords(const std::vector<std::int64_t>& keys, std::size_t keyBytes, std::size_t recordSize) {
  ByteWriter out;
  // The cast keeps the low bits of negative keys: -1 in 2 bytes is stored as 0xFFFF.
  for (std::size_t i = 0; i < keys.size(); ++i)
    writeRecord(out, static_cast<std::uint64_t>(keys[i]), keyBytes, i, recordSize);
  return out.take();
}

IndexBytes narrowKey(std::string_view text) {
  ByteWriter out;
  out.text(text).u8(0);
  return out.take();
}

IndexBytes wideKey(std::u16string_view units) {
  ByteWriter out;
  out.u8(0xF0).utf16(units, true);
  return out.take();
}

KeyedRecords phraseRecords(const std::vector<PhraseEntry>& entries, const std::vector<std::uint32_t>& keyOffsets) {
  ByteWriter records;
  ByteWriter keys;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PhraseEntry& entry = entries[i];
    // An override changes only this header. The key bytes are appended all the same, so later
    // computed offsets still match.
    const std::uint32_t keyOffset = i < keyOffsets.size() ? keyOffsets[i] : static_cast<std::uint32_t>(keys.size());
    records.u32(keyOffset).u32(entry.firstHit).u32(entry.secondHit);
    keys.bytes(entry.key);
  }
  return {records.take(), keys.take()};
}

namespace {

IndexBytes mapData(const std::vector<MapEntry>& entries, std::optional<std::int16_t> storedCount, bool wideKeys) {
  ByteWriter out;
  // A given count replaces only this field; all entries are written below either way.
  out.u32(0).i16(storedCount.value_or(static_cast<std::int16_t>(entries.size())));
  for (const MapEntry& entry : entries) {
    // The narrow form keeps the low 16 bits, so key 0x10002 is stored as 2.
    if (wideKeys)
      out.u32(entry.key);
    else
      out.u16(static_cast<std::uint16_t>(entry.key));
    out.i32(entry.first).i32(entry.count);
  }
  return out.take();
}

}  // namespace

IndexBytes entryMapData(const std::vector<MapEntry>& entries, std::optional<std::int16_t> storedCount) {
  return mapData(entries, storedCount, false);
}

IndexBytes scriptureMapData(const std::vector<MapEntry>& entries, std::optional<std::int16_t> storedCount) {
  return mapData(entries, storedCount, true);
}

IndexBytes scriptureInfoData(std::int16_t version, std::int32_t headerCount, std::string_view schemeName) {
  ByteWriter out;
  // The name's length is in bytes, and no zero byte is added after the name.
  out.i16(version).i32(headerCount).u16(static_cast<std::uint16_t>(schemeName.size())).text(schemeName);
  return out.take();
}

KeyedRecords scriptureSpanRecords(const std::vector<ScrSpanEntry>& entries) {
  ByteWriter records;
  ByteWriter keys;
  for (const ScrSpanEntry& entry : entries) {
    records.u32(static_cast<std::uint32_t>(keys.size()))
        .i32(entry.startArticle)
        .i32(entry.startOffset)
        .i32(entry.endArticle)
        .i32(entry.endOffset);
    keys.bytes(entry.key);
  }
  return {records.take(), keys.take()};
}

ArticleScrsLists articleScrsLists(const std::vector<ArticleScrsEntry>& entries) {
  constexpr std::uint16_t kBlockSize = 0x1000;
  ByteWriter records;
  ByteWriter hitData;
  for (const ArticleScrsEntry& entry : entries) {
    IndexBytes content;
    for (const IndexBytes& reference : entry.references)
      content.insert(content.end(), reference.begin(), reference.end());
    const auto count = entry.hitsCount.value_or(static_cast<std::int32_t>(entry.references.size()));
    // Offsets leave out the two leading bytes added below, so the first article has offset 0
    // although its block starts at byte 2 of the hits.
    records.i32(entry.article).u32(static_cast<std::uint32_t>(hitData.size())).i32(count);
    hitData.bytes(StreamExpandedWriter(kBlockSize).stored(std::move(content)).build());
  }
  ByteWriter hits;
  hits.u16(0xFFFF).bytes(hitData.data());
  return {records.take(), hits.take()};
}

IndexFileWriter::IndexFileWriter() : writer_("BIDX") {}

IndexFileWriter& IndexFileWriter::indexInfo(IndexBytes data) {
  writer_.root().add(ChunkSpec("idxi", {}, std::move(data)));
  return *this;
}

ChunkSpec& IndexFileWriter::list(const std::string& tag, IndexBytes info, IndexBytes records, IndexBytes keys) {
  // The new list is returned rather than the writer, so a caller can add further parts to it.
  ChunkSpec& list = writer_.root().add(ChunkSpec(tag));
  if (!info.empty()) list.add(ChunkSpec("info", {}, std::move(info)));
  if (!records.empty()) list.add(ChunkSpec("hlst", {}, std::move(records)));
  if (!keys.empty()) list.add(ChunkSpec("klst", {}, std::move(keys)));
  return list;
}

}  // namespace vestamar::test
