/*
 * Writes a hot spot record: four edges, flags and length as 16-bit values, then the text, whatever
 * length is stored.
 */
#include "support/hot_spot_writer.h"

#include "support/byte_writer.h"

namespace vestamar::test {

std::vector<std::uint8_t> hotSpotRecord(const HotSpotRecord& record) {
  ByteWriter w;
  w.u16(record.left).u16(record.top).u16(record.right).u16(record.bottom).u16(record.flags);
  w.u16(record.length.value_or(static_cast<std::uint16_t>(record.text.size())));
  w.text(record.text);
  return w.take();
}

}  // namespace vestamar::test
