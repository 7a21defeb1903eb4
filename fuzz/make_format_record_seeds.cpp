// Writes runs of character format records into <folder>/format_record as the
// starting corpus of the format record fuzz program: each version, fonts of
// both widths with a second font, and the flags of every drawing path.
#include <filesystem>
#include <iostream>
#include <vector>

#include "entry_points.h"
#include "support/byte_writer.h"
#include "support/files.h"
#include "support/format_record_writer.h"

namespace {

using namespace vestamar::test;

FormatRecordFields FormatRecordBytes(std::uint16_t version, std::uint32_t flags) {
  FormatRecordFields record;
  record.version = version;
  record.flags = flags;
  record.textColor = 0x336699;
  record.backColor = 0x202020;
  record.offset = 6;
  record.charSpacing = 40;
  return record;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_format_record_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_format_record_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "format_record";

  ByteWriter versions;
  for (std::uint16_t version = 1; version <= 4; ++version) {
    FormatRecordFields record = FormatRecordBytes(version, 0x40);
    record.secondFont = LogFontFields{};
    writeFormatRecord(versions, record);
  }
  writeFile(folder / "versions", versions.take());

  // Script, case, colour, background, spacing, slant, lines.
  const std::uint32_t flags[] = {0x01,  0x02,  0x05,   0x0A,    0x10,    0x21,       0x80,
                                 0x100, 0x200, 0x4000, 0x10000, 0x20000, 0x20040000, 0x80000};
  ByteWriter drawing;
  for (const std::uint32_t f : flags) writeFormatRecord(drawing, FormatRecordBytes(4, f));
  writeFile(folder / "drawing", drawing.take());

  // The fuzz program takes the stored value as second flags: the effects.
  ByteWriter effects;
  for (const std::uint32_t f2 : {0x80u, 0x100u, 0x200u, 0x400u, 0x800u, 0xC00u, 0x4000u, 0x8000u, 0x30000u}) {
    FormatRecordFields record = FormatRecordBytes(4, 0x01);
    record.stored = f2;
    writeFormatRecord(effects, record);
  }
  writeFile(folder / "effects", effects.take());

  // Heights at the edges of the record's integers.
  ByteWriter heights;
  for (const std::int32_t height : {0, 19, 20, -32768, 2147483647, -2147483647 - 1}) {
    FormatRecordFields record = FormatRecordBytes(3, 0x21 | 0x20000000);
    record.font.height = height;
    record.font.width = 150;
    writeFormatRecord(heights, record);
  }
  writeFile(folder / "heights", heights.take());
  return 0;
}
