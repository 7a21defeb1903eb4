/*
 * Checks the state a query keeps beside its nodes: cancelling, work budget, chosen level map, term
 * numbers, and the language and field set numbers it finds in the meta index. Most tests write a
 * tiny index in memory, attach an index manager to it through HandIndex and build a CQuery on that
 * manager, so the expected numbers follow from the lists in the test. The last test asks similar
 * questions of an index made by the real builder and takes its expected numbers from that index.
 * The header must be read before the query can find a meta index.
 */
#include "searchindex/query/query.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/meta_index.h"
#include "searchindex/topic_index.h"
#include "support/english_default_locale.h"
#include "support/ix_writer.h"
#include "support/meta_index_writer.h"

namespace {

using SearchUtil::CQuery;
using SearchUtil::CQueryNode;
using vestamar::test::Bytes;
using vestamar::test::IxWriter;
using vestamar::test::MetaIndexContent;
using Numbers = std::set<std::uint32_t>;

// Members are set up in the order they are declared: input takes the address and size of bytes,
// file takes input, and the manager is attached to file. Reordering them would hand on a member
// that is not built yet.
struct HandIndex {
  explicit HandIndex(Bytes data, bool readHeader = true)
      : bytes(std::move(data)), input(bytes.data(), bytes.size()), file(input) {
    manager.Attach(file);
    // A test passes false to look at a query before the header is read, and then has to call
    // ReadHeader itself.
    if (readHeader) {
      // The fatal ASSERT form returns from its function and so cannot be used in a constructor.
      // After a failure here the test goes on.
      EXPECT_TRUE(manager.ReadHeader());
    }
  }
  Bytes bytes;
  input::MemFile<util::op::Noop> input;
  SearchUtil::CIndexFile file;
  SearchUtil::CIndexManager manager;
};

// The position in each list becomes the language or field set number, so callers can read expected
// numbers straight from their arguments.
Bytes MetaOnly(std::vector<std::u16string> languages, std::vector<std::u16string> fieldSets) {
  MetaIndexContent meta;
  meta.languages = std::move(languages);
  meta.fieldSets = std::move(fieldSets);
  return IxWriter(3).level(4).subIndex("text", vestamar::test::metaIndexRecord(meta)).build();
}

// Six verses in two articles, and the articles in one book.
Bytes VersionTwoLevels() {
  // Map entries are pairs of target unit and offset in it. Verse 4 is in article 1 at offset 2,
  // and article 1 starts at offset 9 of book 0.
  return IxWriter(2)
      .level(6)
      .level(2)
      .level(1)
      .levelMap(vestamar::test::levelMapRecord2("article", 4, {{0, 0}, {0, 3}, {0, 5}, {1, 0}, {1, 2}, {1, 4}}))
      .levelMap(vestamar::test::levelMapRecord2("book", 4, {{0, 0}, {0, 9}}))
      .build();
}

Bytes VersionOneLevels() {
  // The same data as above, but the maps are known by a pair of level numbers, 0 to 1 and 1 to 2,
  // instead of by name.
  return IxWriter(1)
      .level(6)
      .level(2)
      .level(1)
      .levelMap(vestamar::test::levelMapRecord1(0, 1, {{0, 0}, {0, 3}, {0, 5}, {1, 0}, {1, 2}, {1, 4}}))
      .levelMap(vestamar::test::levelMapRecord1(1, 2, {{0, 0}, {0, 9}}))
      .build();
}

// Turns the mapping into a pair, which GoogleTest can compare and print as one value.
std::pair<std::uint32_t, std::uint32_t> Mapped(const CQuery& query, std::uint32_t n) {
  const auto mapped = query.MapUnit(n);
  return {mapped.unit, mapped.offset};
}

TEST(Query, CancelTestIsAskedUntilItFirstAnswersTrue) {
  HandIndex index(VersionTwoLevels());
  CQuery query(&index.manager);
  EXPECT_FALSE(query.IsCancelled());  // no test

  int calls = 0;
  // The counter rises before it is compared, so calls one and two answer false and the third
  // answers true.
  query.SetCancelTest([&calls] { return ++calls >= 3; });
  EXPECT_FALSE(query.IsCancelled());
  EXPECT_FALSE(query.IsCancelled());
  EXPECT_TRUE(query.IsCancelled());
  EXPECT_TRUE(query.IsCancelled());
  EXPECT_TRUE(query.IsCancelled());
  // Five questions but three calls: once the answer was true it is kept and the test is not asked
  // again.
  EXPECT_EQ(calls, 3);

  // A new test clears the kept answer.
  query.SetCancelTest([&calls] { return ++calls > 100; });
  EXPECT_FALSE(query.IsCancelled());
  // The count moves from 3 to 4, which shows that the new test was really asked and the kept
  // answer was dropped.
  EXPECT_EQ(calls, 4);
}

TEST(Query, LevelMapsPerVersion) {
  {
    HandIndex index(VersionTwoLevels());
    CQuery query(&index.manager);
    EXPECT_EQ(query.CurrentLevelMap(), index.manager.FirstLevelMap());
    // Entry 4 of the article map is {1, 2}, so verse 4 is offset 2 of article 1.
    EXPECT_EQ(Mapped(query, 4), std::make_pair(1u, 2u));
    // Only a version 1 index takes a version-1 level.
    query.SetVersionOneLevel(2);
    EXPECT_EQ(query.VersionOneLevel(), 0u);
    EXPECT_EQ(query.CurrentLevelMap(), index.manager.FirstLevelMap());

    SearchUtil::CQueryOptions options;
    options.documentLevel = u"book";
    query.SetOptions(&options);
    EXPECT_EQ(query.CurrentLevelMap(), index.manager.FindLevelMap(u"book"));
    // The number passed in now counts articles, because the book map starts from that level:
    // article 1 maps to book 0, offset 9.
    EXPECT_EQ(Mapped(query, 1), std::make_pair(0u, 9u));
    // A level no map has, an empty name and no options at all: the first map.
    auto owned = std::make_unique<SearchUtil::CQueryOptions>();
    owned->documentLevel = u"psalm";
    query.AdoptOptions(std::move(owned));
    EXPECT_EQ(query.CurrentLevelMap(), index.manager.FirstLevelMap());
    // The pointer was moved into the query and is null here, so the options are read back through
    // the query. An unknown level keeps its name there while the first map is used.
    ASSERT_NE(query.Options(), nullptr);
    EXPECT_EQ(query.Options()->documentLevel.view(), u"psalm");
    // Chooses "book" first, so that the empty name has something to undo; the first map was
    // already current before.
    query.SetDocumentLevel(u"book");
    query.SetDocumentLevel(u"");
    EXPECT_EQ(query.CurrentLevelMap(), index.manager.FirstLevelMap());
    query.SetDocumentLevel(u"book");
    // Dropping the options drops the level named in them too, so "book" must not survive this
    // call.
    query.SetOptions(nullptr);
    EXPECT_EQ(query.Options(), nullptr);
    EXPECT_EQ(query.CurrentLevelMap(), index.manager.FirstLevelMap());
  }
  {
    HandIndex index(VersionOneLevels());
    CQuery query(&index.manager);
    ASSERT_NE(query.CurrentLevelMap(), nullptr);  // the chain from 0 to 0
    // At level 0 a unit maps to itself with offset 0.
    EXPECT_EQ(Mapped(query, 4), std::make_pair(4u, 0u));
    query.SetVersionOneLevel(1);
    EXPECT_EQ(query.VersionOneLevel(), 1u);
    EXPECT_EQ(Mapped(query, 4), std::make_pair(1u, 2u));
    query.SetVersionOneLevel(2);
    // Two maps are chained: verse 4 gives article 1, offset 2, and article 1 gives book 0, offset
    // 9. The offsets add up, 9 + 2 = 11.
    EXPECT_EQ(Mapped(query, 4), std::make_pair(0u, 11u));
    // Names do not choose levels here.
    const SearchUtil::ILevelMap* before = query.CurrentLevelMap();
    query.SetDocumentLevel(u"article");
    // Compares addresses: a name that fits no version 1 map must not even swap in the fallback, so
    // level 2 stays chosen.
    EXPECT_EQ(query.CurrentLevelMap(), before);
  }
  {
    // No level maps: units are documents.
    HandIndex index(IxWriter(3).level(5).build());
    CQuery query(&index.manager);
    EXPECT_EQ(query.CurrentLevelMap(), nullptr);
    // Unit 7 lies past the 5 units of this index and still maps to itself, so MapUnit does not
    // check the range here.
    EXPECT_EQ(Mapped(query, 7), std::make_pair(7u, 0u));
  }
}

TEST(Query, TermNumbers) {
  HandIndex index(VersionTwoLevels());
  CQuery query(&index.manager);
  // Only the addresses count; the leaves are never touched.
  alignas(8) static char leaves[3][8];
  // The rows are 8 bytes long and aligned to 8, which gives three distinct addresses. No node
  // lives there, so following one of these pointers would be undefined.
  auto* a = reinterpret_cast<CQueryNode*>(leaves[0]);
  auto* b = reinterpret_cast<CQueryNode*>(leaves[1]);
  auto* c = reinterpret_cast<CQueryNode*>(leaves[2]);
  EXPECT_EQ(query.TermByNumber(1), nullptr);
  EXPECT_EQ(query.RegisterTerm(a), 1u);
  EXPECT_EQ(query.RegisterTerm(b), 2u);
  // A node that is already known keeps its number and uses up none, which is why the next new one
  // gets 3 and not 4.
  EXPECT_EQ(query.RegisterTerm(a), 1u);
  EXPECT_EQ(query.RegisterTerm(c), 3u);
  EXPECT_EQ(query.TermCount(), 3u);
  // Numbers start at 1. Zero, the first number past the count and the largest 32-bit value all
  // have to answer null.
  EXPECT_EQ(query.TermByNumber(0), nullptr);
  EXPECT_EQ(query.TermByNumber(1), a);
  EXPECT_EQ(query.TermByNumber(2), b);
  EXPECT_EQ(query.TermByNumber(3), c);
  EXPECT_EQ(query.TermByNumber(4), nullptr);
  EXPECT_EQ(query.TermByNumber(0xFFFFFFFF), nullptr);
}

TEST(Query, MetaAndTopicIndexesAreLookedUpUntilFound) {
  const Bytes file = MetaOnly({u"en"}, {u""});
  HandIndex index(file, false);
  CQuery query(&index.manager);
  // The null answer must not be kept, or the lookup after ReadHeader would fail as well.
  EXPECT_EQ(query.MetaIndex(), nullptr);  // no header read yet
  ASSERT_TRUE(index.manager.ReadHeader());
  SearchUtil::CMetaIndex* meta = query.MetaIndex();
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta, index.manager.FindIndex("text"));
  EXPECT_EQ(query.MetaIndex(), meta);
  // The file holds nothing but the sub-index "text", so there is a meta index and no topic index.
  EXPECT_EQ(query.TopicIndex(), nullptr);
}

TEST(Query, LanguageNumbersFor) {
  HandIndex index(MetaOnly({u"en", u"en-US fr", u"de", u"EN-gb  la"}, {}));
  CQuery query(&index.manager);
  // An entry may list several tags, and one that starts with the wanted text is enough, case
  // ignored. "en" finds entries 0, 1 (en-US) and 3 (EN-gb). "d" finds "de", so the start need not
  // end at a hyphen.
  const std::pair<std::u16string, Numbers> cases[] = {
      {u"en", {0, 1, 3}}, {u"EN-us", {1}}, {u"fr", {1}}, {u"la", {3}}, {u"d", {2}}, {u"it", {}},
  };
  for (const auto& [tag, expected] : cases) {
    // The 99 is a leftover that must be gone afterwards: the call replaces the set instead of
    // adding to it.
    Numbers numbers{99};
    query.LanguageNumbersFor(unicode::ustring(tag.c_str()), numbers);
    EXPECT_EQ(numbers, expected);
  }
  // Without a meta index nothing matches.
  HandIndex bare(IxWriter(3).level(1).build());
  CQuery none(&bare.manager);
  Numbers numbers{99};
  none.LanguageNumbersFor(u"en", numbers);
  EXPECT_TRUE(numbers.empty());
  none.FieldSetNumbersFor({u"title"}, numbers);
  EXPECT_TRUE(numbers.empty());
  // Without a meta index the answer is 0, not the -1 that stands for a missing entry in an
  // existing table.
  EXPECT_EQ(none.CombineFields(1, 2), 0);
}

TEST(Query, FieldSetNumbersFor) {
  HandIndex index(MetaOnly({}, {u"", u"title", u"jesus", u"Jesus title", u"titles"}));
  CQuery query(&index.manager);
  // A field set matches when it has all the wanted names as whole words, case ignored. "title"
  // with "jesus" leaves entry 3; "TITLE" gives 1 and 3 but not 4, since "titles" is another word.
  const std::pair<std::vector<unicode::ustring>, Numbers> cases[] = {
      {{u"title", u"jesus"}, {3}},
      {{u"TITLE"}, {1, 3}},
      {{u"jesus"}, {2, 3}},
      {{u"psalm"}, {}},
      {{u"title", u"psalm"}, {}},
  };
  for (const auto& [names, expected] : cases) {
    Numbers numbers{99};
    query.FieldSetNumbersFor(names, numbers);
    EXPECT_EQ(numbers, expected);
  }
}

TEST(Query, CombineFields) {
  struct CombineCase {
    std::vector<std::u16string> table;
    std::int32_t a, b;
    std::int32_t expected;
    // Counts searches by text, so the test also sees which way a result was found and not just the
    // result.
    std::uint32_t lookups;  // by text
  };
  // Read as sets, entry 1 is {a, b}, 2 is {b, c}, 3 is {b}, 4 is {a} and 5 is {B}.
  const std::vector<std::u16string> common = {u"", u"a b", u"c  b", u"b", u"a", u"B"};
  // Equal numbers answer themselves, and 0 on either side gives 0, both without a lookup.
  // Otherwise the shared names are looked for as a set: in the last row {a, b, d} and {e, b, a}
  // share {a, b}, which is entry 3 although written "b  a". A text lookup is the last resort, and
  // -1 means that it failed too.
  const CombineCase cases[] = {
      {common, 3, 3, 3, 0},
      {common, 0, 5, 0, 0},
      {common, 5, 0, 0, 0},
      {common, 1, 2, 3, 0},  // {b}
      {common, 1, 4, 4, 0},  // {a}
      {common, 2, 4, 0, 1},  // nothing shared: the empty entry, found by text
      {common, 3, 5, 0, 1},  // names compare by code unit
      // A number past the table (read from a hit) names no set.
      {common, 1, 6, 0, 0},
      {common, 700, 1, 0, 0},
      {common, -1, 1, 0, 0},
      {{u"x", u"a b", u"c"}, 1, 2, -1, 1},       // no entry for the empty set
      {{u"a", u"b a", u"a c"}, 1, 2, 0, 1},      // only entry 0 holds {a}
      {{u"x", u"a b d", u"e b a", u"b  a"}, 1, 2, 3, 0},  // sets, not texts
  };
  for (const CombineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " with " << c.b);
    // Each row needs its own index because the tables differ, and its own query because the lookup
    // count must start at 0.
    HandIndex index(MetaOnly({}, c.table));
    CQuery query(&index.manager);
    EXPECT_EQ(query.CombineFields(c.a, c.b), c.expected);
    EXPECT_EQ(query.FieldSetLookups(), c.lookups);
  }
}

TEST(Query, SpentBudgetStopsTheQueryWithItsError) {
  HandIndex index(VersionTwoLevels());
  CQuery query(&index.manager);
  // Sized at construction from the index alone: 6 + 2 + 1 units.
  EXPECT_EQ(query.WorkLeft(), CQuery::kBaseWork + 10 * CQuery::kWorkPerByteAndUnit);
  // Bytes and units each count one more than given, so neither factor can be 0: (99 + 1) times (9
  // + 1). The check above is the same sum with 0 bytes.
  query.SizeWorkBudget(99);
  EXPECT_EQ(query.WorkLeft(), CQuery::kBaseWork + 100 * 10 * CQuery::kWorkPerByteAndUnit);

  int calls = 0;
  // This test stays false for the few calls made here, so a cancelled query below can only come
  // from the budget.
  query.SetCancelTest([&calls] { return ++calls > 100; });
  query.SetWorkBudget(10);
  EXPECT_TRUE(query.SpendWork(4));
  // 4 + 6 uses up exactly 10, and reaching zero still counts as success; the next unit is the one
  // refused.
  EXPECT_TRUE(query.SpendWork(6));
  EXPECT_FALSE(query.IsCancelled());
  EXPECT_FALSE(query.HasError());
  EXPECT_FALSE(query.SpendWork(1));
  EXPECT_TRUE(query.IsCancelled());
  // Just the question before the overspend reached the test. Afterwards the query counts as
  // cancelled without asking it.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(query.ErrorText(), CQuery::kBudgetSpentError);
  // The first error stays.
  query.SetError("later");
  EXPECT_EQ(query.ErrorText(), CQuery::kBudgetSpentError);
  // Leaves open what SpendWork(0) answers on a spent budget, but if it is true, no work may be
  // left.
  EXPECT_FALSE(query.SpendWork(0) && query.WorkLeft() > 0);

  // A huge document saturates instead of wrapping.
  query.SizeWorkBudget(~std::size_t{0});
  EXPECT_EQ(query.WorkLeft(), ~std::uint64_t{0});
}

TEST(Query, AliasesModeAndAutomaticIds) {
  HandIndex index(VersionTwoLevels());
  CQuery query(&index.manager);
  EXPECT_EQ(query.GetMode(), CQuery::kModeNone);
  query.SetMode(CQuery::kModeTermList);
  EXPECT_EQ(query.GetMode(), CQuery::kModeTermList);
  query.Aliases()[u"Lord"] = {u"en", u"God"};
  // Stops the test when the entry is missing, because at() below would throw.
  ASSERT_EQ(query.Aliases().count(u"Lord"), 1u);
  EXPECT_EQ(query.Aliases().at(u"Lord").target.view(), u"God");
  EXPECT_EQ(query.NextAutomaticId(), 1u);
  EXPECT_EQ(query.NextAutomaticId(), 2u);
  EXPECT_TRUE(query.AuxiliaryNode().IsNull());
}

// The builder's toy index: two languages, field sets with "title" and
// "jesus", the level maps "article", "verse", "chapter" and "book".
TEST(ToyQuery, LanguagesFieldSetsAndLevels) {
  // The topic index's collators are process-wide: made under the locale the
  // other tests of this program pin.
  vestamar::test::EnglishDefaultLocale locale;
  const auto corpus =
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt");
  vestamar::ixbuild::testing::OpenedIndex index(vestamar::ixbuild::BuildIndex(corpus, {}));
  ASSERT_TRUE(index.opened);
  CQuery query(&index.manager);
  SearchUtil::CMetaIndex* meta = query.MetaIndex();
  // The query has to find the very object the opened index holds. The test stops otherwise, since
  // the pointer is used below.
  ASSERT_EQ(meta, index.meta);
  ASSERT_NE(query.TopicIndex(), nullptr);

  Numbers numbers;
  query.LanguageNumbersFor(u"EN", numbers);
  // The builder assigns the numbers, so the expected one is asked from the meta index instead of
  // being written down.
  EXPECT_EQ(numbers, Numbers{static_cast<std::uint32_t>(meta->FindLanguage(u"en"))});
  query.LanguageNumbersFor(u"de", numbers);
  EXPECT_EQ(numbers, Numbers{static_cast<std::uint32_t>(meta->FindLanguage(u"de"))});

  const std::int32_t title = meta->FindFieldSet(u"title");
  const std::int32_t jesus = meta->FindFieldSet(u"jesus");
  // Must be above 0: CombineFields answers 0 as soon as one side is 0, and the check further down
  // would then not test two real field sets.
  ASSERT_GT(title, 0);
  ASSERT_GT(jesus, 0);
  query.FieldSetNumbersFor({u"title", u"jesus"}, numbers);
  EXPECT_TRUE(numbers.empty());  // no text is both
  query.FieldSetNumbersFor({u"TITLE"}, numbers);
  EXPECT_EQ(numbers, Numbers{static_cast<std::uint32_t>(title)});
  query.FieldSetNumbersFor({u"psalm"}, numbers);
  EXPECT_TRUE(numbers.empty());
  // Nothing shared: the entry for the empty text, or -1 without one.
  EXPECT_EQ(query.CombineFields(title, jesus), meta->FindFieldSet(u""));

  // No level has been chosen yet, so this also fixes "article" as the default for a built index.
  EXPECT_EQ(query.CurrentLevelMap(), index.manager.FindLevelMap(u"article"));
  query.SetDocumentLevel(u"book");
  EXPECT_EQ(query.CurrentLevelMap(), index.manager.FindLevelMap(u"book"));
  query.SetDocumentLevel(u"no such level");
  // "book" was chosen before, so the unknown name has to move the query back to the first map and
  // not leave it where it was.
  EXPECT_EQ(query.CurrentLevelMap(), index.manager.FirstLevelMap());
}

}  // namespace
