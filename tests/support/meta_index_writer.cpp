/*
 * Builds one sub-index record: the common header, two slots that locate the lookups, the field
 * table, the text index name and the norms. A slot is patched just before its lookup is written,
 * so the languages may stand first or last.
 */
#include "support/meta_index_writer.h"

#include <cstring>

#include "support/byte_writer.h"

namespace vestamar::test {

Bytes metaIndexRecord(const MetaIndexContent& content) {
  IndexHeader header = content.header;
  // The flag follows from the norms being present, whatever the caller's header says.
  if (content.norms) header.flags |= 1;
  ByteWriter w;
  w.bytes(indexHeader(header));
  const auto fieldSetsSlot = w.slot32();
  const auto languagesSlot = w.slot32();
  if (content.languages && !content.languagesLast) {
    w.patchHere(languagesSlot);
    w.bytes(lookupRecord(*content.languages));
  }
  if (content.fieldSets) {
    w.patchHere(fieldSetsSlot);
    w.bytes(lookupRecord(*content.fieldSets));
  }
  w.u16(static_cast<std::uint16_t>(content.fields.size()));
  for (const auto& [name, index] : content.fields) w.u16(static_cast<std::uint16_t>(name.size())).utf16(name).fixedName(index, 10);
  w.fixedName(content.textIndex, 10);
  if (content.norms) {
    if (content.storeNormCount) w.varint(content.normCount.value_or(static_cast<std::uint32_t>(content.norms->size())));
    float total = 0;
    for (const float quantity : *content.norms) {
      // Running totals are stored, not the quantities: 1, 2 and 0.5 are written as 1, 3 and 3.5,
      // each as the bit pattern of a 32-bit float.
      total += quantity;
      std::uint32_t bits = 0;
      std::memcpy(&bits, &total, 4);
      w.u32(bits);
    }
  }
  if (content.languages && content.languagesLast) {
    w.patchHere(languagesSlot);
    w.bytes(lookupRecord(*content.languages));
  }
  return w.take();
}

}  // namespace vestamar::test
