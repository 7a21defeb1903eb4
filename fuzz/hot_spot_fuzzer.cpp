// Reads arbitrary bytes as a picture's hot spots: a 16-bit count, then the
// records. A cut record must fail with io::OverrunError and leave nothing
// behind; anything else that goes wrong is a crash for the fuzzer.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "entry_points.h"
#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "layout/hotspot/hot_spot.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(hot_spot)(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  std::vector<std::unique_ptr<CHotSpot>> spots;
  try {
    const auto count = input::ReadValue<std::uint16_t>(file);
    for (std::uint16_t i = 0; i < count; ++i) {
      const io::offset_t start = file.position();
      auto spot = std::make_unique<CHotSpot>(file);
      const io::offset_t read = file.position() - start;
      const auto text = static_cast<io::offset_t>(spot->GetText().GetLength());
      // Twelve bytes of fields, then at most the stored length of text.
      if (read < 12 || text > read - 12) __builtin_trap();
      if (std::memchr(spot->GetText().GetString(), 0, static_cast<std::size_t>(text)) != nullptr) __builtin_trap();
      if (spot->GetRun() != nullptr || spot->GetFurtherValue(0) != -1) __builtin_trap();
      spots.push_back(std::move(spot));
    }
  } catch (const io::OverrunError&) {
    // A cut record: the hot spots read so far are still whole.
  }
  for (const auto& spot : spots) {
    const CRect& rect = spot->GetRect();
    if (rect.left < -32768 || rect.left > 32767 || rect.bottom < -32768 || rect.bottom > 32767) __builtin_trap();
  }
  return 0;
}
