// Paragraph list layout, drawing, inversion, format changes, look-ups,
// points, positions and word steps over fixed-size paragraphs on the
// recording backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "article_fixture.h"
#include "fixed_runs.h"
#include "layout/format/format_change.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "refs/ref/ext_ref.h"
#include "support/english_default_locale.h"

namespace para_list_test {

using layout_testing::FixedPara;

// A fixed paragraph that records what the list asks of it and answers the
// look-ups it is told to.
struct SpyPara : FixedPara {
  // The request is logged before the base class does its own inversion, so a test sees the range
  // the list passed in paragraph positions, and the drawing still happens.
  void Invert(CDC* dc, std::int32_t start, std::int32_t end, const CRect* clip, bool index) override {
    calls.push_back("invert " + std::to_string(start) + " " + std::to_string(end) + (index ? " index" : ""));
    FixedPara::Invert(dc, start, end, clip, index);
  }
  // The base class is not called, so no run is changed. The paragraph only logs its range and
  // leaves the dirty flag that the test chose, which the list can read afterwards.
  void ApplyFormat(CDC*, std::int32_t start, std::int32_t end, const CFormatChange&) override {
    calls.push_back("format " + std::to_string(start) + " " + std::to_string(end));
    m_bDirtyB = dirtyOnFormat;
  }
  // Logs the pass and whether a reference still came with the call. Each pass has its own answer,
  // so a test can let a paragraph match in the second pass only.
  std::int32_t FindReference(const refs::CExtRef* reference, bool, bool firstPass) override {
    calls.push_back(std::string(firstPass ? "first " : "second ") + (reference != nullptr ? "ref" : "null"));
    return firstPass ? firstAnswer : secondAnswer;
  }
  std::int32_t FindAnchor(const char* name) override { return std::string(name) == anchor ? anchorAt : -1; }
  CHotSpot* HotSpotFromPoint(CDC*, std::int32_t x, std::int32_t y) override {
    calls.push_back("hot spot " + std::to_string(x) + " " + std::to_string(y));
    return &spot;
  }

  std::vector<std::string> calls;
  std::int32_t firstAnswer = -1;
  std::int32_t secondAnswer = -1;
  std::string anchor;
  std::int32_t anchorAt = -1;
  // Copied into m_bDirtyB at each ApplyFormat, so 0 stands for a format change that left the
  // paragraph as it was.
  std::uint8_t dirtyOnFormat = 0;
  CHotSpot spot;
};

// One list on a recording view. The members are built in the order they are declared: dc comes
// from installing the view, so the view has to exist first. The list comes after both and is
// destroyed before them.
struct ParaListTest : ::testing::Test {
  // A paragraph of boxes of the given position counts, 30 units wide and 20
  // high each, and its end mark.
  SpyPara& Add(CParaList& list, const std::vector<std::int32_t>& boxes) {
    // The boxes and the end mark go in before Append, because the list adds the paragraph's length
    // to its own total as it takes it. The reference is taken before the move and stays good while
    // the list keeps the paragraph.
    auto para = std::make_unique<SpyPara>();
    for (const std::int32_t length : boxes) para->Box(length, 30);
    para->End();
    SpyPara& out = *para;
    list.Append(std::move(para));
    return out;
  }
  // Paragraphs of 4, 6 and 1 positions at 0, 4 and 10; one line each at
  // width 200: 20 high, and 12 for the end mark alone.
  void ThreeParas() {
    a = &Add(list, {3});
    b = &Add(list, {2, 3});
    c = &Add(list, {});
  }
  // Reading the calls also clears them, so each use returns only what was recorded since the last
  // one.
  std::string Calls() {
    std::string out;
    for (const std::string& call : view.calls()) out += call + "\n";
    view.clearCalls();
    return out;
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
  CParaList list;
  // Borrowed pointers into the list, null until a test adds its paragraphs. The list frees what
  // they point to.
  SpyPara* a = nullptr;
  SpyPara* b = nullptr;
  SpyPara* c = nullptr;
};

TEST_F(ParaListTest, LayoutTotalsAndLimits) {
  // Width 0 changes nothing.
  ThreeParas();
  // Made-up totals that no layout of these paragraphs gives, so any write by the call at width 0
  // would show.
  list.m_nLength = 7;
  list.m_nHeight = 9;
  EXPECT_TRUE(list.Layout(dc, 0, 0));
  EXPECT_EQ(7, list.m_nLength);
  EXPECT_EQ(9, list.m_nHeight);
  EXPECT_EQ(0, list.m_nWidth);

  ASSERT_TRUE(list.Layout(dc, 200, 0));
  // 20 for a, 20 for b and 12 for the end mark of c make 52.
  EXPECT_EQ(52, list.m_nHeight);
  EXPECT_EQ(10, list.m_nLength) << "11 positions less the last end";
  EXPECT_EQ(200, list.m_nWidth);

  // Without paragraphs there is no last end to take off, so the length has to stay 0 and not
  // become -1.
  CParaList empty;
  EXPECT_TRUE(empty.Layout(dc, 200, 0));
  EXPECT_EQ(0, empty.m_nLength);
  EXPECT_EQ(0, empty.m_nHeight);

  CParaList one;
  Add(one, {});
  // Append has already counted the end mark as one position. Layout then leaves the last end out
  // of the total, which brings the length from 1 to 0.
  ASSERT_EQ(1, one.m_nLength);
  EXPECT_TRUE(one.Layout(dc, 200, 0));
  EXPECT_EQ(0, one.m_nLength);
}

TEST_F(ParaListTest, HeightLimitStopsAfterTheParagraphThatPassesIt) {
  ThreeParas();
  // The limit is compared after a whole paragraph: a is 20 high, which passes 1, so layout stops
  // there and returns false. The length is then all 4 positions of a, with no end taken off, since
  // that belongs to a finished layout.
  EXPECT_FALSE(list.Layout(dc, 200, 1));
  EXPECT_EQ(20, list.m_nHeight);
  EXPECT_EQ(4, list.m_nLength) << "the totals stay partial";
  EXPECT_EQ(0, b->m_nLayoutWidth) << "later paragraphs are not laid out";
  // A limit the whole list fits in.
  EXPECT_TRUE(list.Layout(dc, 200, 52));
}

TEST_F(ParaListTest, JoinedBordersAreMarkedAndCleared) {
  ThreeParas();
  const CBorder line(CBorder::kSingle, 20, 0);
  for (SpyPara* para : {a, b, c}) para->style.m_brLeft = line;
  // Set beforehand to show that layout clears a stale mark on the first paragraph and does not
  // just leave it alone.
  a->m_bJoinAbove = 1;
  ASSERT_TRUE(list.Layout(dc, 200, 0));
  EXPECT_EQ(0, a->m_bJoinAbove) << "the first paragraph joins nothing above";
  EXPECT_EQ(1, a->m_bJoinBelow);
  EXPECT_EQ(1, b->m_bJoinAbove);
  EXPECT_EQ(1, b->m_bJoinBelow);
  EXPECT_EQ(1, c->m_bJoinAbove);

  // Different borders clear both marks.
  c->style.m_brLeft = CBorder(CBorder::kDouble, 20, 0);
  // Joining is decided anew at each layout. The marks between b and c were 1 after the layout
  // above and have to go back to 0 on both sides of the pair.
  ASSERT_TRUE(list.Layout(dc, 200, 0));
  EXPECT_EQ(0, b->m_bJoinBelow);
  EXPECT_EQ(0, c->m_bJoinAbove);

  // A top border that the next paragraph lacks keeps the mark below as it was.
  b->style.m_brTop = line;
  b->style.m_brBottom = line;
  c->style = b->style;
  c->style.m_brTop = CBorder();
  b->m_bJoinBelow = 0;
  // The borders still compare as the same although c has no top border, so the result below comes
  // from the top border alone and not from a mismatch.
  ASSERT_TRUE(b->style.HasSameBorders(c->style));
  ASSERT_TRUE(list.Layout(dc, 200, 0));
  // The two marks of a pair can differ: c is marked as joined above while b keeps the 0 it had
  // before the layout.
  EXPECT_EQ(1, c->m_bJoinAbove);
  EXPECT_EQ(0, b->m_bJoinBelow);
}

TEST_F(ParaListTest, ParagraphLookUps) {
  ThreeParas();
  ASSERT_TRUE(list.Layout(dc, 200, 0));
  struct Case {
    std::int32_t position;
    CPara* para;
    std::int32_t start;
  };
  // Positions outside the list go to the nearest paragraph: -3 to a, 11 and 500 to c. The end mark
  // belongs to its own paragraph, so 3 is still in a and 4 is the first position of b.
  for (const Case& k : {Case{-3, a, 0}, Case{0, a, 0}, Case{3, a, 0}, Case{4, b, 4}, Case{9, b, 4}, Case{10, c, 10},
                        Case{11, c, 10}, Case{500, c, 10}}) {
    // A value that is no valid start, so a look-up that failed to write its result would be
    // noticed.
    std::int32_t start = -9;
    EXPECT_EQ(k.para, list.GetParaAt(k.position, &start)) << k.position;
    EXPECT_EQ(k.start, start) << k.position;
  }
  FixedPara stranger;
  // The second argument is added to the result: b starts at 4, and 100 + 4 is 104. A paragraph
  // that is not in the list gives -1 whatever the offset.
  EXPECT_EQ(104, list.GetParaStart(b, 100, false));
  EXPECT_EQ(-1, list.GetParaStart(&stranger, 100, false));
  EXPECT_EQ(40, list.GetParaTop(c));
  // The search adds up heights until it meets the paragraph, so one that is never met leaves the
  // full 52. A caller can't tell this from a real top without checking that the paragraph is in
  // the list.
  EXPECT_EQ(52, list.GetParaTop(&stranger)) << "all heights";

  CParaList empty;
  std::int32_t start = -9;
  EXPECT_EQ(nullptr, empty.GetParaAt(3, &start));
  EXPECT_EQ(0, start);
  EXPECT_EQ(0, empty.GetParaTop(&stranger));
}

TEST_F(ParaListTest, PointsAndPositions) {
  CParaList empty;
  std::int32_t height = 0;
  // An empty list still gives a point and a height of 16. Position look-ups on it give 0, but the
  // variant that asks for text gives -1.
  EXPECT_EQ((CPoint{0, 0}), empty.PointFromPosition(dc, nullptr, 5, &height, true));
  EXPECT_EQ(16, height);
  EXPECT_EQ(0, empty.PositionFromPoint(dc, nullptr, 5, 5, nullptr));
  EXPECT_EQ(-1, empty.PositionFromPointInText(dc, nullptr, 5, 5, nullptr));

  ThreeParas();
  ASSERT_TRUE(list.Layout(dc, 200, 0));
  // The second box of b starts at position 6, 30 units in, on the second line.
  EXPECT_EQ((CPoint{30, 20}), list.PointFromPosition(dc, nullptr, 6, &height, true));
  EXPECT_EQ(20, height);
  // Measured from the first paragraph given; above it (0, -1).
  EXPECT_EQ((CPoint{30, 0}), list.PointFromPosition(dc, b, 6, &height, true));
  EXPECT_EQ((CPoint{0, -1}), list.PointFromPosition(dc, b, 2, &height, true));
  // Past the end the last paragraph answers for its end.
  EXPECT_EQ(c->PointFromPosition(dc, 1, &height, true).x, list.PointFromPosition(dc, nullptr, 99, &height, true).x);

  bool atEnd = false;
  // y 25 is 5 units into b, and x 31 is just past its first box of 30. That is 2 positions into a
  // paragraph that starts at 4, so 6.
  EXPECT_EQ(6, list.PositionFromPoint(dc, nullptr, 31, 25, &atEnd));
  EXPECT_EQ(6, list.PositionFromPoint(dc, b, 31, 5, &atEnd));
  EXPECT_EQ(4, list.PositionFromPoint(dc, nullptr, -50, 25, &atEnd)) << "x below 0 counts as 0";
  // Below the last line the answer is 11 - 1 = 10, the end mark of c, while the in-text variant
  // next to it reports a miss with -1.
  EXPECT_EQ(10, list.PositionFromPoint(dc, nullptr, 5, 500, &atEnd)) << "the sum less 1 below the list";
  EXPECT_EQ(-1, list.PositionFromPointInText(dc, nullptr, 5, 500, nullptr));

  // Position 10 is the last end and is part of the round trip. Positions 3 and 9, the ends of a
  // and b, have to come back as themselves and not as the start of the next paragraph.
  for (std::int32_t p = 0; p <= 10; ++p) {
    const CPoint point = list.PointFromPosition(dc, nullptr, p, &height, true);
    EXPECT_EQ(p, list.PositionFromPoint(dc, nullptr, point.x, point.y, &atEnd)) << p;
  }
}

TEST_F(ParaListTest, HotSpotsNeedLinksAndAPositiveX) {
  ThreeParas();
  ASSERT_TRUE(list.Layout(dc, 200, 0));
  EXPECT_EQ(nullptr, list.HotSpotFromPoint(dc, nullptr, 10, 25)) << "no links";
  b->m_bHasLinks = 1;
  // At x 0 the list answers by itself: the empty log of b shows that the paragraph was not asked,
  // even though it has links.
  EXPECT_EQ(nullptr, list.HotSpotFromPoint(dc, nullptr, 0, 25));
  EXPECT_TRUE(b->calls.empty());
  EXPECT_EQ(&b->spot, list.HotSpotFromPoint(dc, nullptr, 10, 25));
  // The paragraph gets the point in its own coordinates: y 25 less the 20 of a above it is 5.
  EXPECT_EQ(std::vector<std::string>{"hot spot 10 5"}, b->calls);
  EXPECT_EQ(nullptr, list.HotSpotFromPoint(dc, nullptr, 10, 900));
  // The paragraph under the point decides: y 5 falls in a, y 25 in b, which had its link flag set
  // above.
  EXPECT_FALSE(list.FindMarginReferences(nullptr, CPoint{5, 5}, nullptr, 0)) << "a has no links";
  EXPECT_TRUE(list.FindMarginReferences(nullptr, CPoint{5, 25}, nullptr, 0));
}

TEST_F(ParaListTest, InvertAndFormatOrderTheirRange) {
  ThreeParas();
  ASSERT_TRUE(list.Layout(dc, 200, 0));
  // Gathers the logs in list order and empties them, so each expectation sees only the call just
  // before it. Within one call it shows the split by paragraph, not the order in which the list
  // visited them.
  const auto drain = [&] {
    std::vector<std::string> all;
    for (SpyPara* para : {a, b, c}) {
      for (const std::string& call : para->calls) all.push_back(call);
      para->calls.clear();
    }
    return all;
  };
  list.Invert(dc, 5, 5, nullptr, false);
  EXPECT_TRUE(drain().empty());
  // The reversed range becomes 2 to 11 and is cut at the paragraph borders: 2 to 4 in a, all 6
  // positions of b, and the single position of c. The end 11 is one past the laid-out length of
  // 10, which is how the last end mark gets inverted too.
  list.Invert(dc, 11, 2, nullptr, false);
  EXPECT_EQ((std::vector<std::string>{"invert 2 4", "invert 0 6", "invert 0 1"}), drain());
  list.Invert(dc, 2, 5, nullptr, true);
  EXPECT_EQ((std::vector<std::string>{"invert 2 4 index", "invert 0 1 index"}), drain());

  CFormatChange change;
  list.ApplyFormat(dc, 3, 3, change);
  EXPECT_TRUE(drain().empty());
  b->dirtyOnFormat = 1;
  // The range 3 to 7 covers the end mark of a and the first 3 positions of b. It ends before c,
  // which gets no call.
  list.ApplyFormat(dc, 7, 3, change);
  EXPECT_EQ((std::vector<std::string>{"format 3 4", "format 0 3"}), drain());
  EXPECT_FALSE(list.m_bMarkup6);
  EXPECT_TRUE(list.m_bMarkup7);
}

TEST_F(ParaListTest, FindReferenceTakesTwoPassesAndMinusTwoStopsTheReference) {
  ThreeParas();
  const refs::CExtRef reference;
  // The first pass finds nothing in any paragraph, so a second one starts and b answers 2. The
  // result is a list position, 4 + 2 = 6.
  b->secondAnswer = 2;
  EXPECT_EQ(6, list.FindReference(&reference, true));
  EXPECT_EQ((std::vector<std::string>{"first ref", "second ref"}), b->calls);
  // Only the logs checked below are cleared; that of a keeps its older entries.
  b->calls.clear();
  c->calls.clear();

  // With the flag set, -2 from a makes the list go on with a null reference, for the rest of the
  // first pass and for the second pass as well. The paragraphs after a are still asked.
  a->firstAnswer = -2;
  b->secondAnswer = -1;
  EXPECT_EQ(-1, list.FindReference(&reference, true));
  EXPECT_EQ((std::vector<std::string>{"first null", "second null"}), b->calls);
  EXPECT_EQ((std::vector<std::string>{"first null", "second null"}), c->calls);
  b->calls.clear();
  // Without the flag, -2 is just not found.
  EXPECT_EQ(-1, list.FindReference(&reference, false));
  EXPECT_EQ((std::vector<std::string>{"first ref", "second ref"}), b->calls);
}

TEST_F(ParaListTest, RunsAndAnchorsInTheSecondParagraph) {
  ThreeParas();
  // The second box of b begins 2 positions into a paragraph that starts at 4. No layout is needed
  // for this, since the search uses positions only.
  EXPECT_EQ(6, list.FindRun(b->GetRun(1)));
  FixedPara stranger;
  layout_testing::FixedRun& lost = stranger.Box(1, 5);
  // A run that belongs to a paragraph outside the list is not found.
  EXPECT_EQ(-1, list.FindRun(&lost));
  b->anchor = "here";
  b->anchorAt = 3;
  EXPECT_EQ(7, list.FindAnchor("here"));
  EXPECT_EQ(-1, list.FindAnchor("there"));
}

TEST_F(ParaListTest, IndexMappingPastBothEnds) {
  a = &Add(list, {2});
  // Built by hand because Add makes boxes without state bits.
  auto inserted = std::make_unique<SpyPara>();
  inserted->Box(3, 30, 20, CRun::kNotIndexed | CRun::kInserted);
  inserted->Box(2, 30);
  inserted->End();
  b = inserted.get();
  list.Append(std::move(inserted));
  // Raw 0..2 | 3..8 (3..5 not indexed); index 0..2 | 3..5.
  ASSERT_EQ(9, list.m_nLength);
  struct Case {
    std::int32_t raw;
    std::int32_t index;
  };
  // Raw 3 and raw 6 both give index 3, because the 3 positions between them do not count. Below 0
  // the result is 0, and from raw 9 on it stays at 6, the number of index positions.
  for (const Case& k : {Case{-4, 0}, Case{1, 1}, Case{3, 3}, Case{6, 3}, Case{7, 4}, Case{8, 5}, Case{9, 6},
                        Case{500, 6}}) {
    EXPECT_EQ(k.index, list.NonIndexToIndex(k.raw)) << k.raw;
  }
  EXPECT_EQ(9, list.IndexToNonIndex(6, false)) << "the sum of the lengths";
  EXPECT_EQ(9, list.IndexToNonIndex(500, true));
  // Index 4 is index 1 of the second paragraph: raw 3 where it starts, 3 positions left out, and 1
  // more make 7.
  EXPECT_EQ(7, list.IndexToNonIndex(4, false));
}

// The lists' ownership under the sanitizers: a paragraph freed twice or
// never fails the run.
TEST_F(ParaListTest, TakingParagraphsKeepsOneOwner) {
  ThreeParas();  // `list` owns a, b and c

  // An empty list that borrows takes an owning list's paragraphs and frees them.
  {
    CParaList owning;
    Add(owning, {2});
    Add(owning, {1});
    CParaList taker(owning, nullptr, nullptr, true);
    // Emptying a borrowing list must not free anything, since the owning list still holds the same
    // two paragraphs and hands them over below.
    taker.DeleteParas(0, taker.GetCount());
    ASSERT_FALSE(taker.OwnsParas());
    EXPECT_TRUE(taker.TakeParas(owning, false));
    EXPECT_EQ(2u, taker.GetCount());
    // The source has to be left empty. If it kept its pointers, both lists would free the same
    // paragraphs when this block ends.
    EXPECT_EQ(0u, owning.GetCount());
    EXPECT_TRUE(taker.OwnsParas());
  }
  // An empty owning list that takes borrowed paragraphs does not free them.
  {
    CParaList borrowed(list, nullptr, nullptr, true);
    CParaList taker;
    EXPECT_TRUE(taker.TakeParas(borrowed, true));
    EXPECT_EQ(3u, taker.GetCount());
    EXPECT_FALSE(taker.OwnsParas());
  }
  // Lists that differ and are both filled do not join.
  {
    CParaList borrowed(list, nullptr, nullptr, true);
    CParaList owning;
    Add(owning, {4});
    // Ownership is held for a list as a whole, so one list can't mix borrowed and owned
    // paragraphs. The call is refused in both directions and has to leave both lists as they were.
    EXPECT_FALSE(owning.TakeParas(borrowed, false));
    EXPECT_FALSE(borrowed.TakeParas(owning, false));
    EXPECT_EQ(1u, owning.GetCount());
    EXPECT_EQ(3u, borrowed.GetCount());
  }
  // By now the borrowing lists are gone, and the paragraphs of the fixture's list have to be there
  // still.
  EXPECT_EQ(a, list.GetAt(0));
  EXPECT_EQ(3u, list.GetCount());
}

TEST_F(ParaListTest, DrawingFromAParagraphPlacesTheOnesAbove) {
  ThreeParas();
  ASSERT_TRUE(list.Layout(dc, 200, 0));
  Calls();
  // The origin is x less the shift, 10 - 4 = 6, and y itself. The skip of 5 does not move the
  // origin, only the lines: b is drawn at 95, a ends up one height of 20 above it at 75, and c 20
  // below it at 115.
  EXPECT_TRUE(list.Draw(dc, 10, 100, b, 5, 4, nullptr));
  EXPECT_EQ(6, list.m_nOriginX);
  EXPECT_EQ(100, list.m_nOriginY);
  // Paragraphs above the first given are placed with their lines, not drawn.
  ASSERT_EQ(1u, a->Line(0).m_nDrawX == 6 ? 1u : 0u);
  EXPECT_EQ(100 - 20 - 5, a->Line(0).m_nDrawY);
  EXPECT_EQ(95, b->Line(0).m_nDrawY) << "the skip is scrolled above y";
  EXPECT_EQ(115, c->Line(0).m_nDrawY);
  const std::string calls = Calls();
  // Found at index 0, so it is the very first call that Draw records.
  EXPECT_EQ(0u, calls.find("setTextAlign 66\n")) << calls;
  // The nesting pointers are in use only during a drawing. One left behind would dangle at the
  // next call.
  EXPECT_EQ(nullptr, list.m_pNesting);
  for (SpyPara* para : {a, b, c}) EXPECT_EQ(nullptr, para->m_pDrawNesting);

  // A first paragraph not in the list draws nothing.
  FixedPara stranger;
  // The result is true all the same, so it does not tell whether something was drawn.
  EXPECT_TRUE(list.Draw(dc, 10, 100, &stranger, 0, 0, nullptr));
  EXPECT_EQ(std::string::npos, Calls().find("drawRectangle"));
}

// Text paragraphs read from a record, for the word steps.
struct WordList : layout_testing::ArticleFixture {
  WordList() {
    vestamar::test::ArticleSpec spec;
    spec.body = layout_testing::ListOf({layout_testing::TextParagraph({u"in the"}),
                                        layout_testing::TextParagraph({u"..."}),
                                        layout_testing::TextParagraph({u"beginning god"})});
    Load(article, vestamar::test::articleRecord(spec));
  }
  CParaList& body() { return *article.GetBodyParaList(); }
  CArticle article;
};

TEST(ParaListWords, StepsCrossParagraphs) {
  // Declared before the fixture, so it is in place while the text is read and stepped through, and
  // goes away after it.
  vestamar::test::EnglishDefaultLocale locale;
  WordList fixture;
  CParaList& body = fixture.body();
  // Paragraphs at 0 (7 positions), 7 (4) and 11 (14).
  ASSERT_EQ(25, body.m_nLength);
  // The words start at 0 ("in"), 3 ("the"), 11 ("beginning") and 21 ("god"). After the last one
  // the step returns -1, which the counted moves below turn into an end of the list.
  EXPECT_EQ(3, body.GetStartOfNextWord(0));
  EXPECT_EQ(11, body.GetStartOfNextWord(3)) << "past a paragraph without words";
  EXPECT_EQ(21, body.GetStartOfNextWord(11));
  EXPECT_EQ(-1, body.GetStartOfNextWord(21));
  EXPECT_EQ(11, body.GetStartOfPrevWord(21));
  EXPECT_EQ(3, body.GetStartOfPrevWord(11)) << "back past a paragraph without words";
  // A negative position starts from the list's length: after reading the
  // sum of the lengths, which no paragraph holds, after layout the last end.
  EXPECT_EQ(21, body.GetStartOfPrevWord(-4));
  EXPECT_EQ(21, body.GetStartOfPrevWord(body.m_nLength));
  body.m_nLength = 24;  // as layout leaves it
  EXPECT_EQ(21, body.GetStartOfPrevWord(-4));

  EXPECT_EQ(5, body.MoveForwardWords(5, 0));
  EXPECT_EQ(5, body.MoveBackWords(5, 0));
  // Three steps go from 0 to 3, 11 and 21. A fourth finds no word, and the move then ends at the
  // list's length, here the 24 set above. Going back, running out of words ends at 0.
  EXPECT_EQ(21, body.MoveForwardWords(0, 3));
  EXPECT_EQ(body.m_nLength, body.MoveForwardWords(0, 4)) << "no fourth word";
  EXPECT_EQ(0, body.MoveBackWords(21, 9));

  std::int32_t start = -1;
  std::int32_t end = -1;
  // "beginning" has 9 letters from 11 on, so the end 20 is the position after its last letter,
  // without the space.
  body.GetWordAt(12, start, end, false);
  EXPECT_EQ(std::make_pair(11, 20), std::make_pair(start, end));
  body.GetNextWord(4, start, end, nullptr);
  EXPECT_EQ(std::make_pair(21, 24), std::make_pair(start, end)) << "the walk passes the empty paragraph";

  CParaList empty;
  // Both outputs are written even for an empty list, so values from an earlier call do not
  // survive.
  empty.GetWordAt(3, start, end, false);
  EXPECT_EQ(std::make_pair(0, 0), std::make_pair(start, end));
}

}  // namespace para_list_test
