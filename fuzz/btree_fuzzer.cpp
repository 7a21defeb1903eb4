// Reads arbitrary bytes as the B-trees of an index file. The first byte picks
// the tree: bit 0 term tree or range tree, bits 1-2 the term encoding (0, 2,
// 4), bit 3 preloading, bit 4 (term trees) a word table and a variant table
// of lookup paths into it, the variant table at the u32 offset that comes
// first. Walks, finds, visits with every matcher kind, follows
// paths, searches all relations and brackets. Every failure must be an
// io::Exception or an assertion (util::RuntimeError); anything else is a
// crash for the fuzzer.
#include <cstdint>
#include <vector>

#include "core/util/runtime_error.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "searchindex/btree.h"
#include "searchindex/range_btree.h"
#include "searchindex/term.h"
#include "searchindex/word_term_tree.h"

namespace {

using namespace SearchUtil;
using TermTree = CBTree<CTerm, std::vector<std::uint32_t>, CTermLess, CTermIO, CStandardIO<std::vector<std::uint32_t>>>;
using RangeTree = CRangeBTree<CArticleOffsetRange, std::uint32_t, CArticleOffsetRangeCompare,
                              CStandardIO<CArticleOffsetRange>, CStandardIO<std::uint32_t>>;
constexpr int kEncodings[] = {0, 2, 4, 6};
constexpr std::size_t kMaxSteps = 100000;

void UseTermTree(CIndexFile& file, int encoding, const std::uint8_t* data, std::size_t size) {
  TermTree tree{CTermLess(), CTermIO(encoding)};
  tree.Load(file);
  std::vector<CTerm> seen;
  std::size_t steps = 0;
  for (auto it = tree.Begin(); !it.IsEnd() && steps < kMaxSteps; it = tree.Next(it), ++steps)
    if (seen.size() < 16) seen.push_back(it.GetKey());
  for (const auto& term : seen) tree.Find(term);
  const char16_t* patterns[] = {u"a", u"", u"λ", u"^a.*$", u"a?*"};
  for (int kind = 0; kind <= 4; ++kind) {
    std::size_t reported = 0;
    tree.Visit(CTermPatternMatcher(patterns[kind], kind, kind == 1, false), [&](auto) { ++reported; });
  }
  tree.FollowPath(data, size < 40 ? size : 40);
}

void UseWordTables(CIndexFile& file, int encoding) {
  std::uint32_t variantsAt = 0;
  file.ReadUInt32(variantsAt);
  CWordTable table{CTermLess(), CTermIO(encoding)};
  table.Load(file);
  CWordTermTree variants;
  variants.SetEncoding(encoding);
  variants.SetWordTable(&table);
  file.SeekTo(variantsAt);
  variants.Load(file);
  std::size_t steps = 0;
  CWordTermTree::Tree& tree = variants.GetTree();
  for (auto it = tree.Begin(); !it.IsEnd() && steps < kMaxSteps; it = tree.Next(it), ++steps) {
    CTermLookupPathList* list = variants.Find(it.GetKey());
    if (list == nullptr) continue;
    for (std::size_t i = 0; i <= list->paths.size() && steps < kMaxSteps; ++i, ++steps) {
      const auto entry = variants.Resolve(*list, i);
      if (!entry.IsEnd()) table.Find(entry.GetKey());
    }
  }
  std::vector<CTermLookupPathList*> lists;
  variants.Match(u"a", kTermMatchPrefix, lists);
  for (auto* list : lists)
    if (!list->paths.empty()) variants.Resolve(*list, 0);
}

void UseRangeTree(CIndexFile& file, bool preload) {
  RangeTree tree;
  tree.Load(file, preload);
  std::vector<CArticleOffsetRange> seen;
  std::size_t steps = 0;
  for (auto it = tree.Begin(); !it.IsEnd() && steps < kMaxSteps; it = tree.Next(it), ++steps)
    if (seen.size() < 8) seen.push_back(it.GetKey());
  seen.emplace_back(0, 0, 0, 0);
  seen.emplace_back(0xFFFFFFFF, 0, 0, 5);
  for (const auto& q : seen) {
    for (int relation = 0; relation < kRangeRelationCount; ++relation) {
      std::size_t hits = 0;
      tree.Search(q, relation, [&](auto) { ++hits; });
    }
    tree.FindBracket(q);
  }
  tree.MaxEnd();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(btree)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 0xFFFFFF) return 0;
  const std::uint8_t selector = data[0];
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  bytes.resize(bytes.size() < 4 ? 4 : bytes.size(), 0);
  input::MemFile<util::op::Noop> input(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  try {
    CIndexFile file(input);
    if ((selector & 0x11) == 0x10) UseWordTables(file, kEncodings[(selector >> 1) & 3]);
    else if ((selector & 1) == 0) UseTermTree(file, kEncodings[(selector >> 1) & 3], data, size);
    else UseRangeTree(file, (selector & 8) != 0);
  } catch (const io::Exception&) {
  } catch (const util::RuntimeError&) {
  }
  return 0;
}
