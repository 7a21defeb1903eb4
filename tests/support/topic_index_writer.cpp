/*
 * Builds one topic index record: header, list count, a slot for the directory's position, the two
 * trees of each list, then the directory. The directory comes last because it stores tree
 * positions, which are known only once the trees are written.
 */
#include "support/topic_index_writer.h"

#include "support/btree_writer.h"
#include "support/byte_writer.h"

namespace vestamar::test {

Bytes topicIndexRecord(const TopicIndexContent& content) {
  ByteWriter w;
  w.bytes(indexHeader(content.header));
  w.u16(content.listCount.value_or(static_cast<std::uint16_t>(content.lists.size())));
  const auto directory = w.slot32();
  std::vector<std::pair<std::uint32_t, std::uint32_t>> positions;
  for (const auto& list : content.lists) {
    // The bits are masked but not shifted, so flags 2 and 3 both give encoding 2, and flags 4
    // gives 4.
    const int encoding = static_cast<int>(list.flags & 0xE);
    std::vector<TreeEntry> terms, ids;
    for (const auto& [term, numbers] : list.terms) terms.push_back({encodeTerm(term, encoding), ByteWriter{}.varintArray(numbers).take()});
    for (const auto& [id, texts] : list.ids) {
      ByteWriter value;
      value.varint(static_cast<std::uint32_t>(texts.size()));
      for (const auto& text : texts) value.bytes(encodeTerm(text, encoding));
      ids.push_back({ByteWriter{}.varint(id).take(), value.take()});
    }
    const auto termPosition = static_cast<std::uint32_t>(w.size());
    w.bytes(writeBTree(terms, list.fanOut).bytes);
    const auto idPosition = static_cast<std::uint32_t>(w.size());
    w.bytes(writeBTree(ids, list.fanOut).bytes);
    // An override replaces only the position in the directory; the term tree itself is still
    // written where it was.
    positions.emplace_back(list.termTreePosition.value_or(termPosition), idPosition);
  }
  w.patchHere(directory);
  for (std::size_t i = 0; i < content.lists.size(); ++i) {
    const auto& list = content.lists[i];
    w.varint(i == 0 && content.firstNameUnits ? *content.firstNameUnits : static_cast<std::uint32_t>(list.name.size()));
    w.utf16(list.name);
    w.varint(list.flags).u32(positions[i].first).u32(positions[i].second);
  }
  return w.take();
}

}  // namespace vestamar::test
