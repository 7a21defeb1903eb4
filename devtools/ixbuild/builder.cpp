#include "ixbuild/builder.h"

#include <algorithm>
#include <span>

#include "ixbuild/layout.h"
#include "ixbuild/sections.h"
#include "ixbuild/text_form.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "support/meta_index_writer.h"
#include "support/posting_list_writer.h"
#include "support/vzcs_writer.h"

namespace vestamar::ixbuild {
namespace detail {
namespace {

// Blocks of 16 KB: small enough for the posting lists' 4 KB windows, large
// enough that zlib finds the repeats.
constexpr test::VzcsLayout kVzcsLayout{0, 14};

void CheckOptions(const BuildOptions& options) {
  if (options.version < 1 || options.version > 3) throw BuildError("the file version is 1, 2 or 3");
  if (options.termFormat != 0 && options.termFormat != 2 && options.termFormat != 4)
    throw BuildError("the term format is 0, 2 or 4");
}

test::LevelMapEntries EntriesAt(const Layout& layout, Level level) {
  test::LevelMapEntries entries;
  entries.reserve(layout.units.size());
  for (const UnitPlace& place : layout.units) entries.emplace_back(place.unit[level], place.offset[level]);
  return entries;
}

// The narrowest width that holds every step from one offset to the next
// within a group (the first offset of a group counts from 0).
std::uint8_t StepWidth(const test::LevelMapEntries& entries) {
  unsigned width = 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool sameGroup = i > 0 && entries[i - 1].first == entries[i].first;
    width = std::max(width, test::bitWidth(entries[i].second - (sameGroup ? entries[i - 1].second : 0)));
  }
  return static_cast<std::uint8_t>(width);
}

}  // namespace

std::vector<test::Bytes> LevelMapRecords(const Layout& layout, const BuildOptions& options) {
  std::vector<test::Bytes> records;
  if (options.version == 1) {
    // Format 1 counts its entries in 16 bits.
    if (layout.units.size() > 0xFFFF) throw BuildError("a version 1 file holds at most 65535 units");
    for (const Level level : {kArticleLevel, kChapterLevel, kBookLevel})
      records.push_back(test::levelMapRecord1(kUnitLevel, level, EntriesAt(layout, level)));
    return records;
  }
  test::LevelMapEntries verses;
  for (std::uint32_t i = 0; i < layout.units.size(); ++i) verses.emplace_back(i, 0);
  const std::pair<const char*, test::LevelMapEntries> maps[] = {
      {"article", EntriesAt(layout, kArticleLevel)},
      {"verse", std::move(verses)},
      {"chapter", EntriesAt(layout, kChapterLevel)},
      {"book", EntriesAt(layout, kBookLevel)},
  };
  for (const auto& [name, entries] : maps) records.push_back(test::levelMapRecord2(name, StepWidth(entries), entries));
  if (options.sections != BuildOptions::Sections::kNone) {
    test::LevelMapEntries sections;
    if (options.sections == BuildOptions::Sections::kVerses) {
      for (std::uint32_t i = 0; i < layout.units.size(); ++i) sections.emplace_back(i, 0);
    } else {
      sections = EntriesAt(layout, kArticleLevel);
    }
    records.push_back(test::levelMapRecord2("section", StepWidth(sections), sections));
  }
  return records;
}

test::Bytes MetaIndexRecord(const Corpus& corpus, const Layout& layout, const BuildOptions& options) {
  test::MetaIndexContent content;
  content.languages = layout.languages;
  content.fieldSets = layout.fieldSets;
  for (const DataTypeSpec& type : corpus.dataTypes) content.fields.emplace_back(type.name, Utf8(type.storedName()));
  content.textIndex = "words";
  if (options.norms) {
    // A unit's quantity is its word count: a document's norm is the square
    // root of its length in words.
    std::vector<float> norms;
    norms.reserve(layout.units.size());
    for (const UnitPlace& place : layout.units) norms.push_back(static_cast<float>(place.wordCount));
    content.norms = std::move(norms);
    content.storeNormCount = options.version > 1;
  }
  return test::metaIndexRecord(content);
}

}  // namespace detail

std::vector<std::uint8_t> BuildIndex(const Corpus& corpus, const BuildOptions& options) {
  detail::CheckOptions(options);
  const detail::Layout layout = detail::LayOut(corpus);
  test::IxWriter file(options.version);
  for (const std::uint32_t count : layout.count) file.level(count);
  for (test::Bytes& record : detail::LevelMapRecords(layout, options)) file.levelMap(std::move(record));
  file.subIndex("text", detail::MetaIndexRecord(corpus, layout, options));
  file.subIndex("words", detail::WordIndexRecord(corpus, layout, options));
  const auto references = detail::CollectReferences(corpus, layout);
  bool navigation = false;
  for (std::size_t t = 0; t < corpus.dataTypes.size(); ++t) {
    const DataTypeSpec& type = corpus.dataTypes[t];
    file.subIndex(Utf8(type.storedName()), detail::DataTypeIndexRecord(layout, options, type, references[t]));
    navigation = navigation || type.navigation;
  }
  if (navigation) file.subIndex("navindex", detail::NavigationIndexRecord(corpus, options, references));
  const bool topics = std::any_of(corpus.articles.begin(), corpus.articles.end(),
                                  [](const Article& article) { return !article.topics.empty(); });
  if (topics) file.subIndex("topics", detail::TopicIndexRecord(corpus, layout, options));
  std::vector<std::uint8_t> bytes = file.build();
  // Offsets inside the file are 32-bit.
  if (bytes.size() > 0xFFFFFFFFu) throw BuildError("the index would pass 4 GB");
  return options.vzcs ? test::writeVzcs(bytes, detail::kVzcsLayout) : bytes;
}

void WriteIndexFile(const Corpus& corpus, const BuildOptions& options, const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = BuildIndex(corpus, options);
  try {
    platform::saveFileAtomically(file, std::as_bytes(std::span(bytes)));
  } catch (const platform::Error& error) {
    throw BuildError("cannot write " + file.string() + ": " + error.what());
  }
}

}  // namespace vestamar::ixbuild
