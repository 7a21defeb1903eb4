// Writes definition caches into <folder>/definition_cache as the starting
// corpus of fuzz_definition_cache: a small library's tables at stamp 1000,
// with and without cached titles.
#include <filesystem>
#include <iostream>
#include <string>

#include "datatypes/manager/definition_cache.h"
#include "entry_points.h"
#include "support/files.h"

namespace {

// Fills a set of definition tables in memory, which main serialises twice, once without titles and
// once with them. The aliases of all entries share one vector, and each entry keeps its start and
// count there. The start must therefore be taken before the entry's own aliases are appended.
DataTypeManager::DefinitionTables Tables(bool titles) {
  DataTypeManager::DefinitionTables tables;
  for (int i = 0; i < DataTypeManager::kMinimumCachedEntries; ++i) {
    const std::string name = "type" + std::to_string(100 + i);
    // Widening the name char by char is enough because it holds only ASCII letters and digits.
    const std::u16string key(name.begin(), name.end());
    DataTypeManager::DataTypeEntry entry;
    entry.path = u"/data/DataTypes/" + key + u".dtp";
    entry.firstAlias = static_cast<std::int32_t>(tables.aliases.size());
    // Counts run 0, 1, 2 and repeat: type101 starts at 0 with one alias, type102 at 1 with two,
    // type103 at 3 with none.
    entry.aliasCount = i % 3;
    for (int a = 0; a < entry.aliasCount; ++a) tables.aliases.push_back({u"Alias \u00E9" + key, a ? u"de" : u"", key});
    // The braces replace the whole entry, so the path and alias range have to be passed through
    // again. Only odd entries get titles, which leaves both kinds in one cache.
    if (titles && i % 2) entry = {entry.path, u"Title", u"Sort", u"de en", true, entry.firstAlias, entry.aliasCount};
    tables.definitions.emplace(key, entry);
    auto& record = tables.implementations[key];
    record.parseRender.push_back({u"en"});
    if (i % 4 == 0) record.scanText.push_back({u"en"});
  }
  return tables;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_definition_cache_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_definition_cache_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "definition_cache";
  vestamar::test::writeFile(folder / "plain", *DataTypeManager::WriteDefinitionCache(Tables(false), 1000));
  vestamar::test::writeFile(folder / "titles", *DataTypeManager::WriteDefinitionCache(Tables(true), 1000));
  return 0;
}
