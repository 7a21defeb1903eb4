// Opens arbitrary bytes (plain or "VZCS") as a search index file: reads the
// header, uses every level map and the sequences between the levels they
// name, looks up field names, finds every directory entry's index and asks
// every meta index each of its questions. Every
// failure must be an io::Exception or an assertion (util::RuntimeError);
// anything else is a crash for the fuzzer.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/util/runtime_error.h"
#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/meta_index.h"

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

void UseMetaIndex(SearchUtil::CMetaIndex& meta) {
  meta.GetTextIndex();
  std::vector<unicode::ustring> names;
  for (const char16_t* pattern : {static_cast<const char16_t*>(nullptr), u"t", u"head.x", u"+"}) {
    meta.MatchFieldNames(pattern, names);
  }
  meta.MatchFieldNames(nullptr, names);
  for (const auto& name : names) meta.GetFieldIndex(name);
  meta.FindLanguage(u"en");
  meta.FindFieldSet(u"text");
  for (const std::uint32_t number : {0u, 1u, 7u, 0xFFFFFFFFu}) {
    meta.GetLanguageText(number);
    meta.GetFieldSetText(number);
  }
  meta.EnumerateLanguages([](std::uint32_t, const unicode::ustring&, void*) { return true; }, nullptr);
  meta.EnumerateFieldSets([](std::uint32_t, const unicode::ustring&, void*) { return true; }, nullptr);
  const auto count = static_cast<std::uint32_t>(meta.NormCount());
  meta.GetNorm(0, 0);
  meta.GetNorm(0, count - 1);
  meta.GetNorm(count / 2, count - 1);
  meta.GetNorm(3, 1);
  meta.SetFlags(0x10, 0x10);
  meta.SetOptions(0x0F);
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
        if (auto* meta = dynamic_cast<SearchUtil::CMetaIndex*>(manager.FindIndex(entry.name.data()))) UseMetaIndex(*meta);
      } catch (const util::RuntimeError&) {
        // A record cut short: the other entries are still looked up.
      }
    }
  } catch (const util::RuntimeError&) {
  }
  return 0;
}
