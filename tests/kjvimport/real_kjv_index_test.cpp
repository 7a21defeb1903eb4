// The whole KJV built into a search index and read back through the readers:
// every word form, every case-folded form and every Strong's number finds
// exactly the verses the oracle (a plain scan of the export) lists; the
// Bible references and level maps place verses, chapters and books.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ixbuild/builder.h"
#include "ixbuild/opened_index.h"
#include "ixbuild/text_form.h"
#include "kjv_term_expansion.h"
#include "kjvimport/kjv_corpus.h"
#include "kjvimport/kjv_oracle.h"
#include "real_kjv.h"
#include "searchindex/datatype_index.h"

namespace vestamar::kjvimport {
namespace {

using ixbuild::Utf8;
using ixbuild::testing::OpenedIndex;
using test::FoldCase;

// The units (verses) of a posting list, in order. The list kept with its
// entry stays at its first document: a copy is walked.
VerseList Units(const SearchUtil::CPostingList& stored) {
  SearchUtil::CPostingList list(stored);
  VerseList units;
  for (std::uint32_t d = 0; d < list.DocumentCount(); ++d, list.NextDocument()) units.push_back(list.CurrentDocument());
  return units;
}

VerseList Union(const VerseList& a, const VerseList& b) {
  VerseList merged;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(merged));
  return merged;
}

struct BuiltKjv {
  BuiltKjv()
      : oracle(Oracle::Scan(test::RealKjvExport().osis)),
        index(test::RealKjvIndex()) {}

  Oracle oracle;
  OpenedIndex index;
};

class RealKjvIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::RealKjvExport().skipReason.empty()) GTEST_SKIP() << test::RealKjvExport().skipReason;
    static BuiltKjv* built = new BuiltKjv;  // built once for the program, kept to its end
    kjv_ = built;
    ASSERT_TRUE(kjv_->index.opened);
    ASSERT_NE(kjv_->index.words, nullptr);
  }

  const Oracle& oracle() const { return kjv_->oracle; }
  OpenedIndex& index() { return kjv_->index; }

  // The verses of a data type index's entry for a whole reference.
  VerseList ReferenceUnits(const char* type, const std::u16string& reference) {
    auto* dataType = dynamic_cast<SearchUtil::CDatatypeIndex*>(index().manager.FindIndex(type));
    if (dataType == nullptr) return {};
    SearchUtil::CPostingList* list = dataType->Find(reference);
    return list == nullptr ? VerseList{} : Units(*list);
  }

 private:
  BuiltKjv* kjv_ = nullptr;
};

TEST_F(RealKjvIndex, EveryWordFormFindsTheOraclesVerses) {
  SearchUtil::CWordTable& table = index().words->GetDictionary();
  std::size_t wrong = 0;
  for (const auto& [form, verses] : oracle().Words()) {
    auto found = table.Find(SearchUtil::CTerm(form));
    const VerseList units = found.IsEnd() ? VerseList{} : Units(index().words->GetPostings(found.GetValue()));
    if (units != verses && ++wrong <= 5)
      ADD_FAILURE() << Utf8(form) << ": " << units.size() << " verses, not " << verses.size();
  }
  EXPECT_EQ(wrong, 0u);
  // The lemma words: each Strong's number over text finds the verses of
  // its spans.
  std::map<std::u16string, VerseList> lemmas;
  for (std::uint32_t v = 0; v < oracle().VerseStrongs().size(); ++v)
    for (const StrongsSpan& span : oracle().VerseStrongs()[v]) {
      VerseList& verses = lemmas[LemmaWord(span.testament, span.number)];
      if (span.length != 0 && (verses.empty() || verses.back() != v)) verses.push_back(v);
    }
  std::erase_if(lemmas, [](const auto& entry) { return entry.second.empty(); });
  for (const auto& [form, verses] : lemmas) {
    ASSERT_EQ(oracle().Words().count(form), 0u) << Utf8(form);
    auto found = table.Find(SearchUtil::CTerm(form));
    const VerseList units = found.IsEnd() ? VerseList{} : Units(index().words->GetPostings(found.GetValue()));
    if (units != verses && ++wrong <= 5)
      ADD_FAILURE() << Utf8(form) << ": " << units.size() << " verses, not " << verses.size();
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(lemmas.at(u"H0430"), oracle().Strongs().at({'H', 430}));
  // And the table holds no form the oracle lacks.
  std::size_t forms = 0;
  for (auto it = table.Begin(); !it.IsEnd(); it = table.Next(it)) ++forms;
  EXPECT_EQ(forms, oracle().Words().size() + lemmas.size());
  EXPECT_GT(forms, 12000u);
}

TEST_F(RealKjvIndex, EveryCaseFoldedFormFindsTheUnionOfItsForms) {
  std::size_t wrong = 0;
  for (const auto& [key, verses] : oracle().WordsFoldedBy(FoldCase)) {
    VerseList units;
    for (const auto& entry : ixbuild::testing::VariantEntries(*index().words, SearchUtil::CWordIndex::kCaseFolded, key))
      units = Union(units, Units(index().words->GetPostings(entry.GetValue())));
    if (units != verses && ++wrong <= 5)
      ADD_FAILURE() << Utf8(key) << ": " << units.size() << " verses, not " << verses.size();
  }
  EXPECT_EQ(wrong, 0u);
}

TEST_F(RealKjvIndex, EveryStrongsNumberFindsTheOraclesVerses) {
  std::size_t wrong = 0;
  std::size_t counts[2] = {};
  for (const auto& [key, verses] : oracle().Strongs()) {
    const bool hebrew = key.first == 'H';
    ++counts[hebrew ? 0 : 1];
    const std::u16string type = hebrew ? kHebrewStrongsDataType : kGreekStrongsDataType;
    const std::u16string reference = type + u"." + std::u16string(ixbuild::Utf16(std::to_string(key.second)).value());
    const VerseList units = ReferenceUnits(hebrew ? "strongs+h" : "strongs+g", reference);
    if (units != verses && ++wrong <= 5)
      ADD_FAILURE() << Utf8(reference) << ": " << units.size() << " verses, not " << verses.size();
  }
  EXPECT_EQ(wrong, 0u);
  // The trees hold no number the oracle lacks.
  for (const auto& [type, count] : {std::pair{"strongs+h", counts[0]}, std::pair{"strongs+g", counts[1]}}) {
    auto* points = dynamic_cast<SearchUtil::CDatatypeIndex1P*>(index().manager.FindIndex(type));
    ASSERT_NE(points, nullptr) << type;
    std::size_t stored = 0;
    for (auto it = points->GetTree().Begin(); !it.IsEnd(); it = points->GetTree().Next(it)) ++stored;
    EXPECT_EQ(stored, count) << type;
  }
  EXPECT_GT(counts[0], 8000u);
  EXPECT_GT(counts[1], 5000u);
}

TEST_F(RealKjvIndex, John3AsASubsetGivesItsThirtySixVerses) {
  auto* bible = dynamic_cast<SearchUtil::CDatatypeIndex1R*>(index().manager.FindIndex("bible"));
  ASSERT_NE(bible, nullptr);
  std::vector<std::u16string> found;
  VerseList units;
  struct Context {
    SearchUtil::CDatatypeIndex1R* index;
    std::vector<std::u16string>* found;
    VerseList* units;
  } context{bible, &found, &units};
  bible->Search(
      u"bible.64.3", SearchUtil::kMatchSubset,
      [](const std::u16string& reference, SearchUtil::CPostingsEntry& entry, void* data) {
        auto* c = static_cast<Context*>(data);
        c->found->push_back(reference);
        *c->units = Union(*c->units, Units(c->index->GetPostings(entry)));
        return true;
      },
      &context);
  std::vector<std::u16string> expected;
  for (int verse = 1; verse <= 36; ++verse)
    expected.push_back(u"bible.64.3." + ixbuild::Utf16(std::to_string(verse)).value());
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);

  VerseList john3;
  for (std::uint32_t v = 0; v < oracle().VerseIds().size(); ++v)
    if (oracle().VerseIds()[v].rfind("John.3.", 0) == 0) john3.push_back(v);
  ASSERT_EQ(john3.size(), 36u);
  EXPECT_EQ(units, john3);
}

// The field sets of a word's hits in one verse.
std::vector<std::u16string> FieldSetsIn(OpenedIndex& index, std::u16string_view word, std::uint32_t verse) {
  std::vector<std::u16string> sets;
  auto found = index.words->GetDictionary().Find(SearchUtil::CTerm(word));
  if (found.IsEnd()) return sets;
  SearchUtil::CPostingList list(index.words->GetPostings(found.GetValue()));
  for (std::uint32_t d = 0; d < list.DocumentCount(); ++d, list.NextDocument()) {
    if (list.CurrentDocument() != verse) continue;
    for (std::uint32_t h = 0; h < list.HitCount(); ++h) {
      std::uint32_t field = 0;
      list.ReadHit(h, nullptr, nullptr, nullptr, &field, nullptr, nullptr, nullptr);
      const unicode::ustring& names = index.meta->GetFieldSetText(field);
      sets.emplace_back(names.c_str(), names.size());
    }
  }
  return sets;
}

// Every word of verse text is in the field "bible", which Bible searches
// restrict their terms to; the words of Jesus and psalm titles carry their
// own fields besides.
TEST_F(RealKjvIndex, VerseWordsCarryTheBibleFieldAndTheirOwn) {
  const auto& ids = oracle().VerseIds();
  auto verse = [&](const char* id) {
    return static_cast<std::uint32_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
  };
  EXPECT_EQ(FieldSetsIn(index(), u"loved", verse("John.3.16")), std::vector<std::u16string>{u"bible jesus"});
  EXPECT_EQ(FieldSetsIn(index(), u"Psalm", verse("Ps.3.1")), std::vector<std::u16string>{u"bible title"});
  // The narrator's words and a psalm's own words carry only the Bible text's.
  EXPECT_EQ(FieldSetsIn(index(), u"loved", verse("John.13.23")), std::vector<std::u16string>{u"bible"});
  EXPECT_EQ(FieldSetsIn(index(), u"increased", verse("Ps.3.1")), std::vector<std::u16string>{u"bible"});
}

TEST_F(RealKjvIndex, TheLastVerseMapsToTheLastChapterAndBook) {
  SearchUtil::CIndexManager& manager = index().manager;
  const std::uint32_t verses = manager.DocumentCount(0);
  EXPECT_EQ(verses, 31102u);
  EXPECT_EQ(verses, oracle().VerseIds().size());
  EXPECT_EQ(index().meta->NormCount(), verses);
  EXPECT_EQ(manager.DocumentCount(1), 1189u);
  EXPECT_EQ(manager.DocumentCount(2), 1189u);
  EXPECT_EQ(manager.DocumentCount(3), 66u);
  auto* articles = dynamic_cast<SearchUtil::CLevelMap*>(manager.FindLevelMap(u"article"));
  ASSERT_NE(articles, nullptr);
  EXPECT_EQ(articles->GetEntryCount(), verses);
  const std::uint32_t last = verses - 1;
  EXPECT_EQ(manager.FindLevelMap(u"article")->MapUnit(last).unit, 1188u);
  EXPECT_EQ(manager.FindLevelMap(u"chapter")->MapUnit(last).unit, 1188u);
  EXPECT_EQ(manager.FindLevelMap(u"book")->MapUnit(last).unit, 65u);
  EXPECT_EQ(manager.FindLevelMap(u"verse")->MapUnit(last).unit, last);
  EXPECT_EQ(ReferenceUnits("bible", u"bible.87.22.21"), VerseList{last});
  EXPECT_EQ(ReferenceUnits("bible", u"bible.1.1.1"), VerseList{0});
}

// A word expanded ignoring case (marks kept, no stemming) gives exactly the
// forms the oracle spells the same once folded.
TEST_F(RealKjvIndex, CaseInsensitiveExpansionGivesEveryFormOfTheFoldedWord) {
  std::map<std::u16string, std::set<std::u16string>> groups;
  for (const auto& [form, verses] : oracle().Words()) groups[FoldCase(form)].insert(form);
  std::size_t wrong = 0, compared = 0;
  for (const auto& [form, verses] : oracle().Words()) {
    if (form.find_first_of(u"'&<>") != std::u16string::npos) continue;  // the query writes apostrophes as U+2019
    const std::set<std::u16string> found = test::ExpandIgnoringCase(index(), form);
    if (found != groups[FoldCase(form)] && ++wrong <= 5)
      ADD_FAILURE() << Utf8(form) << ": " << found.size() << " forms, not " << groups[FoldCase(form)].size();
    ++compared;
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_GT(compared, 12000u);
}

}  // namespace
}  // namespace vestamar::kjvimport
