// A search index the builder wrote, opened in memory with every reader the
// tests ask for, and the hits of a posting list mapped back to articles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/level_map.h"
#include "searchindex/meta_index.h"
#include "searchindex/posting_list.h"
#include "searchindex/word_index.h"
#include "support/data_type_manager_double.h"

namespace vestamar::ixbuild::testing {

// Where a hit lies, as the corpus says it: article, offset in the article's
// text, length, language tag and field names (joined by spaces).
using PlacedHit = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::u16string, std::u16string>;

// The word-table entries an exact search finds for `key` through `table`,
// the way a search looks keys up: the table's list and, for a case or mark
// table, the word spelled as the key itself (the builder leaves that word
// out of the list); the stem table is read alone when it holds the key,
// else the word spelled as the stem. Sorted by word, without repeats.
inline std::vector<SearchUtil::CWordTable::Iterator> VariantEntries(SearchUtil::CWordIndex& words,
                                                                    SearchUtil::CWordIndex::VariantTable table,
                                                                    std::u16string_view key) {
  std::vector<SearchUtil::CWordTable::Iterator> entries;
  SearchUtil::CWordTermTree& tree = words.GetVariantTable(table);
  SearchUtil::CTermLookupPathList* paths = tree.Find(SearchUtil::CTerm(key));
  for (std::size_t i = 0; paths != nullptr && i < paths->paths.size(); ++i)
    if (const auto entry = tree.Resolve(*paths, i); !entry.IsEnd()) entries.push_back(entry);
  // The options say which tables the file has; a search uses no other.
  const bool stored = table == SearchUtil::CWordIndex::kStems        ? words.OptionHighBit(3)
                      : table == SearchUtil::CWordIndex::kCaseFolded ? words.OptionIsFull(1)
                                                                     : words.OptionIsFull(2);
  if (stored && !(table == SearchUtil::CWordIndex::kStems && paths != nullptr)) {
    if (const auto self = words.GetDictionary().Find(SearchUtil::CTerm(key)); !self.IsEnd()) entries.push_back(self);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.GetKey().View() < b.GetKey().View(); });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const auto& a, const auto& b) { return a.GetKey().View() == b.GetKey().View(); }),
                entries.end());
  return entries;
}

// Loads every sub-index of the manager. The data type indexes take their
// comparisons from the manager's link when they load; a reference query
// later points the link at the process's shared data type manager, which
// knows none of a test's data types, so they are loaded first.
inline void LoadEverySubIndex(SearchUtil::CIndexManager& manager) {
  for (const auto& entry : manager.Directory()) {
    SearchUtil::IndexName name = entry.name;
    name.back() = '\0';
    manager.FindIndex(name.data());
  }
}

struct OpenedIndex {
  // `ownCompares`: data types the index compares by a compare of their own
  // (borrowed), not as dotted references.
  explicit OpenedIndex(std::vector<std::uint8_t> fileBytes,
                       std::vector<std::pair<std::u16string, IQelDataTypeCompare*>> ownCompares = {})
      : bytes(std::move(fileBytes)) {
    dataTypes.ownCompares = std::move(ownCompares);
    input = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<SearchUtil::CIndexFile>(*input);
    manager.Attach(*file);
    manager.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
    opened = manager.ReadHeader();
    meta = dynamic_cast<SearchUtil::CMetaIndex*>(manager.FindIndex("text"));
    words = meta ? dynamic_cast<SearchUtil::CWordIndex*>(meta->GetTextIndex()) : nullptr;
    if (manager.Version() == 1) articles = manager.NewLevelMapSequence(0, 1);
  }

  // The unit -> article map: "article" (the first map), or the chain from
  // level 0 to level 1 in a version 1 file.
  const SearchUtil::ILevelMap* ArticleMap() const {
    return articles ? static_cast<const SearchUtil::ILevelMap*>(articles.get()) : manager.FindLevelMap(u"article");
  }

  // Every hit of the list, placed in its article. Leaves the list at its end.
  std::vector<PlacedHit> Place(SearchUtil::CPostingList& list) const {
    std::vector<PlacedHit> placed;
    for (std::uint32_t d = 0; d < list.DocumentCount(); ++d, list.NextDocument()) {
      const auto unit = ArticleMap()->MapUnit(list.CurrentDocument());
      for (std::uint32_t h = 0; h < list.HitCount(); ++h) {
        std::uint32_t position = 0, length = 0, language = 0, field = 0;
        list.ReadHit(h, &position, &length, &language, &field, nullptr, nullptr, nullptr);
        const unicode::ustring& tag = meta->GetLanguageText(language);
        const unicode::ustring& names = meta->GetFieldSetText(field);
        placed.emplace_back(unit.unit, unit.offset + position, length, std::u16string(tag.c_str(), tag.size()),
                            std::u16string(names.c_str(), names.size()));
      }
    }
    return placed;
  }

  std::vector<std::uint8_t> bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> input;
  std::unique_ptr<SearchUtil::CIndexFile> file;
  test::DataTypeManagerDouble dataTypes;
  SearchUtil::CIndexManager manager;  // destroyed before the file and the data types
  bool opened = false;
  SearchUtil::CMetaIndex* meta = nullptr;
  SearchUtil::CWordIndex* words = nullptr;
  std::unique_ptr<SearchUtil::CLevelMapSequence> articles;
};

}  // namespace vestamar::ixbuild::testing
