// Opens arbitrary bytes as a zlib block file and reads the content forwards in
// uneven pieces, then a few places again, then loads the content as an EFS
// volume as the data type and pericope files do. Every failure must be a
// util::RuntimeError; anything else is a crash for the fuzzer. Headers claim
// sizes freely: memory must follow what really inflates.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "entry_points.h"
#include "files/efs/volume.h"
#include "files/input/mem_file.h"
#include "files/zlib/bzlib_file.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(zlib_block_file)(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> source(data, static_cast<io::offset_t>(size));
  try {
    input::BZlibFile file(source);
    std::vector<std::uint8_t> buffer(70000);
    io::offset_t piece = 1;
    while (!file.atEnd()) {
      const io::offset_t n = std::min<io::offset_t>(piece, file.length() - file.position());
      file.readBytes(buffer.data(), n);
      piece = piece * 3 % 65537 + 1;
    }
    for (io::offset_t at : {io::offset_t{0}, file.length() / 2, file.prefixLength()}) {
      if (at >= file.length()) continue;
      file.seek(at);
      file.readBytes(buffer.data(), std::min<io::offset_t>(4096, file.length() - at));
    }
  } catch (const util::RuntimeError&) {
  }
  try {
    input::BZlibFile file(source);
    efs::Volume volume;
    volume.load(file);
    for (efs::Volume::Entry& entry : volume.entries()) {
      std::uint8_t first[64];
      entry.readBytes(first, std::min<io::offset_t>(sizeof first, entry.length()));
    }
  } catch (const util::RuntimeError&) {
  }
  return 0;
}
