// The line builder over real verses: Psalm 119 and John 3 on the recording
// backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "kjv_article.h"
#include "layout/runs/char_run.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace {

struct KjvLines : ::testing::Test {
  void LoadPsalm() { fixture.Load(article, layout_testing::Psalm119Article(), 119); }

  bool LayOut(CPara& para, std::int32_t width) {
    para.PrepareLayout(dc, width);
    return para.Layout(dc, width);
  }

  layout_testing::ArticleFixture fixture;
  CArticle article;
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 1280, 480}};
  CDC* dc = VWndView::Install(view).cdc();
};

// Lines cover the paragraph's positions once, in order, and each holds a run
// unless it is the only line.
void ExpectLinesCoverThePara(const CPara& para, std::int32_t width) {
  const CLineList& lines = para.GetLines();
  ASSERT_FALSE(lines.IsEmpty());
  std::int32_t start = 0;
  std::size_t firstRun = 0;
  for (std::size_t i = 0; i < lines.GetCount(); ++i) {
    const CLine& line = lines.GetAt(i);
    EXPECT_EQ(start, line.m_nStart) << "line " << i;
    EXPECT_EQ(firstRun, line.m_posFirstRun) << "line " << i;
    EXPECT_EQ(i + 1 == lines.GetCount(), line.m_bLast != 0);
    // Only a line of one overflowing run may pass the width.
    if (line.m_posEndRun != CLine::kNoRun && line.m_posEndRun > line.m_posFirstRun + 1) {
      EXPECT_LE(line.m_nUsed, width) << "line " << i;
    }
    start += line.m_nCount;
    firstRun = line.m_posEndRun;
  }
  EXPECT_EQ(para.m_nLength, start);  // the length and the last line both count the end
}

TEST_F(KjvLines, Psalm119AtThreeWidths) {
  LoadPsalm();
  CParaList& body = *article.GetBodyParaList();
  ASSERT_EQ(176u, body.GetCount());
  for (const std::int32_t width : {320, 640, 1280}) {
    SCOPED_TRACE(width);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < body.GetCount(); ++i) {
      CPara& para = *body.GetAt(i);
      ASSERT_TRUE(LayOut(para, width)) << i;
      ExpectLinesCoverThePara(para, width);
      EXPECT_GT(para.m_nLayoutHeight, 0);
      lines += para.GetLines().GetCount();
    }
    EXPECT_GE(lines, body.GetCount());
    if (width == 320) {
      EXPECT_GT(lines, 2 * body.GetCount());
    }
  }
}

TEST_F(KjvLines, RelayoutMergesSplitRunsBack) {
  LoadPsalm();
  CPara& para = *article.GetBodyParaList()->GetAt(0);
  const std::size_t runs = para.GetRunCount();
  ASSERT_TRUE(LayOut(para, 40));
  EXPECT_GT(para.GetRunCount(), runs);  // split where lines end
  std::vector<std::int32_t> starts;
  for (std::size_t i = 0; i < para.GetLines().GetCount(); ++i) starts.push_back(para.GetLines().GetAt(i).m_nStart);
  ASSERT_TRUE(LayOut(para, 600));
  EXPECT_LT(para.GetLines().GetCount(), starts.size());
  ASSERT_TRUE(LayOut(para, 40));
  std::vector<std::int32_t> again;
  for (std::size_t i = 0; i < para.GetLines().GetCount(); ++i) again.push_back(para.GetLines().GetAt(i).m_nStart);
  EXPECT_EQ(starts, again);
  // With no width limit every split comes back together.
  para.MergeRuns(nullptr, 0);
  EXPECT_EQ(runs, para.GetRunCount());
}

TEST_F(KjvLines, MergeLimitKeepsJoinedRunsBelowIt) {
  LoadPsalm();
  CPara& para = *article.GetBodyParaList()->GetAt(0);
  ASSERT_TRUE(LayOut(para, 40));
  const std::size_t split = para.GetRunCount();
  para.MergeRuns(dc, 0);  // 512 units
  for (const auto& run : para.GetRuns()) {
    if (run->GetObjectType() == MFCObjectType::CharRun && static_cast<const CCharRun&>(*run).IsSplit()) {
      EXPECT_LT(run->GetTotalWidth(), 512);
    }
  }
  EXPECT_LT(para.GetRunCount(), split);
}

TEST_F(KjvLines, EmptyParagraphIsOneLineOfTheHeightOfA) {
  CPara para(&fixture.formats);
  para.AddRun(-1, std::make_unique<CEndOfParagraphRun>(), true);
  ASSERT_EQ(1, para.m_nLength);
  ASSERT_TRUE(LayOut(para, 300));
  ASSERT_EQ(1u, para.GetLines().GetCount());
  const CLine& line = para.GetLines().GetAt(0);
  EXPECT_EQ(1, line.m_nCount);
  EXPECT_GT(line.m_nLineHeight, 0);
  EXPECT_EQ(line.m_nLineHeight, para.m_nLayoutHeight);
}

TEST_F(KjvLines, John3LinesCoverEveryVerse) {
  fixture.Load(article, layout_testing::John3Article(), 3);
  CParaList& body = *article.GetBodyParaList();
  for (std::size_t i = 0; i < body.GetCount(); ++i) {
    CPara& para = *body.GetAt(i);
    ASSERT_TRUE(LayOut(para, 640));
    ExpectLinesCoverThePara(para, 640);
  }
}

TEST_F(KjvLines, OpeningQuotesHangIntoTheMargin) {
  CFormat* format = fixture.formats.GetFormat(0);
  const std::u16string text = u"\u201C\u2018Behold";
  CPara para(&fixture.formats);
  para.AddRun(-1, std::make_unique<CCharRun>(1033, text.data(), static_cast<int>(text.size()), format, 0, 0, 0), true);
  para.AddRun(0, std::make_unique<CEndOfParagraphRun>(), true);
  ASSERT_TRUE(LayOut(para, 300));
  const std::int32_t quotes = format->GetTextExtent(dc, CLString(text.c_str()), 2).cx;
  ASSERT_GT(quotes, 0);
  EXPECT_EQ(quotes, para.GetHangingWidth(dc, 0, 1000));
  EXPECT_EQ(1, para.GetHangingWidth(dc, 0, 1));  // at most the room
  EXPECT_EQ(0, para.GetHangingWidth(dc, 0, 0));
  EXPECT_EQ(0, para.GetHangingWidth(nullptr, 0, 1000));
  para.m_bHangQuotes = 0;
  EXPECT_EQ(0, para.GetHangingWidth(dc, 0, 1000));
}

}  // namespace
