// The counted operators: the worked cases over known texts, then random
// streams and texts against a plain model of the rules, with and without
// the one-operand ANDs that preparation inserts.
#include "search/textquery/proximity_operators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../../resource/textrange/kjv_chapter_title.h"
#include "refs/maps/ref_maps.h"
#include "refs/ref/ext_ref.h"
#include "refs/system/bible_reference_data.h"
#include "search/textquery/query_list.h"
#include "search/textquery/search_context.h"
#include "search/textquery/title_article_words.h"
#include "support/recorded_assertions.h"
#include "text_query_doubles.h"
#include "title_seam_doubles.h"

namespace KardoRes::testing {
namespace {

// proxName indexes its name table with these values, so a new operator must be added at the same
// place in both lists.
enum class Prox { AfterWord, BeforeWord, WithinWord, AfterVerse, BeforeVerse, WithinVerse };

// The names serve only to label failing cases. The value of the operator is used directly as the
// index, without a range check.
const char* proxName(Prox op) {
  static const char* const names[] = {"AFTERWORD", "BEFOREWORD", "WITHINWORD", "AFTERVERSE", "BEFOREVERSE", "WITHINVERSE"};
  return names[static_cast<int>(op)];
}

// Tells the random test which rules the model must follow. The three operators named here count in
// verses, and the rest count in word starts of one article.
bool byVerses(Prox op) { return op == Prox::AfterVerse || op == Prox::BeforeVerse || op == Prox::WithinVerse; }

// Returns a bare new node that the caller must place in a query list. run uses the result without
// a null check, so every enumerator needs a case here.
CSearchOperatorParam* makeOperator(CSearchContext& context, Prox op, int32_t operands) {
  switch (op) {
    case Prox::AfterWord: return new CSearchOperatorAFTERWORD(&context, operands);
    case Prox::BeforeWord: return new CSearchOperatorBEFOREWORD(&context, operands);
    case Prox::WithinWord: return new CSearchOperatorWITHINWORD(&context, operands);
    case Prox::AfterVerse: return new CSearchOperatorAFTERVERSE(&context, operands);
    case Prox::BeforeVerse: return new CSearchOperatorBEFOREVERSE(&context, operands);
    case Prox::WithinVerse: return new CSearchOperatorWITHINVERSE(&context, operands);
  }
  return nullptr;
}

// The word hits of a known text: each word is a hit of the word it spells.
WordHits hitsOf(const std::string& text, const std::string& word, int32_t article = 0) {
  WordHits hits;
  size_t at = 0;
  while (at < text.size()) {
    // For the last word find returns npos, and min turns that into the text length, so the last
    // word needs no trailing blank.
    const size_t end = std::min(text.find(' ', at), text.size());
    // The whole word must match, not a part of it. In "b a" the word "a" is compared first with
    // "b" at 0, then with "a" at 2, which gives the hit {0, 2, 1}.
    if (text.substr(at, end - at) == word) hits.push_back({article, static_cast<int32_t>(at), static_cast<int32_t>(end - at)});
    at = end + 1;
  }
  return hits;
}

// Holds the context and the text double it points to, and builds, prepares and evaluates one
// counted operator per call of run. Tests fill words after construction, which works because the
// context is given the address of the member and not its contents.
class ProximityTest : public ::testing::Test {
 protected:
  // Runs once before the first fixture object is built. The constructor needs the loaded data,
  // because it looks up a versification map there.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  ProximityTest() {
    context.SetArticleWords(&words);
    context.SetVersificationMap(refs::TheRefMaps().FindMap());
  }

  // operands[0] is the first operand of the query text.
  Evaluation run(Prox op, int32_t count, const std::vector<WordHits>& wordHits, const std::vector<VerseHits>& verseHits,
                 bool prepare = true) {
    QueryBuilder q(context);
    // Tests mostly give only one kind of hits and leave the other list empty. The longer list sets
    // the number of operands, and the shorter one is filled up with empty streams.
    const size_t n = std::max(wordHits.size(), verseHits.size());
    for (size_t i = 0; i < n; ++i) {
      q.word("w", i < wordHits.size() ? wordHits[i] : WordHits{}, i < verseHits.size() ? verseHits[i] : VerseHits{});
    }
    CSearchOperatorParam* node = makeOperator(context, op, static_cast<int32_t>(n));
    EXPECT_EQ(node->SetCount(count), 0);
    q.add(node);
    // Unprepared evaluation lets the random test check that the inserted ANDs do not change the
    // result.
    if (prepare) {
      CSearchNode* failing = nullptr;
      EXPECT_EQ(PrepareQuery(q.list(), failing), 0);
    }
    // Only the kinds of hits that were supplied are asked for, so a run without verse streams
    // requests words alone.
    return evaluateRoot(context, !wordHits.empty(), !verseHits.empty());
  }

  CSearchContext context;
  TextArticleWords words;
};

TEST_F(ProximityTest, WorkedCases) {
  // The article number picks the text, so each case below sees just one of these. In "b a" the
  // word a starts at 2 and one word back is 0, where b starts, so AFTER 1 holds and both hits come
  // out in text order.
  words.articles = {{0, "b a"}, {1, "a b"}, {2, "a x b"}, {3, "b x a"}};
  const struct {
    const char* name;
    Prox op;
    int32_t count;
    int32_t article;
    WordHits expected;
  } cases[] = {
      {"a AFTER 1 b over b a", Prox::AfterWord, 1, 0, {{0, 0, 1}, {0, 2, 1}}},
      {"a AFTER 1 b over a b", Prox::AfterWord, 1, 1, {}},
      {"a BEFORE 2 b over a x b", Prox::BeforeWord, 2, 2, {{2, 0, 1}, {2, 4, 1}}},
      {"a BEFORE 1 b over a x b", Prox::BeforeWord, 1, 2, {}},
      {"a WITHIN 2 b over b x a", Prox::WithinWord, 2, 3, {{3, 0, 1}, {3, 4, 1}}},
      {"a WITHIN 2 b over a x b", Prox::WithinWord, 2, 2, {{2, 0, 1}, {2, 4, 1}}},
      {"a WITHIN 1 b over a x b", Prox::WithinWord, 1, 2, {}},
  };
  for (const auto& c : cases) {
    const std::string& text = words.articles[c.article];
    // The operand for a comes first, as in the query text. In "a x b" the hits lie at 0 and 4 with
    // x between them, so they are two words apart: a count of 2 finds them and a count of 1 does
    // not.
    Evaluation result = run(c.op, c.count, {hitsOf(text, "a", c.article), hitsOf(text, "b", c.article)}, {});
    EXPECT_EQ(result.result, 0) << c.name;
    EXPECT_EQ(result.words, c.expected) << c.name;
  }
}

TEST_F(ProximityTest, AfterVerseKeepsTheLaterVerse) {
  // The first operand has hits in verses 10 and 11, the second in verse 10. One verse back from 11
  // is 10, so that pair counts. The hit at offset 5 shares verse 10 with its partner, which is not
  // after it, and is dropped.
  Evaluation result = run(Prox::AfterVerse, 1, {}, {{verseHit(0, 5, 1, 10), verseHit(0, 50, 1, 11)}, {verseHit(0, 0, 1, 10)}});
  EXPECT_EQ(result.verses, (VerseHits{verseHit(0, 0, 1, 10), verseHit(0, 50, 1, 11)}));
  // Counted in verses, nothing is given as word hits.
  Evaluation words = run(Prox::AfterVerse, 1, {{{0, 5, 1}}, {{0, 0, 1}}}, {});
  EXPECT_FALSE(words.wordArray);
}

TEST_F(ProximityTest, PrepareGivesEachPlainOperandAnAnd) {
  QueryBuilder q(context);
  q.word("a").word("b").add(new CSearchOperatorAFTERWORD(&context));
  // The answer is the step to the next node to prepare: the operator itself plus the two nodes
  // inserted before it. Index 2 plus 3 is 5, just past the end of the grown list.
  EXPECT_EQ(static_cast<CSearchNode*>(q.list().GetAt(2))->Prepare(q.list(), 2), 3);
  ASSERT_EQ(q.list().GetSize(), 5);
  EXPECT_STREQ(static_cast<CSearchOperator*>(q.list().GetAt(1))->GetKeyword(), "AND");
  EXPECT_EQ(static_cast<CSearchOperator*>(q.list().GetAt(1))->GetOperandCount(), 1);
  EXPECT_STREQ(static_cast<CSearchOperator*>(q.list().GetAt(3))->GetKeyword(), "AND");
  // The count must be at least 1. Zero and negative values are refused with the same code, whether
  // the operator counts words or verses.
  EXPECT_EQ(CSearchOperatorWITHINWORD(&context).SetCount(0), kSearchCountNotPositive);
  EXPECT_EQ(CSearchOperatorAFTERVERSE(&context).SetCount(-5), kSearchCountNotPositive);
}

// An article that cannot be loaded is reported; the operator goes on with
// the window of the position alone, and finds the later articles' hits.
TEST_F(ProximityTest, AFailedArticleLoadIsReportedAndPassed) {
  vestamar::test::RecordedAssertions assertions;
  words.articles = {{0, "b a"}, {1, "b a"}};
  words.failing = {0};
  // Both articles hold the same pair, so the result shows the effect of the load alone. In article
  // 0 the window cannot reach back from 2 to 0, and the pair is lost; in article 1 it does, and
  // both hits are given.
  Evaluation result = run(Prox::AfterWord, 1, {{{0, 2, 1}, {1, 2, 1}}, {{0, 0, 1}, {1, 0, 1}}}, {});
  EXPECT_EQ(result.result, 0);
  EXPECT_EQ(result.words, (WordHits{{1, 0, 1}, {1, 2, 1}}));
  // Stops the test before the next line would index an empty list.
  ASSERT_FALSE(assertions.expressions().empty());
  EXPECT_EQ(assertions.expressions()[0], "pTitle->LoadArticle(lArticle, &Article)");
}

// The windows move by the words of a real title: John 3:1, "There was a man
// of the Pharisees", has words at 0, 6, 10, 12, 16 and 19.
TEST_F(ProximityTest, WordWindowsOverARealTitle) {
  text_range_testing::KjvChapterTitle made({text_range_testing::KjvCut("John", 3, "John")});
  ASSERT_TRUE(made.opened);
  CTitleArticleWords titleWords(made.title());
  // Replaces the double set by the fixture, so the word steps now come from the title itself.
  context.SetArticleWords(&titleWords);
  vestamar::test::RecordedAssertions assertions;
  const WordHits there{{0, 0, 5}};
  const WordHits was{{0, 6, 3}};
  const WordHits man{{0, 12, 3}};
  const WordHits of{{0, 16, 2}};
  const struct {
    const char* name;
    Prox op;
    std::vector<WordHits> operands;
    // From man at 12, two words back passes 10 and ends at 6, which reaches was but not There at
    // 0. There and man are three words apart, There and of are four, so a count of 3 finds only
    // the first pair.
    WordHits expected;
  } cases[] = {
      {"man AFTER 2 was", Prox::AfterWord, {man, was}, {{0, 6, 3}, {0, 12, 3}}},
      {"man AFTER 2 There", Prox::AfterWord, {man, there}, {}},
      {"There WITHIN 3 man", Prox::WithinWord, {there, man}, {{0, 0, 5}, {0, 12, 3}}},
      {"of WITHIN 3 was", Prox::WithinWord, {of, was}, {{0, 6, 3}, {0, 16, 2}}},
      {"There WITHIN 3 of", Prox::WithinWord, {there, of}, {}},
  };
  for (const auto& c : cases) {
    const int32_t count = c.op == Prox::AfterWord ? 2 : 3;
    Evaluation result = run(c.op, count, c.operands, {});
    EXPECT_EQ(result.result, 0) << c.name;
    EXPECT_EQ(result.words, c.expected) << c.name;
  }
  EXPECT_TRUE(assertions.expressions().empty()) << "every article loaded";
}

// Hits past the end of a short article can never fall in a window: the
// anchor stalls on the same window. After ten such rounds it moves on, and
// the hits of the later article are still found.
TEST_F(ProximityTest, WithinGoesOnAfterTenIdenticalWindows) {
  words.articles = {{0, "x y z"}, {1, "a b"}};
  for (Prox op : {Prox::WithinWord}) {
    // The text of article 0 is five characters long, so 60, 61 and 55 all lie past its end. The
    // hit at 55 is given once, as a partner found behind the anchor at 60. No word start follows
    // 55, so the window around it never takes in 60 or 61.
    Evaluation result = run(op, 1, {{{0, 60, 1}, {0, 61, 1}, {1, 0, 1}}, {{0, 55, 1}, {1, 2, 1}}}, {});
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(result.words, (WordHits{{0, 55, 1}, {1, 0, 1}, {1, 2, 1}}));
    // The same places as verse hits. The operator still counts in words, so the window rules are
    // unchanged, and the verse numbers are only carried along.
    Evaluation verses = run(op, 1, {},
                            {{verseHit(0, 60, 1, 3), verseHit(1, 0, 1, 4)}, {verseHit(0, 55, 1, 3), verseHit(1, 2, 1, 4)}});
    EXPECT_EQ(verses.verses, (VerseHits{verseHit(0, 55, 1, 3), verseHit(1, 0, 1, 4), verseHit(1, 2, 1, 4)}));
  }
}

TEST_F(ProximityTest, CancellationStopsTheOperator) {
  words.articles = {{0, "a b"}};
  WordHits a, b;
  // Each of the hundred articles holds a pair, so the operator has plenty of work left when it is
  // told to stop. The loop also replaces the text set for article 0 above.
  for (int32_t i = 0; i < 100; ++i) {
    words.articles[i] = "b a";
    a.push_back({i, 2, 1});
    b.push_back({i, 0, 1});
  }
  context.SetCancelCallback([](void*) { return true; }, nullptr);
  for (Prox op : {Prox::AfterWord, Prox::BeforeWord, Prox::WithinWord}) {
    EXPECT_EQ(run(op, 1, {a, b}, {}).result, kSearchCancelled) << proxName(op);
  }
}

// --- The plain model ---

// Word starts of the known texts, found apart from the double's steps.
struct ModelWords {
  // A reference, so the model sees the texts and failing articles that the random test sets anew
  // in each round.
  const TextArticleWords& texts;

  std::optional<std::vector<int32_t>> starts(int32_t article) const {
    auto it = texts.articles.find(article);
    // An unknown article and one set to fail are treated alike. before and after then return the
    // position unchanged, which leaves a window of that position alone.
    if (it == texts.articles.end() || texts.failing.count(article) != 0) return std::nullopt;
    std::vector<int32_t> out;
    const std::string& t = it->second;
    for (size_t p = 0; p < t.size(); ++p) {
      if (t[p] != ' ' && (p == 0 || t[p - 1] == ' ')) out.push_back(static_cast<int32_t>(p));
    }
    // The end counts as one more stop after the last word. For "b a" the list is 0, 2, 3. It also
    // keeps the list from being empty, which the call of back in before relies on.
    out.push_back(static_cast<int32_t>(t.size()));  // the end
    return out;
  }
  int32_t before(int32_t article, int32_t p, int32_t n) const {
    auto s = starts(article);
    if (!s) return p;
    for (int32_t k = 0; k < n; ++k) {
      // Finds the nearest start strictly before p, so a position inside a word steps to the start
      // of that same word. A position past the end is first drawn in to the end. In "a x b", two
      // steps from 4 go to 2 and then 0.
      auto it = std::lower_bound(s->begin(), s->end(), std::min<int32_t>(p, s->back()));
      // Stops at the start of the text. The first test also keeps the iterator from being moved
      // before the beginning.
      if (it == s->begin() || *(it - 1) <= 0) return 0;
      p = *(it - 1);
    }
    return p;
  }
  int32_t after(int32_t article, int32_t p, int32_t n) const {
    auto s = starts(article);
    if (!s) return p;
    for (int32_t k = 0; k < n; ++k) {
      auto it = std::upper_bound(s->begin(), s->end(), p);
      // With no later stop the position stays as it is. In "a x b" three steps from 2 give 4, 5
      // and again 5, while a position of 60 stays 60.
      if (it == s->end()) return p;
      p = *it;
    }
    return p;
  }
};

// Verses by their place in the list of the map's verses.
struct ModelVerses {
  std::vector<int32_t> all;
  explicit ModelVerses(const refs::CRefMap* map) {
    // The numbers are tried in rising order, which leaves the list sorted as the binary search in
    // indexOf requires.
    for (int32_t v = 0; v < 70000; ++v) {
      if (refs::CExtRef(static_cast<refs::RefNumber>(v), map).IsValid()) all.push_back(v);
    }
  }
  size_t indexOf(int32_t v) const { return static_cast<size_t>(std::lower_bound(all.begin(), all.end(), v) - all.begin()); }
  int64_t before(int32_t v, int32_t n) const {
    const size_t i = indexOf(v);
    // Going back past the first verse gives 1 instead of an entry of the list. With n equal to the
    // index the answer is still the first entry.
    return i < static_cast<size_t>(n) ? 1 : all[i - static_cast<size_t>(n)];
  }
  int64_t after(int32_t v, int32_t n) const {
    const size_t i = indexOf(v) + static_cast<size_t>(n);
    // Going on past the last verse stops there.
    return i >= all.size() ? all.back() : all[i];
  }
};

using Hits = VerseHits;

// Strict order by article, then by offset. A hit exactly at the given place is not before it, so a
// window start found with this test belongs to the window.
bool before(const SearchWordHit& h, int32_t article, int64_t offset) {
  return h.article < article || (h.article == article && h.offset < offset);
}

// AFTER and BEFORE; by words (positions) or by verses.
Hits modelAfterBefore(const Hits& anchor, const Hits& partner, int32_t n, bool isBefore, bool verses, const ModelWords& w,
                      const ModelVerses& mv) {
  Hits out;
  size_t ai = 0, pi = 0;
  auto emit = [&](const SearchVerseHit& h) { out.push_back(h); };
  // Windows of neighbouring anchors overlap, and this keeps a partner from being given twice.
  // Counted in verses, a partner is also dropped when it lies in the same verse as the last hit
  // given.
  auto afterLast = [&](const SearchVerseHit& h) {
    if (out.empty()) return true;
    return verses ? h.Verse() > out.back().Verse() : CompareHits(h.hit, out.back().hit) > 0;
  };
  while (ai < anchor.size()) {
    const SearchVerseHit x = anchor[ai];
    const int64_t s = verses ? mv.before(x.Verse(), n) : w.before(x.hit.article, x.hit.offset, n);
    const int32_t p = verses ? 0 : w.before(x.hit.article, x.hit.offset, 1);
    // The search back includes the current partner and those already passed, since a partner used
    // for one anchor may serve the next. In "b a a" with AFTER 2, the b at 0 counts for the a at 2
    // and again for the a at 4, but is given once.
    const size_t read = std::min(pi + 1, partner.size());
    // The window includes its start and excludes the anchor itself, so two hits at the same place
    // or in the same verse never match.
    auto inWindow = [&](const SearchVerseHit& y) {
      if (verses) return y.Verse() >= s && y.Verse() < x.Verse();
      return y.hit.article == x.hit.article && y.hit.offset >= s && y.hit.offset < x.hit.offset;
    };
    // The partners are sorted, so once one lies before the window all earlier ones do too and the
    // search can end.
    auto stops = [&](const SearchVerseHit& y) {
      if (verses) return y.Verse() < s;
      return y.hit.article < x.hit.article || (y.hit.article == x.hit.article && y.hit.offset < s);
    };
    std::optional<size_t> match;
    for (size_t i = read; i-- > 0;) {
      if (inWindow(partner[i])) {
        match = i;
        break;
      }
      if (stops(partner[i])) break;
    }
    if (match) {
      // The latest partner in the window is known. Walking back from it finds the earliest one, so
      // that the whole run can be given in order, followed by the anchor.
      size_t first = *match;
      while (first > 0 && inWindow(partner[first - 1])) --first;
      for (size_t i = first; i <= *match; ++i) {
        if (afterLast(partner[i])) emit(partner[i]);
      }
      emit(x);
      ++ai;
      continue;
    }
    while (pi < partner.size() && (verses ? partner[pi].Verse() < s : before(partner[pi].hit, x.hit.article, s))) ++pi;
    // Ends only after the search back has failed, so an anchor near the last partner still gets
    // its match.
    if (pi >= partner.size()) break;
    const SearchVerseHit y = partner[pi];
    if (verses) {
      if (y.Verse() >= x.Verse()) {
        ++ai;
      } else if (isBefore) {
        // Gives the partner alone and keeps the anchor. The next round finds this partner by
        // looking back and adds the anchor, while afterLast holds back the repeated partner.
        emit(y);
        ++pi;
      } else {
        while (pi < partner.size() && partner[pi].Verse() < x.Verse()) emit(partner[pi++]);
        emit(x);
        ++ai;
      }
    } else if (y.hit.article > x.hit.article) {
      // The current article has no partner left. Anchors are passed over until one reaches the
      // place n words before the partner. The present anchor lies in an earlier article, so at
      // least one is passed and the loop moves on.
      const int32_t to = w.before(y.hit.article, y.hit.offset, n);
      while (ai < anchor.size() && before(anchor[ai].hit, y.hit.article, to)) ++ai;
    } else if (y.hit.offset > p) {
      ++ai;
    } else if (isBefore) {
      emit(y);
      ++pi;
    } else {
      while (pi < partner.size() && before(partner[pi].hit, x.hit.article, x.hit.offset)) emit(partner[pi++]);
      emit(x);
      ++ai;
    }
  }
  return out;
}

// WITHIN over operands whose last is the anchor.
Hits modelWithin(const std::vector<Hits>& ops, int32_t n, bool verses, const ModelWords& w, const ModelVerses& mv) {
  Hits out;
  // One read position per operand. Giving a hit moves these on, and that includes the anchor, so
  // the main loop must fetch the anchor afresh in each round.
  std::vector<size_t> at(ops.size(), 0);
  const size_t anchor = ops.size() - 1;
  auto cur = [&](size_t k) -> const SearchVerseHit* { return at[k] < ops[k].size() ? &ops[k][at[k]] : nullptr; };
  auto emitWindow = [&](auto inWindow) {
    for (;;) {
      std::optional<size_t> best;
      for (size_t k = 0; k < ops.size(); ++k) {
        // A merge of the sorted operands: of the current hits inside the window the earliest goes
        // first, and on a tie the operand with the lower index.
        if (cur(k) && inWindow(*cur(k)) && (!best || CompareHits(cur(k)->hit, cur(*best)->hit) < 0)) best = k;
      }
      if (!best) return;
      const SearchVerseHit h = *cur(*best);
      out.push_back(h);
      ++at[*best];
      // Every operand standing at the place just given is moved on, so a word hit by two operands
      // comes out once.
      for (size_t k = 0; k < ops.size(); ++k) {
        while (cur(k) && CompareHits(cur(k)->hit, h.hit) == 0) ++at[k];
      }
    }
  };
  // A flag beside the window rather than std::optional: GCC 12 takes the
  // optional's payload for uninitialised in optimised builds.
  std::tuple<size_t, int32_t, int64_t, int64_t> previous{};
  bool hasPrevious = false;
  int repetitions = 0;
  while (cur(anchor)) {
    const SearchVerseHit a = *cur(anchor);
    const int64_t s = verses ? mv.before(a.Verse(), n) : w.before(a.hit.article, a.hit.offset, n);
    const int64_t e = verses ? mv.after(a.Verse(), n) : w.after(a.hit.article, a.hit.offset, n);
    const auto window = std::make_tuple(at[anchor], verses ? 0 : a.hit.article, s, e);
    repetitions = hasPrevious && previous == window ? repetitions + 1 : 0;
    previous = window;
    hasPrevious = true;
    // The first round counts as 0, so the anchor moves on in the eleventh round with the same
    // window. A round may find a partner behind the anchor and yet give nothing new, and without
    // this limit it would repeat for ever.
    if (repetitions == 10) {
      ++at[anchor];
      repetitions = 0;
      hasPrevious = false;
      continue;
    }
    // Gives all unread hits up to n steps after ref. Only the upper end is tested, so unread hits
    // before the window of the anchor are given as well.
    auto emitAround = [&](const SearchVerseHit& ref) {
      if (verses) {
        const int64_t last = mv.after(ref.Verse(), n);
        emitWindow([&](const SearchVerseHit& h) { return h.Verse() <= last; });
      } else {
        const int32_t last = w.after(a.hit.article, ref.hit.offset, n);
        emitWindow([&](const SearchVerseHit& h) { return h.hit.article == a.hit.article && h.hit.offset <= last; });
      }
    };
    bool done = false;
    for (size_t k = 0; k < anchor && !done; ++k) {
      // Looks back from the current hit of each partner operand, as that hit or one already passed
      // may lie just before the anchor. A single operand with such a hit is enough, and the window
      // is then laid around that hit and not around the anchor.
      for (size_t i = std::min(at[k] + 1, ops[k].size()); i-- > 0;) {
        const SearchVerseHit& h = ops[k][i];
        if (verses) {
          if (h.Verse() < s) break;
          if (h.Verse() < a.Verse()) {
            emitAround(h);
            done = true;
            break;
          }
        } else {
          if (h.hit.article > a.hit.article) continue;
          if (h.hit.article < a.hit.article || h.hit.offset < s) break;
          if (h.hit.offset < a.hit.offset) {
            emitAround(h);
            done = true;
            break;
          }
        }
      }
    }
    for (size_t k = 0; k < anchor && !done; ++k) {
      while (cur(k) && (verses ? cur(k)->Verse() < s : before(cur(k)->hit, a.hit.article, s))) ++at[k];
      // An operand with nothing left ends the whole search, since the step below needs a hit from
      // each one.
      if (!cur(k)) return out;
      const SearchVerseHit h = *cur(k);
      if (verses) {
        if (h.Verse() > e) {
          // The partner lies too far ahead, so the anchors are moved up to n verses before it.
          // With n = 2 and the partner at place 12 of the verse list, anchors before place 10 are
          // passed.
          const int64_t to = mv.before(h.Verse(), n);
          while (cur(anchor) && cur(anchor)->Verse() < to) ++at[anchor];
          done = true;
        }
      } else if (h.hit.article > a.hit.article) {
        const int32_t to = w.before(h.hit.article, h.hit.offset, n);
        while (cur(anchor) && before(cur(anchor)->hit, h.hit.article, to)) ++at[anchor];
        done = true;
      } else if (h.hit.offset > e) {
        const int32_t to = w.before(a.hit.article, h.hit.offset, n);
        while (cur(anchor) && before(cur(anchor)->hit, a.hit.article, to)) ++at[anchor];
        done = true;
      }
    }
    // Reached when each partner operand has its current hit between s and e. In "a x b" with
    // WITHIN 2 the anchor a at 0 has a window up to 4, b lies at 4, and both are given.
    if (!done) emitAround(a);
  }
  return out;
}

// Random texts of a few letters and hits at their words; verses climb with
// the words, from near the start or near the end of the versification.
struct RandomQuery {
  std::map<int32_t, std::string> texts;
  std::vector<Hits> operands;
};

RandomQuery randomQuery(std::mt19937& rng, size_t operands, const ModelVerses& mv) {
  RandomQuery q;
  q.operands.resize(operands);
  const bool nearStart = rng() % 2 == 0;
  // Starting near either end makes the windows run into the first or last verse, where the model
  // has its limits. The subtraction needs a list of at least 40 verses, which the test asserts
  // beforehand.
  size_t verseIndex = nearStart ? rng() % 3 : mv.all.size() - 40 + rng() % 3;
  const int32_t articles = 1 + static_cast<int32_t>(rng() % 4);
  const char letters[] = "abcx";
  for (int32_t article = 0; article < articles; ++article) {
    std::string text;
    const int words = 3 + static_cast<int>(rng() % 14);
    for (int k = 0; k < words; ++k) {
      if (!text.empty()) text += std::string(1 + rng() % 2, ' ');
      const auto start = static_cast<int32_t>(text.size());
      // Draws one letter more than there are operands. That extra letter, c for two operands and x
      // for three, belongs to no operand and fills the gaps between hits.
      const char letter = letters[rng() % (operands + 1)];
      const int length = 1 + static_cast<int>(rng() % 3);
      text += std::string(static_cast<size_t>(length), letter);
      // About every third word starts a new verse. The index is not reset between articles, so
      // verses never fall, and each operand's hits are sorted by place and by verse alike.
      if (rng() % 3 == 0) verseIndex = std::min(verseIndex + 1, mv.all.size() - 1);
      const size_t which = static_cast<size_t>(letter - 'a');
      if (which < operands) {
        q.operands[which].push_back(verseHit(article, start, length, mv.all[verseIndex]));
      }
    }
    q.texts[article] = text;
  }
  return q;
}

WordHits spans(const Hits& hits) {
  WordHits out;
  for (const auto& h : hits) out.push_back(h.hit);
  return out;
}

TEST_F(ProximityTest, RandomStreamsAgainstTheModel) {
  // A fixed seed gives the same queries in every run, so a failing round can be repeated from its
  // number.
  std::mt19937 rng(156);
  const ModelVerses mv(refs::TheRefMaps().FindMap());
  ASSERT_GT(mv.all.size(), 100u);
  const ModelWords model{words};
  const Prox all[] = {Prox::AfterWord, Prox::BeforeWord, Prox::WithinWord,
                      Prox::AfterVerse, Prox::BeforeVerse, Prox::WithinVerse};
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    const Prox op = all[round % 6];
    const bool within = op == Prox::WithinWord || op == Prox::WithinVerse;
    const size_t count = within ? 2 + rng() % 2 : 2;
    RandomQuery q = randomQuery(rng, count, mv);
    words.articles = q.texts;
    words.failing.clear();
    if (rng() % 8 == 0) words.failing.insert(0);
    const auto n = static_cast<int32_t>(1 + rng() % 5);
    const bool verses = byVerses(op);

    Hits expected;
    if (within) {
      // The model takes its anchor from the end of the list, so the operands are turned round.
      std::vector<Hits> ops(q.operands.rbegin(), q.operands.rend());  // the anchor, the first operand, last
      expected = modelWithin(ops, n, verses, model, mv);
    } else {
      const bool isBefore = op == Prox::BeforeWord || op == Prox::BeforeVerse;
      const Hits& first = q.operands[0];
      const Hits& second = q.operands[1];
      // The model wants the later word as its anchor. For BEFORE that is the second operand, so
      // the two change places.
      expected = isBefore ? modelAfterBefore(second, first, n, true, verses, model, mv)
                          : modelAfterBefore(first, second, n, false, verses, model, mv);
    }
    found += expected.empty() ? 0 : 1;

    std::vector<WordHits> wordInput;
    for (const auto& operand : q.operands) wordInput.push_back(spans(operand));
    vestamar::test::RecordedAssertions assertions;  // failed loads
    for (bool prepare : {true, false}) {
      SCOPED_TRACE(std::string(proxName(op)) + " " + std::to_string(n) + " round " + std::to_string(round) +
                   (prepare ? " prepared" : " unprepared"));
      // Verse hits go to all six operators, including those that count words, because a verse hit
      // also carries its article and offset.
      Evaluation asVerses = run(op, n, {}, q.operands, prepare);
      EXPECT_EQ(asVerses.result, 0);
      EXPECT_EQ(asVerses.verses, expected);
      // Operators that count verses give no word hits, so only the others are run a second time on
      // plain word streams.
      if (!verses) {
        Evaluation asWords = run(op, n, wordInput, {}, prepare);
        EXPECT_EQ(asWords.result, 0);
        EXPECT_EQ(asWords.words, spans(expected));
      }
    }
  }
  // Guards against a test that passes because almost every query finds nothing on both sides.
  EXPECT_GT(found, 100);
}

}  // namespace
}  // namespace KardoRes::testing
