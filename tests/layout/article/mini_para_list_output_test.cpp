// Cell paragraph lists writing their paragraphs into a sink with the framing
// of each form, and handing range deletion, the formatting of a range and
// the edit operations to the paragraph that holds each part.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../runs/run_stream.h"
#include "article_fixture.h"
#include "fixed_runs.h"
#include "layout/article/mini_para_list.h"
#include "layout/base/color_table.h"
#include "layout/style/para_style.h"
#include "support/captured_log.h"

namespace mini_para_list_output_test {

using layout_testing::ArticleFixture;
using layout_testing::FixedPara;
using layout_testing::RecordingSink;
using layout_testing::TextParagraph;

// A colour table that holds nothing and answers -1 to every request. It lets the RTF test write a
// style's paragraph properties without a real table.
class NoColors : public IColorTable {
 public:
  int AddColor(COLORREF) override { return -1; }
  int FindColor(COLORREF) const override { return -1; }
};

// Resumes one character after each hit, so overlapping matches count too; the strings searched for
// here cannot overlap themselves.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Children "abc" (0..4, its end at 3) and "defg" (4..9, its end at 8).
struct CellOutput : ::testing::Test {
  // Reads the list from a record instead of adding children by hand. It is given pointers into f,
  // which is declared before the list and so is destroyed after it.
  CellOutput() {
    vestamar::test::CellListSpec cells;
    cells.children = {TextParagraph({u"abc"}), TextParagraph({u"defg"})};
    layout_testing::RunStream data(vestamar::test::cellListRecord(cells));
    list = std::make_unique<CMiniParaList>(data.file, &f.styles, &f.formats, &f.title, nullptr, 0);
  }
  // Each call has a sink of its own, so the transcript holds this copy alone. Passing started as
  // true stands for an earlier paragraph having been framed in the same output.
  std::string Copy(std::int32_t start, std::int32_t end, std::uint32_t flags, bool started = false) {
    RecordingSink sink(flags, &f.title);
    sink.SetParaStarted(started);
    list->Copy(start, end, sink);
    return sink.transcript;
  }
  ArticleFixture f;
  std::unique_ptr<CMiniParaList> list;
};

TEST_F(CellOutput, FramesChildrenByFormAndRange) {
  // Space before and after, which 8-bit text frames with line ends.
  f.styles.GetAt(0)->m_nSpaceBefore = 120;
  f.styles.GetAt(0)->m_nSpaceAfter = 120;
  struct Case {
    const char* name;
    std::int32_t start, end;
    std::uint32_t flags;
    bool started;  // a paragraph of this copy was framed before
    std::size_t divs;
    const char* plain;  // the whole transcript for 8-bit text, else null
  };
  // Ranges are positions in the whole list, and the second child starts at 4: 5 to 6 is its offset
  // 1 to 2, the "e". The reversed 6 to 1 acts as 1 to 6, cutting both children and framing both.
  // In the cut 8-bit case the first and last line ends come from the space before and after set
  // above.
  const Case cases[] = {
      {"both whole in HTML", 0, 9, CD_HTML_UNICODE, false, 2, nullptr},
      {"cut first reaching its end, second stopped inside", 1, 6, CD_HTML_UNICODE, false, 2, nullptr},
      {"inside one child, alone", 1, 2, CD_HTML_UNICODE, false, 0, nullptr},
      {"inside one child after a framed one", 1, 2, CD_HTML_UNICODE, true, 1, nullptr},
      {"reversed", 6, 1, CD_HTML_UNICODE, false, 2, nullptr},
      // Whole children are not framed in plain text; a cut one reaching
      // its end is.
      {"both whole in 8-bit text", 0, 9, CD_TEXT8, false, 0, "B(abc)P(\r\n)B(defg)P(\r\n)"},
      {"cut reaching its end in 8-bit text", 1, 4, CD_TEXT8, false, 0, "B(\r\n)B(bc)P(\r\n)B(\r\n)"},
      {"stopped inside in 8-bit text after a framed one", 5, 6, CD_TEXT8, true, 0, "B(e)"},
      {"empty", 3, 3, CD_HTML_UNICODE, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Copy(c.start, c.end, c.flags, c.started);
    // Searched without its closing bracket, so a tag with attributes counts as well. Opening and
    // closing tags must both match the expected number, which catches a frame left open.
    EXPECT_EQ(Count(out, "<div"), c.divs) << out;
    EXPECT_EQ(Count(out, "</div>"), c.divs) << out;
    // Null means the transcript is not compared, while "" requires that nothing at all was
    // written.
    if (c.plain != nullptr) {
      EXPECT_EQ(out, c.plain);
    }
  }
}

// Both searches start from the first child's text, so they find the tag that closes it and the one
// that opens the second; the first child's own opening tag lies before that point.
TEST_F(CellOutput, HtmlClosesEachChildBeforeTheNextOpens) {
  const std::string out = Copy(0, 9, CD_HTML_UNICODE);
  const std::size_t abc = out.find("abc");
  const std::size_t close = out.find("</div>", abc);
  const std::size_t second = out.find("<div", abc);
  ASSERT_NE(close, std::string::npos) << out;
  EXPECT_LT(close, second) << out;
  EXPECT_LT(second, out.find("defg")) << out;
  // Reaching a child's end marks the copy as started.
  RecordingSink sink(CD_HTML_UNICODE, &f.title);
  // 2 to 4 takes in "c" and the end at 3, so the copy is marked; 1 to 2 stops after "b" and leaves
  // the mark unset.
  list->Copy(2, 4, sink);
  EXPECT_TRUE(sink.GetParaStarted());
  RecordingSink alone(CD_HTML_UNICODE, &f.title);
  list->Copy(1, 2, alone);
  EXPECT_FALSE(alone.GetParaStarted());
}

// Writes the style on its own first, then looks for that text in the copies, so the test need not
// spell out the RTF.
TEST_F(CellOutput, RtfFramesOnlyCutChildren) {
  // The style's paragraph properties come before a cut child reaching its
  // end; a child written whole gets none.
  const std::string style = [&] {
    RecordingSink sink(CD_RTF);
    f.styles.GetAt(0)->WriteRtf(sink, NoColors());
    return sink.transcript;
  }();
  // Needed because an empty string is found at 0 in any text: the check on the cut child would
  // then prove nothing.
  ASSERT_FALSE(style.empty());
  const std::string cut = Copy(1, 4, CD_RTF);
  EXPECT_EQ(cut.find(style), 0u) << cut;
  const std::string whole = Copy(0, 4, CD_RTF);
  EXPECT_EQ(whole.find(style), std::string::npos) << whole;
  // The whole child still ends its paragraph, though it carries no properties.
  EXPECT_NE(whole.find("\\par \r\n"), std::string::npos) << whole;
}

TEST_F(CellOutput, DeleteRangeShortensTheChildAndTheList) {
  std::int32_t repaint = 0;
  // Given backwards, 7 to 5 removes positions 5 and 6, the "ef" of the second child. It keeps "dg"
  // and its end, 3 positions, and the list drops from 9 to 7.
  list->DeleteRange(nullptr, 7, 5, repaint, false, nullptr);
  EXPECT_EQ(list->GetChild(1)->m_nLength, 3);
  EXPECT_EQ(list->m_nLength, 7);
  EXPECT_EQ(Copy(0, list->m_nLength, CD_TEXT8), "B(abc)P(\r\n)B(dg)P(\r\n)");

  // The second child starts at 2 once the first has lost two positions; it
  // loses nothing, as the range ended before it.
  std::vector<std::unique_ptr<CRun>> kept;
  vestamar::test::CapturedLog quiet(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Takes "bc" out of the first child and hands the removed runs over in kept, where the earlier
  // call passed null. The list's length goes from 7 to 5.
  list->DeleteRange(nullptr, 1, 3, repaint, true, &kept);
  RecordingSink sink(CD_TEXT8);
  for (const auto& run : kept) run->Copy(sink, 0, run->GetPositionCount());
  EXPECT_EQ(sink.transcript, "B(bc)");
  EXPECT_EQ(list->m_nLength, 5);
  EXPECT_EQ(Copy(0, list->m_nLength, CD_TEXT8), "B(a)P(\r\n)B(dg)P(\r\n)");
}

// A child that records the edit calls it gets.
struct EditSpy : FixedPara {
  explicit EditSpy(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  std::int32_t FormatRange(std::int32_t start, std::int32_t end, std::int32_t value) override {
    return note("format", start, end, value, 0);
  }
  // The last value, b, goes in as the note's answer and is dropped, so the log shows a but not b.
  void RangeOperation(CDC*, std::int32_t start, std::int32_t end, std::int32_t a, std::int32_t b) override {
    note("range", start, end, a, b);
  }
  // The answer depends on the position, so a result of 42 proves both that the child was asked
  // about 2 and that its answer came back unchanged.
  std::int32_t QueryEditAt(std::int32_t position) override { return note("query", position, 0, 0, 40 + position); }
  // The value comes first and the position second, also in the log.
  void EditAtPositionA(std::int32_t a, std::int32_t position) override { note("A", a, position, 0, 0); }
  void EditAtPositionB(std::int32_t a, std::int32_t position) override { note("B", a, position, 0, 0); }
  void EditAtPositionC(std::int32_t a, std::int32_t position) override { note("C", a, position, 0, 0); }

 private:
  std::int32_t note(const char* what, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t answer) {
    log_.push_back(name_ + " " + what + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
    return answer;
  }
  std::string name_;
  std::vector<std::string>& log_;
};

// Each box spans as many positions as its first argument says and the end run adds one, giving
// lengths of 4 and 5. The log is declared before the list, so it outlives the children that write
// to it.
TEST(CellListEdits, GoToTheChildrenHoldingEachPart) {
  std::vector<std::string> calls;
  CMiniParaList list;
  // Positions 0..4 and 4..9.
  auto first = std::make_unique<EditSpy>("first", calls);
  first->Box(3, 30);
  first->End();
  auto second = std::make_unique<EditSpy>("second", calls);
  second->Box(4, 30);
  second->End();
  list.AddChild(std::move(first));
  list.AddChild(std::move(second));

  struct Case {
    const char* name;
    // A plain function pointer, which the lambdas convert to because they capture nothing.
    std::int32_t (*call)(CMiniParaList&);
    std::int32_t answer;
    std::vector<std::string> calls;
  };
  // The backwards range 7 to 2 is split at 4: 2 to 4 in the first child and 0 to 3 in the second,
  // in that order. Position 9 is the list's length, so a query there finds no child and gives 0
  // without a call.
  const Case cases[] = {
      {"a range over both", [](CMiniParaList& l) { return l.FormatRange(7, 2, 9); }, 0,
       {"first format 2 4 9", "second format 0 3 9"}},
      {"a range inside the second",
       [](CMiniParaList& l) {
         l.RangeOperation(nullptr, 5, 8, 1, 2);
         return 0;
       },
       0, {"second range 1 4 1"}},
      {"an empty range", [](CMiniParaList& l) { return l.FormatRange(3, 3, 1); }, 0, {}},
      {"a query in the second", [](CMiniParaList& l) { return l.QueryEditAt(6); }, 42, {"second query 2 0 0"}},
      {"a query past the end", [](CMiniParaList& l) { return l.QueryEditAt(9); }, 0, {}},
      {"an edit at a position",
       [](CMiniParaList& l) {
         l.EditAtPositionB(7, 3);
         return 0;
       },
       0, {"first B 7 3 0"}},
      {"an edit past the end goes to the last child",
       [](CMiniParaList& l) {
         // Past the end, the lengths of both children have been taken off: 11 - 4 - 5 = 2 is what
         // the last child receives.
         l.EditAtPositionC(1, 11);
         return 0;
       },
       0, {"second C 1 2 0"}},
      {"the queries without a position", [](CMiniParaList& l) { return l.EditQueryA() + l.EditQueryB(); }, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list and its log are shared by all cases, so the calls of the previous one must go
    // first.
    calls.clear();
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(c.call(list), c.answer);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(Count(log.text(), "***  PORT: "), 0u) << log.text();
  }
}

}  // namespace mini_para_list_output_test
