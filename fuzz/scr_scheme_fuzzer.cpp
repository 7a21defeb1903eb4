// Reads arbitrary bytes as a ".VSR" scripture scheme, and as compact
// scripture references with and without a scheme name, from memory and from
// a file. Every failure must be a util::RuntimeError; anything else is a
// crash for the fuzzer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/util/runtime_error.h"
#include "chunk_file_input.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "refs/scr/ext_scr_range.h"
#include "refs/scr/scr.h"
#include "refs/scr/scr_scheme.h"

namespace {

void readCompact(const std::uint8_t* data, std::size_t size, int flags) {
  refs::CScr scr;
  const std::size_t used = scr.ReadFromMemory(data, size, flags);
  if (used > size || scr.GetFieldCount() > refs::CScr::kMaxValues) __builtin_trap();
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  try {
    while (!file.atEnd() && scr.ReadFromFile(file, flags)) {
      if (scr.GetFieldCount() > refs::CScr::kMaxValues) __builtin_trap();
    }
  } catch (const util::RuntimeError&) {
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(scr_scheme)(const std::uint8_t* data, std::size_t size) {
  readCompact(data, size, 0);
  readCompact(data, size, refs::CScr::kWithSchemeName);
  const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
  refs::CExtScrRange range;
  range.Parse(text);
  range.ToString();

  if (size < 12 || size > 0xFFFFFFFF) return 0;
  const std::vector<std::uint8_t> bytes = MendedChunkFile(data, size);
  input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(size));
  refs::CScrScheme scheme;
  try {
    if (!scheme.Load(file)) return 0;
  } catch (const util::RuntimeError&) {
    return 0;
  }
  for (int field = 0; field < scheme.GetFieldCount(); ++field) {
    const bool labelled = (scheme.GetFieldFlags(field) & refs::CScrScheme::kFieldHasLabels) != 0;
    if (labelled != (scheme.GetFieldLabels(field) != nullptr)) __builtin_trap();
  }
  return 0;
}
