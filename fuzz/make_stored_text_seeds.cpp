// Writes small lists of stored texts into <folder>/stored_text as the
// starting corpus of fuzz_stored_text.
#include <filesystem>
#include <iostream>
#include <vector>

#include "entry_points.h"
#include "support/byte_writer.h"
#include "support/files.h"

namespace {

using vestamar::test::ByteWriter;

// The fuzzer's header: flags (bit 7 multilingual) and a 16-bit count.
ByteWriter Header(std::uint8_t selector, std::uint16_t count) {
  // The writer is returned still open, with three bytes in it, so that callers can chain the body
  // on and end with take.
  ByteWriter w;
  w.u8(selector).u16(count);
  return w;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_stored_text_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_stored_text_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "stored_text";
  using vestamar::test::writeFile;

  writeFile(folder / "lstring_plain", Header(0x00, 3).utf16(u"abc").utf16(u"\uFEFFxy").take());
  // All four low flag bits are set. The 2 and the 1 equal the lengths of the texts that follow
  // them, ab and one Hebrew letter.
  writeFile(folder / "lstring_all_parts",
            Header(0x0F, 0).u16(2).u16(0x0408).u8(0x0E).text("ab").u8(0).u16(1).u16(0x040D).u8(0xF0)
                .utf16(u"\u05DB", true).take());
  writeFile(folder / "lstring_terminated", Header(0x01, 2).utf16(u"\u03C3'", true).utf16(u"x\u02BC", true).take());
  const std::u16string runs = {u'a', 1, 0x0408, u'b', 1, 0x040D, u'c', 2, 2, 1, 0x0101, u'd', 2, u'e'};
  // The count is taken from runs itself, 14 units, so it stays right when runs is edited; the 7 is
  // typed by hand and must match the length of a?[b-c]. Within runs each 1 is followed by a
  // language number and is closed by a later 2: the run at b lies inside the one opened after a.
  writeFile(folder / "mlstring_runs", Header(0x83, 0).u16(static_cast<std::uint16_t>(runs.size())).utf16(runs, true)
                                          .u16(7).utf16(u"a?[b-c]", true).take());
  writeFile(folder / "mlstring_plain", Header(0x80, 4).utf16(u"word").utf16(u"[!x]\\").take());
  return 0;
}
