// Writes small search index files, plain and "VZCS", into
// <folder>/search_index as the starting corpus of fuzz_search_index.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"
#include "support/ix_writer.h"
#include "support/meta_index_writer.h"
#include "support/posting_list_writer.h"
#include "support/datatype_index_writer.h"
#include "support/topic_index_writer.h"
#include "support/word_index_writer.h"

// Three index files of different make are assembled: a version 3 file with a sub-index of every
// kind used here, a version 1 file, and one whose tree nodes are very full. Each part is first
// filled in as a plain content struct, then turned into a record and attached to an IxWriter under
// a name. Records refer to each other by those names and by document or word numbers, so the
// numbers must stay in step when one part changes. The first file is written in two container
// forms.
int VESTAMAR_SEED_WRITER_MAIN(make_search_index_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_search_index_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "search_index";

  IxWriter chained(3);
  // The 12 passed to level matches the twelve pairs of the verse map and the twelve norms of the
  // meta index. The pairs rise by first number, then by second.
  chained.level(12).level(4).level(2);
  chained.levelMap(levelMapRecord2("verse", 5, {{0, 0}, {0, 9}, {0, 20}, {1, 0}, {1, 14}, {2, 0}, {2, 3},
                                                {2, 30}, {3, 0}, {3, 7}, {3, 8}, {3, 31}}));
  chained.levelMap(levelMapRecord1(1, 2, {{0, 0}, {0, 100}, {1, 0}, {1, 50}}));
  chained.levelMap(levelMapRecord1(0, 1, {{0, 0}, {0, 9}, {0, 20}, {1, 0}}));
  chained.fieldNames({"title", "text", "heading"});
  MetaIndexContent meta;
  meta.header.name = "meta";
  meta.fieldSets = std::vector<std::u16string>{u"text", u"title heading"};
  // The second string names a sub-index: words and meta are attached to this file, while nowhere
  // is not, so the field lost points at nothing.
  meta.fields = {{u"title", "words"}, {u"heading", "meta"}, {u"lost", "nowhere"}};
  meta.languages = std::vector<std::u16string>{u"en", u"de"};
  meta.textIndex = "words";
  meta.norms = std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  chained.subIndex("meta", metaIndexRecord(meta));
  // Words with postings; variant keys lower-cased and without marks by hand.
  WordIndexContent words;
  words.header.flags = 4;
  words.fanOut = 3;
  // The variant keys below refer to these words by position, so inserting or reordering a word
  // means renumbering them. The words are in code-unit order: LORD, Lord, lord, since capitals
  // come before small letters.
  const std::u16string texts[] = {u"Abram", u"LORD", u"Lord", u"lord", u"walked", u"walking", u"Éte", u"λόγος"};
  // Word i occurs in documents i and i + 4, so the last word reaches document 11, the highest of
  // the twelve.
  for (std::uint32_t i = 0; i < 8; ++i) {
    PostingListShape shape;
    // The two remainders give all four combinations of the delta settings within the first four
    // words: both for 0, neither for 1, documents only for 2, positions only for 3.
    shape.documentDeltas = i % 2 == 0;
    shape.positionDeltas = i % 3 == 0;
    words.words.push_back({texts[i], writePostingList({{i, {{1, 2, 0, 1}, {5, 3, 0, 1}}}, {i + 4, {{2, 1, 1, 1}}}}, shape)});
  }
  // One key can stand for several words: lord lists 1, 2 and 3, which are LORD, Lord and lord.
  words.variants[0] = VariantKeys{{u"abram", {0}}, {u"lord", {1, 2, 3}}, {u"walked", {4}}, {u"walking", {5}}, {u"éte", {6}}, {u"λόγος", {7}}};
  words.variants[1] = VariantKeys{{u"ete", {6}}, {u"λογος", {7}}};
  // Ete drops the mark but keeps the capital. The number 99 lies past the eight words, so ghost
  // leads to no word.
  words.variants[2] = VariantKeys{{u"Ete", {6}}, {u"ghost", {99}}};
  // The stem walk gathers words 4 and 5, walked and walking.
  words.variants[3] = VariantKeys{{u"walk", {4, 5}}};
  words.stemmers = std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}, {1, 8}};
  chained.subIndex("words", wordIndexRecord(words));
  // Topic terms in code-unit order; a fuzz input need not be sorted either.
  TopicIndexContent topics;
  // The last term sorts after the Coptic one because its first UTF-16 unit is the surrogate
  // 0xD800, above 0x2C81.
  topics.lists.push_back({u"people", 2,
                          {{u"Aaron", {1, 5}}, {u"Moses", {2}}, {u"λόγος", {3, 9}}, {u"טוֹב", {4}}, {u"ܡܠܟܐ", {6}},
                           {u"ⲁⲛⲟⲕ", {7}}, {u"\U00010380", {8}}},
                          {{1, {u"Aaron"}}, {2, {u"Moses"}}, {3, {u"λόγος"}}},
                          3,
                          {}});
  topics.lists.push_back({u"places", 4, {{u"Zion", {1, 2}}}, {{1, {u"Zion"}}}, 3, {}});
  chained.subIndex("topics", topicIndexRecord(topics));
  // Keys in the span order of the fuzz target's comparison (code units, a
  // text before the texts it begins).
  DatatypeIndexContent strongs;
  for (const char16_t* key : {u"1", u"12", u"123", u"2", u"30"})
    strongs.entries.push_back({key, {{1, {{3, 1, 0, 0, 0, 0, 0}}}}, 0});
  strongs.fanOut = 2;
  chained.subIndex("strongs", datatypeIndexRecord(strongs));
  DatatypeIndexContent verses;
  verses.dataType = u"bible";
  verses.rangeTree = true;
  verses.header.signature = "1R";
  verses.fanOut = 2;
  const char16_t* spans[] = {u"1", u"1.1", u"1.1.1", u"1.1.2", u"1.2", u"2"};
  // Each value is the rank of a span's end, paired with the span at the same place above. An inner
  // span ends before the one around it: 1.1.1 has 0, 1.1.2 has 1, their parent 1.1 has 2, 1.2 has
  // 3, then 1 has 4 and 2 has 5.
  const std::uint64_t ends[] = {4, 2, 0, 1, 3, 5};
  for (std::size_t i = 0; i < 6; ++i) verses.entries.push_back({spans[i], {{static_cast<std::uint32_t>(i), {{3, 1, 0, 0, 0, 0, 0}}}}, ends[i]});
  chained.subIndex("verses", datatypeIndexRecord(verses));
  NavigationIndexContent navigation;
  NavigationDataType bible;
  bible.name = u"bible";
  // The last numbers rank the ends as in verses: 1.1 covers 0 to 20 of article 1 and closes after
  // its two halves, 0 to 10 and 10 to 20.
  bible.references = {{u"1.1", {1, 0, 1, 20}, 2}, {u"1.1.1", {1, 0, 1, 10}, 0}, {u"1.1.2", {1, 10, 1, 20}, 1}};
  // Chapter 2 starts with an entry holding the chapter and its first verse.
  bible.spans = {{{1, 0, 1, 10}, {u"1.1.1"}}, {{1, 0, 1, 20}, {u"1.1"}}, {{1, 10, 1, 20}, {u"1.1.2"}},
                 {{2, 0, 2, 10}, {u"1.2", u"1.2.1"}}, {{2, 10, 2, 20}, {u"1.2.2"}}};
  navigation.dataTypes = {bible};
  navigation.fanOut = 2;
  chained.subIndex("navindex", navigationIndexRecord(navigation));
  writeFile(folder / "chained", chained.build());
  // Both files come from the same writer, so they hold the same index and differ only in the
  // container.
  writeFile(folder / "chained_vzcs", chained.buildVzcs());

  IxWriter older(1);
  // Three again agrees in three places: the level, the pairs of its map and the norms below.
  older.level(3).levelMap(levelMapRecord1(0, 1, {{0, 0}, {0, 5}, {1, 0}}));
  TopicIndexContent olderTopics;
  olderTopics.header.version = 1;
  // Here aaron stands before Abel, an order that ignores case. By code units Abel would come
  // first, as A is 0x41 and a is 0x61.
  olderTopics.lists.push_back({u"names", 2, {{u"aaron", {1, 2}}, {u"Abel", {3}}, {u"Zion", {4}}}, {{1, {u"aaron"}}, {3, {u"Abel"}}}, 3, {}});
  older.subIndex("topics", topicIndexRecord(olderTopics));
  MetaIndexContent olderMeta;
  olderMeta.norms = std::vector<float>{1, 1, 1};
  olderMeta.storeNormCount = false;
  olderMeta.languagesLast = true;
  olderMeta.languages = std::vector<std::u16string>{u"la"};
  older.subIndex("text", metaIndexRecord(olderMeta));
  writeFile(folder / "version1", older.build());

  // Stored nodes fuller than in-memory insertion allows (159 entries in a
  // B-tree node, 40 in a range tree's): the first entry added splits them.
  // No larger: every search of an input compares nearly every key.
  IxWriter full(3);
  // Document numbers run up to 163 below, so 200 leaves room for them.
  full.level(200);
  DatatypeIndexContent points;
  DatatypeIndexContent ranges;
  ranges.dataType = u"bible";
  ranges.rangeTree = true;
  ranges.header.signature = "1R";
  for (std::uint32_t i = 0; i < 164; ++i) {
    std::u16string key;
    // Starting at 1000 keeps every key at four digits, from 1000 to 1163, so text order equals
    // number order. Without the offset, 10 would sort before 2. The digits are ASCII, so widening
    // each char gives the right UTF-16 unit.
    for (const char c : std::to_string(1000 + i)) key.push_back(static_cast<char16_t>(c));
    points.entries.push_back({key, {{i, {{1, 1, 0, 0, 0, 0, 0}}}}, 0});
    // Only the first 44 keys go into the range tree, a few above its limit of 40. The end ranks
    // rise together with the keys.
    if (i < 44) ranges.entries.push_back({key, {{i, {{1, 1, 0, 0, 0, 0, 0}}}}, i});
  }
  // The fan-out is above both entry counts, 164 and 44, so it does not force either list to be
  // split among nodes.
  points.fanOut = 255;
  ranges.fanOut = 255;
  full.subIndex("strongs", datatypeIndexRecord(points));
  full.subIndex("verses", datatypeIndexRecord(ranges));
  writeFile(folder / "full_nodes", full.build());
  return 0;
}
