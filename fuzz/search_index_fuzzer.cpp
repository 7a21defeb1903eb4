// Opens arbitrary bytes (plain or "VZCS") as a search index file: reads the
// header, uses every level map and the sequences between the levels they
// name, looks up field names and finds every directory entry's index. Every
// failure must be an io::Exception or an assertion (util::RuntimeError);
// anything else is a crash for the fuzzer.
#include <cstdint>
#include <memory>
#include <set>

#include "core/util/runtime_error.h"
#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"

namespace {

using SearchUtil::ILevelMap;

void UseMap(const ILevelMap& map, std::uint32_t seed) {
  for (std::uint32_t i = 0; i < 64; ++i, seed = seed * 2654435761u + 1) {
    const ILevelMap::Mapped mapped = map.MapUnit(i < 32 ? i : seed);
    std::uint32_t first = 0, last = 0;
    map.UnitRange(mapped.unit, first, last);
    map.UnitRange(seed, first, last);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> input(data, static_cast<io::offset_t>(size));
  try {
    SearchUtil::CIndexFile file(input);
    SearchUtil::CIndexManager manager;
    manager.Attach(file);
    if (!manager.ReadHeader()) return 0;

    std::set<std::uint16_t> levels{0};
    for (std::uint32_t level = 0; level < manager.LevelCount() && level < 8; ++level) {
      levels.insert(static_cast<std::uint16_t>(level));
      manager.DocumentCount(level);
    }
    if (const ILevelMap* first = manager.FirstLevelMap()) UseMap(*first, 1);
    for (const auto& entry : manager.Directory()) {
      manager.FindLevelMap(unicode::ustring(entry.name.data()));
      manager.GetNameId(unicode::ustring(entry.name.data()));
    }
    for (std::uint16_t from : levels) {
      for (std::uint16_t to : levels) {
        const auto sequence = manager.NewLevelMapSequence(from, to);
        UseMap(*sequence, from * 31u + to);
      }
    }
    manager.SetNameFilter({u"title", u"text"});
    manager.IsNameIdSelected(1);
    for (const auto& entry : manager.Directory()) {
      try {
        manager.FindIndex(entry.name.data());
      } catch (const util::RuntimeError&) {
        // A record cut short: the other entries are still looked up.
      }
    }
  } catch (const util::RuntimeError&) {
  }
  return 0;
}
