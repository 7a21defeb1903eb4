#include "support/datatype_index_writer.h"

#include "support/btree_writer.h"
#include "support/byte_writer.h"

namespace vestamar::test {

Bytes datatypeIndexRecord(const DatatypeIndexContent& content) {
  ByteWriter w;
  IndexHeader header = content.header;
  if (content.rangeTree && header.signature == "1P") header.signature = "1R";
  w.bytes(indexHeader(header));
  const auto treeSlot = w.slot32();
  w.u16(content.nameUnits.value_or(static_cast<std::uint16_t>(content.dataType.size())));
  w.utf16(content.dataType);

  const int encoding = static_cast<int>(header.flags & 0xE);
  std::vector<TreeEntry> plain;
  std::vector<RangeTreeEntry> ranged;
  for (const DatatypeIndexEntry& entry : content.entries) {
    const auto position = static_cast<std::uint32_t>(w.size());
    w.bytes(entry.postings ? *entry.postings : writePostingList(entry.documents, content.shape));
    Bytes key = encodeTerm(entry.key, encoding);
    Bytes value = ByteWriter{}.varint(position).take();
    if (content.rangeTree) ranged.push_back({std::move(key), std::move(value), entry.end});
    else plain.push_back({std::move(key), std::move(value)});
  }
  const auto treeOffset = static_cast<std::uint32_t>(w.size());
  w.patch(treeSlot, content.treeOffset.value_or(treeOffset));
  if (content.rangeTree) {
    if (!ranged.empty()) w.bytes(writeRangeBTree(ranged, content.fanOut).bytes);
    else w.u32(0);
  } else {
    w.bytes(writeBTree(plain, content.fanOut).bytes);
  }
  return w.take();
}

Bytes navigationIndexRecord(const NavigationIndexContent& content) {
  ByteWriter w;
  w.bytes(indexHeader(content.header));
  w.u16(content.dataTypeCount.value_or(static_cast<std::uint16_t>(content.dataTypes.size())));
  const auto tableSlot = w.slot32();
  const int encoding = static_cast<int>(content.header.flags & 0xE);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> offsets;
  for (const NavigationDataType& type : content.dataTypes) {
    std::vector<RangeTreeEntry> references, spans;
    for (const NavigationReference& reference : type.references) {
      ByteWriter value;
      value.varint(static_cast<std::uint32_t>(reference.range.size() / 4));
      for (std::size_t i = 0; i + 3 < reference.range.size(); i += 4)
        value.varRange(reference.range[i], reference.range[i + 1], reference.range[i + 2], reference.range[i + 3]);
      references.push_back({encodeTerm(reference.key, encoding), value.take(), reference.end});
    }
    for (const NavigationSpan& span : type.spans) {
      ByteWriter value;
      value.varint(static_cast<std::uint32_t>(span.references.size()));
      for (const std::u16string& reference : span.references) value.bytes(termEncoding2(reference));
      const std::uint64_t end = (std::uint64_t{span.range[2]} << 32) | span.range[3];
      spans.push_back({ByteWriter{}.varRange(span.range[0], span.range[1], span.range[2], span.range[3]).take(),
                       value.take(), end});
    }
    const auto referenceOffset = static_cast<std::uint32_t>(w.size());
    if (references.empty()) w.u32(0);
    else w.bytes(writeRangeBTree(references, content.fanOut).bytes);
    const auto rangeOffset = static_cast<std::uint32_t>(w.size());
    if (spans.empty()) w.u32(0);
    else w.bytes(writeRangeBTree(spans, content.fanOut).bytes);
    offsets.emplace_back(type.referenceTreeOffset.value_or(referenceOffset), type.rangeTreeOffset.value_or(rangeOffset));
  }
  w.patch(tableSlot, content.tableOffset.value_or(static_cast<std::uint32_t>(w.size())));
  for (std::size_t i = 0; i < content.dataTypes.size(); ++i) {
    w.varWideString(content.dataTypes[i].name);
    w.u32(offsets[i].first).u32(offsets[i].second);
  }
  return w.take();
}

}  // namespace vestamar::test
