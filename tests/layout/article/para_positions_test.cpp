// Raw and index positions, mark look-ups and range walks of paragraphs and
// paragraph lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "fixed_runs.h"
#include "layout/article/range_functor.h"
#include "layout/runs/mark_run.h"

namespace {

using layout_testing::FixedPara;

// Runs A (3 positions, index), B (2, inserted by the display), C (4, index).
struct AbcPara : FixedPara {
  // Raw positions are A 0 to 2, B 3 and 4, C 5 to 8 and the end at 9. In the index B drops out,
  // which leaves A at 0 to 2, C at 3 to 6 and the end at 7. The tables in the tests below follow
  // from these two counts.
  AbcPara() {
    Box(3, 30);
    Box(2, 20, 20, CRun::kInserted);
    Box(4, 40);
    End();
  }
};

TEST(ParaPositions, IndexAndRawPositionsMapBothWays) {
  AbcPara para;
  struct ToRaw {
    std::int32_t index;
    // Matters only where a run left out of the index stands at the position: index 3 is raw 3
    // before B or raw 5 after it.
    bool before;
    std::int32_t raw;
  };
  // Index 50 is past the paragraph and stops at raw 9, the start of the end run, not at the full
  // length of 10.
  for (const ToRaw& c : {ToRaw{3, true, 3}, ToRaw{3, false, 5}, ToRaw{0, true, 0}, ToRaw{0, false, 0},
                         ToRaw{2, false, 2}, ToRaw{4, true, 6}, ToRaw{7, true, 9}, ToRaw{7, false, 9},
                         ToRaw{50, false, 9}}) {
    EXPECT_EQ(c.raw, para.IndexToNonIndex(c.index, c.before)) << c.index << (c.before ? " before" : " after");
  }
  struct ToIndex {
    std::int32_t raw, index;
  };
  // Raw 3, 4 and 5 all give index 3, since positions inside B fold onto the place where it stands.
  // Raw 40 is held at the index of the end, 7.
  for (const ToIndex& c : {ToIndex{4, 3}, ToIndex{6, 4}, ToIndex{0, 0}, ToIndex{2, 2}, ToIndex{3, 3}, ToIndex{5, 3},
                           ToIndex{8, 6}, ToIndex{9, 7}, ToIndex{40, 7}}) {
    EXPECT_EQ(c.index, para.NonIndexToIndex(c.raw)) << c.raw;
  }
  // Every index position comes back from its raw position.
  for (std::int32_t i = 0; i <= 7; ++i) {
    EXPECT_EQ(i, para.NonIndexToIndex(para.IndexToNonIndex(i, true))) << i;
    EXPECT_EQ(i, para.NonIndexToIndex(para.IndexToNonIndex(i, false))) << i;
  }
}

TEST(ParaPositions, EveryNonIndexStateBitLeavesARunOut) {
  // Any one of these bits is enough by itself. The boxes are laid out as in A, B and C, so index 3
  // after the middle run has to be raw 5 each time.
  for (const std::uint16_t bit : {CRun::kNotIndexed, CRun::kOutputOnRequest, CRun::kInserted, CRun::kLinkRun,
                                  CRun::kBreakHeight}) {
    FixedPara para;
    para.Box(3, 30);
    para.Box(2, 20, 20, bit);
    para.Box(4, 40);
    para.End();
    EXPECT_EQ(5, para.IndexToNonIndex(3, false)) << bit;
  }
  FixedPara hidden;  // hidden alone keeps a run in the index
  hidden.Box(3, 30);
  hidden.Box(2, 20, 20, CRun::kStateHidden);
  // The hidden box counts, so index 4 is raw 4, in its second position. If it were left out, the
  // index would end at 3.
  EXPECT_EQ(4, hidden.IndexToNonIndex(4, false));
}

TEST(ParaPositions, GetRunListsRunsFromAStart) {
  AbcPara para;
  std::vector<CRun*> runs;
  std::vector<std::int32_t> starts;
  // With an offset of 10 the runs start at 10, 13, 15 and 19. The start of 13 is compared with
  // these shifted values, so A falls out.
  para.GetRun(13, runs, starts, 10, false);  // the start counts from the offset too
  EXPECT_EQ((std::vector<std::int32_t>{13, 15, 19}), starts);  // B, C and the end run
  ASSERT_EQ(3u, runs.size());
  EXPECT_EQ(para.GetRun(1), runs[0]);
  runs.clear();
  starts.clear();
  // Leaving B out also moves the later starts down: C starts at 3 instead of 5 and the end run at
  // 7 instead of 9.
  para.GetRun(3, runs, starts, 0, true);
  EXPECT_EQ((std::vector<std::int32_t>{3, 7}), starts);  // B left out and not counted
  EXPECT_EQ(para.GetRun(2), runs[0]);
}

// Logs every hook as one line.
class WalkLog : public HvrUtil::CFromStartToEndFunctor {
 public:
  bool BeginParaList(CParaList*, std::int32_t start, std::int32_t end, std::int32_t offset) override {
    return add("list " + Numbers(start, end, offset));
  }
  bool EndParaList(CParaList*) override { return add("end list"); }
  bool BeginPara(CPara*, std::int32_t start, std::int32_t end, std::int32_t offset) override {
    return add("para " + Numbers(start, end, offset));
  }
  // The start and end are relative to the run, while the offset is where the run begins. The walk
  // is told to stop by a false result at the chosen visit. The line is logged first, so the
  // stopping visit is still in the log.
  bool VisitRun(CRun* run, std::int32_t start, std::int32_t end, std::int32_t offset) override {
    return add("run " + std::to_string(run->GetPositionCount()) + ": " + Numbers(start, end, offset)) &&
           ++visits != stopAfter;
  }
  bool ParaOffset(CPara*, std::int32_t offset) override { return add("offset " + std::to_string(offset)); }
  bool EndPara(CPara*) override { return add("end para"); }

  static std::string Numbers(std::int32_t a, std::int32_t b, std::int32_t c) {
    return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
  }
  // Returns true so that a hook can log and ask the walk to go on in one expression.
  bool add(std::string line) {
    log.push_back(std::move(line));
    return true;
  }

  std::vector<std::string> log;
  int visits = 0;
  // Visits are counted up from 1, so -1 is never reached and the walk runs to its end.
  int stopAfter = -1;
};

TEST(ParaWalk, WalksTheRunsARangeTouches) {
  AbcPara para;
  WalkLog walk;
  // A is touched from 2 to its end at 3, and B, which starts at 100 + 3, from 0 to 2. The range
  // ends where C begins, so C is not visited. The paragraph's offset is reported after its runs
  // and before its end.
  EXPECT_TRUE(para.WalkRange(5, 2, walk, 100));  // reversed: 2 to 5
  EXPECT_EQ((std::vector<std::string>{"para 2 5 100", "run 3: 2 3 100", "run 2: 0 2 103", "offset 100", "end para"}),
            walk.log);

  WalkLog none;
  // An empty range calls no hook at all, not even those for the paragraph, and still counts as a
  // completed walk.
  EXPECT_TRUE(para.WalkRange(4, 4, none, 0));
  EXPECT_TRUE(none.log.empty());

  WalkLog stop;
  stop.stopAfter = 1;
  // Once a visit returns false the closing hooks are skipped too. A functor that opens something
  // in BeginPara can't count on EndPara to close it.
  EXPECT_FALSE(para.WalkRange(0, 9, stop, 0));
  EXPECT_EQ((std::vector<std::string>{"para 0 9 0", "run 3: 0 3 0"}), stop.log);
}

TEST(ParaWalk, RunWithoutPositionsAtTheStartIsVisited) {
  FixedPara para;
  para.Box(0, 0);
  para.Box(3, 30);
  para.End();
  WalkLog walk;
  // The empty run is visited with the range 0 to 0 and does not move the offset, so the box after
  // it also starts at 0.
  EXPECT_TRUE(para.WalkRange(0, 2, walk, 0));
  EXPECT_EQ((std::vector<std::string>{"para 0 2 0", "run 0: 0 0 0", "run 3: 0 2 0", "offset 0", "end para"}),
            walk.log);
}

TEST(ParaWalk, BaseFunctorGoesOnButForTheLastHtmlHook) {
  HvrUtil::CFromStartToEndFunctor base;
  EXPECT_TRUE(base.BeginParaList(nullptr, 0, 1, 0));
  EXPECT_TRUE(base.EndCell(nullptr));
  EXPECT_TRUE(base.VisitRun(nullptr, 0, 0, 0));
  EXPECT_TRUE(base.BeginHtmlCellList(nullptr, 0, 1, 0));
  // A functor that walks HTML cell lists therefore has to override this hook if the walk is to go
  // on after one.
  EXPECT_FALSE(base.EndHtmlCellList(nullptr));
}

// Lists read from records, with a style table whose style 1 is a header's.
struct ListWalk : ::testing::Test {
  // Style 1 differs from style 0 in its flags, which is what LastParaFlowsOn is tested on. The
  // paragraph records below choose a style by its number.
  ListWalk() {
    auto body = std::make_unique<CParaStyle>();
    body->SetNumber(0);
    styles.Add(std::move(body));
    auto header = std::make_unique<CParaStyle>();
    header->SetNumber(1);
    header->m_wStyleFlags = 0x0105;
    styles.Add(std::move(header));
  }
  // Writes the record to bytes and builds the list from them. The stream ends with this call, but
  // the list is given pointers to the fixture's formats and styles, so it should not outlive the
  // fixture.
  std::unique_ptr<CParaList> Read(const auto& record) {
    vestamar::test::ByteWriter w;
    vestamar::test::writeParaList(w, record);
    layout_testing::RunStream data(w.take());
    return std::make_unique<CParaList>(data.file, &fixture.formats, &styles, nullptr, nullptr, 0);
  }

  layout_testing::ArticleFixture fixture;
  CParaStyleTable styles;
};

TEST_F(ListWalk, WalksParagraphsThatTheRangeCovers) {
  // Lengths 4 ("abc" and its end) and 3 ("de" and its end).
  auto list = Read(layout_testing::ListOf({layout_testing::TextParagraph({u"abc"}),
                                           layout_testing::TextParagraph({u"de"})}));
  WalkLog walk;
  // The range 2 to 6 is split at 4, where the second paragraph starts. The end run of the first is
  // visited with no positions, at offset 3. The second stops at its position 2, before its own end
  // run.
  EXPECT_TRUE(list->WalkRange(6, 2, walk, 0));
  EXPECT_EQ((std::vector<std::string>{"list 2 6 0", "para 2 4 0", "run 3: 2 3 0", "run 0: 0 0 3", "offset 0",
                                      "end para", "para 0 2 4", "run 2: 0 2 4", "offset 4", "end para", "end list"}),
            walk.log);
  WalkLog stop;
  stop.stopAfter = 1;
  // A stop inside a paragraph ends the whole list walk: the last line is the run's, with no end
  // hook after it for the paragraph or the list.
  EXPECT_FALSE(list->WalkRange(0, 7, stop, 0));
  EXPECT_EQ("run 3: 0 3 0", stop.log.back());

  std::vector<CRun*> runs;
  std::vector<std::int32_t> starts;
  // Only runs that start at 2 or later are listed. "abc" holds position 2 but starts at 0, so it
  // is left out.
  list->GetRun(2, runs, starts, false);
  EXPECT_EQ((std::vector<std::int32_t>{3, 4, 6}), starts);  // end of the first, "de", its end
}

TEST_F(ListWalk, LastTextParagraphAndFlowingOn) {
  const auto heading = layout_testing::TextParagraph({u"Psalm"}, 1);
  auto header = Read(layout_testing::ListOf({heading}));
  auto body = Read(layout_testing::ListOf({layout_testing::TextParagraph({u"a"}),
                                           layout_testing::TextParagraph({u"b"}, 1)}));
  auto empty = Read(layout_testing::ListOf({}));
  EXPECT_TRUE(header->LastParaFlowsOn());
  EXPECT_FALSE(body->LastParaFlowsOn());  // only the first paragraph's style counts
  EXPECT_FALSE(empty->LastParaFlowsOn());
  EXPECT_EQ(header->GetAt(0), header->GetLastTextPara());
  EXPECT_EQ(body->GetAt(1), body->GetLastTextPara());
  EXPECT_EQ(nullptr, empty->GetLastTextPara());
}

TEST_F(ListWalk, FindsMarksByNameBothWays) {
  auto marked = layout_testing::TextParagraph({});
  const auto mark = [](std::uint16_t type, const std::string& text) {
    vestamar::test::ByteWriter w;
    vestamar::test::writeTextMark(w, 0, type, text);
    return w.take();
  };
  marked.runs = {mark(16, "Strongs.H1"), layout_testing::TextRunRecord(u"ab"), mark(16, "strongs.H2"),
               layout_testing::TextRunRecord(u"cd"), mark(16, "topic.x"), mark(1, "strongs")};
  // 2 + 2 letters and the end. The marks add nothing, so they stand between the letters: the two
  // "strongs" marks at 0 and 2, "topic" at 4.
  marked.length = 5;
  auto list = Read(layout_testing::ListOf({marked}));
  const CPara& para = *list->GetAt(0);
  std::string text = "x";
  // -1 searches from the end. Names match without regard to case, up to the dot. The last mark, of
  // type 1, is passed over, or the answer would be 4.
  EXPECT_EQ(2, para.FindMarkBackward(-1, "STRONGS", text));  // the last one
  EXPECT_EQ("", text);
  // The given position itself is not searched: backward from 2 finds the mark at 0, and forward
  // from 0 finds the one at 2. Feeding each answer back in thus steps through the marks without
  // repeating one.
  EXPECT_EQ(0, para.FindMarkBackward(2, "strongs", text));
  EXPECT_EQ(-1, para.FindMarkBackward(0, "strongs", text));
  // Backward, a position past the end is accepted and finds the last match, while forward such a
  // position finds nothing.
  EXPECT_EQ(4, para.FindMarkBackward(100, "topic", text));
  EXPECT_EQ(0, para.FindMarkForward(-1, "strongs", text));
  EXPECT_EQ(2, para.FindMarkForward(0, "strongs", text));
  EXPECT_EQ(-1, para.FindMarkForward(2, "strongs", text));
  EXPECT_EQ(-1, para.FindMarkForward(6, "topic", text));  // past the length
  EXPECT_EQ(-1, para.FindMarkForward(-1, "bible", text));
}

}  // namespace
