/*
 * Writes interlinear stack records field by field into a ByteWriter, copying in component runs
 * that are already in byte form. Counts and the mask come from the lists in the spec unless it
 * overrides them, and an override changes the stored field alone.
 */
#include "support/interlinear_record_writer.h"

namespace vestamar::test {

void writePackedStack(ByteWriter& w, const PackedStackSpec& spec) {
  w.u16(kPackedStackType);
  w.u16(spec.flags);
  w.u16(static_cast<std::uint16_t>(spec.values.size()));
  w.text(spec.values);
  w.i16(spec.runCount.value_or(static_cast<std::int16_t>(spec.runs.size())));
  for (const RunRecord& run : spec.runs) w.bytes(run);
}

void writeLineStack(ByteWriter& w, const LineStackSpec& spec) {
  w.u16(spec.type);
  if (spec.type == kSegmentStackType) {
    writeRunHeader(w, spec.header);
    w.u16(spec.options);
  } else {
    w.u16(spec.header.flags);
  }
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < spec.lines.size(); ++i) {
    if (spec.lines[i].present) mask |= 1u << (i % 32);
  }
  w.i16(spec.lineCount.value_or(static_cast<std::int16_t>(spec.lines.size())));
  w.u32(spec.length);
  w.u16(0);
  w.u32(spec.mask.value_or(mask));
  for (const StackLineSpec& line : spec.lines) {
    // An absent line writes nothing, even when an overriding mask has its bit set.
    if (!line.present) continue;
    w.i16(line.runCount.value_or(static_cast<std::int16_t>(line.runs.size())));
    for (const RunRecord& run : line.runs) w.bytes(run);
    // Segments set on a line of any other record are left out.
    if (spec.type == kSegmentStackType && (spec.options & 0x0001) != 0) {
      w.u16(static_cast<std::uint16_t>(line.segments.size()));
      for (const auto& [first, count] : line.segments) w.u16(first).u16(count);
    }
  }
}

RunRecord textRunRecord(const std::u16string& text, std::uint16_t flags, std::uint16_t format) {
  ByteWriter w;
  TextRunSpec spec;
  spec.header.flags = flags;
  spec.text = text;
  spec.format = format;
  writeTextRun(w, spec);
  return w.take();
}

}  // namespace vestamar::test
