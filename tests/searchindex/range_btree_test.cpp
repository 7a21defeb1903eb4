#include "searchindex/range_btree.h"

#include <gtest/gtest.h>

#include <algorithm>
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

vestamar::test::RangeTreeImage writeRanges(const std::vector<CArticleOffsetRange>& ranges, unsigned fanOut) {
  std::vector<RangeTreeEntry> entries;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const auto& r = ranges[i];
    vestamar::test::ByteWriter key, value;
    key.varRange(r.StartArticle(), r.StartOffset(), r.EndArticle(), r.EndOffset());
    value.varint(static_cast<std::uint32_t>(i));
    entries.push_back({key.take(), value.take(), (std::uint64_t{r.EndArticle()} << 32) | r.EndOffset()});
  }
  return vestamar::test::writeRangeBTree(entries, fanOut);
}

TEST(RangeBTree, AgreesWithLinearScans) {
  const CArticleOffsetRangeCompare compare;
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

        std::uint32_t walked = 0;
        for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it), ++walked) ASSERT_EQ(it.GetValue(), walked);
        EXPECT_EQ(walked, count);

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

}  // namespace
