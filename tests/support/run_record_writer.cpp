/*
 * Appends run records to a byte writer owned by the caller, so consecutive calls build up one
 * stream. Runs that carry links share writeRunHeader, which in turn hands extended blocks to
 * writeLinkBlock. Where a spec or argument overrides a stored length or count, that number is what
 * a reader sees, while the payload normally keeps its real size.
 */
#include "support/run_record_writer.h"

#include "support/scr_writer.h"

namespace vestamar::test {

namespace {

// Written where a plain link's length would stand, so a single link of 61453 bytes could not be
// told from a block.
constexpr std::uint16_t kExtendedLinkBlock = 0xF00D;

void writeLinkBlock(ByteWriter& w, const LinkBlockSpec& block) {
  w.u16(block.parts);
  // A block without parts ends after this one word, and one with version 0 ends after two; links
  // and numbers in the spec are then not written.
  if (block.parts == 0) return;
  w.u16(block.version);
  if (block.version == 0) return;
  // Bit 0 of the parts selects the links and bit 1 the numbers. The default of 3 writes both, each
  // with its count even when the vector is empty.
  if ((block.parts & 0x0001) != 0) {
    w.u16(block.linkCount.value_or(static_cast<std::uint16_t>(block.links.size())));
    for (const std::string& link : block.links) {
      w.i16(block.linkLength.value_or(static_cast<std::int16_t>(link.size())));
      w.text(link);
    }
  }
  if ((block.parts & 0x0002) != 0) {
    w.u16(block.numberCount.value_or(static_cast<std::uint16_t>(block.numbers.size())));
    for (const std::uint32_t number : block.numbers) w.u32(number);
  }
}

}  // namespace

void writeRunHeader(ByteWriter& w, const RunHeaderSpec& header) {
  w.u16(header.flags);
  if (header.block) {
    w.u16(kExtendedLinkBlock);
    writeLinkBlock(w, *header.block);
    return;
  }
  // With no link this stores a length of 0 followed by no text, so the header is then just two
  // words.
  w.u16(header.linkLength.value_or(static_cast<std::uint16_t>(header.link.size())));
  w.text(header.link);
}

void writeRunType(ByteWriter& w, std::uint16_t type) { w.u16(type); }

void writeTabRun(ByteWriter& w, std::uint16_t type, const RunHeaderSpec& header) {
  w.u16(type);
  writeRunHeader(w, header);
}

void writeSpecialRun(ByteWriter& w, std::uint16_t flags, std::uint32_t value) {
  w.u16(kSpecialRunType).u16(flags).u32(value);
}

void writeFieldRun(ByteWriter& w) { w.u16(kFieldRunType); }

void writeEmbeddedRun(ByteWriter& w, const RunHeaderSpec& header, const std::string& data) {
  w.u16(kEmbeddedRunType);
  writeRunHeader(w, header);
  w.u16(static_cast<std::uint16_t>(data.size())).text(data);
}

void writeMetafileRun(ByteWriter& w, const RunHeaderSpec& header, std::int16_t widthTwips, std::int16_t heightTwips,
                      const std::vector<std::uint8_t>& metafile, std::optional<std::uint32_t> storedLength) {
  w.u16(kMetafileRunType);
  writeRunHeader(w, header);
  w.i16(widthTwips).i16(heightTwips);
  w.u32(storedLength.value_or(static_cast<std::uint32_t>(metafile.size()))).bytes(metafile);
}

void writeDocumentLevelRun(ByteWriter& w, std::uint16_t flags, std::uint32_t value, std::uint8_t flag) {
  w.u16(kDocumentLevelRunType).u16(flags).u32(value).u8(flag);
}

void writeInputRun(ByteWriter& w, const InputRunFields& fields) {
  w.u16(kInputRunType).u16(fields.flags).u16(fields.rows).u16(fields.size).u16(fields.format);
  // The length counts 16-bit units, not bytes: a text of 4 units stores 4 and takes 8 bytes.
  w.u16(static_cast<std::uint16_t>(fields.text1.size())).utf16(fields.text1);
  w.u16(static_cast<std::uint16_t>(fields.text2.size())).utf16(fields.text2);
}

void writeDynamicInsertRun(ByteWriter& w, std::uint16_t flags, std::uint16_t format, const std::string& text1,
                           const std::string& text2, const std::string& text3) {
  w.u16(kDynamicInsertRunType).u16(flags).u16(format);
  for (const std::string* text : {&text1, &text2, &text3}) w.u16(static_cast<std::uint16_t>(text->size())).text(*text);
}

void writeTextMark(ByteWriter& w, std::uint16_t flags, std::uint16_t markType, const std::string& text,
                   std::optional<std::uint16_t> storedLength) {
  w.u16(kMarkRunType).u16(flags).u16(markType);
  w.u16(storedLength.value_or(static_cast<std::uint16_t>(text.size()))).text(text);
}

void writeVerseNumberMark(ByteWriter& w, std::uint16_t flags, std::int16_t v, std::int16_t n, std::int16_t p) {
  // Mark type 4 has three signed words and no length in front of them.
  w.u16(kMarkRunType).u16(flags).u16(4).i16(v).i16(n).i16(p);
}

void writeScriptureMark(ByteWriter& w, std::uint16_t flags, const std::string& scheme,
                        const std::vector<std::uint32_t>& values) {
  w.u16(kMarkRunType).u16(flags).u16(8);
  // The mark's data begins with the scheme name's length. A two-letter name and one value take 2 +
  // 2 + 2 + 4 = 10 bytes.
  w.bytes(compactScr(CompactScrSpec{scheme, values, {}, {}}));
}

void writeBareMark(ByteWriter& w, std::uint16_t flags, std::uint16_t markType) {
  w.u16(kMarkRunType).u16(flags).u16(markType);
}

void writeTextRun(ByteWriter& w, const TextRunSpec& spec) {
  writeRunType(w, spec.type);
  // Counts bytes when a character set is given and 16-bit units otherwise; whichever of the two
  // texts is not selected is ignored.
  const auto length = static_cast<std::uint16_t>(spec.charSet ? spec.bytes.size() : spec.text.size());
  const std::uint16_t count = spec.count.value_or(length);
  if (spec.type != kCompactTextRunType) {
    writeRunHeader(w, spec.header);
    if (spec.type == kFieldTextRunType) w.u32(spec.fields);
  }
  w.u16(count);
  if (spec.type != kCompactTextRunType) w.u16(spec.language);
  // A compact run has its set byte even when empty. The other types leave out both set byte and
  // text when the stored count is 0, so overriding the count with 0 also drops a text that is not
  // empty.
  if (spec.type == kCompactTextRunType || count > 0) {
    if (spec.charSet) {
      w.u8(*spec.charSet);
      w.text(spec.bytes);
    } else {
      w.u8(0xF0);
      w.utf16(spec.text);
    }
  }
  // The compact type stores only the low byte of the format: 0x0123 becomes 0x23.
  if (spec.type == kCompactTextRunType) {
    w.u8(static_cast<std::uint8_t>(spec.format));
  } else {
    w.u16(spec.format);
  }
}

void writeDataTypeRun(ByteWriter& w, std::uint16_t flags, std::uint16_t options, const std::string& text,
                      std::optional<std::uint32_t> storedLength) {
  writeRunType(w, kDataTypeRunType);
  w.u16(flags);
  w.u16(options);
  w.u32(storedLength.value_or(static_cast<std::uint32_t>(text.size())));
  w.text(text);
  // The closing zero is not part of the stored length: "abc" stores 3 and is followed by 4 bytes.
  w.u8(0);
}

}  // namespace vestamar::test
