/*
 * Builds topic indexes in memory, opens them and checks what CTopicIndex answers when asked by
 * term, by id or by pattern, in one list or over several. The input comes from listOf, which sorts
 * terms as the product does, so the expected answers can be read straight from the same content
 * that was written. Result vectors are often filled with a stray value first, to show that a query
 * replaces them and does not append. The last test damages counts, offsets and tree nodes and
 * checks that a query then throws, answers empty or still comes to an end. Loading happens in
 * Opened::index(), so bytes can be changed between building an index and reading it.
 */
#include "searchindex/topic_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/index_file.h"
#include "support/english_default_locale.h"
#include "support/ix_writer.h"
#include "opened_topic_index.h"
#include "support/topic_index_writer.h"

namespace {

using SearchUtil::CTerm;
using SearchUtil::CTopicIndex;
using vestamar::test::Bytes;
using vestamar::test::TopicIndexContent;
using vestamar::test::TopicListContent;
using Ids = std::vector<std::uint32_t>;

// Each test checks the index it opened is there.
using Opened = vestamar::test::OpenedTopicIndex;

// Terms sorted by the product's ordering of that version, equivalent ones
// dropped, each with ids {i, i + 100}.
TopicListContent listOf(std::u16string name, std::vector<std::u16string> terms, std::uint16_t version,
                        std::uint32_t idBase = 0, unsigned fanOut = 3) {
  // The collator depends on the version, so a list must be sorted with the version written to its
  // header. An index of version 2 holding a list sorted for version 3 could have its terms where a
  // tree search does not look.
  const CTopicIndex::TopicCollator less{version};
  std::sort(terms.begin(), terms.end(), [&](const auto& a, const auto& b) { return less(CTerm(a), CTerm(b)); });
  // Two terms are equivalent when neither sorts before the other. Equivalent terms are neighbours
  // after the sort, which is what std::unique needs. Since std::sort is not stable, which spelling
  // of an equivalent pair stays is not fixed, and tests should read the terms back from the
  // returned list.
  terms.erase(std::unique(terms.begin(), terms.end(),
                          [&](const auto& a, const auto& b) { return !less(CTerm(a), CTerm(b)) && !less(CTerm(b), CTerm(a)); }),
              terms.end());
  TopicListContent list;
  list.name = std::move(name);
  list.fanOut = fanOut;
  for (std::uint32_t i = 0; i < terms.size(); ++i) {
    // With idBase 0 the fourth term gets ids 3 and 103. The id side below knows only the first of
    // the two, so looking up terms by id 103 finds nothing in a list of fewer than 104 terms.
    list.terms.push_back({terms[i], {idBase + i, idBase + i + 100}});
    list.ids.push_back({idBase + i, {terms[i]}});
  }
  return list;
}

// Copies the spellings out, so that results compare by exact code units and not by a collator that
// may treat different spellings as equal.
std::vector<std::u16string> texts(const std::vector<CTerm>& terms) {
  std::vector<std::u16string> out;
  for (const auto& term : terms) out.emplace_back(term.View());
  return out;
}

const std::vector<std::u16string> kMixedTerms = {
    u"Aaron",    u"Abraham",  u"abba",     u"Abel",    u"Zion",    u"zeal",    u"λόγος",   u"λογος",  u"λογισμός",
    u"Ἀβραάμ",  u"ἁγιος",    u"ἀγάπη",    u"ΑΓΑΠΗ",   u"מֶלֶךְ",     u"מלכות",   u"בַּיִת",     u"בית",     u"בְּרִית",
    u"טוֹב",     u"טֹב",       u"שָׁלוֹם",     u"שׁלום",    u"ܡܠܟܐ",    u"ܡܰܠܟܳܐ",  u"ܫܠܡܐ",    u"\u0712\u0308\u0712", u"\u0712\u0712",
    u"ⲁⲛⲟⲕ",   u"ⲁⲅⲁⲡⲏ",  u"\u03E3ⲁ", u"\U00010380\U00010381", u"\U000FFA30\U00010382", u"\U00010383"};

TEST(TopicIndex, MatchTermsLosesNothingThatALinearScanAccepts) {
  vestamar::test::EnglishDefaultLocale locale;
  const std::u16string patterns[] = {u"Ab",  u"abraham", u"λογος", u"λογ", u"ἀγαπη", u"αγαπη", u"מלך",  u"ב",
                                     u"בית", u"טב",      u"טוב",   u"ܡܠܟܐ", u"ܡܠ",   u"ⲁ",     u"\U00010380", u"Z*"};
  // Both versions run the same patterns, with the list sorted anew for each, because the ordering
  // and the matcher both take the version.
  for (const std::uint16_t version : {2, 3}) {
    TopicIndexContent content;
    content.header.version = version;
    content.lists = {listOf(u"names", kMixedTerms, version)};
    Opened o(content);
    CTopicIndex* index = o.index();
    ASSERT_NE(index, nullptr);
    std::vector<CTerm> all;
    // Taken from the written list and not from kMixedTerms, since listOf may have dropped
    // equivalent terms; the scan then sees what the tree holds, in tree order.
    for (const auto& [term, ids] : content.lists[0].terms) all.emplace_back(term);
    for (const auto& pattern : patterns) {
      for (const std::uint32_t mode : {0u, 1u, 2u, 3u, 4u, 8u, 12u, 14u, 15u}) {
        SCOPED_TRACE(testing::Message() << "version " << version << ", mode " << mode);
        const SearchUtil::CTopicTermMatcher matcher(pattern.c_str(), mode, version);
        std::vector<std::u16string> expected;
        // Match returns bits, and only kMatchThis says that this very term is accepted. The scan
        // tries every term without narrowing by the tree, so a term that MatchTerms skips on its
        // way through the tree shows up as a difference.
        for (const auto& term : all)
          if (matcher.Match(term) & SearchUtil::kMatchThis) expected.emplace_back(term.View());
        // The stray entry must be gone after the call. The comparison below covers order as well
        // as content.
        std::vector<CTerm> found = {CTerm(u"left over")};
        index->MatchTerms(u"names", pattern.c_str(), mode, found);
        EXPECT_EQ(texts(found), expected);
      }
    }
    std::vector<CTerm> found;
    index->MatchTerms(u"names", u"αγαπη", 3, found);
    EXPECT_EQ(texts(found), (std::vector<std::u16string>{u"ἀγάπη", u"ΑΓΑΠΗ"}))
        << "apart in the tree by the breathing, both found with marks ignored";
  }
}

TEST(TopicIndex, FindIdsAndTermsInOneList) {
  vestamar::test::EnglishDefaultLocale locale;
  TopicIndexContent content;
  content.lists = {listOf(u"names", kMixedTerms, 3)};
  Opened o(content);
  CTopicIndex* index = o.index();
  ASSERT_NE(index, nullptr);
  for (const auto& [term, ids] : content.lists[0].terms) {
    Ids found = {77};
    index->FindIds(u"names", CTerm(term), found);
    EXPECT_EQ(found, ids);
  }
  // No entry is spelled in capitals. Each entry carries two ids of its own, so a size of 2 means
  // that exactly one entry answered.
  Ids found;
  index->FindIds(u"names", CTerm(u"ΛΟΓΟΣ"), found);
  EXPECT_EQ(found.size(), 2u) << "found through the folding ordering";
  index->FindIds(u"names", CTerm(u"absent"), found);
  EXPECT_TRUE(found.empty());
  index->FindIds(u"no such list", CTerm(u"Zion"), found);
  EXPECT_TRUE(found.empty());
  std::vector<CTerm> terms;
  index->FindTerms(u"names", 3, terms);
  ASSERT_EQ(terms.size(), 1u);
  // Id 3 was given to the term at position 3, because idBase is 0 here.
  EXPECT_EQ(terms[0].View(), content.lists[0].terms[3].first);
  index->FindTerms(u"names", 9999, terms);
  EXPECT_TRUE(terms.empty());
  EXPECT_EQ(index->GetTermTree(u"no such list"), nullptr);
  EXPECT_EQ(index->GetIdTree(u"no such list"), nullptr);
}

TEST(TopicIndex, UnionsOverSeveralLists) {
  vestamar::test::EnglishDefaultLocale locale;
  TopicIndexContent content;
  TopicListContent a = listOf(u"a", {u"Moses", u"aaron"}, 3);
  TopicListContent b = listOf(u"b", {u"moses", u"Aaron", u"Zion"}, 3);
  TopicListContent c = listOf(u"c", {u"MOSES"}, 3);
  // listOf sorted "aaron" before "Moses" and "Aaron" before "moses", so index 1 is the Moses entry
  // in both lists. These lines rely on that order.
  a.terms[1].second = {5, 9, 12};   // Moses
  b.terms[1].second = {1, 9, 40};   // moses
  c.terms[0].second = {12, 13};     // MOSES
  // Replaces the id side that listOf made, so here the two directions of a list no longer mirror
  // one another. Id 9 is in two lists, with spellings that differ in case.
  a.ids = {{9, {u"Moses"}}, {12, {u"moses"}}};
  b.ids = {{9, {u"moses", u"Zion"}}};
  content.lists = {a, b, c};
  Opened o(content);
  CTopicIndex* index = o.index();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->ListNames(), (std::vector<unicode::ustring>{u"a", u"b", u"c"}));

  Ids ids;
  const std::vector<unicode::ustring> two = {u"a", u"b"};
  index->FindIds(&two, CTerm(u"moses"), ids);
  // {5, 9, 12} and {1, 9, 40} merge into one ascending list in which 9 appears once. A null list
  // pointer below means every list, which adds 13 from the third one; 12 is already there.
  EXPECT_EQ(ids, (Ids{1, 5, 9, 12, 40}));
  index->FindIds(nullptr, CTerm(u"moses"), ids);
  EXPECT_EQ(ids, (Ids{1, 5, 9, 12, 13, 40}));

  std::vector<CTerm> terms;
  index->MatchTerms(&two, u"mo", 1, terms);
  EXPECT_EQ(texts(terms), (std::vector<std::u16string>{u"moses"})) << "one term, spelled as in the later list";
  index->MatchTerms(nullptr, u"mo", 1, terms);
  EXPECT_EQ(texts(terms), (std::vector<std::u16string>{u"MOSES"}));
  // Lists a and b hold "aaron" and "Aaron"; they count as one term here and b, the later list,
  // gives the spelling.
  index->MatchTerms(nullptr, u"a", 1, terms);
  EXPECT_EQ(texts(terms), (std::vector<std::u16string>{u"Aaron"}));

  index->FindTerms(nullptr, 9, terms);
  EXPECT_EQ(texts(terms), (std::vector<std::u16string>{u"moses", u"Moses", u"Zion"})) << "tertiary order keeps case apart";
}

TEST(TopicIndex, VersionOneMatchesThroughICU) {
  vestamar::test::EnglishDefaultLocale locale;
  TopicIndexContent content;
  content.header.version = 1;
  content.lists = {listOf(u"names", {u"ab", u"Abel", u"abz\u9FA4", u"ab\u9FA5", u"ac", u"aa", u"λόγος"}, 1)};
  Opened o(content);
  CTopicIndex* index = o.index();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->GetVersion(), 1);
  std::vector<CTerm> terms;
  index->MatchTerms(u"names", u"ab*", 0, terms);
  EXPECT_EQ(texts(terms), (std::vector<std::u16string>{u"ab", u"Abel", u"abz\u9FA4"}));
  index->MatchTerms(u"names", u"AB", 0, terms);
  EXPECT_EQ(texts(terms), (std::vector<std::u16string>{u"ab"}));
  index->MatchTerms(u"names", u"ΛΟΓΟΣ", 0, terms);
  EXPECT_EQ(texts(terms), (std::vector<std::u16string>{u"λόγος"})) << "primary strength";
}

TEST(TopicIndex, EmptyAndRepeatedLists) {
  vestamar::test::EnglishDefaultLocale locale;
  {
    TopicIndexContent empty;
    Opened o(empty);
    CTopicIndex* index = o.index();
    ASSERT_NE(index, nullptr);
    // Both vectors start filled, because even an index without lists has to empty what the caller
    // passed in.
    Ids ids = {1};
    std::vector<CTerm> terms = {CTerm(u"x")};
    index->FindIds(nullptr, CTerm(u"a"), ids);
    index->MatchTerms(nullptr, u"a", 1, terms);
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(terms.empty());
    index->FindTerms(nullptr, 0, terms);
    EXPECT_TRUE(terms.empty());
  }
  TopicIndexContent twice;
  // Two records share one name. The name is listed once and terms of the second record cannot be
  // reached by it.
  twice.lists = {listOf(u"same", {u"first"}, 3), listOf(u"same", {u"second"}, 3)};
  Opened o(twice);
  CTopicIndex* index = o.index();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->ListNames().size(), 1u);
  Ids ids;
  index->FindIds(u"same", CTerm(u"first"), ids);
  EXPECT_FALSE(ids.empty()) << "the first record is used";
  index->FindIds(u"same", CTerm(u"second"), ids);
  EXPECT_TRUE(ids.empty());
}

TEST(TopicIndex, HostileIndexes) {
  vestamar::test::EnglishDefaultLocale locale;
  {
    SCOPED_TRACE("a list count past the file");
    TopicIndexContent content;
    content.lists = {listOf(u"a", {u"x"}, 3)};
    // One list is written but 65535 are announced, so reading on for the second runs off the end.
    // The throw comes from index(), not from building the fixture.
    content.listCount = 0xFFFF;
    Opened o(content);
    EXPECT_THROW(o.index(), io::OverrunError);
  }
  {
    SCOPED_TRACE("a name of 2^31 units");
    TopicIndexContent content;
    content.lists = {listOf(u"a", {u"x"}, 3)};
    // At two bytes a unit this is 2^32 bytes, which becomes 0 in 32-bit arithmetic; the length has
    // to be refused, not wrapped into an empty name.
    content.firstNameUnits = 0x80000000u;
    Opened o(content);
    EXPECT_THROW(o.index(), io::OverrunError);
  }
  {
    SCOPED_TRACE("a term tree past the file: empty answers, every time");
    TopicIndexContent content;
    content.lists = {listOf(u"a", {u"x"}, 3)};
    content.lists[0].termTreePosition = 0x7FFFFFF0;
    Opened o(content);
    CTopicIndex* index = o.index();
    ASSERT_NE(index, nullptr);
    // The second round asks again after the first read has failed, so a failed tree must not leave
    // behind a state that answers differently.
    for (int i = 0; i < 2; ++i) {
      Ids ids = {1};
      index->FindIds(u"a", CTerm(u"x"), ids);
      EXPECT_TRUE(ids.empty());
      std::vector<CTerm> terms = {CTerm(u"y")};
      index->MatchTerms(u"a", u"x", 1, terms);
      EXPECT_TRUE(terms.empty());
    }
    std::vector<CTerm> terms;
    index->FindTerms(u"a", 0, terms);
    EXPECT_EQ(terms.size(), 1u) << "the id tree is still read";
  }
  {
    SCOPED_TRACE("a tree whose child is its own root");
    TopicIndexContent content;
    // Fan-out 2 with seven terms gives a tree of more than one level, which is needed for the root
    // to have children at all.
    content.lists = {listOf(u"a", {u"a", u"b", u"c", u"d", u"e", u"f", u"g"}, 3, 0, 2)};
    Opened o(content);
    // Point the root's first child back at the root.
    const std::size_t record = o.manager.Directory()[0].offset;
    Bytes& bytes = o.bytes;
    const std::size_t tree = record + 27 + 6;
    // Little-endian offset of the root, counted from the start of the tree. The top byte is
    // widened before the shift, since shifting an int by 24 would run into its sign bit for values
    // from 0x80 up.
    const std::uint32_t root = bytes[tree] | bytes[tree + 1] << 8 | bytes[tree + 2] << 16 | static_cast<std::uint32_t>(bytes[tree + 3]) << 24;
    ASSERT_EQ(bytes[tree + root + 1], 0) << "an interior root";
    // The first child offset follows the two leading bytes of the node. It must be overwritten
    // before index() reads the tree.
    for (int k = 0; k < 4; ++k) bytes[tree + root + 2 + k] = static_cast<std::uint8_t>(root >> (8 * k));
    CTopicIndex* index = o.index();
    ASSERT_NE(index, nullptr);
    std::vector<CTerm> terms;
    index->MatchTerms(u"a", u"", 1, terms);
    // Reaching this line shows that the walk ends despite the loop. Some of the seven terms hung
    // below the lost child, so fewer come back.
    EXPECT_LT(terms.size(), 7u);
    Ids ids;
    index->FindIds(u"a", CTerm(u"g"), ids);
    // "g" is the last term and is not reached through the first child, so it still has its ids, 6
    // and 106.
    EXPECT_EQ(ids.size(), 2u);
  }
}

}  // namespace
