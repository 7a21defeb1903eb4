// The search state's place test over every verse of the KJV versification,
// one article per verse: a group of text ranges (the Gospel of John) and a
// group of one Bible chapter (John 3), the chapter compared through the data
// type manager double until its references are matched.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "files/input/mem_file.h"
#include "indexes/article/article_index.h"
#include "refs/ref/ref.h"
#include "refs/system/bible_reference_data.h"
#include "search/state/kardo_search_state.h"
#include "support/article_index_writer.h"
#include "support/data_type_manager_double.h"

namespace {

// Measures how many places per second a search state can test against two constraints. A stub
// resource maps verse number v to article v - 1 and answers the state's lookups, while a provider
// hands out the data type manager double. The benchmark builds an article index in memory,
// connects these parts to the state, then prepares it and tests each verse's article in every
// round. The reference data must be loaded before the resource is built, since its constructor
// names the verses from it.
constexpr std::uint32_t kKjvVerses = 31102;

class SearchStateBenchResource : public KardoRes::ISearchStateResource {
 public:
  explicit SearchStateBenchResource(indexes::CArticleIndex* index) : index_(index) {
    for (std::uint32_t verse = 1; verse <= kKjvVerses; ++verse) {
      const std::string text = refs::CRef(verse).GetDataTypeReference();
      verses_.emplace_back(std::u16string(text.begin(), text.end()).c_str());
      // A start of 0 means John has not been met yet, so only its first verse sets the bounds;
      // start and end are equal until the next book begins.
      if (text.starts_with("bible.64.") && john_.StartArticle() == 0) john_.SetBounds(verse - 1, 0, verse - 1, 0);
      // The first verse of book 65 moves the end to offset 0 of its own article, just past John's
      // last verse. From then on end and start differ, so later verses leave the range alone.
      if (text.starts_with("bible.65.") && john_.EndArticle() == john_.StartArticle()) {
        john_.SetBounds(john_.StartArticle(), 0, verse - 1, 0);
      }
    }
  }
  CTitle* GetSearchTitle() override { return nullptr; }
  indexes::CArticleIndex* GetArticleIndex() override { return index_; }
  std::uint32_t GetTitleWord() override { return 0; }
  std::string GetMapName() override { return {}; }
  std::int32_t LookupReference(const unicode::ustring& reference, std::int32_t,
                               std::vector<SearchUtil::CArticleOffsetRange>* ranges) override {
    // The bare data type is accepted without adding a range. "bible.64.3" gets 0 here, so that
    // group yields no article range from this lookup.
    if (reference.view() == u"bible") return 100;
    if (reference.view() != u"text+en.john" || ranges == nullptr) return 0;
    ranges->push_back(john_);
    return 100;
  }
  void ReferencesAt(const unicode::ustring&, const SearchUtil::CArticleOffsetRange& place,
                    std::vector<unicode::ustring>& out) override {
    // Only the start of the place counts, and an article beyond the last verse adds nothing.
    if (place.StartArticle() < verses_.size()) out.push_back(verses_[place.StartArticle()]);
  }

 private:
  indexes::CArticleIndex* index_;
  std::vector<unicode::ustring> verses_;
  SearchUtil::CArticleOffsetRange john_;
};

class SearchStateBenchProvider final : public Component<SearchStateBenchProvider, IQelDataTypeManagerProvider> {
 public:
  // The requested interface is ignored: the pointer is always the double's IUnknown, and has to be
  // read back as that type.
  HRESULT QueryDataTypeManager(InterfaceId, void** out) override {
    *out = static_cast<IUnknown*>(static_cast<IQelDataTypeManager*>(&manager));
    return S_OK;
  }
  vestamar::test::DataTypeManagerDouble manager;
};

void BM_SearchStatePassesConstraintsKjv(benchmark::State& state) {
  refs::LoadBibleReferenceData();
  vestamar::test::ArticleIndexSpec outline;
  outline.articleCount = static_cast<std::int32_t>(kKjvVerses);
  vestamar::test::ArticleHdrSpec first;
  first.title = u"Genesis";
  outline.headers = {first};
  vestamar::test::IndexFileWriter writer;
  vestamar::test::addArticleIndex(writer, outline);
  std::vector<std::uint8_t> bytes = writer.build();
  input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  indexes::CArticleIndex index;
  index.Open(nullptr, &file, "\\");

  SearchStateBenchResource resource(&index);
  SearchStateBenchProvider provider;
  KardoRes::CKardoSearchState search;
  search.SetResource(&resource);
  search.SetProvider(&provider);
  // Each call makes a group of its own. A place must satisfy both: John alone would let through
  // far more than the 36 verses expected below.
  search.AddRange({u"text+en.john"});
  search.AddRange({u"bible.64.3"});
  std::int64_t passed = 0;
  for (auto _ : state) {
    // Preparing is repeated in each round, so its cost is part of the measured time.
    if (!search.Prepare()) state.SkipWithError("not prepared");
    for (std::uint32_t verse = 0; verse < kKjvVerses; ++verse) {
      // Articles count from 0, and the place covers offsets 0 to 1 of a single article.
      passed += search.PassesConstraints({verse, 0, verse, 1}) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(passed);
  // John 3 has 36 verses.
  state.counters["passed"] = static_cast<double>(passed) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kKjvVerses);
}
BENCHMARK(BM_SearchStatePassesConstraintsKjv)->Unit(benchmark::kMillisecond);

}  // namespace
