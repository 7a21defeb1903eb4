// A phrase list of the index file for the tests: keys "alpha", "beta",
// "gamma" and one key of 16-bit units, each with hit values of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "indexes/base/index_info.h"
#include "indexes/loaded_index_file.h"
#include "support/index_file_writer.h"
#include "text/lstring/lstring.h"

namespace indexes::testing {

inline std::vector<vestamar::test::PhraseEntry> SamplePhrases() {
  using vestamar::test::narrowKey;
  using vestamar::test::wideKey;
  return {{narrowKey("alpha"), 100, 1},
          {narrowKey("beta"), 200, 2},
          {narrowKey("gamma"), 300, 3},
          {wideKey(u"\u05D0"), 400, 4}};
}

// A "PIDX" list with "info", "hlst" and "klst", and "lmap" when given.
inline vestamar::test::ChunkSpec& AddPhraseList(vestamar::test::IndexFileWriter& writer,
                                                const std::vector<vestamar::test::PhraseEntry>& entries,
                                                vestamar::test::IndexBytes letterMap = {}) {
  auto list = vestamar::test::phraseRecords(entries);
  auto& spec = writer.list("PIDX", vestamar::test::listInfoData(1, static_cast<std::int32_t>(entries.size())),
                           std::move(list.records), std::move(list.keys));
  if (!letterMap.empty()) spec.add(vestamar::test::ChunkSpec("lmap", {}, std::move(letterMap)));
  return spec;
}

// An index file with its index information read, ready for indexes to open.
struct LoadedBook {
  explicit LoadedBook(const vestamar::test::IndexFileWriter& writer) : file(writer) { info.Read(file.file); }
  LoadedIndexFile file;
  CIndexInfo info;
};

// The bytes of a string, as stored.
inline std::string BytesOf(const CLString& text) {
  return std::string(static_cast<const char*>(text.GetBuffer()), static_cast<std::size_t>(text.GetByteLength()));
}

}  // namespace indexes::testing
