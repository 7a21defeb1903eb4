#include "kjvimport/kjv_import.h"

#include <system_error>

#include "kjvimport/kjv_corpus.h"
#include "kjvimport/kjv_oracle.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "platform/atomic_save.h"
#include "refs/names/bible_name_map.h"

namespace fs = std::filesystem;

namespace vestamar::kjvimport {

std::string ExportKjv(const ImportOptions& options) {
  return ExportOsis(FindSwordModule(options.swordRoot, kKjvAbbreviation, kKjvPackage), options.exporter);
}

BibleText ReadKjvVerses(std::string osis) {
  RepairDivineNameMarkers(osis);
  static const auto names = LoadBookNames(DefaultBookNamesPath());
  OsisBookNumbers books(*names);
  return ReadOsisExport(osis, books);
}

void ImportKjv(std::string_view exported, const fs::path& folder, const ImportOptions& options) {
  std::string osis(exported);
  RepairDivineNameMarkers(osis);
  const auto names = LoadBookNames(options.bookNames.empty() ? DefaultBookNamesPath() : options.bookNames);
  OsisBookNumbers books(*names);
  const BibleText text = ReadOsisExport(osis, books);
  const std::string oracle = Oracle::Scan(osis, std::u16string(text.language.begin(), text.language.end())).ToText();
  const ixbuild::Corpus corpus = MakeCorpus(text);
  const std::vector<std::uint8_t> index = ixbuild::BuildIndex(corpus, options.build);

  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw ImportError("cannot make " + folder.string() + ": " + error.message());
  const fs::path indexFile = folder / kIndexFileName;
  try {
    platform::saveFileAtomically(indexFile, std::span(reinterpret_cast<const std::byte*>(index.data()), index.size()));
  } catch (const std::exception& failure) {
    throw ImportError("cannot write " + indexFile.string() + ": " + failure.what());
  }
  try {
    platform::saveFileAtomically(folder / kOracleFileName, oracle);
  } catch (const std::exception& failure) {
    fs::remove(indexFile, error);
    throw ImportError("cannot write " + (folder / kOracleFileName).string() + ": " + failure.what());
  }
}

}  // namespace vestamar::kjvimport
