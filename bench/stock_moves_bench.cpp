// Moves and topic look-ups of a resource's stock data types: stepping by
// chapters (units of level 1) through a book of 150 chapters and 2 461
// verse entries, and resolving typed topic texts among 20 000 topics in
// three languages (exact, another letter case, and a three-letter prefix).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "resource/stock/stock_data_types.h"
#include "resource/stock/stock_indexes.h"
#include "searchindex/data_type_links.h"
#include "searchindex/topic_index.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"
#include "support/english_default_locale.h"
#include "support/ix_writer.h"
#include "../tests/searchindex/opened_topic_index.h"

namespace {

// Times two kinds of request on two resources built in memory. For moves, BookIndexFile writes a
// navigation index, BookResource opens it, and each sampled position is moved by the count given
// as the benchmark's argument. For topics, TopicIndexContentOnce makes sorted term lists,
// TopicBenchResource opens them, and a fixed set of typed texts is resolved. The samples follow
// the rules that made the content; the choice of language by n % 3 is written out on both sides
// and has to stay the same there.
constexpr std::uint32_t kBookChapters = 150;
// VersesIn gives 2461 - 16 * 150 = 61 chapters a 17th verse, and 61 * 17 + 89 * 16 is 2461 again.
// The subtraction is unsigned, so a count below 2400 would wrap round and give every chapter 17.
constexpr std::uint32_t kBookVerses = 2461;
constexpr std::uint32_t kBookVerseLength = 20;

std::u16string Digits(std::uint32_t n) {
  std::u16string text;
  for (const char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
  return text;
}

// Chapter c in article c, its verses 20 units each; the first 61 chapters
// have 17 verses, the others 16.
std::uint32_t VersesIn(std::uint32_t chapter) { return chapter <= kBookVerses - 16 * kBookChapters ? 17 : 16; }

const vestamar::test::Bytes& BookIndexFile() {
  static const vestamar::test::Bytes bytes = [] {
    vestamar::test::NavigationDataType book;
    book.name = u"ps";
    std::uint64_t rank = 0;
    for (std::uint32_t chapter = 1; chapter <= kBookChapters; ++chapter) {
      for (std::uint32_t verse = 1; verse <= VersesIn(chapter); ++verse) {
        const std::u16string key = Digits(chapter) + u"." + Digits(verse);
        // Key "2.3" covers article 2 from 40 to 60 and has rank 19, as chapter 1 took ranks 0 to
        // 16.
        const std::uint32_t start = (verse - 1) * kBookVerseLength;
        book.references.push_back({key, {chapter, start, chapter, start + kBookVerseLength}, rank++});
        vestamar::test::NavigationSpan span;
        span.range[0] = chapter;
        span.range[1] = start;
        span.range[2] = chapter;
        span.range[3] = start + kBookVerseLength;
        span.references = {key};
        book.spans.push_back(std::move(span));
      }
    }
    vestamar::test::NavigationIndexContent content;
    content.fanOut = 32;
    content.dataTypes.push_back(std::move(book));
    return vestamar::test::IxWriter(3).level(kBookVerses).subIndex("navindex", navigationIndexRecord(content)).build();
  }();
  return bytes;
}

struct BookResource {
  BookResource() : file(BookIndexFile().data(), BookIndexFile().size()) {
    indexes.AddIndexFile(file);
    indexes.GetIndex(0)->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dtm));
    dataTypes.AddNavigationIndex(indexes.GetNavigationIndex(0));
  }
  vestamar::test::DataTypeManagerDouble dtm{{std::nullopt, false, false, "numeric-hierarchy"}};
  input::MemFile<util::op::Noop> file;
  ResUtil::CStockIndexes indexes;
  // The lambda holds this object's address, so a BookResource must stay where it was built; a copy
  // would go on using the first one's manager.
  ResUtil::CStockDataTypes dataTypes{[this]() -> IQelDataTypeManager* { return &dtm; }};
};

std::vector<SearchUtil::CArticleOffsetRange> SampleBookPositions() {
  std::mt19937 random(11);
  std::vector<SearchUtil::CArticleOffsetRange> positions(1000);
  for (auto& position : positions) {
    const std::uint32_t chapter = random() % kBookChapters + 1;
    // Stays within the verses of the drawn chapter: up to 339 in chapter 1, up to 319 in chapter
    // 150. Start and end are the same, so the position is a point.
    const std::uint32_t offset = random() % (VersesIn(chapter) * kBookVerseLength);
    position = {chapter, offset, chapter, offset};
  }
  return positions;
}

void BM_StockMoveByChapters(benchmark::State& state) {
  BookResource resource;
  const std::vector<SearchUtil::CArticleOffsetRange> positions = SampleBookPositions();
  // Negative for a move backwards. The first and last chapters are not left out of the sample, so
  // a move may have no chapter to land on.
  const auto count = static_cast<std::int32_t>(state.range(0));
  SearchUtil::CArticleOffsetRange range;
  for (auto _ : state) {
    for (const auto& position : positions)
      benchmark::DoNotOptimize(resource.dataTypes.FindReferenceOffset(position, u"ps", 1, count, range));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}
BENCHMARK(BM_StockMoveByChapters)->Arg(1)->Arg(-1)->Arg(3)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t kTopicCount = 20000;

// "Topic 12 of en" style texts with a varying first word.
std::u16string TopicText(std::uint32_t n, const char* language) {
  // n = 12 with "en" gives "Law 12 en"; the number keeps the texts of a language apart.
  static const char* const kWords[] = {"Abraham", "Covenant", "Grace", "Jerusalem", "Law", "Mercy", "Prayer", "Zion"};
  std::u16string text;
  for (const char* c = kWords[n % 8]; *c != 0; ++c) text.push_back(static_cast<char16_t>(*c));
  text += u" " + Digits(n) + u" ";
  for (const char* c = language; *c != 0; ++c) text.push_back(static_cast<char16_t>(*c));
  return text;
}

const vestamar::test::TopicIndexContent& TopicIndexContentOnce() {
  static const vestamar::test::TopicIndexContent made = [] {
    // Lives through the sort, so that the terms are ordered under the same kind of default locale
    // that TopicBenchResource holds for the look-ups.
    vestamar::test::EnglishDefaultLocale locale;
    const SearchUtil::CTopicIndex::TopicCollator less{};
    vestamar::test::TopicIndexContent content;
    const char* const languages[] = {"en", "fr", "de"};
    for (std::uint32_t l = 0; l < 3; ++l) {
      std::vector<std::u16string> terms;
      // Deals the topics out in turn: 6667 each for en and fr, 6666 for de.
      for (std::uint32_t n = l; n < kTopicCount; n += 3) terms.push_back(TopicText(n, languages[l]));
      std::sort(terms.begin(), terms.end(),
                [&](const auto& a, const auto& b) { return less(SearchUtil::CTerm(a), SearchUtil::CTerm(b)); });
      vestamar::test::TopicListContent list;
      for (const char* c = languages[l]; *c != 0; ++c) list.name.push_back(static_cast<char16_t>(*c));
      list.fanOut = 64;
      // Four terms in a row share an article, and each term has a second one 1000 higher: term 9
      // has articles 2 and 1002.
      for (std::uint32_t i = 0; i < terms.size(); ++i) list.terms.push_back({terms[i], {i / 4, i / 4 + 1000}});
      for (std::uint32_t article = 0; article * 4 < terms.size(); ++article) {
        std::vector<std::u16string> of;
        // The way back from article to terms, by the same division by 4: article 2 has terms 8 to
        // 11. The second bound cuts the last group short, to three terms for en.
        for (std::uint32_t i = article * 4; i < article * 4 + 4 && i < terms.size(); ++i) of.push_back(terms[i]);
        list.ids.push_back({article, of});
      }
      content.lists.push_back(std::move(list));
    }
    return content;
  }();
  return made;
}

struct TopicBenchResource {
  TopicBenchResource() { dataTypes.SetTopicIndex(opened.index(), nullptr); }
  // Comes before opened, so the index is opened and closed while the locale is in place.
  vestamar::test::EnglishDefaultLocale locale;
  vestamar::test::OpenedTopicIndex opened{TopicIndexContentOnce(), 4000};
  ResUtil::CStockDataTypes dataTypes{[]() -> IQelDataTypeManager* { return nullptr; }};
};

void BM_StockTopicLookUp(benchmark::State& state) {
  TopicBenchResource resource;
  std::mt19937 random(5);
  std::vector<unicode::ustring> texts;
  const char* const languages[] = {"en", "fr", "de"};
  for (int i = 0; i < 300; ++i) {
    const std::uint32_t n = random() % kTopicCount;
    // Three forms by i % 3 and two ways to name the topic type by i % 2 give six kinds of text.
    // For n = 12, i = 0 gives "topic.Law_12_en", i = 1 "topic+en.law_12_en" and i = 2 "topic.Law".
    std::u16string text = TopicText(n, languages[n % 3]);
    if (i % 3 == 1) std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) {
      return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    });
    // The eight words differ in their first three letters and share 20 000 topics, so a prefix
    // fits 2500 of them over the three languages.
    if (i % 3 == 2) text = text.substr(0, 3);
    std::u16string name = i % 2 == 0 ? u"topic." : u"topic+" + std::u16string(1, u"efd"[n % 3]);
    if (i % 2 != 0) name += (n % 3 == 0 ? u"n." : n % 3 == 1 ? u"r." : u"e.");
    for (char16_t& c : text)
      if (c == u' ') c = u'_';
    const std::u16string whole = name + text;
    texts.emplace_back(whole.data(), static_cast<unicode::ustring::size_type>(whole.size()));
  }
  std::vector<ResUtil::CResolvedReference> entries;
  for (auto _ : state) {
    for (const unicode::ustring& text : texts) {
      entries.clear();
      benchmark::DoNotOptimize(resource.dataTypes.ResolveReferenceText(text, 0, &entries));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_StockTopicLookUp)->Unit(benchmark::kMillisecond);

}  // namespace
