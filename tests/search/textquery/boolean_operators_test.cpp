// The boolean operators against their rules: the worked cases, then random
// word and verse streams against plain models of the rules.
#include "search/textquery/boolean_operators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "files/input/mem_file.h"
#include "refs/maps/ref_map.h"
#include "search/textquery/query_list.h"
#include "search/textquery/search_context.h"
#include "support/ref_map_writer.h"
#include "text_query_doubles.h"

namespace KardoRes::testing {
namespace {

enum class Op { And, Or, Xor, AndNot, AndEquals, NotEquals };

const char* opName(Op op) {
  static const char* const names[] = {"AND", "OR", "XOR", "ANDNOT", "ANDEQUALS", "NOTEQUALS"};
  return names[static_cast<int>(op)];
}

void addOperator(QueryBuilder& q, Op op, int32_t count) {
  switch (op) {
    case Op::And: q.op<CSearchOperatorAND>(count); break;
    case Op::Or: q.op<CSearchOperatorOR>(count); break;
    case Op::Xor: q.op<CSearchOperatorXOR>(count); break;
    case Op::AndNot: q.op<CSearchOperatorANDNOT>(count); break;
    case Op::AndEquals: q.op<CSearchOperatorANDEQUALS>(count); break;
    case Op::NotEquals: q.op<CSearchOperatorNOTEQUALS>(count); break;
  }
}

// operands[0] is the first operand of the query text.
Evaluation evaluateOperator(Op op, const std::vector<WordHits>& words, const std::vector<VerseHits>& verses,
                            const refs::CRefMap* map = nullptr) {
  CSearchContext context;
  context.SetVersificationMap(map);
  QueryBuilder q(context);
  const size_t n = std::max(words.size(), verses.size());
  for (size_t i = 0; i < n; ++i) {
    q.word("w", i < words.size() ? words[i] : WordHits{}, i < verses.size() ? verses[i] : VerseHits{});
  }
  addOperator(q, op, static_cast<int32_t>(n));
  return evaluateRoot(context, !words.empty(), !verses.empty());
}

TEST(TextQueryBooleanOperators, WorkedCases) {
  const struct {
    const char* name;
    Op op;
    std::vector<WordHits> operands;
    WordHits expected;
  } cases[] = {
      {"AND within the one shared article", Op::And,
       {{{2, 0, 1}, {7, 3, 2}, {7, 20, 2}, {9, 0, 1}}, {{5, 0, 1}, {7, 10, 3}, {11, 0, 1}}},
       {{7, 3, 2}, {7, 10, 3}, {7, 20, 2}}},
      {"a OR a", Op::Or, {{{1, 0, 2}, {1, 5, 2}, {4, 0, 1}}, {{1, 0, 2}, {1, 5, 2}, {4, 0, 1}}},
       {{1, 0, 2}, {1, 5, 2}, {4, 0, 1}}},
      {"OR of overlapping hits", Op::Or, {{{1, 10, 5}}, {{1, 12, 8}}}, {{1, 10, 10}}},
      {"XOR drops the shared article", Op::Xor, {{{1, 0, 1}, {3, 0, 1}, {3, 9, 1}}, {{3, 4, 1}, {5, 2, 2}}},
       {{1, 0, 1}, {5, 2, 2}}},
      {"ANDNOT after the excluded operand ends", Op::AndNot,
       {{{2, 0, 1}, {5, 1, 1}, {6, 0, 1}, {6, 7, 1}, {8, 3, 1}}, {{2, 9, 1}, {5, 0, 1}}},
       {{6, 0, 1}, {6, 7, 1}, {8, 3, 1}}},
      {"ANDEQUALS: one hit overlapping two", Op::AndEquals, {{{1, 0, 5}, {1, 4, 5}}, {{1, 3, 3}}}, {{1, 0, 6}}},
      {"NOTEQUALS with an absent operand", Op::NotEquals, {{{1, 0, 5}, {2, 4, 5}}, {}}, {{1, 0, 5}, {2, 4, 5}}},
      {"NOTEQUALS drops overlapped hits", Op::NotEquals, {{{1, 0, 5}, {1, 6, 2}, {2, 4, 5}}, {{1, 4, 3}, {2, 9, 1}}},
       {{2, 4, 5}}},
      {"AND with an empty operand", Op::And, {{{1, 0, 1}}, {}}, {}},
      {"AND of articles far apart", Op::And, {{{0, 0, 1}, {INT32_MAX, 7, 1}}, {{INT32_MAX, 2, 1}}},
       {{INT32_MAX, 2, 1}, {INT32_MAX, 7, 1}}},
      {"XOR at the last article", Op::Xor, {{{INT32_MAX, 0, 1}}, {{INT32_MAX, 4, 1}}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Evaluation out = evaluateOperator(c.op, c.operands, {});
    EXPECT_EQ(0, out.result);
    EXPECT_EQ(c.expected, out.words);
    EXPECT_EQ(!c.expected.empty(), out.wordArray);
  }
}

// --- Plain models of the rules, over word or verse hits alike ---

const SearchWordHit& spanOf(const SearchWordHit& hit) { return hit; }
const SearchWordHit& spanOf(const SearchVerseHit& hit) { return hit.hit; }
int32_t unitOf(const SearchWordHit& hit) { return hit.article; }
int32_t unitOf(const SearchVerseHit& hit) { return hit.Verse(); }
void setSpan(SearchWordHit& hit, const SearchWordHit& span) { hit = span; }
void setSpan(SearchVerseHit& hit, const SearchWordHit& span) { hit.hit = span; }

template <class Hit>
bool hitBefore(const Hit& a, const Hit& b) {
  const int order = CompareHits(spanOf(a), spanOf(b));
  return order != 0 ? order < 0 : unitOf(a) < unitOf(b);
}

template <class Hit>
std::set<int32_t> unitsOf(const std::vector<Hit>& hits) {
  std::set<int32_t> units;
  for (const Hit& hit : hits) units.insert(unitOf(hit));
  return units;
}

template <class Hit>
std::vector<Hit> sortedUnique(std::vector<Hit> hits) {
  std::sort(hits.begin(), hits.end(), hitBefore<Hit>);
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  return hits;
}

// Every hit of the units in which all operands have one.
template <class Hit>
std::vector<Hit> modelAnd(const std::vector<std::vector<Hit>>& operands) {
  std::set<int32_t> common = unitsOf(operands[0]);
  for (const auto& operand : operands) {
    std::set<int32_t> kept;
    for (int32_t unit : unitsOf(operand)) {
      if (common.count(unit) != 0) kept.insert(unit);
    }
    common = kept;
  }
  std::vector<Hit> out;
  for (const auto& operand : operands) {
    for (const Hit& hit : operand) {
      if (common.count(unitOf(hit)) != 0) out.push_back(hit);
    }
  }
  return sortedUnique(out);
}

// Every hit of the units in exactly one of the two operands.
template <class Hit>
std::vector<Hit> modelXor(const std::vector<std::vector<Hit>>& operands) {
  const std::set<int32_t> first = unitsOf(operands[0]);
  const std::set<int32_t> second = unitsOf(operands[1]);
  std::vector<Hit> out;
  for (const Hit& hit : operands[0]) {
    if (second.count(unitOf(hit)) == 0) out.push_back(hit);
  }
  for (const Hit& hit : operands[1]) {
    if (first.count(unitOf(hit)) == 0) out.push_back(hit);
  }
  return sortedUnique(out);
}

// The base's hits in units no other operand has.
template <class Hit>
std::vector<Hit> modelAndNot(const std::vector<std::vector<Hit>>& operands) {
  std::set<int32_t> excluded;
  for (size_t i = 1; i < operands.size(); ++i) {
    for (int32_t unit : unitsOf(operands[i])) excluded.insert(unit);
  }
  std::vector<Hit> out;
  for (const Hit& hit : operands[0]) {
    if (excluded.count(unitOf(hit)) == 0) out.push_back(hit);
  }
  return out;
}

// The base's hits that no hit of another operand overlaps.
template <class Hit>
std::vector<Hit> modelNotEquals(const std::vector<std::vector<Hit>>& operands) {
  std::vector<Hit> out;
  for (const Hit& hit : operands[0]) {
    bool overlapped = false;
    for (size_t i = 1; i < operands.size(); ++i) {
      for (const Hit& other : operands[i]) overlapped = overlapped || HitsOverlap(spanOf(hit), spanOf(other));
    }
    if (!overlapped) out.push_back(hit);
  }
  return out;
}

// OR step by step: the smallest current hit (the earlier operand on a tie;
// equal hits of later operands dropped), widened by the one current hit of
// each other operand that overlaps it.
template <class Hit>
std::vector<Hit> modelOr(const std::vector<std::vector<Hit>>& operands) {
  // In the operator's operand order: the last operand of the text first.
  std::vector<std::vector<Hit>> streams(operands.rbegin(), operands.rend());
  std::vector<size_t> next(streams.size(), 0);
  auto current = [&](size_t i) { return next[i] < streams[i].size() ? &streams[i][next[i]] : nullptr; };
  std::vector<Hit> out;
  for (;;) {
    int smallest = -1;
    for (size_t i = 0; i < streams.size(); ++i) {
      while (current(i) != nullptr && smallest >= 0 &&
             CompareHits(spanOf(*current(i)), spanOf(*current(static_cast<size_t>(smallest)))) == 0) {
        ++next[i];
      }
      if (current(i) == nullptr) continue;
      if (smallest < 0 || CompareHits(spanOf(*current(i)), spanOf(*current(static_cast<size_t>(smallest)))) < 0) {
        smallest = static_cast<int>(i);
      }
    }
    if (smallest < 0) return out;
    Hit merged = *current(static_cast<size_t>(smallest));
    for (size_t i = 0; i < streams.size(); ++i) {
      if (static_cast<int>(i) == smallest || current(i) == nullptr) continue;
      if (!HitsOverlap(spanOf(*current(i)), spanOf(merged))) continue;
      setSpan(merged, UniteHits(spanOf(merged), spanOf(*current(i))));
      ++next[i];
    }
    out.push_back(merged);
    ++next[static_cast<size_t>(smallest)];
  }
}

// ANDEQUALS base hit by base hit: each other operand in turn must have a
// hit overlapping it; the hits it walks past (those starting before the
// base hit's end) are used up, the overlapping ones widening the result.
// An operand without hits in the base hit's article fails every base hit
// there; one that has run out ends everything.
template <class Hit>
std::vector<Hit> modelAndEquals(const std::vector<std::vector<Hit>>& operands) {
  std::vector<size_t> next(operands.size(), 0);
  std::vector<Hit> out;
  for (const Hit& base : operands[0]) {
    const SearchWordHit span = spanOf(base);
    Hit candidate = base;
    bool matched = true;
    // In the operator's order: the last operand of the text first.
    for (size_t i = operands.size() - 1; i >= 1 && matched; --i) {
      const auto& other = operands[i];
      while (next[i] < other.size() && spanOf(other[next[i]]).article < span.article) ++next[i];
      if (next[i] == other.size()) return out;
      if (spanOf(other[next[i]]).article > span.article) {
        matched = false;
        break;
      }
      bool overlapped = false;
      while (next[i] < other.size() && spanOf(other[next[i]]).article == span.article &&
             spanOf(other[next[i]]).offset < span.End()) {
        if (HitsOverlap(spanOf(other[next[i]]), span)) {
          setSpan(candidate, UniteHits(spanOf(candidate), spanOf(other[next[i]])));
          overlapped = true;
        }
        ++next[i];
      }
      matched = overlapped;
    }
    if (matched) out.push_back(candidate);
  }
  return out;
}

template <class Hit>
std::vector<Hit> model(Op op, const std::vector<std::vector<Hit>>& operands) {
  if (operands.size() == 1) return operands[0];
  switch (op) {
    case Op::And: return modelAnd(operands);
    case Op::Or: return modelOr(operands);
    case Op::Xor: return modelXor(operands);
    case Op::AndNot: return modelAndNot(operands);
    case Op::AndEquals: return modelAndEquals(operands);
    case Op::NotEquals: return modelNotEquals(operands);
  }
  return {};
}

// --- Random streams ---

// Word hits drawn from a small shared pool, so that operands repeat and
// overlap each other's hits, in a few articles near each other and a few
// far apart.
WordHits randomWordStream(std::mt19937& random) {
  static const int32_t articles[] = {0, 1, 2, 3, 5, 8, 1000, 70000, INT32_MAX - 1, INT32_MAX};
  std::uniform_int_distribution<int> count(0, 12);
  std::uniform_int_distribution<size_t> article(0, std::size(articles) - 1);
  std::uniform_int_distribution<int32_t> offset(0, 30);
  std::uniform_int_distribution<int32_t> length(0, 6);
  WordHits hits;
  for (int i = count(random); i > 0; --i) hits.push_back({articles[article(random)], offset(random), length(random)});
  return sortedUnique(hits);
}

// The same crowded into two articles, so that hits chain by overlapping.
WordHits randomDenseWordStream(std::mt19937& random) {
  std::uniform_int_distribution<int> count(0, 8);
  std::uniform_int_distribution<int32_t> article(1, 2);
  std::uniform_int_distribution<int32_t> offset(0, 15);
  std::uniform_int_distribution<int32_t> length(1, 6);
  WordHits hits;
  for (int i = count(random); i > 0; --i) hits.push_back({article(random), offset(random), length(random)});
  return sortedUnique(hits);
}

// Verses from a map numbered 1 to kLastVerse; each verse lies in article
// verse / 4 at a place of its own, so hit order is verse order.
constexpr int kLastVerse = 60;

VerseHits randomVerseStream(std::mt19937& random) {
  std::uniform_int_distribution<int> count(0, 12);
  std::uniform_int_distribution<int> verse(1, kLastVerse);
  std::uniform_int_distribution<int32_t> offset(0, 12);
  std::uniform_int_distribution<int32_t> length(0, 5);
  VerseHits hits;
  for (int i = count(random); i > 0; --i) {
    // The ends of the versification come up often.
    int v = verse(random);
    if (v % 7 == 0) v = v % 2 == 0 ? 1 : kLastVerse;
    hits.push_back(verseHit(v / 4, (v % 4) * 100 + offset(random), length(random), v));
  }
  return sortedUnique(hits);
}

std::unique_ptr<refs::CRefMap> testVersification() {
  // Two books of 30 verses in three chapters each: numbers 1 to 60.
  const vestamar::test::RefMapSpec spec =
      vestamar::test::contiguousRefMap("Default", 1, {{10, 10, 10}, {10, 10, 10}});
  auto map = std::make_unique<refs::CRefMap>();
  const std::vector<std::uint8_t> bytes = vestamar::test::refMapFile(spec);
  input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
  if (!map->Load(file, "memory.VMP")) return nullptr;
  return map;
}

TEST(TextQueryBooleanOperators, RandomStreamsAgainstTheModels) {
  const std::unique_ptr<refs::CRefMap> map = testVersification();
  ASSERT_NE(nullptr, map);
  std::mt19937 random(155);
  for (Op op : {Op::And, Op::Or, Op::Xor, Op::AndNot, Op::AndEquals, Op::NotEquals}) {
    for (int round = 0; round < 400; ++round) {
      const int n = op == Op::Xor ? 2 : 1 + round % 4;
      std::vector<WordHits> words;
      std::vector<VerseHits> verses;
      for (int i = 0; i < n; ++i) {
        words.push_back(round % 2 == 0 ? randomWordStream(random) : randomDenseWordStream(random));
        verses.push_back(randomVerseStream(random));
      }
      SCOPED_TRACE(::testing::Message() << opName(op) << " round " << round << " with " << n << " operands");
      const Evaluation out = evaluateOperator(op, words, verses, map.get());
      ASSERT_EQ(0, out.result);
      ASSERT_EQ(model(op, words), out.words);
      ASSERT_EQ(model(op, verses), out.verses);
    }
  }
}

// The base's verse is excluded: it goes on at the next verse of the
// versification, and ends after the last.
TEST(TextQueryBooleanOperators, AndNotStepsThroughTheVersification) {
  const std::unique_ptr<refs::CRefMap> map = testVersification();
  ASSERT_NE(nullptr, map);
  const struct {
    const char* name;
    VerseHits base;
    VerseHits excluded;
    VerseHits expected;
  } cases[] = {
      {"first verse excluded", {verseHit(0, 0, 1, 1), verseHit(0, 5, 1, 1), verseHit(0, 9, 1, 2)},
       {verseHit(0, 2, 1, 1), verseHit(9, 0, 1, 50)}, {verseHit(0, 9, 1, 2)}},
      {"last verse excluded ends the base", {verseHit(15, 0, 1, 60), verseHit(15, 4, 1, 61), verseHit(16, 0, 1, 62)},
       {verseHit(15, 2, 1, 60)}, {}},
      {"a number outside the versification steps by one", {verseHit(20, 0, 1, 70), verseHit(20, 4, 1, 71)},
       {verseHit(20, 2, 1, 70), verseHit(30, 0, 1, 90)}, {verseHit(20, 4, 1, 71)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Evaluation out = evaluateOperator(Op::AndNot, {}, {c.base, c.excluded}, map.get());
    EXPECT_EQ(0, out.result);
    EXPECT_EQ(c.expected, out.verses);
  }
}

// --- Flattening keeps the hits ---

struct Leaf {
  WordHits words;
  VerseHits verses;
};

// Writes a random binary tree of operators over the leaves into the
// builder, in postfix order.
void randomTree(QueryBuilder& q, std::mt19937& random, const std::vector<Leaf>& leaves, int depth) {
  std::uniform_int_distribution<int> pick(0, 9);
  const int choice = pick(random);
  if (depth == 0 || choice < 2) {
    const Leaf& leaf = leaves[std::uniform_int_distribution<size_t>(0, leaves.size() - 1)(random)];
    q.word("w", leaf.words, leaf.verses);
    return;
  }
  randomTree(q, random, leaves, depth - 1);
  randomTree(q, random, leaves, depth - 1);
  static const Op ops[] = {Op::And, Op::Or, Op::AndNot, Op::Xor, Op::AndEquals, Op::NotEquals};
  if (choice >= 8) {
    q.counted(choice == 8 ? 5 : 3);
  } else {
    addOperator(q, ops[choice - 2], 2);
  }
}

TEST(TextQueryBooleanOperators, FlatteningKeepsTheHits) {
  const std::unique_ptr<refs::CRefMap> map = testVersification();
  ASSERT_NE(nullptr, map);
  std::mt19937 random(4207);
  int flattened = 0;
  for (int round = 0; round < 1000; ++round) {
    std::vector<Leaf> leaves(4);
    for (Leaf& leaf : leaves) {
      leaf = {round % 2 == 0 ? randomWordStream(random) : randomDenseWordStream(random), randomVerseStream(random)};
    }
    CSearchContext context;
    context.SetVersificationMap(map.get());
    QueryBuilder q(context);
    randomTree(q, random, leaves, 4);
    if (q.list().GetSize() == 1) continue;
    // Clones keep their context: the flattened list is evaluated in the
    // same one once the plain list is used up.
    CSearchNodeArray flat;
    CloneQuery(q.list(), flat);
    FlattenQuery(flat);
    flattened += flat.GetSize() < q.list().GetSize() ? 1 : 0;
    SCOPED_TRACE(::testing::Message() << "round " << round << ": " << formatRoot(q.list()));
    const Evaluation expected = evaluateRoot(context);
    ASSERT_TRUE(q.list().IsEmpty());
    CloneQuery(flat, q.list());
    const Evaluation out = evaluateRoot(context);
    ASSERT_EQ(expected.result, out.result);
    ASSERT_EQ(expected.words, out.words);
    ASSERT_EQ(expected.verses, out.verses);
  }
  EXPECT_GT(flattened, 50);
}

}  // namespace
}  // namespace KardoRes::testing

namespace KardoRes::testing {
namespace {

// OR widens a hit by the overlapping hits of the other operands, and
// ANDEQUALS by the hits that overlap its base: dissolving a child into
// either would change the hits, so neither absorbs.
TEST(TextQueryBooleanOperators, WideningOperatorsKeepTheirChildren) {
  const struct {
    const char* name;
    Op op;
    std::vector<WordHits> leaves;  // a, b, c of (a op b) op c
    WordHits nested;
    WordHits dissolved;
  } cases[] = {
      {"OR", Op::Or, {{{1, 0, 10}}, {{1, 12, 8}}, {{1, 5, 10}}}, {{1, 0, 15}, {1, 12, 8}}, {{1, 0, 20}}},
      {"ANDEQUALS", Op::AndEquals, {{{1, 0, 5}}, {{1, 3, 7}}, {{1, 8, 4}}}, {{1, 0, 12}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSearchContext context;
    QueryBuilder q(context);
    q.word("a", c.leaves[0]).word("b", c.leaves[1]);
    addOperator(q, c.op, 2);
    q.word("c", c.leaves[2]);
    addOperator(q, c.op, 2);
    FlattenQuery(q.list());
    EXPECT_EQ(5, q.list().GetSize());
    EXPECT_EQ(c.nested, evaluateRoot(context).words);

    q.word("a", c.leaves[0]).word("b", c.leaves[1]).word("c", c.leaves[2]);
    addOperator(q, c.op, 3);
    EXPECT_EQ(c.dissolved, evaluateRoot(context).words);
  }
}

}  // namespace
}  // namespace KardoRes::testing
