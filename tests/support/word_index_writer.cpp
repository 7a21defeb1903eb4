/*
 * Builds one word index record: header, seven section slots, postings, word table, variant tables
 * and stemmer list. Postings go first because the word table stores their positions, and variant
 * tables refer to words by their paths in the word table's tree. Slots are patched as the sections
 * are written.
 */
#include "support/word_index_writer.h"

#include <algorithm>

#include "support/btree_writer.h"
#include "support/byte_writer.h"

namespace vestamar::test {

Bytes wordIndexRecord(const WordIndexContent& content) {
  const int encoding = static_cast<int>(content.header.flags & 0xE);
  ByteWriter w;
  w.bytes(indexHeader(content.header));
  // Slot 0 is the word table, 2 + v is variant v and 6 is the stemmer list, so variants must stay
  // below index 4.
  ByteWriter::Slot sections[7];
  for (auto& section : sections) section = w.slot32();

  std::vector<std::uint32_t> positions;
  for (const auto& word : content.words) {
    positions.push_back(static_cast<std::uint32_t>(w.size()));
    w.bytes(word.postings);
  }
  std::vector<TreeEntry> entries;
  for (std::size_t i = 0; i < content.words.size(); ++i)
    entries.push_back({encodeTerm(content.words[i].text, encoding),
                       ByteWriter{}.varint(content.postingsPosition.value_or(positions[i])).take()});
  // Built even when writeWordTable is off, since the variant tables still need its paths.
  const BTreeImage table = writeBTree(entries, content.fanOut);
  if (content.writeWordTable) {
    w.patchHere(sections[0]);
    w.bytes(table.bytes);
  }
  // Tables that come out byte for byte the same (in text without marks the
  // case-folded and the folded and mark-reduced tables are) are stored once;
  // each reads its tree from its own offset, so both offsets may name it.
  std::vector<std::pair<Bytes, std::uint32_t>> written;
  for (std::size_t v = 0; v < content.variants.size(); ++v) {
    if (!content.variants[v]) continue;
    std::vector<TreeEntry> keys;
    for (const auto& [key, members] : *content.variants[v]) {
      std::vector<Bytes> paths;
      // Members are indexes into content.words. One out of range gets the fixed path bytes 1, 250
      // instead of a lookup past the end.
      for (const std::size_t word : members) paths.push_back(word < table.paths.size() ? table.paths[word] : Bytes{1, 250});
      keys.push_back({encodeTerm(key, encoding), lookupPathList(paths)});
    }
    Bytes tree = writeBTree(keys, content.fanOut).bytes;
    const auto same = std::find_if(written.begin(), written.end(), [&](const auto& earlier) { return earlier.first == tree; });
    if (same != written.end()) {
      w.patch(sections[2 + v], same->second);
      continue;
    }
    written.emplace_back(tree, static_cast<std::uint32_t>(w.size()));
    w.patchHere(sections[2 + v]);
    w.bytes(tree);
  }
  if (content.stemmers) {
    w.patchHere(sections[6]);
    // A stemmerCount override leaves the pairs that follow unchanged.
    w.u32(content.stemmerCount.value_or(static_cast<std::uint32_t>(content.stemmers->size())));
    for (const auto& [language, type] : *content.stemmers) w.u32(language).u32(type);
  }
  return w.take();
}

}  // namespace vestamar::test
