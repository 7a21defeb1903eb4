// The questions every query asks before and while it walks documents: term
// records of 200 words cut by word breaks (English) or into character pairs
// (Chinese), the combination of two field sets, and the languages matching a
// tag, over a meta index with tables of a large resource's size.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_term_record.h"
#include "support/ix_writer.h"
#include "support/meta_index_writer.h"

namespace {

constexpr int kTermWords = 200;

// The English words are each followed by a space, the Chinese ones by nothing, so the Chinese term
// is one unbroken run of 200 characters of three UTF-8 bytes each.
std::string TermOf200Words(bool chinese) {
  static const char* const kEnglish[] = {"beginning", "God", "created", "heaven", "earth", "light", "darkness"};
  static const char* const kChinese[] = {"\xE4\xB8\x8A", "\xE5\xB8\x9D", "\xE7\x88\xB1", "\xE4\xB8\x96",
                                         "\xE4\xBA\xBA"};
  std::string xml = chinese ? "<term xml:lang='zh'>" : "<term xml:lang='en'>";
  for (int i = 0; i < kTermWords; ++i) {
    if (chinese) {
      xml += kChinese[i % 5];
    } else {
      xml += kEnglish[i % 7];
      xml += ' ';
    }
  }
  return xml + "</term>";
}

// The XML is parsed once, outside the loop, so the time is that of Read alone. The same record is
// used throughout: from the second round on, Read meets one that has been filled before.
void BM_QueryTermRecord(benchmark::State& state, bool chinese) {
  std::string xml = TermOf200Words(chinese);
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  const XmlDom::XmlElement term = document.GetDocumentElement();
  SearchUtil::CQueryTermRecord record;
  for (auto _ : state) {
    record.Read(term, SearchUtil::kCutWords);
    benchmark::DoNotOptimize(record.WordCount());
  }
  state.SetItemsProcessed(state.iterations() * kTermWords);
}
BENCHMARK_CAPTURE(BM_QueryTermRecord, English, false);
BENCHMARK_CAPTURE(BM_QueryTermRecord, Chinese, true);

// 40 languages (some entries with several tags) and 300 field sets of up to
// four of twelve field names.
struct LargeMetaIndex {
  LargeMetaIndex() {
    vestamar::test::MetaIndexContent meta;
    meta.languages.emplace();
    static const char16_t* const kTags[] = {u"en", u"de", u"fr", u"el", u"he", u"la", u"zh", u"ja"};
    // Entry 0 is "en-xa en-GB", entry 1 "de-xb". Five entries start with an en tag and every third
    // one adds en-GB. With entries 0 and 24 in both groups, 17 of the 40 hold an English tag for
    // BM_LanguageNumbersFor to look for.
    for (int i = 0; i < 40; ++i)
      meta.languages->push_back(std::u16string(kTags[i % 8]) + u"-x" + std::u16string(1, u'a' + i % 26) +
                                (i % 3 == 0 ? u" en-GB" : u""));
    meta.fieldSets.emplace();
    // Field set 0 is the empty one; BM_CombineFields starts at 1 and does not ask for it.
    meta.fieldSets->push_back(u"");
    for (int i = 1; i < 300; ++i) {
      std::u16string names;
      for (int k = 0; k < 4; ++k) {
        // The low four bits of i choose the fields. For i = 5, bits 0 and 2 give fieldf and
        // fieldh, and the line after the loop makes it "fieldf fieldh setf". When the four bits
        // are zero, as for 16, the set name stands alone.
        if ((i >> k) & 1) names += (names.empty() ? u"" : u" ") + std::u16string(u"field") + char16_t(u'a' + (i + k) % 12);
      }
      meta.fieldSets->push_back(names + u" set" + std::u16string(1, char16_t(u'a' + i % 26)));
    }
    bytes = vestamar::test::IxWriter(3).level(1000).subIndex("text", vestamar::test::metaIndexRecord(meta)).build();
    input = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<SearchUtil::CIndexFile>(*input);
    manager.Attach(*file);
    manager.ReadHeader();
  }
  // The members are declared in the order they build on one another, so they are destroyed the
  // other way round: the manager goes first and the bytes last.
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> input;
  std::unique_ptr<SearchUtil::CIndexFile> file;
  SearchUtil::CIndexManager manager;
};

void BM_CombineFields(benchmark::State& state) {
  LargeMetaIndex index;
  SearchUtil::CQuery query(&index.manager);
  std::int32_t a = 1;
  for (auto _ : state) {
    // The second number runs from 150 to 299 and the first from 1 to 298, so both stay inside the
    // 300 sets. Round one asks for 1 and 298, round 150 for 150 and 299. A set is never combined
    // with itself, and the pairs repeat after 298 rounds.
    benchmark::DoNotOptimize(query.CombineFields(a, 299 - a % 150));
    a = a % 298 + 1;
  }
}
BENCHMARK(BM_CombineFields);

void BM_LanguageNumbersFor(benchmark::State& state) {
  LargeMetaIndex index;
  SearchUtil::CQuery query(&index.manager);
  std::set<std::uint32_t> numbers;
  for (auto _ : state) {
    query.LanguageNumbersFor(u"en", numbers);
    benchmark::DoNotOptimize(numbers.size());
  }
}
BENCHMARK(BM_LanguageNumbersFor);

}  // namespace
