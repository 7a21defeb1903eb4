/*
 * Checks a tree that maps a variant key, such as lord, to the word-table entries it stands for,
 * stored as paths from the table's root. The fixture writes both trees into one file, loads them
 * back and lets the tests compare the answers with the word list it started from. Find gives the
 * stored list for a key; Resolve then walks one path through the word table and keeps the outcome
 * in that list, so tests that look at raw path bytes do so before resolving. Further tests cover
 * bad paths, look-up by term, pattern matching, a change of encoding and values that end too
 * early.
 */
#include "searchindex/word_term_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "files/io/exceptions.h"
#include "searchindex/term_matcher.h"
#include "support/btree_writer.h"
#include "support/byte_writer.h"
#include "random_words.h"
#include "tree_file.h"

namespace {

using SearchUtil::CTerm;
using SearchUtil::CTermLookupPath;
using SearchUtil::CTermLookupPathList;
using SearchUtil::CWordTable;
using SearchUtil::CWordTermTree;
using vestamar::test::Bytes;
using vestamar::test::ByteWriter;
using vestamar::test::TreeEntry;
using vestamar::test::TreeFile;

// Variant keys here are the words with ASCII letters lower-cased, which is
// enough to give keys that stand for several words (LORD, Lord, lord).
std::u16string asciiLower(std::u16string word) {
  // É lies outside A to Z and stays as it is, so Éte forms a key of its own, while L (0x4C)
  // becomes l (0x6C). The sum is an int, hence the cast back to char16_t.
  for (auto& unit : word)
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
  return word;
}

// The named words are passed along with each seed, so tests can look for lord or walking whatever
// the draw gives. The letters have no w, k or z, which leaves walking a single form and the prefix
// zz without a match.
std::vector<std::u16string> sortedCasedWords(std::size_t count, unsigned seed) {
  return vestamar::test::randomSortedWords(count, seed, u"aAdDlLoOrRsSéλ", 6,
                                           {u"LORD", u"Lord", u"lord", u"Éte", u"walked", u"walking"});
}

// A word table followed by a variant table mapping each lower-cased form to
// the words that have it.
struct VariantFixture {
  // The fan-out doubles as the seed of the word list, so a test that changes its fan-out also
  // changes its words.
  VariantFixture(std::size_t wordCount, unsigned fanOut, int encoding) : words(sortedCasedWords(wordCount, fanOut)) {
    std::vector<TreeEntry> wordEntries;
    for (std::size_t i = 0; i < words.size(); ++i) {
      // The value 1000 + i shows from an entry alone which word it belongs to: word 7 reads back
      // as position 1007.
      wordEntries.push_back({vestamar::test::encodeTerm(words[i], encoding), ByteWriter{}.varint(1000 + i).take()});
      groups[asciiLower(words[i])].push_back(i);
    }
    const auto wordImage = vestamar::test::writeBTree(wordEntries, fanOut);
    std::vector<TreeEntry> variantEntries;
    // The map hands over its keys sorted and without duplicates, and the members of a key rise
    // because i rose while they were added. For lord the paths therefore come in the order LORD,
    // Lord, lord.
    for (const auto& [key, members] : groups) {
      std::vector<Bytes> paths;
      for (const std::size_t word : members) paths.push_back(wordImage.paths[word]);
      variantEntries.push_back({vestamar::test::encodeTerm(key, encoding), vestamar::test::lookupPathList(paths)});
    }
    // The variant tree follows the word tree directly, so it starts at kLead plus the size of the
    // word image; the seek below has to name the same sum.
    Bytes bytes = wordImage.bytes;
    const auto variantImage = vestamar::test::writeBTree(variantEntries, fanOut);
    bytes.insert(bytes.end(), variantImage.bytes.begin(), variantImage.bytes.end());
    file = std::make_unique<TreeFile>(bytes);
    table = std::make_unique<CWordTable>(SearchUtil::CTermLess(), SearchUtil::CTermIO(encoding));
    table->Load(*file->file);
    // SetEncoding leaves the tree empty, so it has to come before Load; called later it would drop
    // the entries just read.
    variants.SetEncoding(encoding);
    variants.SetWordTable(table.get());
    file->file->SeekTo(TreeFile::kLead + wordImage.bytes.size());
    variants.Load(*file->file);
  }

  std::vector<std::u16string> words;
  std::map<std::u16string, std::vector<std::size_t>> groups;
  // Declared before the table so that it is destroyed after it: the table goes on reading nodes
  // from the file while paths are resolved.
  std::unique_ptr<TreeFile> file;
  std::unique_ptr<CWordTable> table;
  CWordTermTree variants;
};

TEST(WordTermTree, ResolvesEveryStoredPathOnce) {
  for (const int encoding : {0, 2, 4}) {
    // A fan-out of 3 turns 600 words into a tree of several levels and 255 into a shallow one, so
    // long and short paths are both walked.
    for (const unsigned fanOut : {3u, 255u}) {
      SCOPED_TRACE(testing::Message() << "encoding " << encoding << ", fan-out " << fanOut);
      VariantFixture f(600, fanOut, encoding);

      CTermLookupPathList* lord = f.variants.Find(CTerm(u"lord"));
      ASSERT_NE(lord, nullptr);
      EXPECT_TRUE(lord->holdsPaths);
      EXPECT_EQ(lord->wordTable, f.table.get());
      // The random letters include l, o, r and d in both cases, so another draw could add a form
      // such as lORd to this key. A new seed, word count or letter set can therefore change the
      // three.
      ASSERT_EQ(lord->paths.size(), 3u);
      std::vector<std::u16string> found;
      for (std::size_t i = 0; i < 3; ++i) found.emplace_back(f.variants.Resolve(*lord, i).GetKey().View());
      EXPECT_EQ(found, (std::vector<std::u16string>{u"LORD", u"Lord", u"lord"}));

      for (const auto& [key, members] : f.groups) {
        CTermLookupPathList* list = f.variants.Find(CTerm(key));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->paths.size(), members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
          const auto it = f.variants.Resolve(*list, i);
          ASSERT_FALSE(it.IsEnd());
          ASSERT_EQ(it.GetKey().View(), f.words[members[i]]);
          ASSERT_EQ(it.GetValue().position, 1000 + members[i]);
        }
      }

      // A second round reads nothing and gives the same entries.
      const std::size_t loaded = f.table->LoadedNodeCount();
      // The first round left each path marked as resolved with its bytes dropped, and Find hands
      // out the same list again, so the answers come from what the list kept. A Find that built a
      // new list would fail on the flag.
      for (const auto& [key, members] : f.groups) {
        CTermLookupPathList* list = f.variants.Find(CTerm(key));
        for (std::size_t i = 0; i < members.size(); ++i) {
          EXPECT_TRUE(list->paths[i].resolved);
          EXPECT_TRUE(list->paths[i].path.empty());
          ASSERT_EQ(f.variants.Resolve(*list, i).GetKey().View(), f.words[members[i]]);
        }
      }
      EXPECT_EQ(f.table->LoadedNodeCount(), loaded);
    }
  }
}

TEST(WordTermTree, ResolvingOnePathReadsOnlyTheNodesOnIt) {
  VariantFixture f(3000, 3, 2);
  CTermLookupPathList* list = f.variants.Find(CTerm(u"walking"));
  ASSERT_NE(list, nullptr);
  // The first byte of a path is its length L, followed by L - 1 child numbers and a slot in the
  // last node. It is read here because Resolve empties the path.
  const std::size_t length = list->paths[0].path[0];
  ASSERT_GT(length, 3u);  // a deep tree, so the count below says something
  // Loading brought in the root alone, and a Find in the variant tree touches no further node of
  // the word table.
  EXPECT_EQ(f.table->LoadedNodeCount(), 1u);
  EXPECT_EQ(f.variants.Resolve(*list, 0).GetKey().View(), u"walking");
  EXPECT_EQ(f.table->LoadedNodeCount(), length);  // the root and L - 1 children
}

TEST(WordTermTree, BadPathsResolveToNotFound) {
  VariantFixture f(3000, 3, 2);
  // Forty steps through first children: a tree of 3000 words has far fewer levels, so the walk
  // meets a leaf while the path still asks for a child.
  Bytes pastTheLeaves(41, 0);
  pastTheLeaves[0] = 40;
  struct Case {
    const char* what;
    Bytes path;
  } const cases[] = {
      {"no bytes", {}},
      {"length 0", {0}},
      {"slot past the root's count", {1, 200}},
      {"child number past the count", {2, 9, 0}},
      {"fewer bytes than the length says", {4, 0, 0}},
      {"a child below a leaf", pastTheLeaves},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTermLookupPathList list;
    list.holdsPaths = true;
    list.paths.push_back({CTerm(), c.path, false, {}});
    EXPECT_TRUE(f.variants.Resolve(list, 0).IsEnd());
    // A failed path is marked as resolved too, so the second call gives the end again from the
    // kept outcome.
    EXPECT_TRUE(list.paths[0].resolved);
    EXPECT_TRUE(f.variants.Resolve(list, 0).IsEnd());
  }
  CTermLookupPathList* lord = f.variants.Find(CTerm(u"lord"));
  EXPECT_TRUE(f.variants.Resolve(*lord, 3).IsEnd()) << "a path number past the list";

  // This tree has no table of its own. It can still answer for a list from f through the table
  // that list carries, whereas orphan carries none and gives the end.
  CWordTermTree detached;
  EXPECT_FALSE(detached.Resolve(*lord, 0).IsEnd()) << "the list keeps its own table";
  CTermLookupPathList orphan;
  orphan.holdsPaths = true;
  orphan.paths.push_back({CTerm(), {1, 0}, false, {}});
  EXPECT_TRUE(detached.Resolve(orphan, 0).IsEnd()) << "no word table at all";
}

TEST(WordTermTree, ListsBuiltInMemoryAreLookedUpByTerm) {
  VariantFixture f(200, 16, 2);
  CTermLookupPathList list;  // holdsPaths clear
  list.paths.push_back({CTerm(u"Lord"), {}, false, {}});
  list.paths.push_back({CTerm(u"absent word"), {}, false, {}});
  // The list names no word table, so Resolve falls back on the one set in the tree.
  const auto it = f.variants.Resolve(list, 0);
  ASSERT_FALSE(it.IsEnd());
  EXPECT_EQ(it.GetKey().View(), u"Lord");
  EXPECT_FALSE(list.paths[0].resolved) << "a look-up by term is not kept";
  EXPECT_TRUE(f.variants.Resolve(list, 1).IsEnd());
}

TEST(WordTermTree, MatchGivesTheListsOfAcceptedKeysWithTheTableAttached) {
  VariantFixture f(800, 3, 4);
  struct Case {
    const char16_t* pattern;
    int kind;
  } const cases[] = {{u"lord", SearchUtil::kTermMatchExact}, {u"lo", SearchUtil::kTermMatchPrefix},
                     {u"ra", SearchUtil::kTermMatchSubstring}, {u"^d.*s$", SearchUtil::kTermMatchRegex},
                     {u"?λ*", SearchUtil::kTermMatchWildcard}, {u"zz", SearchUtil::kTermMatchPrefix}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    const SearchUtil::CTermPatternMatcher matcher(c.pattern, c.kind, false, false);
    // The expected sizes are gathered in map order, so the comparison also checks that Match
    // reports its lists in key order. The matcher returns flags, hence the mask.
    std::vector<std::size_t> expected;
    for (const auto& [key, members] : f.groups)
      if (matcher.Match(CTerm(key)) & SearchUtil::kMatchThis) expected.push_back(members.size());
    std::vector<CTermLookupPathList*> results(3, nullptr);  // cleared first
    f.variants.Match(c.pattern, c.kind, results);
    std::vector<std::size_t> sizes;
    for (const auto* list : results) {
      sizes.push_back(list->paths.size());
      EXPECT_EQ(list->wordTable, f.table.get());
    }
    EXPECT_EQ(sizes, expected);
  }
  std::vector<CTermLookupPathList*> results(1, nullptr);
  f.variants.Match(nullptr, SearchUtil::kTermMatchPrefix, results);
  EXPECT_TRUE(results.empty());
}

TEST(WordTermTree, SetEncodingStartsAnEmptyTreeWhileCopiesKeepTheOld) {
  VariantFixture f(100, 16, 2);
  CWordTermTree copy = f.variants;
  // The copy was taken before this call and must keep its entries and encoding 2, so the change
  // may not reach into anything the two trees share.
  f.variants.SetEncoding(0);
  EXPECT_EQ(f.variants.Encoding(), 0);
  EXPECT_EQ(f.variants.Find(CTerm(u"lord")), nullptr);
  EXPECT_FALSE(f.variants.GetTree().HasRoot());
  ASSERT_NE(copy.Find(CTerm(u"lord")), nullptr);
  EXPECT_EQ(copy.Encoding(), 2);
  EXPECT_EQ(CWordTermTree().Encoding(), 2);
}

TEST(WordTermTree, HostilePathListsFailCleanly) {
  struct Case {
    const char* what;
    Bytes value;
  } const cases[] = {
      {"a count of 2^31", ByteWriter{}.varint(0x80000000u).take()},
      {"a path longer than the file", ByteWriter{}.varint(1).u8(200).u8(0).take()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The key is written in encoding 2, the default of a new tree, so it is the value that fails
    // and not the key.
    const auto image = vestamar::test::writeBTree({{vestamar::test::termEncoding2(u"a"), c.value}}, 3);
    TreeFile tf(image.bytes);
    CWordTermTree tree;
    // Both values promise more than the file holds: 2^31 paths with none following, and one path
    // of length 200 with a single byte. The load must report an overrun; running out of memory on
    // the count would fail this check.
    EXPECT_THROW(tree.Load(*tf.file), io::OverrunError);
    EXPECT_EQ(tree.Find(CTerm(u"a")), nullptr);
  }
}

}  // namespace
