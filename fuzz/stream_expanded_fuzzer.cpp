// Expands arbitrary bytes as a stream-expanded file and reads it whole; inputs
// starting with 0xFF are instead fed straight to the implode decoder. Every
// failure must be a util::RuntimeError.
#include <cstdint>
#include <vector>

#include "entry_points.h"
#include "files/expanded/stcomp_file.h"
#include "files/implode/expand_imploded.h"
#include "files/input/mem_file.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(stream_expanded)(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  try {
    if (size > 0 && data[0] == 0xFF) {
      input::MemFile<util::op::Noop> source(data + 1, static_cast<io::offset_t>(size - 1));
      std::vector<std::uint8_t> scratch(64), out(20000);
      input::ExpandImploded(source, scratch.data(), scratch.size(), out.data(), out.size());
      return 0;
    }
    input::MemFile<util::op::Noop> source(data, static_cast<io::offset_t>(size));
    input::StCompFile file(source);
    std::vector<std::uint8_t> content(file.length());
    file.readBytes(content.data(), content.size());
  } catch (const util::RuntimeError&) {
  }
  return 0;
}
