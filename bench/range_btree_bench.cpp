// The position tree of a Bible's verses (31 000 ranges, nodes as full as
// the index builder writes them): what ends where a verse near the end of
// the Bible ends, and what overlaps a point in it; each asked of a tree
// already read, as a page asks while it widens a range to its verse.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/article_offset_range.h"
#include "searchindex/index_file.h"
#include "searchindex/range_btree.h"
#include "support/btree_writer.h"
#include "support/byte_writer.h"

namespace {

using SearchUtil::CArticleOffsetRange;
using SearchUtil::CArticleOffsetRangeCompare;
using SearchUtil::CIndexFile;
using SearchUtil::CRangeBTree;
using SearchUtil::CStandardIO;
using SearchUtil::kRelationEndsEqual;
using SearchUtil::kRelationIntersect;
using RangeTree = CRangeBTree<CArticleOffsetRange, std::uint32_t, CArticleOffsetRangeCompare,
                              CStandardIO<CArticleOffsetRange>, CStandardIO<std::uint32_t>>;

constexpr std::uint32_t kChapters = 1189;
constexpr std::uint32_t kVersesAChapter = 26;
constexpr std::uint32_t kVerseLength = 120;

struct VerseTree {
  VerseTree() {
    std::vector<vestamar::test::RangeTreeEntry> entries;
    for (std::uint32_t chapter = 0; chapter < kChapters; ++chapter) {
      for (std::uint32_t verse = 0; verse < kVersesAChapter; ++verse) {
        const std::uint32_t start = verse * kVerseLength, end = start + kVerseLength;
        vestamar::test::ByteWriter key, value;
        key.varRange(chapter, start, chapter, end);
        value.varint(static_cast<std::uint32_t>(entries.size()));
        entries.push_back({key.take(), value.take(), (std::uint64_t{chapter} << 32) | end});
      }
    }
    bytes = vestamar::test::writeRangeBTree(entries, 255).bytes;
    in = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<CIndexFile>(*in);
    file->SeekTo(0);
    tree.Load(*file);
    // Every node read, as after a while of use.
    tree.Search(CArticleOffsetRange(0, 0, kChapters, 0), kRelationIntersect, [](const auto&) {});
  }
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> in;
  std::unique_ptr<CIndexFile> file;
  RangeTree tree;
};

VerseTree& verses() {
  static VerseTree tree;
  return tree;
}

void Ask(benchmark::State& state, int relation) {
  RangeTree& tree = verses().tree;
  // John 3:16 sits about 88% of the way through.
  const std::uint32_t chapter = kChapters * 88 / 100, end = 16 * kVerseLength;
  const CArticleOffsetRange at = relation == kRelationEndsEqual
                                     ? CArticleOffsetRange(chapter, end, chapter, end)
                                     : CArticleOffsetRange(chapter, end - 5, chapter, end - 5);
  std::size_t found = 0;
  for (auto _ : state) {
    tree.Search(at, relation, [&](const auto&) { ++found; });
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_VerseTreeEndingAt(benchmark::State& state) { Ask(state, kRelationEndsEqual); }
BENCHMARK(BM_VerseTreeEndingAt);

void BM_VerseTreeOverlapping(benchmark::State& state) { Ask(state, kRelationIntersect); }
BENCHMARK(BM_VerseTreeOverlapping);

}  // namespace
