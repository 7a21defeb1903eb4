// Opens arbitrary bytes as a block-expanded file and reads its content
// forwards, then from the middle. Every failure must be a util::RuntimeError.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "entry_points.h"
#include "files/expanded/bcomp_file.h"
#include "files/input/mem_file.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(block_expanded)(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> source(data, static_cast<io::offset_t>(size));
  try {
    input::BCompFile file(source);
    std::vector<std::uint8_t> buffer(5000);
    while (!file.atEnd()) file.readBytes(buffer.data(), std::min<io::offset_t>(5000, file.length() - file.position()));
    file.seek(file.length() / 2);
    file.readBytes(buffer.data(), std::min<io::offset_t>(100, file.length() - file.position()));
  } catch (const util::RuntimeError&) {
  }
  return 0;
}
