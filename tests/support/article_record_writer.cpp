/*
 * Turns specs into article record bytes, each larger record written through the writers of its
 * parts. The write functions append to the caller's writer, while those returning bytes run on a
 * fresh one. Optional parts are governed by flag words, which are worked out from the fields
 * present unless the spec gives them. Paragraph list entries arrive already encoded, kind
 * included, but a cell list writes its paragraphs directly, without kinds.
 */
#include "support/article_record_writer.h"

namespace vestamar::test {

void writeParagraph(ByteWriter& w, const ParagraphSpec& spec) {
  std::uint16_t flags = 0;
  if (spec.floatRun) flags = spec.rightFloat ? 0x0002 : 0x0001;
  flags = spec.flags.value_or(flags);
  w.u16(spec.reserved);
  // A given count changes only the stored number; every run in the spec is still written.
  w.u16(spec.runCount.value_or(static_cast<std::uint16_t>(spec.runs.size())));
  w.i16(spec.style);
  w.u16(flags);
  // Tests the final flags, not the spec's fields. Flags given as 1 without a run still write the
  // width and extent, and flags given as 0 drop the whole float part.
  if ((flags & 0x0003) != 0) {
    if (spec.floatRun) w.bytes(*spec.floatRun);
    w.i16(spec.floatWidth);
    w.i16(spec.floatExtent);
  }
  w.i16(spec.textTop);
  w.u16(spec.length);
  w.u16(spec.spare);
  for (const RecordBytes& run : spec.runs) w.bytes(run);
}

RecordBytes paragraphEntry(const ParagraphSpec& spec) {
  ByteWriter w;
  w.u16(kTextParagraphKind);
  writeParagraph(w, spec);
  return w.take();
}

RecordBytes bareParagraphEntry(std::uint16_t kind) {
  ByteWriter w;
  w.u16(kind);
  return w.take();
}

void writeCellList(ByteWriter& w, const CellListSpec& spec) {
  writeParagraph(w, spec.own);
  w.u16(spec.unread);
  w.u16(spec.childCount.value_or(static_cast<std::uint16_t>(spec.children.size())));
  for (const ParagraphSpec& child : spec.children) writeParagraph(w, child);
}

RecordBytes cellListRecord(const CellListSpec& spec) {
  ByteWriter w;
  writeCellList(w, spec);
  return w.take();
}

void writeParaList(ByteWriter& w, const ParaListSpec& spec) {
  w.u16(spec.first);
  w.u16(spec.count.value_or(static_cast<std::uint16_t>(spec.entries.size())));
  w.u16(spec.stored);
  w.u32(spec.totalLength);
  for (const RecordBytes& entry : spec.entries) w.bytes(entry);
}

void writeArticle(ByteWriter& w, const ArticleSpec& spec) {
  std::uint32_t flags = spec.extraFlags;
  if (spec.body) flags |= 0x01;
  if (spec.header) flags |= 0x02;
  if (spec.showCommand) flags |= 0x10;
  if (spec.anchors) flags |= 0x40;
  // Given flags replace everything gathered above, the extra flags included. Otherwise a body and
  // a show command make 0x11.
  flags = spec.flags.value_or(flags);
  w.u32(spec.first);
  w.u16(spec.second);
  w.u32(flags);
  if ((flags & 0x40) != 0) {
    // With the anchor bit set but no anchors given, the first anchor value and a count of 0 are
    // still written.
    const std::vector<AnchorSpec> none;
    const std::vector<AnchorSpec>& anchors = spec.anchors ? *spec.anchors : none;
    w.u32(spec.firstAnchor);
    w.i16(spec.anchorCount.value_or(static_cast<std::int16_t>(anchors.size())));
    for (const AnchorSpec& anchor : anchors) {
      w.i16(anchor.nameLength.value_or(static_cast<std::int16_t>(anchor.name.size())));
      w.text(anchor.name);
      w.u32(anchor.value1);
      w.u32(anchor.value2);
    }
  }
  if ((flags & 0x10) != 0) {
    const std::string command = spec.showCommand.value_or("");
    w.u16(static_cast<std::uint16_t>(command.size()));
    w.text(command);
  }
  // The header goes before the body. A list needs both its bit and its spec, so a bit alone adds
  // no bytes.
  if ((flags & 0x02) != 0 && spec.header) writeParaList(w, *spec.header);
  if ((flags & 0x01) != 0 && spec.body) writeParaList(w, *spec.body);
}

RecordBytes articleRecord(const ArticleSpec& spec) {
  ByteWriter w;
  writeArticle(w, spec);
  return w.take();
}

}  // namespace vestamar::test
