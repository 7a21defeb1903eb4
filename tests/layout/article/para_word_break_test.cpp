// Word and line breaks of paragraphs and paragraph lists: the break record
// that ICU's iterators and the paragraph's own adjustments give, and the word
// operations over it.
#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "core/icu/word_break_iterator.h"
#include "fixed_runs.h"
#include "layout/article/paragraph_info.h"
#include "layout/format/language_list_once.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "support/english_default_locale.h"
#include "text/language_file_fixture.h"
#include "text/lstring/lstring.h"

namespace para_word_break_test {

using layout_testing::FixedPara;

// Text puts these numbers on runs and SetUp puts the same two in the language table, so a test
// that uses a further language needs a record for it there.
constexpr int kEnglish = 1033;
constexpr int kSwedish = 1053;

// The run has no format, and its length is passed explicitly, so the text need not end at the
// first zero unit.
std::unique_ptr<CCharRun> Text(const std::u16string& text, int language = kEnglish, std::uint16_t flags = 0) {
  return std::make_unique<CCharRun>(language, text.data(), static_cast<int>(text.size()), nullptr, flags, 0, 0);
}

// A paragraph of the given runs and its end.
struct Para : FixedPara {
  // Takes over the run and returns the paragraph, so calls can be chained in text order. Done
  // comes last, because it appends the end run, which takes one position of its own.
  Para& With(std::unique_ptr<CRun> run) {
    Add(std::move(run));
    return *this;
  }
  Para& Words(const std::u16string& text, int language = kEnglish) { return With(Text(text, language)); }
  Para& Done() {
    End();
    return *this;
  }
  // ParseLoadAt has to come first: the record pointer is null until the breaks have been worked
  // out. The loop is bounded by the record's own unit count and not by the paragraph length, as
  // the two can differ.
  std::set<std::int32_t> Bits(ParaBreakSet set) {
    ParseLoadAt();
    std::set<std::int32_t> out;
    const ParaBreakRecord& record = *GetBreakInfo();
    for (std::uint32_t i = 0; i < record.unitCount; ++i) {
      if (record.bitSets[set][i]) out.insert(static_cast<std::int32_t>(i));
    }
    return out;
  }
  // Both ends start at 7 so that a call that leaves them untouched is noticed. A position outside
  // any word gives -1 for both.
  std::pair<std::int32_t, std::int32_t> WordAt(std::int32_t p) {
    std::int32_t s = 7;
    std::int32_t e = 7;
    FindWordAt(p, s, e);
    return {s, e};
  }
};

// Turns each UTF-16 unit into one byte, so it is right for ASCII text only.
std::string Utf8(const CLString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text.GetAt(i));
  return out;
}

// English and Swedish in the language table and the language list.
class ParaWordBreak : public langtest::LanguageFileTest {
 protected:
  // The contents must be installed before load() reads them, and the language list is filled last,
  // from the loaded system.
  void SetUp() override {
    vestamar::test::LanguageFileContents contents;
    contents.languages.push_back(langtest::Record(kEnglish, kEnglish, "English"));
    contents.languages.push_back(langtest::Record(kSwedish, kSwedish, "Swedish"));
    install(contents);
    load();
    layout_testing::LoadLanguageListOnce(system_);
  }

  // As a member it is in place before SetUp runs and stays until the test is over.
  vestamar::test::EnglishDefaultLocale locale_;
};

// A zero width space joins a word only when letters stand on both sides. In "ab", U+200B, "cd" all
// five units form the word 0 to 5, but after the comma the word starts behind it, at 4. Word ends
// are exclusive.
TEST_F(ParaWordBreak, ZeroWidthSpaceInsideAWordKeepsItWhole) {
  struct Case {
    const char* name;
    std::u16string text;
    std::int32_t at;
    std::pair<std::int32_t, std::int32_t> word;
  };
  for (const Case& c : {Case{"zero width space", u"ab\u200Bcd", 0, {0, 5}},
                        Case{"zero width space, second half", u"ab\u200Bcd", 4, {0, 5}},
                        Case{"space", u"ab cd", 0, {0, 2}},
                        Case{"space, second half", u"ab cd", 4, {3, 5}},
                        Case{"zero width space after punctuation", u"ab,\u200Bcd", 4, {4, 6}},
                        Case{"on the space", u"ab cd", 2, {-1, -1}}}) {
    Para para;
    para.Words(c.text).Done();
    EXPECT_EQ(c.word, para.WordAt(c.at)) << c.name;
  }
  // The paragraph's text is not changed by the pass.
  Para para;
  para.Words(u"ab\u200Bcd").Done();
  ParagraphInfoRequest info;
  info.mask = ParagraphInfoRequest::kText;
  para.GetParagraphInfo(info);
  // The sixth unit is the end run, which reads as a space.
  EXPECT_EQ(u"ab\u200Bcd ", info.text.substr(0, 6));
}

// The expected breaks are taken from ICU when the test runs, so they follow the rules of the ICU
// library in use.
TEST_F(ParaWordBreak, DashBetweenNumbersBreaksAsAHyphen) {
  Para para;
  para.Words(u"a 3\u20135 b").Done();
  // What ICU's line rules give for a hyphen-minus between the numbers.
  const icu::UnicodeString hyphen(u"a 3-5 b ");
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> lines(icu::BreakIterator::createLineInstance(icu::Locale("en", "US"), status));
  ASSERT_TRUE(U_SUCCESS(status));
  lines->setText(hyphen);
  // The start and the end run's position, 7, are always in the set. next() never reports 0, and
  // the boundary at the string's full length, 8, lies past the last position and is dropped in the
  // loop.
  std::set<std::int32_t> expected{0, hyphen.length() - 1};
  for (std::int32_t b = lines->next(); b != icu::BreakIterator::DONE; b = lines->next()) {
    if (b < hyphen.length()) expected.insert(b);
  }
  EXPECT_EQ(expected, para.Bits(kLineBreakSet));
  EXPECT_EQ(0u, para.Bits(kLineBreakSet).count(4)) << "an en dash would break after itself";

  ParagraphInfoRequest info;
  info.mask = ParagraphInfoRequest::kText;
  para.GetParagraphInfo(info);
  // The dash is treated as a hyphen for finding breaks only; the text handed out still has the en
  // dash.
  EXPECT_EQ(u'\u2013', info.text[3]);
}

// The picture takes a single position, 3, and counts as the word 3 to 4. Moving on from "ab"
// therefore stops at it before it reaches "cd".
TEST_F(ParaWordBreak, PictureIsAWordOfItsOwn) {
  Para para;
  para.Words(u"ab ").With(std::make_unique<CHGraphRun>("picture", 1, nullptr)).Words(u" cd").Done();
  EXPECT_EQ(std::make_pair(3, 4), para.WordAt(3));
  std::int32_t s = -1;
  std::int32_t e = -1;
  para.GetNextWord(0, s, e, nullptr);
  EXPECT_EQ(std::make_pair(3, 4), std::make_pair(s, e));
}

TEST_F(ParaWordBreak, NoLineBreakInsideAnInterlinearStack) {
  Para para;
  auto stack = std::make_unique<CInterlinearRun>(nullptr, CInterlinearRun::kSegmentType);
  stack->InitFromRun(Text(u"x y"));
  para.Words(u"abcdefghi ").With(std::move(stack)).Words(u" k").Done();
  // The positions below rest on this count: the stack fills 10 to 12, the space after it is 13 and
  // "k" is 14.
  ASSERT_EQ(3, para.GetRun(1)->GetPositionCount());
  const std::set<std::int32_t> lines = para.Bits(kLineBreakSet);
  EXPECT_EQ(1u, lines.count(10));
  EXPECT_EQ(0u, lines.count(11));
  // Position 12 follows the space in "x y", where plain text could break. Lines may break before
  // the stack and after it, but not within it.
  EXPECT_EQ(0u, lines.count(12));
  EXPECT_EQ(1u, lines.count(14));
  // The stack's first line reads as words.
  EXPECT_EQ(std::make_pair(10, 11), para.WordAt(10));
  EXPECT_EQ(std::make_pair(12, 13), para.WordAt(12));
}

// The starts are 0, 3 and 7, and the end run is at 16. These operations give a start alone, or -1
// when there is none in that direction. A position below 0 means the beginning for a forward
// search and the end for a backward one.
TEST_F(ParaWordBreak, SimpleOperationsAtTheEnds) {
  Para para;
  para.Words(u"In the beginning").Done();
  const std::int32_t last = para.m_nLength - 1;
  EXPECT_EQ(-1, para.GetStartOfPrevWordSimple(0));
  EXPECT_EQ(-1, para.GetStartOfNextWordSimple(last));
  EXPECT_EQ(3, para.GetStartOfNextWordSimple(0));
  EXPECT_EQ(0, para.GetStartOfNextWordSimple(-1)) << "from 0 when below 0";
  EXPECT_EQ(7, para.GetStartOfPrevWordSimple(10));
  EXPECT_EQ(0, para.GetStartOfPrevWordSimple(2)) << "0 when none down to 1";
  EXPECT_EQ(7, para.GetStartOfPrevWordSimple(-1)) << "the end when below 0";

  struct Stretch {
    std::int32_t at;
    std::int32_t start;
    std::int32_t end;
  };
  // A stretch runs from one start to the next, so it takes in the space after the word: position 4
  // gives 3 to 7, where the word "the" itself is 3 to 6. The last stretch stops at the end run.
  for (const Stretch& c : {Stretch{0, 0, 3}, Stretch{4, 3, 7}, Stretch{-5, 0, 3}, Stretch{10, 7, 16}}) {
    std::int32_t s = -9;
    std::int32_t e = -9;
    para.ParseWordBreakSimple(c.at, s, e);
    EXPECT_EQ(std::make_pair(c.start, c.end), std::make_pair(s, e)) << c.at;
  }
}

// The words are 0 to 2, 3 to 6, 7 to 16 and 18 to 21, and run borders do not matter to them. The
// word that holds the starting position is passed over in both directions: from 4, inside "the",
// the next is "beginning" and the previous is "In". From -1 the moves give the first word and the
// last.
TEST_F(ParaWordBreak, WordMovesAndWordText) {
  Para para;
  para.Words(u"In the ").Words(u"beginning, God").Done();
  struct Move {
    std::int32_t from;
    std::pair<std::int32_t, std::int32_t> next;
    std::pair<std::int32_t, std::int32_t> previous;
  };
  for (const Move& c : {Move{-1, {0, 2}, {18, 21}}, Move{0, {3, 6}, {-1, -1}}, Move{4, {7, 16}, {0, 2}},
                        Move{8, {18, 21}, {3, 6}}, Move{17, {18, 21}, {7, 16}}, Move{18, {-1, -1}, {7, 16}},
                        Move{99, {-1, -1}, {18, 21}}}) {
    std::int32_t s = 7;
    std::int32_t e = 7;
    CLString text;
    para.GetNextWord(c.from, s, e, &text);
    EXPECT_EQ(c.next, std::make_pair(s, e)) << "next from " << c.from;
    para.GetPrevWord(c.from, s, e);
    EXPECT_EQ(c.previous, std::make_pair(s, e)) << "previous from " << c.from;
  }
  std::int32_t s = -1;
  std::int32_t e = -1;
  CLString text;
  para.GetNextWord(4, s, e, &text);
  EXPECT_EQ("beginning", Utf8(text));
  para.GetStartOfNextWord(4, s);
  EXPECT_EQ(7, s);
  para.GetStartOfPrevWord(4, s);
  EXPECT_EQ(0, s);
  EXPECT_TRUE(para.GetWordAt(8, s, e, true));
  EXPECT_EQ(std::make_pair(7, 16), std::make_pair(s, e));
}

TEST_F(ParaWordBreak, ParagraphWithoutWords) {
  Para para;
  para.Words(u", ; -- !").Done();
  std::int32_t s = 5;
  std::int32_t e = 5;
  // Filled beforehand to show that a search without a result also empties the text.
  CLString text(u"left over");
  para.GetNextWord(-1, s, e, &text);
  EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(s, e));
  EXPECT_TRUE(text.IsEmpty());
  para.GetPrevWord(-1, s, e);
  EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(s, e));
  EXPECT_TRUE(para.Bits(kInWordSet).empty());
}

// Each stretch of one language is broken by its own rules. The English "EU:n" falls into 0 to 2
// and 3 to 4, while the Swedish one, starting at 5, stays whole up to 9.
TEST_F(ParaWordBreak, EachLanguageBreaksInItsLocale) {
  // Swedish keeps a colon inside a word; English does not.
  Para para;
  para.Words(u"EU:n ", kEnglish).Words(u"EU:n", kSwedish).Done();
  EXPECT_EQ(std::make_pair(0, 2), para.WordAt(0));
  EXPECT_EQ(std::make_pair(3, 4), para.WordAt(3));
  EXPECT_EQ(std::make_pair(5, 9), para.WordAt(5));
  EXPECT_EQ(std::make_pair(5, 9), para.WordAt(8));

  ParagraphInfoRequest info;
  info.mask = ParagraphInfoRequest::kLanguageChanges;
  para.GetParagraphInfo(info);
  ASSERT_EQ(2u, info.languageChanges.size());
  EXPECT_EQ(5, info.languageChanges[1].position);
  EXPECT_EQ(kSwedish, info.languageChanges[1].language);
}

// The raw positions are 0 and 1 for the fixed run, 2 and 3 for the hidden text, 4 for the break
// split off "ab", 5 and 6 for its letters, and 7 for the end.
TEST_F(ParaWordBreak, ParagraphInformationByMask) {
  Para para;
  para.With(std::make_unique<layout_testing::FixedRun>(2, 20, 10));
  auto hidden = Text(u"xy");
  hidden->SetStateHidden(true);
  para.With(std::move(hidden));
  auto broken = Text(u"ab", kSwedish, CRun::kLineBreak);
  broken->SetFields(0x4);
  para.With(std::move(broken)).Done();
  ASSERT_EQ(8, para.m_nLength);

  ParagraphInfoRequest info;
  info.mask = ParagraphInfoRequest::kText | ParagraphInfoRequest::kRawPositions | ParagraphInfoRequest::kFields |
              ParagraphInfoRequest::kLanguages | ParagraphInfoRequest::kLanguageChanges |
              ParagraphInfoRequest::kSkipHidden;
  // The return value is the full length, 8, even though skipping the hidden run leaves only 6
  // units in the output.
  EXPECT_EQ(8, para.GetParagraphInfo(info));
  EXPECT_EQ(6, info.textCount);
  // The fixed run, the break and the end all read as spaces. A closing zero unit follows the 6
  // counted ones, so the literal needs its length of 7 spelled out.
  EXPECT_EQ(std::u16string(u"   ab \0", 7), info.text);
  EXPECT_EQ((std::vector<std::int32_t>{0, 1, 4, 5, 6, 7}), info.rawPositions);
  EXPECT_EQ((std::vector<std::uint32_t>{0, 0, 4, 4, 4, 0}), info.fields);
  // The end run takes the language of the text before it, but not its fields, which are 0 there.
  EXPECT_EQ((std::vector<std::uint16_t>{0, 0, kSwedish, kSwedish, kSwedish, kSwedish}), info.languages);
  ASSERT_EQ(2u, info.languageChanges.size());
  EXPECT_EQ(0, info.languageChanges[0].language) << "a non-text run first";
  // Change positions count the units given out, not raw ones: the Swedish text starts at raw
  // position 4, which is the third unit left once the hidden run is skipped.
  EXPECT_EQ(2, info.languageChanges[1].position);
}

TEST_F(ParaWordBreak, TextBreakRequestOnlyLogs) {
  Para para;
  para.Words(u"one two").Done();
  ParagraphInfoRequest info;
  info.mask = ParagraphInfoRequest::kTextBreaks;
  // The capture has to start before the request, as the message goes to standard output during the
  // call.
  testing::internal::CaptureStdout();
  EXPECT_EQ(8, para.GetParagraphInfo(info));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, log.find("ParagraphInfo Text Break info not implemented.\n")) << log;
  EXPECT_TRUE(info.text.empty());
  EXPECT_TRUE(info.languageChanges.empty());
}

TEST_F(ParaWordBreak, RunsLongerThanTheStoredLengthStayInsideTheRecord) {
  Para para;
  para.Words(u"alpha beta gamma").Done();
  para.m_nLength = 3;  // as a damaged record may say
  testing::internal::CaptureStdout();
  para.ParseLoadAt();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, log.find("nRunning+nLen is greater than CPara's length (0+16 > 3)")) << log;
  ASSERT_NE(nullptr, para.GetBreakInfo());
  // The record is sized by the runs, 16 units and the end run, and not by the stored length of 3.
  // Word lookups at 12 and 8 therefore still work.
  EXPECT_EQ(17u, para.GetBreakInfo()->unitCount);
  EXPECT_EQ(std::make_pair(11, 16), para.WordAt(12));
  std::int32_t s = -1;
  std::int32_t e = -1;
  CLString text;
  para.GetNextWord(8, s, e, &text);
  EXPECT_EQ("gamma", Utf8(text));
  para.ParseWordBreakSimple(2, s, e);
  // The simple operations go by the stored length instead. With a length of 3, position 2 is the
  // last one, so nothing follows it.
  EXPECT_EQ(-1, para.GetStartOfNextWordSimple(2));
  EXPECT_EQ(0, para.GetStartOfPrevWordSimple(2));
}

TEST_F(ParaWordBreak, ChangesOfRunsDropTheRecord) {
  Para para;
  para.Words(u"one").Done();
  para.ParseLoadAt();
  ASSERT_NE(nullptr, para.GetBreakInfo());
  // Index -1 puts the run in front here, which moves "one" from 0 to 5. The old record would give
  // wrong words after that, so it is dropped, and the lookup below builds a new one by itself.
  para.AddRun(-1, Text(u"zero "), true);
  EXPECT_EQ(nullptr, para.GetBreakInfo());
  EXPECT_EQ(std::make_pair(5, 8), para.WordAt(6));
}

// Three paragraphs "one", "two!" and "three" read into a body list.
struct ThreeParas : layout_testing::ArticleFixture {
  ThreeParas() {
    vestamar::test::ArticleSpec spec;
    spec.body = layout_testing::ListOf({layout_testing::TextParagraph({u"one"}), layout_testing::TextParagraph({u"two!"}),
                                        layout_testing::TextParagraph({u"three"})});
    Load(article, vestamar::test::articleRecord(spec));
  }
  // The list belongs to the article, so the reference is good only as long as the fixture lives.
  CParaList& body() { return *article.GetBodyParaList(); }
  CArticle article;
};

TEST(ParaListWordBreak, ListPositionsCrossParagraphs) {
  vestamar::test::EnglishDefaultLocale locale;
  ThreeParas fixture;
  CParaList& body = fixture.body();
  ASSERT_EQ(3u, body.GetCount());
  // Paragraphs at 0 (4 positions), 4 (5) and 9 (6).
  EXPECT_EQ(3, body.GetStartOfNextWordSimple(0)) << "the end mark of the first";
  EXPECT_EQ(4, body.GetStartOfNextWordSimple(3)) << "the next paragraph's start";
  EXPECT_EQ(8, body.GetStartOfNextWordSimple(4));
  EXPECT_EQ(9, body.GetStartOfNextWordSimple(8));
  EXPECT_EQ(-1, body.GetStartOfNextWordSimple(14));
  EXPECT_EQ(-1, body.GetStartOfNextWordSimple(99));
  EXPECT_EQ(4, body.GetStartOfPrevWordSimple(9)) << "the previous paragraph's last";
  EXPECT_EQ(-1, body.GetStartOfPrevWordSimple(0));
  EXPECT_EQ(9, body.GetStartOfPrevWordSimple(-1));

  std::int32_t s = -1;
  std::int32_t e = -1;
  // The list finds the paragraph that holds the position, asks it with a local one and adds the
  // start back: 10 is position 1 of the third paragraph, whose stretch 0 to 5 becomes 9 to 14. A
  // position past the last paragraph gives 0 and 0, not -1.
  body.ParseWordBreakSimple(10, s, e);
  EXPECT_EQ(std::make_pair(9, 14), std::make_pair(s, e));
  body.ParseWordBreakSimple(99, s, e);
  EXPECT_EQ(std::make_pair(0, 0), std::make_pair(s, e));
}

}  // namespace para_word_break_test
