// Reads arbitrary bytes as a ".BNM" book-name map and looks every name up in
// a map that loads. Every failure must be a util::RuntimeError; anything else
// is a crash for the fuzzer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/util/runtime_error.h"
#include "chunk_file_input.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "refs/display/reference_display.h"
#include "refs/names/bible_name_map.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(bible_name_map)(const std::uint8_t* data, std::size_t size) {
  if (size < 12 || size > 0xFFFFFFFF) return 0;
  const std::vector<std::uint8_t> bytes = MendedChunkFile(data, size);
  input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(size));
  refs::CBibleNameMap map;
  try {
    if (!map.Load(file)) return 0;
  } catch (const util::RuntimeError&) {
    return 0;
  }

  const refs::CBibleNameArray& names = map.GetNames();
  for (int32_t i = 0; i < names.GetSize(); ++i) {
    const refs::CBibleName& name = names.NameAt(i);
    map.FindBookExact(name.name);
    map.FindBook(name.name);
    for (int form = -1; form <= refs::kBookNameForms; ++form) {
      const std::string* text = map.GetBookName(name.book, form);
      if (text != nullptr && (form < 0 || form >= refs::kBookNameForms)) __builtin_trap();
    }
  }
  // The file's tail as typed text, for the reader's splitting steps.
  const std::string text(reinterpret_cast<const char*>(data) + size - std::min<std::size_t>(size, 48),
                         std::min<std::size_t>(size, 48));
  const refs::SplitReference split = refs::SplitReferenceText(refs::ConvertRomanPrefix(refs::TrimAndCollapseSpaces(text)));
  map.FindBook(split.bookText);
  return 0;
}
