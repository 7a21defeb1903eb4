/*
 * Keeps two results for the whole process, the repaired OSIS text and the plain index bytes, each
 * made on first use and then handed out by reference. A failed export is not thrown to the caller
 * but kept as a reason string, which decides whether a benchmark is skipped. A benchmark therefore
 * calls SkippedWithoutKjv before it uses the text or an index, which may otherwise rest on empty
 * or unrepaired text.
 */
#include "kjv_index_fixture.h"

#include <exception>

#include "ixbuild/builder.h"
#include "kjvimport/kjv_corpus.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "refs/names/bible_name_map.h"

namespace kjv_bench {

namespace {

using namespace vestamar;

// The export, mended, once; empty with the reason when the packages are
// missing.
struct KjvExport {
  KjvExport() {
    if (!kjvimport::FindProgram("mod2osis")) {
      missing = "install the Debian package libsword-utils (mod2osis)";
      return;
    }
    try {
      osis = kjvimport::ExportKjv({});
      kjvimport::RepairDivineNameMarkers(osis);
    } catch (const std::exception& error) {
      // If the repair throws, osis already holds the exported text, so a failure shows in missing
      // and not in an empty osis.
      missing = error.what();
    }
  }
  std::string osis;
  std::string missing;
};

const KjvExport& Export() {
  static const KjvExport kjv;
  return kjv;
}

}  // namespace

const std::string& KjvOsis() { return Export().osis; }

std::vector<std::uint8_t> BuildKjvIndex(bool vzcs) {
  // Kept after the first call, so later builds in a timed loop do not load the names again.
  static const auto names = kjvimport::LoadBookNames(kjvimport::DefaultBookNamesPath());
  kjvimport::OsisBookNumbers books(*names);
  ixbuild::BuildOptions options;
  options.vzcs = vzcs;
  return ixbuild::BuildIndex(kjvimport::MakeCorpus(kjvimport::ReadOsisExport(Export().osis, books)), options);
}

const std::vector<std::uint8_t>& PlainKjvIndex() {
  static const std::vector<std::uint8_t> bytes = BuildKjvIndex(false);
  return bytes;
}

bool SkippedWithoutKjv(benchmark::State& state) {
  if (Export().missing.empty()) return false;
  state.SkipWithError(Export().missing.c_str());
  return true;
}

SearchUtil::CPostingsEntry* KjvWordEntry(benchmark::State& state, vestamar::ixbuild::testing::OpenedIndex& index,
                                         const char16_t* word) {
  auto found = index.words->GetDictionary().Find(SearchUtil::CTerm(word));
  if (found.IsEnd()) {
    state.SkipWithError("word not in the index");
    return nullptr;
  }
  return &found.GetValue();
}

}  // namespace kjv_bench
