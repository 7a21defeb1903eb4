// Loads arbitrary bytes as an EFS volume and reads every entry. Every failure
// must be a util::RuntimeError; anything else is a crash for the fuzzer.
#include <cstdint>
#include <string>
#include <vector>

#include "entry_points.h"
#include "files/efs/volume.h"
#include "files/input/mem_file.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(efs_volume)(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  efs::Volume volume;
  try {
    volume.load(file);
  } catch (const util::RuntimeError&) {
    return 0;
  }
  std::vector<std::uint8_t> buffer(4096);
  for (efs::Volume::Entry& entry : volume.entries()) {
    if (volume.find(entry.name()) == nullptr) __builtin_trap();
    try {
      while (entry.length() - entry.position() > 0) {
        io::offset_t n = std::min<io::offset_t>(entry.length() - entry.position(), 4096);
        entry.readBytes(buffer.data(), n);
      }
      entry.seek(0);
    } catch (const util::RuntimeError&) {
    }
  }
  return 0;
}
