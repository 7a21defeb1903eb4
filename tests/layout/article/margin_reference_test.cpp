// Margin references in table cells: counting them, finding the k-th along
// the laid-out lines, and bringing the k-th of every cell of a row level.
// Cell contents are fixed-size paragraphs laid out at one unit a twip.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "../runs/run_stream.h"
#include "article_fixture.h"
#include "fixed_runs.h"
#include "layout/article/html_table_para.h"
#include "layout/article/margin_reference.h"
#include "layout/runs/char_run.h"
#include "layout/runs/tab_run.h"
#include "support/html_table_record_writer.h"

namespace margin_reference_test {

using layout_testing::FixedPara;
using Table = CHtmlTablePara;

// The width Build lays every paragraph out at. The box widths below are chosen against it: 60 and
// 60 need two lines, while 30 and 10 share one.
constexpr std::int32_t kWidth = 100;

// Reads the run back through the stream reader, so the tests work on runs as the reader makes
// them. The caller owns the result.
std::unique_ptr<CRun> ReadRun(const vestamar::test::RecordBytes& record) {
  layout_testing::RunStream data(record);
  return data.next();
}

// A paragraph built from a pattern: a number is a box of that width (20
// high), 'R' a margin reference, 'T' a plain tab, 'E' the end run.
struct Pattern {
  // Width and height matter for boxes alone; Build ignores them for the other kinds.
  struct Item {
    char kind;
    std::int32_t width = 0;
    std::int32_t height = 20;
  };
  std::vector<Item> items;
};

Pattern::Item Box(std::int32_t width, std::int32_t height = 20) { return {'B', width, height}; }
const Pattern::Item R{'R'};
const Pattern::Item T{'T'};
const Pattern::Item E{'E'};

// Adds the runs in order and lays the paragraph out, so it comes back with its lines ready to be
// searched. No end run is added unless the pattern has E; a pattern that stops at R makes the
// reference the last run, which several tests rely on.
std::unique_ptr<FixedPara> Build(const std::vector<Pattern::Item>& items, std::uint16_t referenceState = 0) {
  auto para = std::make_unique<FixedPara>();
  for (const Pattern::Item& item : items) {
    switch (item.kind) {
      case 'B':
        para->Box(1, item.width, item.height);
        break;
      case 'R': {
        // The flags, state and fields given to the reference here are values the spacer test looks
        // for again on the inserted zero-width run.
        CRun& run = para->Add(ReadRun(vestamar::test::marginReferenceRun(0x2000)));
        run.SetState(referenceState);
        run.SetFields(0x5);
        break;
      }
      case 'T':
        para->Add(ReadRun([] {
          vestamar::test::ByteWriter w;
          vestamar::test::writeTabRun(w, vestamar::test::kTabRunType);
          return w.take();
        }()));
        break;
      default:
        para->End();
    }
  }
  // Comes after the last run is added, because finding a reference walks the lines, not just the
  // runs.
  para->LayOut(kWidth);
  return para;
}

// The type is checked before the cast and the length before the character, so any run can be
// passed in. One U+200B and nothing else counts.
bool IsZeroWidthText(const CRun& run) {
  if (run.GetObjectType() != MFCObjectType::CharRun) return false;
  const CLString& text = static_cast<const CCharRun&>(run).GetText();
  return text.GetLength() == 1 && text.GetAt(0) == u'\u200B';
}

// The margin references of the paragraph, in order.
std::vector<CTabRun*> References(const CPara& para) {
  std::vector<CTabRun*> found;
  for (const auto& run : para.GetRuns()) {
    // The cast relies on IsMarginReference accepting tab runs alone.
    if (IsMarginReference(*run)) found.push_back(static_cast<CTabRun*>(run.get()));
  }
  return found;
}

// The tab position of each reference, in order; one that was not aligned shows as -1.
std::vector<std::int32_t> Targets(const CPara& para) {
  std::vector<std::int32_t> targets;
  for (const CTabRun* run : References(para)) targets.push_back(run->GetTabTarget());
  return targets;
}

// Whether each reference is marked as aligned. In the tests below the mark goes to the cells that
// set the position, not to those moved to meet it.
std::vector<bool> Marks(const CPara& para) {
  std::vector<bool> marks;
  for (const CTabRun* run : References(para)) marks.push_back(run->IsAligned());
  return marks;
}

// Whether a zero-width run follows each reference.
std::vector<bool> Followed(const CPara& para) {
  std::vector<bool> followed;
  for (std::size_t i = 0; i < para.GetRunCount(); ++i) {
    if (!IsMarginReference(*para.GetRun(i))) continue;
    // A reference that is the last run has nothing after it and counts as not followed; the bounds
    // test keeps GetRun inside the paragraph.
    followed.push_back(i + 1 < para.GetRunCount() && IsZeroWidthText(*para.GetRun(i + 1)));
  }
  return followed;
}

// Plain runs other than the boxes: the spacers alignment put in.
std::size_t Spacers(const CPara& para) {
  std::size_t count = 0;
  for (const auto& run : para.GetRuns()) {
    // The object type alone is not enough, as the fixed boxes are to be left out too; the cast to
    // FixedRun removes them.
    if (run->GetObjectType() == MFCObjectType::Run && dynamic_cast<layout_testing::FixedRun*>(run.get()) == nullptr) {
      ++count;
    }
  }
  return count;
}

// A one-row table read from a record, whose cells get the paragraphs and
// the counts the reader would have taken from them.
struct AlignRow : ::testing::Test {
  // Reads an empty table of one row, then moves each paragraph into its cell. The table owns the
  // paragraphs from then on, and paras keeps plain pointers for the checks, valid while the table
  // lives. Call it once a test, since paras is only added to. The returned row also belongs to the
  // table.
  Table::Row& Make(std::vector<std::unique_ptr<FixedPara>> contents) {
    vestamar::test::HtmlTableRecord record;
    record.rows = 1;
    record.cols = static_cast<std::uint16_t>(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
      vestamar::test::HtmlCellRecord cell;
      cell.col = static_cast<std::int16_t>(i);
      record.cells.push_back(cell);
    }
    layout_testing::RunStream data(vestamar::test::htmlTableEntry(record));
    std::unique_ptr<CPara> para = CreatePara(data.file, &fixture.styles, &fixture.formats, &fixture.title, nullptr, 0);
    table.reset(dynamic_cast<Table*>(para.release()));
    Table::Row& row = table->GetRows()[0];
    for (std::size_t i = 0; i < contents.size(); ++i) {
      // Taken before the move below, which leaves contents[i] empty.
      paras.push_back(contents[i].get());
      Table::Cell& cell = row.cells[i];
      cell.content->Append(std::move(contents[i]));
      cell.marginRefCount = CountMarginReferences(*cell.content);
      // The row's minimum is taken over the cells that have references, and 0 stands for none seen
      // yet. Counts of 0, 3 and 5 give 3; letting the 0 in would leave the row with nothing to
      // align.
      if (cell.marginRefCount > 0) {
        row.minMarginRefs =
            row.minMarginRefs == 0 ? cell.marginRefCount : std::min(row.minMarginRefs, cell.marginRefCount);
      }
    }
    return row;
  }

  // Looks up the k-th reference, counted from 0, of a cell in the table's one row. Ask again after
  // an alignment, as that moves the references and inserts runs.
  MarginReference Find(std::size_t cell, std::int32_t k) {
    return FindMarginReference(*table->GetRows()[0].cells[cell].content, k);
  }

  layout_testing::ArticleFixture fixture;
  std::unique_ptr<Table> table;
  std::vector<FixedPara*> paras;
};

// The three paragraphs give 2 + 0 + 1, and an empty list gives 0.
TEST(MarginReferences, CountedOverEveryParagraph) {
  CParaList list;
  list.Append(Build({Box(5), R, T, R, E}));
  list.Append(Build({T, E}));
  list.Append(Build({R, Box(5), E}));
  EXPECT_EQ(3, CountMarginReferences(list)) << "plain tabs are not references";
  EXPECT_EQ(0, CountMarginReferences(CParaList{}));
}

// The second paragraph wraps because 60 + 60 exceeds 100: its lines are 20 and 30 high, with both
// references on the second. y is therefore the bottom of the reference's line, measured from the
// top of the list, and the line number counts from 1 across paragraphs.
TEST(MarginReferences, FoundAlongTheLines) {
  CParaList list;
  FixedPara* flat = nullptr;
  FixedPara* tall = nullptr;
  {
    auto first = Build({Box(10, 0), E});  // a line without height
    flat = first.get();
    list.Append(std::move(first));
    auto second = Build({Box(60), Box(60, 30), R, Box(5), R, E});
    tall = second.get();
    list.Append(std::move(second));
    list.Append(Build({Box(5), R}));
  }
  ASSERT_EQ(1u, flat->GetLines().GetCount());
  ASSERT_EQ(0, flat->GetLines().GetAt(0).GetFullHeight());
  ASSERT_EQ(2u, tall->GetLines().GetCount());

  const MarginReference first = FindMarginReference(list, 0);
  ASSERT_TRUE(first.found);
  EXPECT_EQ(&list, first.list);
  EXPECT_EQ(tall, first.para);
  // Run 2, after the two boxes; the position checked next is the same index within the paragraph.
  EXPECT_EQ(tall->GetRun(2), first.run);
  EXPECT_EQ(2u, first.position);
  EXPECT_EQ(&tall->GetLines().GetAt(1), first.line);
  EXPECT_EQ(0 + 20 + 30, first.y) << "the line without height adds nothing";
  EXPECT_EQ(3, first.lineNumber) << "but is counted";
  EXPECT_EQ(60, first.x) << "the runs before it in its line";

  const MarginReference second = FindMarginReference(list, 1);
  ASSERT_TRUE(second.found);
  // The first reference has no width yet, so the offset is 60 + 0 + 5.
  EXPECT_EQ(65, second.x);

  // The last run of the list: nothing follows it to answer it.
  const MarginReference last = FindMarginReference(list, 2);
  // The reference exists and is counted, yet the search fails and leaves the result's fields at
  // null and zero. A count is thus no promise that each reference can be found.
  EXPECT_FALSE(last.found);
  EXPECT_EQ(nullptr, last.para);
  EXPECT_EQ(0, last.y);
  EXPECT_EQ(0, last.lineNumber);
  // The list has three references, so index 3 is past the end.
  EXPECT_FALSE(FindMarginReference(list, 3).found);

  // A reference ending its paragraph is answered by the next paragraph's run.
  CParaList two;
  two.Append(Build({Box(10), R}));
  two.Append(Build({Box(10), E}));
  EXPECT_TRUE(FindMarginReference(two, 0).found);
}

// The first references stand at 10 and 25, so the left tab grows by 15 to reach 25. That moves the
// left cell's second reference from 20 to 35, where the right one already is, and the third to 45
// in the same way. From the second on both cells tie, and both are marked.
TEST_F(AlignRow, ThreeAndFiveReferencesAlignTheFirstThree) {
  std::vector<std::unique_ptr<FixedPara>> cells;
  cells.push_back(Build({Box(10), R, Box(10), R, Box(10), R, Box(10), E}));
  cells.push_back(Build({Box(25), R, Box(10), R, Box(10), R, Box(5), R, Box(5), R, Box(5), E}));
  Table::Row& row = Make(std::move(cells));
  // The smaller of 3 and 5, which leaves the right cell's last two references untouched at -1.
  ASSERT_EQ(3, row.minMarginRefs);
  const std::int32_t before = paras[1]->m_nLength;

  table->AlignMarginReferences(row, nullptr);

  // Each x is what the previous alignment left: the left cell's tabs grew.
  EXPECT_EQ((std::vector<std::int32_t>{25, 35, 45}), Targets(*paras[0]));
  EXPECT_EQ((std::vector<std::int32_t>{25, 35, 45, -1, -1}), Targets(*paras[1]));
  EXPECT_EQ((std::vector<bool>{false, true, true}), Marks(*paras[0])) << "only a full tie marks both";
  EXPECT_EQ((std::vector<bool>{true, true, true, false, false}), Marks(*paras[1]));
  EXPECT_EQ((std::vector<bool>{true, true, true}), Followed(*paras[0]));
  EXPECT_EQ((std::vector<bool>{true, true, true, false, false}), Followed(*paras[1]));
  EXPECT_EQ(0u, Spacers(*paras[0])) << "all on one line: no spacer";
  // One zero-width run, of one position, for each of the three aligned references.
  EXPECT_EQ(before + 3, paras[1]->m_nLength) << "the inserted runs count";
  // What follows each aligned reference starts at one offset in both cells.
  for (std::int32_t k = 0; k < 3; ++k) {
    const MarginReference left = Find(0, k);
    const MarginReference right = Find(1, k);
    ASSERT_TRUE(left.found && right.found);
    // For the first reference this is 10 + 15 on the left and 25 + 0 on the right.
    EXPECT_EQ(left.x + left.run->GetWidth(), right.x + right.run->GetWidth()) << k;
  }
}

// The middle cell is three lines deep, lower than either reference, but has none itself. It must
// neither set the position nor gain runs; the others align at the larger of 10 and 30.
TEST_F(AlignRow, ACellWithoutReferencesStaysOut) {
  std::vector<std::unique_ptr<FixedPara>> cells;
  cells.push_back(Build({Box(10), R, Box(10), E}));
  cells.push_back(Build({Box(90), Box(90), Box(90), E}));
  cells.push_back(Build({Box(30), R, Box(10), E}));
  Table::Row& row = Make(std::move(cells));
  const std::size_t runs = paras[1]->GetRunCount();
  table->AlignMarginReferences(row, nullptr);
  EXPECT_EQ(runs, paras[1]->GetRunCount());
  EXPECT_EQ((std::vector<std::int32_t>{30}), Targets(*paras[0]));
  EXPECT_EQ((std::vector<std::int32_t>{30}), Targets(*paras[2]));
  EXPECT_EQ((std::vector<bool>{false}), Marks(*paras[0]));
  EXPECT_EQ((std::vector<bool>{true}), Marks(*paras[2]));
}

// Three boxes of 80 take a line each, so the second cell's reference stands at 60 against 20 in
// the first. The first cell needs a spacer of 60 - 20 = 40, and both take the offset of the
// lowest, 80.
TEST_F(AlignRow, TheLowestSetsTheLineAndTheOthersGetSpacers) {
  std::vector<std::unique_ptr<FixedPara>> cells;
  cells.push_back(Build({Box(30), R, Box(10), E}, CRun::kInserted));
  cells.push_back(Build({Box(80), Box(80), Box(80), R, Box(10), E}));  // line 3
  Table::Row& row = Make(std::move(cells));
  ASSERT_EQ(20, Find(0, 0).y);
  ASSERT_EQ(60, Find(1, 0).y);
  const std::int32_t before = paras[0]->m_nLength;
  const std::int32_t indexBefore = paras[0]->m_nIndexLength;

  table->AlignMarginReferences(row, nullptr);

  // The lowest: no spacer, yet its tab position and a zero-width run.
  EXPECT_EQ(0u, Spacers(*paras[1]));
  EXPECT_EQ((std::vector<std::int32_t>{80}), Targets(*paras[1]));
  EXPECT_EQ((std::vector<bool>{true}), Followed(*paras[1]));
  EXPECT_EQ((std::vector<bool>{true}), Marks(*paras[1]));

  // The higher: a spacer right before its reference, as tall as the gap.
  const CPara& raised = *paras[0];
  ASSERT_EQ(1u, Spacers(raised));
  ASSERT_EQ(MFCObjectType::Run, raised.GetRun(1)->GetObjectType());
  // The runs are now box, spacer, reference, zero-width run, box and end, which is what the fixed
  // indices in these checks rely on.
  const CRun& spacer = *raised.GetRun(1);
  EXPECT_TRUE(IsMarginReference(*raised.GetRun(2)));
  EXPECT_EQ(40, spacer.GetHeight());
  // The break sends the reference to a new line under the spacer instead of leaving it beside it.
  EXPECT_TRUE(spacer.HasLineBreak());
  EXPECT_EQ(CRun::kInserted | 0x0101, spacer.GetState()) << "the reference's state, not indexed";
  const CRun& zeroWidth = *raised.GetRun(3);
  ASSERT_TRUE(IsZeroWidthText(zeroWidth));
  EXPECT_EQ(CRun::kInserted | 0x0101, zeroWidth.GetState());
  EXPECT_EQ(0x2000, zeroWidth.GetFlags()) << "the reference's flags";
  EXPECT_EQ(0x5u, zeroWidth.GetFields());
  // The spacer and the zero-width run take one position each.
  EXPECT_EQ(before + 2, raised.m_nLength);
  EXPECT_EQ(indexBefore, raised.m_nIndexLength) << "nothing inserted is indexed";
  EXPECT_EQ((std::vector<std::int32_t>{80}), Targets(raised));
  EXPECT_EQ((std::vector<bool>{false}), Marks(raised));

  // Laid out again, both references stand on the same line height.
  EXPECT_EQ(Find(1, 0).y, Find(0, 0).y);
}

// All three references are on a first line of equal height, so the offset decides. Both cells at
// 40 are marked; the one at 15 is brought to 40 unmarked, and no spacer is needed.
TEST_F(AlignRow, ATieOnHeightTakesTheLargerOffset) {
  std::vector<std::unique_ptr<FixedPara>> cells;
  cells.push_back(Build({Box(40), R, Box(10), E}));
  cells.push_back(Build({Box(15), R, Box(10), E}));
  cells.push_back(Build({Box(40), R, Box(10), E}));
  Table::Row& row = Make(std::move(cells));
  table->AlignMarginReferences(row, nullptr);
  for (FixedPara* para : paras) EXPECT_EQ((std::vector<std::int32_t>{40}), Targets(*para));
  EXPECT_EQ((std::vector<bool>{true}), Marks(*paras[0]));
  EXPECT_EQ((std::vector<bool>{false}), Marks(*paras[1]));
  EXPECT_EQ((std::vector<bool>{true}), Marks(*paras[2]));
  for (FixedPara* para : paras) EXPECT_EQ(0u, Spacers(*para));
}

// The middle cell's second reference is counted, so the row's minimum is 2, but it is the last run
// of its list and cannot be found. The row is worked from left to right, so in the second round
// the first cell is finished, the middle one stops the work, and the third is never reached.
TEST_F(AlignRow, AReferenceNotFoundEndsTheRow) {
  std::vector<std::unique_ptr<FixedPara>> cells;
  cells.push_back(Build({Box(10), R, Box(10), R, Box(10), E}));
  cells.push_back(Build({Box(10), R, Box(10), R}));  // its second reference ends the list
  cells.push_back(Build({Box(10), R, Box(10), R, Box(10), E}));
  Table::Row& row = Make(std::move(cells));
  ASSERT_EQ(2, row.minMarginRefs);
  table->AlignMarginReferences(row, nullptr);

  // The first references all tie; the second of the middle cell is missing.
  EXPECT_EQ((std::vector<bool>{true, true}), Followed(*paras[0])) << "aligned before the missing one";
  EXPECT_EQ((std::vector<bool>{true, false}), Followed(*paras[1]));
  EXPECT_EQ((std::vector<bool>{true, false}), Followed(*paras[2])) << "the row ended at the middle cell";
  EXPECT_EQ((std::vector<std::int32_t>{10, 20}), Targets(*paras[0]));
  EXPECT_EQ((std::vector<std::int32_t>{10, -1}), Targets(*paras[2]));
  // The third cell's second reference is marked though its target is still -1: the marks for a
  // round are set for all cells before any of them is moved.
  EXPECT_EQ((std::vector<bool>{true, true}), Marks(*paras[2])) << "marks come before the row ends";
}

// With no counts the row's minimum stays 0, and the paragraph must keep exactly the runs it had.
TEST_F(AlignRow, NoReferencesNothingToDo) {
  std::vector<std::unique_ptr<FixedPara>> cells;
  cells.push_back(Build({Box(10), E}));
  Table::Row& row = Make(std::move(cells));
  const std::size_t runs = paras[0]->GetRunCount();
  table->AlignMarginReferences(row, nullptr);
  EXPECT_EQ(runs, paras[0]->GetRunCount());
}

}  // namespace margin_reference_test
