// Arbitrary bytes as one part of an otherwise valid pericope set: the first
// byte chooses the part (even: the compiled tables, odd: the reference index
// entry, plain or "VZCS"), the rest is that part. The set is loaded, listed
// whole and searched with every compare code. Refusals must be
// util::RuntimeErrors; anything else is a crash for the fuzzer.
#include <cstdint>
#include <vector>

#include "core/com/component.h"
#include "core/util/runtime_error.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "tools/pericopes/pericope_queries.h"

namespace {

// References are spans of 16-bit units: the first unit starts, the last one
// ends (inclusive).
class SpanCompare final : public Component<SpanCompare, IQelDataTypeCompare> {
 public:
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override {
    *relations = 0;
    const unicode::ustring l(left), r(right);
    if (l.empty() || r.empty()) return S_OK;
    const std::uint32_t ls = l.c_str()[0], le = l.c_str()[l.size() - 1] + 1u;
    const std::uint32_t rs = r.c_str()[0], re = r.c_str()[r.size() - 1] + 1u;
    std::uint32_t flags = ls < rs ? dtCompareStartsBefore : ls == rs ? dtCompareStartsEqual : dtCompareStartsAfter;
    flags |= le < re ? dtCompareEndsBefore : le == re ? dtCompareEndsEqual : dtCompareEndsAfter;
    const bool intersect = ls < re && rs < le;
    if (intersect) flags |= dtCompareIntersect;
    if (ls == rs && le == re) flags |= dtCompareEqual;
    if (ls >= rs && le <= re) flags |= dtCompareLeftInRight;
    if (ls <= rs && le >= re) flags |= dtCompareRightInLeft;
    if (!intersect) flags |= ls < rs ? dtCompareLessThan : dtCompareGreaterThan;
    *relations = flags & mask;
    return S_OK;
  }
};

// Four pericopes: titles "t0".."t3", references "AB", "CD", "CD", "EF".
std::vector<std::uint8_t> ValidCompiledData() {
  std::vector<std::uint8_t> out;
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&](char16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  u32(0), u32(0), u32(4), u32(28), u32(44), u32(56), u32(72);
  for (std::uint32_t i = 0; i < 4; ++i) u32(i * 3);
  for (char16_t i = 0; i < 4; ++i) u16(u't'), u16(static_cast<char16_t>(u'0' + i)), u16(0);
  for (std::uint32_t i = 0; i < 4; ++i) u32(i * 3);
  for (const char16_t* r : {u"AB", u"CD", u"CD", u"EF"}) u16(r[0]), u16(r[1]), u16(0);
  return out;
}

// A root leaf of the four keys.
std::vector<std::uint8_t> ValidTree() {
  std::vector<std::uint8_t> out = {4, 0, 0, 0, 4, 1};
  const char* keys[] = {"AB", "CD", "CD", "EF"};
  for (std::uint8_t i = 0; i < 4; ++i) {
    out.push_back(2);
    out.push_back(static_cast<std::uint8_t>(keys[i][0]));
    out.push_back(static_cast<std::uint8_t>(keys[i][1]));
    out.push_back(i);
  }
  return out;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(pericope_set)(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 0xFFFFFFFF) return 0;
  const bool treeFromInput = (data[0] & 1) != 0;
  const std::vector<std::uint8_t> rest(data + 1, data + size);
  const std::vector<std::uint8_t> tree = treeFromInput ? rest : ValidTree();
  SpanCompare compare;
  try {
    LibraryTools::PericopeSetRecord set;
    set.data = LibraryTools::PericopeCompiledData(treeFromInput ? ValidCompiledData() : rest);
    set.index = std::make_unique<LibraryTools::CQelPericopeSetIndexer>(compare);
    input::MemFile<util::op::Noop> source(tree.data(), static_cast<io::offset_t>(tree.size()));
    SearchUtil::CIndexFile file(source);
    set.index->Load(file);
    if (set.index->IndexLimit() > set.data.count()) return 0;  // refused as the loader refuses it

    LibraryTools::PericopeSetTable table;
    table.emplace(u"fuzz", std::move(set));
    const auto& loaded = table.at(u"fuzz");
    LibraryTools::WholeSetRecords(u"fuzz", loaded);
    for (int code = LibraryTools::kCompareIntersect; code <= LibraryTools::kCompareEndsEqual; ++code)
      for (const char16_t* query : {u"CD", u"AF", u"ZZ"})
        LibraryTools::FindReferenceRecords(table, {u"fuzz"}, query, static_cast<LibraryTools::PericopeCompareCode>(code));
    LibraryTools::MatchTitleRecords(table, {u"fuzz"}, u"t1", 10, 0, false);
  } catch (const util::RuntimeError&) {
  }
  return 0;
}
