#include "searchindex/range_btree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/format_error.h"
#include "support/btree_writer.h"
#include "support/byte_writer.h"
#include "tree_file.h"

namespace {

using SearchUtil::CArticleOffsetRange;
using SearchUtil::CArticleOffsetRangeCompare;
using SearchUtil::CIndexFile;
using vestamar::test::Bytes;
using vestamar::test::TreeFile;
using vestamar::test::RangeTreeEntry;

using RangeTree = SearchUtil::CRangeBTree<CArticleOffsetRange, std::uint32_t, CArticleOffsetRangeCompare,
                                          SearchUtil::CStandardIO<CArticleOffsetRange>,
                                          SearchUtil::CStandardIO<std::uint32_t>>;

std::vector<CArticleOffsetRange> sortedRanges(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::set<CArticleOffsetRange> ranges;
  while (ranges.size() < count) {
    const std::uint32_t article = random() % 20, offset = random() % 50;
    const std::uint32_t endArticle = article + (random() % 4 == 0 ? random() % 3 : 0);
    const std::uint32_t endOffset = endArticle == article ? offset + 1 + random() % 30 : random() % 50;
    ranges.insert(CArticleOffsetRange(article, offset, endArticle, endOffset));
  }
  return {ranges.begin(), ranges.end()};
}

// Values are the ranges' indexes, or `values` when given.
vestamar::test::RangeTreeImage writeRanges(const std::vector<CArticleOffsetRange>& ranges, unsigned fanOut,
                                           const std::vector<std::uint32_t>& values = {}) {
  std::vector<RangeTreeEntry> entries;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const auto& r = ranges[i];
    vestamar::test::ByteWriter key, value;
    key.varRange(r.StartArticle(), r.StartOffset(), r.EndArticle(), r.EndOffset());
    value.varint(values.empty() ? static_cast<std::uint32_t>(i) : values[i]);
    entries.push_back({key.take(), value.take(), (std::uint64_t{r.EndArticle()} << 32) | r.EndOffset()});
  }
  return vestamar::test::writeRangeBTree(entries, fanOut);
}

// Every relation's search, the brackets and MaxEnd of `tree` agree with
// linear scans of `ranges` (sorted), whose value is their index.
void ExpectAgreesWithLinearScans(RangeTree& tree, const std::vector<CArticleOffsetRange>& ranges) {
  const CArticleOffsetRangeCompare compare;
  const std::size_t count = ranges.size();
  std::uint32_t walked = 0;
  for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it), ++walked) ASSERT_EQ(it.GetValue(), walked);
  EXPECT_EQ(walked, count);
  // Backward from the end: the forward walk reversed, then the end again.
  for (auto it = tree.Prev(tree.End()); !it.IsEnd(); it = tree.Prev(it)) ASSERT_EQ(it.GetValue(), --walked);
  EXPECT_EQ(walked, 0u);

  std::mt19937 random(5);
  std::vector<CArticleOffsetRange> queries(ranges.begin(), ranges.begin() + std::min<std::size_t>(count, 5));
  for (int i = 0; i < 10; ++i) queries.push_back(sortedRanges(1, random())[0]);
  for (const auto& q : queries) {
    for (int relation = 0; relation < SearchUtil::kRangeRelationCount; ++relation) {
      std::vector<std::uint32_t> expected, found;
      for (std::size_t i = 0; i < count; ++i)
        if (SearchUtil::detail::RangeEntryTest(relation, compare(ranges[i], q, 0xFFF)))
          expected.push_back(static_cast<std::uint32_t>(i));
      tree.Search(q, relation, [&](const RangeTree::Iterator& it) { found.push_back(it.GetValue()); });
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found, expected) << "relation " << relation;
    }
    const auto [floor, ceiling] = tree.FindBracket(q);
    const auto at = std::lower_bound(ranges.begin(), ranges.end(), q);
    if (at != ranges.end() && *at == q) {
      EXPECT_EQ(floor, ceiling);
      EXPECT_EQ(floor.GetKey(), q);
    } else {
      const std::size_t ceilingIndex = static_cast<std::size_t>(at - ranges.begin());
      EXPECT_EQ(ceiling.IsEnd(), ceilingIndex == count);
      if (!ceiling.IsEnd()) {
        EXPECT_EQ(ceiling.GetValue(), ceilingIndex);
      }
      EXPECT_EQ(floor.IsEnd(), ceilingIndex == 0);
      if (!floor.IsEnd()) {
        EXPECT_EQ(floor.GetValue(), ceilingIndex - 1);
      }
    }
  }
  std::size_t last = 0;
  for (std::size_t i = 1; i < count; ++i)
    if (compare(ranges[i], ranges[last], 0xFFF) & dtCompareEndsAfter) last = i;
  EXPECT_EQ(tree.MaxEnd().GetValue(), last);
}

TEST(RangeBTree, AgreesWithLinearScans) {
  for (const std::size_t count : {1u, 2u, 3u, 50u, 2000u}) {
    const auto ranges = sortedRanges(count, static_cast<unsigned>(count) + 11);
    for (const unsigned fanOut : {3u, 16u, 255u}) {
      SCOPED_TRACE(testing::Message() << count << " ranges, fan-out " << fanOut);
      const auto image = writeRanges(ranges, fanOut);
      for (const bool preload : {false, true}) {
        TreeFile tf(image.bytes);
        RangeTree tree;
        tree.Load(*tf.file, preload);
        EXPECT_EQ(tree.HasFile(), !preload);
        ExpectAgreesWithLinearScans(tree, ranges);
      }
    }
  }
}

TEST(RangeBTree, BracketsBeyondEitherEnd) {
  const auto ranges = sortedRanges(100, 1);
  TreeFile tf(writeRanges(ranges, 4).bytes);
  RangeTree tree;
  tree.Load(*tf.file);
  const auto before = tree.FindBracket(CArticleOffsetRange(0, 0, 0, 0));
  EXPECT_TRUE(before.first.IsEnd());
  EXPECT_EQ(before.second, tree.Begin());
  const auto after = tree.FindBracket(CArticleOffsetRange(99, 0, 99, 1));
  EXPECT_EQ(after.first.GetValue(), 99u);
  EXPECT_TRUE(after.second.IsEnd());
}

TEST(RangeBTree, GoldenTwoLevelTree) {
  // Root at 4: two children, keys (first, last) of each, cover keys. Each
  // key is four varints; a leaf below the root stores only values, with its
  // inner keys, and takes its first and last key from the root.
  const Bytes golden = vestamar::test::ByteWriter{}
                           .u32(4)
                           // root: count 4, interior, children at 0x26 and 0x2F
                           .u8(4).u8(0).u32(0x26).u32(0x2F)
                           .varRange(1, 0, 1, 5).varRange(1, 2, 1, 9).varRange(2, 0, 2, 3).varRange(3, 0, 3, 1)
                           .varRange(1, 2, 1, 9).varRange(3, 0, 3, 1)
                           // leaf 0: three entries, values 0 and 2 around key 1 with value 1
                           .u8(3).u8(1).u8(0).varRange(1, 1, 1, 2).u8(1).u8(2)
                           // leaf 1: two entries, values 3 and 4
                           .u8(2).u8(1).u8(3).u8(4)
                           .take();
  Bytes written = writeRanges({{1, 0, 1, 5}, {1, 1, 1, 2}, {1, 2, 1, 9}, {2, 0, 2, 3}, {3, 0, 3, 1}}, 3).bytes;
  EXPECT_EQ(written, golden);
  TreeFile tf(golden);
  RangeTree tree;
  tree.Load(*tf.file);
  std::vector<std::uint32_t> hits;
  tree.Search(CArticleOffsetRange(1, 3, 1, 4), SearchUtil::kRelationIntersect,
              [&](const RangeTree::Iterator& it) { hits.push_back(it.GetValue()); });
  EXPECT_EQ(hits, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(tree.MaxEnd().GetValue(), 4u);
}

TEST(RangeBTree, OneEntryLeavesStoreTheirValueTwice) {
  const auto image = writeRanges({{1, 0, 1, 5}}, 3);
  const Bytes expected = vestamar::test::ByteWriter{}.u32(4).u8(1).u8(1).varRange(1, 0, 1, 5).u8(0)
                             .varRange(1, 0, 1, 5).u8(0).take();
  EXPECT_EQ(image.bytes, expected);
  TreeFile tf(image.bytes);
  RangeTree tree;
  tree.Load(*tf.file);
  EXPECT_EQ(tree.Next(tree.Begin()), tree.End());
}

TEST(RangeBTree, StepsBackFromTheEndAndOffTheFront) {
  // A backward walk on a tree read lazily loads the nodes it needs.
  const auto ranges = sortedRanges(200, 7);
  TreeFile tf(writeRanges(ranges, 3).bytes);
  RangeTree tree;
  tree.Load(*tf.file);
  const auto last = tree.Prev(tree.End());
  ASSERT_FALSE(last.IsEnd());
  EXPECT_EQ(last.GetValue(), 199u);
  EXPECT_EQ(last.GetKey(), ranges.back());
  EXPECT_LT(tree.LoadedNodeCount(), 20u) << "only the right edge was read";
  EXPECT_TRUE(tree.Prev(tree.Begin()).IsEnd());
  EXPECT_EQ(tree.Next(tree.Prev(last)), last);

  RangeTree empty;
  EXPECT_TRUE(empty.Prev(empty.End()).IsEnd());
}

TEST(RangeBTree, NodesOfTwoEntriesHoldNothingBetweenTheirEnds) {
  // Root: count 2, interior, one child at 22 (2 + 4 + three ranges of 4
  // bytes after the root offset); its pair of keys and the cover. The leaf
  // below stores its two values only: both keys come from the root.
  const Bytes bytes = vestamar::test::ByteWriter{}
                          .u32(4)
                          .u8(2).u8(0).u32(22).varRange(1, 0, 1, 5).varRange(2, 0, 2, 3).varRange(2, 0, 2, 3)
                          .u8(2).u8(1).u8(7).u8(9)
                          .take();
  TreeFile tf(bytes);
  RangeTree tree;
  tree.Load(*tf.file);
  const auto first = tree.Begin();
  ASSERT_FALSE(first.IsEnd());
  EXPECT_EQ(first.GetKey(), CArticleOffsetRange(1, 0, 1, 5));
  EXPECT_EQ(first.GetValue(), 7u);
  const auto second = tree.Next(first);
  ASSERT_FALSE(second.IsEnd());
  EXPECT_EQ(second.GetKey(), CArticleOffsetRange(2, 0, 2, 3));
  EXPECT_EQ(second.GetValue(), 9u);
  EXPECT_TRUE(tree.Next(second).IsEnd());
  EXPECT_EQ(tree.Prev(tree.End()), second);
  EXPECT_EQ(tree.Prev(second), first);
  EXPECT_TRUE(tree.Prev(first).IsEnd());
  EXPECT_EQ(tree.MaxEnd(), second);
}

TEST(RangeBTree, MalformedNodesAreRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
  } const cases[] = {
      {"empty root", vestamar::test::ByteWriter{}.u32(4).u8(0).u8(1).take()},
      {"odd interior count", vestamar::test::ByteWriter{}.u32(4).u8(3).u8(0).u32(0).varRange(1, 0, 1, 1)
                                 .varRange(1, 0, 1, 1).varRange(1, 0, 1, 1).varRange(1, 0, 1, 1).take()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeFile tf(c.bytes);
    RangeTree tree;
    EXPECT_THROW(tree.Load(*tf.file), SearchUtil::IndexFormatError);
    EXPECT_FALSE(tree.HasRoot());
  }
  // A child pointing back at the root is an empty subtree.
  TreeFile tf(vestamar::test::ByteWriter{}.u32(4).u8(2).u8(0).u32(4).varRange(1, 0, 1, 1).varRange(2, 0, 2, 1)
                  .varRange(2, 0, 2, 1).take());
  RangeTree tree;
  tree.Load(*tf.file, true);
  EXPECT_TRUE(tree.Begin().IsEnd());
  std::size_t hits = 0;
  tree.Search(CArticleOffsetRange(1, 0, 1, 1), SearchUtil::kRelationAll, [&](auto) { ++hits; });
  EXPECT_EQ(hits, 0u);
}

namespace range_insertion {

// In-memory insertion keeps nodes at most 2t = 40 entries (stored ones may
// hold up to 255).
constexpr std::size_t kFull = 40;

bool EndsAfter(const CArticleOffsetRange& a, const CArticleOffsetRange& b) {
  return (CArticleOffsetRangeCompare()(a, b, 0xFFF) & dtCompareEndsAfter) != 0;
}

// Checks the subtree below `node` and appends its keys in order: counts,
// parents, each pair the first and last key of its child, each cover a key
// of the child that ends last; notes the depth of every leaf.
void ExpectSound(const RangeTree& tree, const RangeTree::Node& node, const RangeTree::Node* parent,
                 std::size_t limit, std::size_t depth, std::set<std::size_t>& leafDepths,
                 std::vector<CArticleOffsetRange>& keys) {
  ASSERT_EQ(node.parent, parent);
  ASSERT_EQ(node.keys.size(), node.count);
  ASSERT_GT(node.count, 0u);
  ASSERT_LE(node.count, limit);
  if (node.leaf) {
    ASSERT_EQ(node.values.size(), node.count);
    for (std::size_t i = 1; i < node.count; ++i) ASSERT_LT(tree.Order(node.keys[i - 1], node.keys[i]), 0);
    keys.insert(keys.end(), node.keys.begin(), node.keys.end());
    leafDepths.insert(depth);
    return;
  }
  ASSERT_EQ(node.count % 2, 0u);
  ASSERT_EQ(node.children.size(), std::size_t{node.count} / 2);
  ASSERT_EQ(node.covers.size(), node.children.size());
  ASSERT_EQ(node.childOffsets.size(), node.children.size());
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    ASSERT_NE(node.children[i], nullptr) << "every node is read once the tree has been walked";
    std::vector<CArticleOffsetRange> below;
    ExpectSound(tree, *node.children[i], &node, limit, depth + 1, leafDepths, below);
    ASSERT_EQ(node.keys[2 * i], below.front());
    ASSERT_EQ(node.keys[2 * i + 1], below.back());
    ASSERT_NE(std::find(below.begin(), below.end(), node.covers[i]), below.end());
    for (const auto& key : below) ASSERT_FALSE(EndsAfter(key, node.covers[i]));
    keys.insert(keys.end(), below.begin(), below.end());
  }
}

// `balanced`: all leaves at one depth, as insertion keeps them (the
// writer's trees need not be).
void ExpectSound(RangeTree& tree, std::size_t limit, bool balanced = true) {
  for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it)) {}
  ASSERT_NE(tree.Root(), nullptr);
  std::set<std::size_t> leafDepths;
  std::vector<CArticleOffsetRange> keys;
  ExpectSound(tree, *tree.Root(), nullptr, limit, 0, leafDepths, keys);
  if (balanced) {
    EXPECT_EQ(leafDepths.size(), 1u) << "all leaves at one depth";
  }
}

}  // namespace range_insertion

TEST(RangeBTree, InsertSplitsAtTheCapacity) {
  using namespace range_insertion;
  // A full node (2t entries) splits in halves before an entry passes
  // through it; the root gets a pair of keys per child.
  struct Step {
    std::size_t inserted, rootCount;
    std::vector<std::size_t> ascending, descending;  // the root's children
  } const steps[] = {
      {40, 40, {}, {}},
      {41, 4, {20, 21}, {21, 20}},
      {60, 4, {20, 40}, {40, 20}},
      {61, 6, {20, 20, 21}, {21, 20, 20}},
  };
  for (const bool ascending : {true, false}) {
    SCOPED_TRACE(ascending ? "ascending" : "descending");
    RangeTree tree;
    std::vector<CArticleOffsetRange> ranges;
    const auto insertUpTo = [&](std::size_t count) {
      while (ranges.size() < count) {
        const auto i = static_cast<std::uint32_t>(ascending ? ranges.size() : 5000 - ranges.size());
        const CArticleOffsetRange range(i, 0, i, 1);
        ASSERT_EQ(tree.Insert(range, i).GetKey(), range);
        ranges.push_back(range);
      }
    };
    for (const Step& step : steps) {
      insertUpTo(step.inserted);
      SCOPED_TRACE(testing::Message() << step.inserted << " ranges");
      EXPECT_EQ(tree.Root()->count, step.rootCount);
      EXPECT_EQ(vestamar::test::ChildCounts(*tree.Root()), ascending ? step.ascending : step.descending);
      ExpectSound(tree, kFull);
    }
    insertUpTo(1000);
    ExpectSound(tree, kFull);
    EXPECT_FALSE(tree.Root()->children.front()->leaf) << "the root itself has split";
    std::uint32_t walked = 0;
    for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it), ++walked) {}
    EXPECT_EQ(walked, 1000u);
  }
}

TEST(RangeBTree, InsertIntoAnEmptyOrWrittenTreeAgreesWithLinearScans) {
  using namespace range_insertion;
  // Half the ranges stored, the other half inserted in random order; each
  // range's value is its index among all of them.
  const auto ranges = sortedRanges(500, 77);
  std::vector<CArticleOffsetRange> stored;
  std::vector<std::uint32_t> storedValues, added;
  for (std::uint32_t i = 0; i < ranges.size(); ++i) {
    if (i % 2 == 0) {
      stored.push_back(ranges[i]);
      storedValues.push_back(i);
    } else {
      added.push_back(i);
    }
  }
  std::shuffle(added.begin(), added.end(), std::mt19937(8));
  // Fan-out 255 stores nodes fuller than insertion allows: they split when
  // an entry passes through them.
  for (const unsigned fanOut : {0u, 3u, 16u, 255u}) {
    for (const bool preload : {false, true}) {
      SCOPED_TRACE(testing::Message() << (fanOut == 0 ? "empty tree" : "fan-out ") << fanOut
                                      << (preload ? " preloaded" : ""));
      std::unique_ptr<TreeFile> tf;
      RangeTree tree;
      std::vector<std::uint32_t> order;
      if (fanOut == 0) {
        order.resize(ranges.size());
        for (std::uint32_t i = 0; i < ranges.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(3));
      } else {
        tf = std::make_unique<TreeFile>(writeRanges(stored, fanOut, storedValues).bytes);
        tree.Load(*tf->file, preload);
        order = added;
      }
      for (const std::uint32_t i : order) EXPECT_EQ(tree.Insert(ranges[i], i).GetValue(), i);
      ExpectAgreesWithLinearScans(tree, ranges);
      ExpectSound(tree, fanOut == 255 ? 255 : kFull, fanOut == 0);
    }
  }
}

TEST(RangeBTree, InsertIntoAHostileTreeStaysClean) {
  // The root's only child points back at the root: the entries go to a new
  // leaf in its place.
  TreeFile tf(vestamar::test::ByteWriter{}.u32(4).u8(2).u8(0).u32(4).varRange(1, 0, 1, 1).varRange(2, 0, 2, 1)
                  .varRange(2, 0, 2, 1).take());
  RangeTree tree;
  tree.Load(*tf.file);
  const std::vector<CArticleOffsetRange> ranges = {{1, 5, 1, 9}, {0, 0, 0, 3}, {3, 0, 3, 1}};
  for (std::uint32_t i = 0; i < ranges.size(); ++i) tree.Insert(ranges[i], i);
  std::vector<std::uint32_t> walked;
  for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it)) walked.push_back(it.GetValue());
  EXPECT_EQ(walked, (std::vector<std::uint32_t>{1, 0, 2}));
  std::size_t hits = 0;
  tree.Search(CArticleOffsetRange(1, 6, 1, 7), SearchUtil::kRelationIntersect, [&](auto) { ++hits; });
  EXPECT_EQ(hits, 1u);
}

}  // namespace
