/*
 * The tests write small B-tree images in memory, load them and compare lookups, walks, pattern
 * visits and stored paths with plain sorted data. Nodes are read from the file on demand, so
 * several tests count the loaded nodes or rely on a bad child staying unread until something
 * descends into it. Damaged images show which faults count as an empty subtree and which throw.
 * The insertion tests then grow trees, both new and loaded, and check the structure of the whole
 * tree after walking it, because the walk is what brings every node into memory.
 */
#include "searchindex/btree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/term.h"
#include "hex_bytes.h"
#include "support/btree_writer.h"
#include "support/byte_writer.h"
#include "random_words.h"
#include "tree_file.h"

namespace {

using SearchUtil::CIndexFile;
using SearchUtil::CTerm;
using SearchUtil::CTermIO;
using SearchUtil::CTermPatternMatcher;
using vestamar::test::Bytes;
using vestamar::test::TreeFile;
using vestamar::test::TreeEntry;

using TermTree = SearchUtil::CBTree<CTerm, std::uint32_t, SearchUtil::CTermLess, CTermIO,
                                    SearchUtil::CStandardIO<std::uint32_t>>;

using vestamar::test::fromHex;

// Callers need the words sorted and without duplicates, since a word's index serves as its value:
// Find of words[i] must return i. The alphabet includes é and λ so that keys go beyond ASCII.
std::vector<std::u16string> sortedWords(std::size_t count, unsigned seed) {
  return vestamar::test::randomSortedWords(count, seed, u"abcdelmorsuvéλ", 8);
}

// Gives each word its index as the value, stored as a varint, so values from 128 up take more than
// one byte.
std::vector<TreeEntry> entriesOf(const std::vector<std::u16string>& words) {
  std::vector<TreeEntry> entries;
  for (std::size_t i = 0; i < words.size(); ++i) {
    vestamar::test::ByteWriter value;
    value.varint(static_cast<std::uint32_t>(i));
    entries.push_back({vestamar::test::termEncoding2(words[i]), value.take()});
  }
  return entries;
}

// Collects values in the order Visit reports them. As values are indexes into the sorted words,
// comparing the result with an ascending list checks the order as well as the hits.
std::vector<std::uint32_t> visit(TermTree& tree, const CTermPatternMatcher& matcher) {
  std::vector<std::uint32_t> found;
  tree.Visit(matcher, [&](const TermTree::Iterator& it) { found.push_back(it.GetValue()); });
  return found;
}

// Runs the same checks over many sizes and fan-outs, so that both single-node trees and trees of
// several levels are covered.
TEST(BTree, AgreesWithASortedVector) {
  struct Pattern {
    const char16_t* text;
    int kind;
  } const patterns[] = {{u"lo", 0}, {u"mor", 2}, {u"a", 2}, {u"λé", 1}, {u"^s.*e$", 3}, {u"d?*v", 4}, {u"zz", 2}};
  for (const std::size_t count : {1u, 2u, 40u, 1000u, 20000u}) {
    const auto words = sortedWords(count, static_cast<unsigned>(count));
    for (const unsigned fanOut : {3u, 16u, 255u}) {
      SCOPED_TRACE(testing::Message() << count << " keys, fan-out " << fanOut);
      const auto image = vestamar::test::writeBTree(entriesOf(words), fanOut);
      TreeFile tf(image.bytes);
      TermTree tree;
      tree.Load(*tf.file);

      // Counts the steps and is also the value expected next, so a skipped or repeated entry fails
      // at once.
      std::uint32_t walked = 0;
      for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it), ++walked) {
        ASSERT_EQ(it.GetValue(), walked);
        ASSERT_EQ(it.GetKey().View(), words[walked]);
      }
      EXPECT_EQ(walked, count);
      // Holds only after the full walk, which has read each node once; right after Load only the
      // root is in memory.
      EXPECT_EQ(tree.LoadedNodeCount(), image.nodeCount);

      // With 20000 keys every 37th is looked up, 541 in all; up to 1000 keys each one is.
      const std::size_t step = count > 1000 ? 37 : 1;
      for (std::size_t i = 0; i < count; i += step) {
        const auto it = tree.Find(CTerm(words[i]));
        ASSERT_FALSE(it.IsEnd());
        ASSERT_EQ(it.GetValue(), i);
        // The alphabet has no U+FFFF, so this key is not stored. It sorts right behind words[i]
        // and leads the search close to a real entry before it must miss.
        ASSERT_TRUE(tree.Find(CTerm(words[i] + u"\uFFFF")).IsEnd());
      }
      EXPECT_TRUE(tree.Find(CTerm(u"")).IsEnd());

      for (const auto& p : patterns) {
        const CTermPatternMatcher matcher(p.text, p.kind, false, false);
        // The expected list comes from asking the same matcher about each word in turn. This tests
        // whether Visit skips a subtree it should have entered, not whether the matcher itself is
        // right.
        std::vector<std::uint32_t> expected;
        for (std::size_t i = 0; i < count; ++i)
          if (matcher.Match(CTerm(words[i])) & SearchUtil::kMatchThis) expected.push_back(static_cast<std::uint32_t>(i));
        EXPECT_EQ(visit(tree, matcher), expected) << "pattern kind " << p.kind;
      }
    }
  }
}

// An exact pattern must lead Visit down a single path instead of through the whole tree. The low
// fan-out of 3 makes the tree deep enough for the difference to show.
TEST(BTree, ExactVisitAndFindReadOnePath) {
  const auto words = sortedWords(5000, 7);
  const auto image = vestamar::test::writeBTree(entriesOf(words), 3);
  for (const std::size_t i : {0u, 1234u, 4999u}) {
    // A new tree for each word, because loaded nodes stay counted and would blur the next
    // measurement.
    TreeFile tf(image.bytes);
    TermTree tree;
    tree.Load(*tf.file);
    ASSERT_EQ(tree.LoadedNodeCount(), 1u);
    const CTermPatternMatcher exact(words[i].c_str(), 0, false, false);
    EXPECT_EQ(visit(tree, exact), std::vector<std::uint32_t>{static_cast<std::uint32_t>(i)});
    // The first byte of a stored path is its number of levels. FollowPath is called only after
    // this check, so it cannot affect the count.
    EXPECT_EQ(tree.LoadedNodeCount(), image.paths[i][0]) << "one node per level of the entry's path";
    EXPECT_EQ(tree.FollowPath(image.paths[i].data(), image.paths[i].size()).GetValue(), i);
  }
}

TEST(BTree, StoredPathsResolveAndBadPathsDoNot) {
  const auto words = sortedWords(300, 3);
  const auto image = vestamar::test::writeBTree(entriesOf(words), 4);
  TreeFile tf(image.bytes);
  TermTree tree;
  tree.Load(*tf.file);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto it = tree.FollowPath(image.paths[i].data(), image.paths[i].size());
    ASSERT_FALSE(it.IsEnd());
    EXPECT_EQ(it.GetKey().View(), words[i]);
  }
  // The bad paths are empty, claim no level, use numbers such as 200 and 9 far above the fan-out
  // of 4, or end too soon: {3, 0} has one byte for three levels and {1} has none.
  const Bytes bad[] = {{}, {0}, {1, 200}, {2, 9, 0}, {3, 0}, {1}};
  // For the empty path data() may be null with size 0, which FollowPath has to accept.
  for (const auto& path : bad) EXPECT_TRUE(tree.FollowPath(path.data(), path.size()).IsEnd());
}

// Fixes the stored format byte by byte. A node is its entry count, a leaf flag, the child offsets
// if it is not a leaf, then the entries, so the root at 4 takes 13 bytes and the first leaf starts
// at 17.
TEST(BTree, GoldenThreeEntryTree) {
  // Root offset 4; an interior root at 4 with one entry "b" (value 2) and
  // two leaves: "a" (1) at 17 and "c" (3) at 22.
  const Bytes golden = fromHex(
      "04 00 00 00 "
      "01 00 11 00 00 00 16 00 00 00 01 62 02 "
      "01 01 01 61 01 "
      "01 01 01 63 03");
  const auto image = vestamar::test::writeBTree(entriesOf({u"a", u"b", u"c"}), 1);
  // Values of entriesOf count from 0: rewrite them to 1..3 for the check.
  Bytes written = image.bytes;
  // Must stop the test on a mismatch, as the lines below write at fixed positions in the image.
  ASSERT_EQ(written.size(), golden.size());
  // The root's value is the last byte before the leaf at 17, and the leaves end with theirs at 21
  // and 26. The writer stored 1, 0 and 2 there, the words' indexes.
  written[16] = 2;
  written[21] = 1;
  written[27 - 1] = 3;
  EXPECT_EQ(written, golden);
  TreeFile tf(golden);
  TermTree tree;
  tree.Load(*tf.file);
  EXPECT_EQ(tree.Find(CTerm(u"c")).GetValue(), 3u);
  // Begin is "a" in the left leaf, so this step has to climb from a leaf to its parent's entry.
  EXPECT_EQ(tree.Next(tree.Begin()).GetValue(), 2u);
}

// The root at offset 4 has count 0 and the leaf flag set: a valid tree that holds nothing.
TEST(BTree, EmptyRootLeafFindsAndVisitsNothing) {
  TreeFile tf(fromHex("04 00 00 00 00 01"));
  TermTree tree;
  tree.Load(*tf.file);
  EXPECT_TRUE(tree.Find(CTerm(u"a")).IsEnd());
  EXPECT_TRUE(tree.Begin().IsEnd());
  int calls = 0;
  tree.Visit(CTermPatternMatcher(u"", 2, false, false), [&](auto) { ++calls; });
  EXPECT_EQ(calls, 0);
}

// A child offset that cannot be right does not throw. That subtree counts as empty, and the
// entries around it stay reachable.
TEST(BTree, HostileChildOffsetsAreEmptySubtrees) {
  struct Case {
    const char* name;
    const char* hex;
    std::vector<std::u16string> walk;
  } const cases[] = {
      // Child 0 points back at the root; child 1 is absent (0).
      {"cycle", "04 00 00 00 01 00 04 00 00 00 00 00 00 00 01 6D 01", {u"m"}},
      // Child 0 lies past the end; child 1 is a leaf "z".
      {"past the end", "04 00 00 00 01 00 FF FF 00 00 11 00 00 00 01 6D 01 01 01 01 7A 02", {u"m", u"z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeFile tf(fromHex(c.hex));
    TermTree tree;
    tree.Load(*tf.file);
    std::vector<std::u16string> walked;
    // In the cycle case this loop ends only because the tree refuses to enter the root again as
    // its own child.
    for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it)) walked.emplace_back(it.GetKey().View());
    EXPECT_EQ(walked, c.walk);
    // "a" sorts before "m", so the search goes to child 0, the refused one in both images.
    EXPECT_TRUE(tree.Find(CTerm(u"a")).IsEnd());
    std::size_t visited = 0;
    // This pattern matches every term here, so the visit must count as many entries as the walk.
    tree.Visit(CTermPatternMatcher(u"", 2, false, false), [&](auto) { ++visited; });
    EXPECT_EQ(visited, c.walk.size());
  }
}

// Unlike a bad offset, a node that starts inside the file but ends too early is an error and
// throws.
TEST(BTree, NodeCutShortThrowsAndKeepsTheTree) {
  // The leaf claims two entries but holds one.
  TreeFile tf(fromHex("04 00 00 00 01 00 11 00 00 00 00 00 00 00 01 6D 01 02 01 01 61 01"));
  TermTree tree;
  tree.Load(*tf.file);
  EXPECT_THROW(tree.Begin(), io::Exception);
  EXPECT_TRUE(tree.HasRoot());
  // "m" sits in the root, so finding it never touches the broken leaf. The failed Begin must have
  // left the root as it was.
  EXPECT_EQ(tree.Find(CTerm(u"m")).GetValue(), 1u);
}

namespace insertion {

// In-memory insertion keeps nodes at most 2t - 1 = 159 entries (stored ones
// may hold up to 255).
constexpr std::size_t kFull = 159;

// Checks the subtree below `node`: counts, parents, keys in order and
// between the bounds the parent sets; notes the depth of every leaf.
void ExpectSound(const TermTree::Node& node, const TermTree::Node* parent, const CTerm* low, const CTerm* high,
                 std::size_t limit, std::size_t depth, std::set<std::size_t>& leafDepths) {
  const SearchUtil::CTermLess less;
  // When a split or a move hands a child to another node, its parent pointer has to follow.
  ASSERT_EQ(node.parent, parent);
  ASSERT_EQ(node.keys.size(), node.count);
  ASSERT_EQ(node.values.size(), node.count);
  ASSERT_LE(node.count, limit);
  for (std::size_t i = 0; i < node.count; ++i) {
    ASSERT_TRUE(i == 0 || less(node.keys[i - 1], node.keys[i]));
    // The bounds are strict, so a copy of a parent's key further down fails too. A null bound
    // means there is no limit on that side.
    ASSERT_TRUE(low == nullptr || less(*low, node.keys[i]));
    ASSERT_TRUE(high == nullptr || less(node.keys[i], *high));
  }
  if (node.leaf) {
    ASSERT_TRUE(node.children.empty());
    leafDepths.insert(depth);
    return;
  }
  ASSERT_EQ(node.children.size(), std::size_t{node.count} + 1);
  ASSERT_EQ(node.childOffsets.size(), node.children.size());
  for (std::size_t i = 0; i <= node.count; ++i) {
    ASSERT_NE(node.children[i], nullptr) << "every node is read once the tree has been walked";
    // Child i lies between keys i - 1 and i, and the outermost children inherit the bounds of this
    // node. With keys 10 and 20 the children get low to 10, 10 to 20 and 20 to high.
    ExpectSound(*node.children[i], &node, i > 0 ? &node.keys[i - 1] : low, i < node.count ? &node.keys[i] : high,
                limit, depth + 1, leafDepths);
  }
}

// Walks the whole tree (reading every node), then checks its shape and that
// it holds exactly `expected` (key -> value) in order, each found by Find.
void ExpectHolds(TermTree& tree, const std::map<std::u16string, std::uint32_t>& expected, std::size_t limit) {
  using Entries = std::vector<std::pair<std::u16string, std::uint32_t>>;
  Entries walked;
  // Has to run before ExpectSound, which requires every child to be in memory.
  for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it)) walked.emplace_back(it.GetKey().View(), it.GetValue());
  EXPECT_EQ(walked, Entries(expected.begin(), expected.end()));
  for (const auto& [key, value] : expected) {
    const auto it = tree.Find(CTerm(key));
    ASSERT_FALSE(it.IsEnd());
    ASSERT_EQ(it.GetValue(), value);
  }
  std::set<std::size_t> leafDepths;
  ASSERT_NE(tree.Root(), nullptr);
  ExpectSound(*tree.Root(), nullptr, nullptr, nullptr, limit, 0, leafDepths);
  EXPECT_EQ(leafDepths.size(), 1u) << "all leaves at one depth";
}

// Adding 100000 gives all numbers used here six digits, so text order equals numeric order:
// "100009" sorts before "100010", while "9" would sort after "10".
std::u16string Numbered(std::size_t i) {
  std::string text = std::to_string(100000 + i);
  return std::u16string(text.begin(), text.end());
}

}  // namespace insertion

TEST(BTree, InsertSplitsAndMovesAtTheCapacity) {
  using namespace insertion;
  // Keys in ascending order all land in the last leaf: when it is full an
  // entry moves through the root into its left neighbour until that one has
  // 2t - 2 = 158, and only then does it split. Descending order mirrors it
  // into the right neighbour.
  struct Step {
    // The total number of keys so far, not those added in this step. The counts add up to it: at
    // 319 the root's 2 entries and children of 158, 79 and 80 make 319.
    std::size_t inserted, rootCount;
    std::vector<std::size_t> ascending, descending;  // the root's children
  } const steps[] = {
      {159, 159, {}, {}},                             // one full leaf
      {160, 1, {79, 80}, {80, 79}},                   // the root splits around its middle entry
      {239, 1, {79, 159}, {159, 79}},                 // the leaf taking the keys is full
      {240, 1, {80, 159}, {159, 80}},                 // one entry moved
      {318, 1, {158, 159}, {159, 158}},               // moved until the neighbour is nearly full
      {319, 2, {158, 79, 80}, {80, 79, 158}},         // then split
  };
  for (const bool ascending : {true, false}) {
    SCOPED_TRACE(ascending ? "ascending" : "descending");
    // Nothing is loaded, so the first Insert has to create the root.
    TermTree tree;
    std::map<std::u16string, std::uint32_t> expected;
    std::size_t inserted = 0;
    const auto insertUpTo = [&](std::size_t count) {
      for (; inserted < count; ++inserted) {
        // Descending runs from 1000 down to 1, as inserted stays below 1000.
        const std::size_t i = ascending ? inserted : 1000 - inserted;
        const auto it = tree.Insert(CTerm(Numbered(i)), static_cast<std::uint32_t>(i));
        // The returned iterator must point at the new entry even when the insertion has split
        // nodes or moved entries.
        ASSERT_EQ(it.GetKey().View(), Numbered(i));
        expected[Numbered(i)] = static_cast<std::uint32_t>(i);
      }
    };
    for (const Step& step : steps) {
      insertUpTo(step.inserted);
      SCOPED_TRACE(testing::Message() << step.inserted << " keys");
      EXPECT_EQ(tree.Root()->count, step.rootCount);
      EXPECT_EQ(vestamar::test::ChildCounts(*tree.Root()), ascending ? step.ascending : step.descending);
      ExpectHolds(tree, expected, kFull);
    }
    insertUpTo(1000);
    ExpectHolds(tree, expected, kFull);
  }
}

TEST(BTree, InsertIntoAWrittenTreeKeepsOrder) {
  using namespace insertion;
  const auto stored = sortedWords(300, 9);
  // 500 other words, in random order.
  std::vector<std::u16string> added;
  {
    // Words that are already stored are left out, so each insertion adds a new key.
    const std::set<std::u16string> storedSet(stored.begin(), stored.end());
    for (const auto& word : sortedWords(900, 21))
      if (!storedSet.count(word) && added.size() < 500) added.push_back(word);
    ASSERT_EQ(added.size(), 500u);
    std::shuffle(added.begin(), added.end(), std::mt19937(4));
  }
  // Fan-out 255 stores nodes fuller than insertion allows: they split when
  // an entry passes through them.
  for (const unsigned fanOut : {3u, 40u, 255u}) {
    SCOPED_TRACE(testing::Message() << "fan-out " << fanOut);
    TreeFile tf(vestamar::test::writeBTree(entriesOf(stored), fanOut).bytes);
    TermTree tree;
    tree.Load(*tf.file);
    std::map<std::u16string, std::uint32_t> expected;
    for (std::size_t i = 0; i < stored.size(); ++i) expected[stored[i]] = static_cast<std::uint32_t>(i);
    for (std::size_t i = 0; i < added.size(); ++i) {
      // Stored values run from 0 to 299 and added ones from 1000 to 1499, so a mix-up between them
      // is visible.
      const auto value = static_cast<std::uint32_t>(1000 + i);
      ASSERT_TRUE(tree.Find(CTerm(added[i])).IsEnd());
      EXPECT_EQ(tree.Insert(CTerm(added[i]), value).GetValue(), value);
      expected[added[i]] = value;
    }
    // At fan-out 255 a stored node that no new entry passes through may remain fuller than 159,
    // hence the higher limit.
    ExpectHolds(tree, expected, fanOut == 255 ? 255 : kFull);
  }
}

TEST(BTree, InsertIntoAHostileTreeStaysClean) {
  // The trees of HostileChildOffsetsAreEmptySubtrees: a refused or absent
  // child gives way to a new leaf for the entry.
  const char* const trees[] = {
      "04 00 00 00 01 00 04 00 00 00 00 00 00 00 01 6D 01",
      "04 00 00 00 01 00 FF FF 00 00 11 00 00 00 01 6D 01 01 01 01 7A 02",
  };
  for (const char* hex : trees) {
    TreeFile tf(fromHex(hex));
    TermTree tree;
    tree.Load(*tf.file);
    // "a" goes to child 0, refused in both trees, and "b" then joins the leaf made for it. "n"
    // goes to child 1, absent in the first tree and the leaf with "z" in the second.
    for (const char16_t* word : {u"a", u"n", u"zz", u"b"}) tree.Insert(CTerm(word), 7);
    std::vector<std::u16string> walked;
    for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it)) walked.emplace_back(it.GetKey().View());
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    // Sorted order alone would not reveal a lost entry, so each new word and the original "m" are
    // looked up.
    for (const char16_t* word : {u"a", u"n", u"zz", u"b", u"m"}) EXPECT_FALSE(tree.Find(CTerm(word)).IsEnd());
  }
}

}  // namespace
