// Points, positions and inversion over real verses: Psalm 119 laid out on the
// recording backend at two widths, and drawn through the image backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "kjv_article.h"
#include "layout/runs/char_run.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace {

struct PsalmHitTests : ::testing::Test {
  PsalmHitTests() { fixture.Load(article, layout_testing::Psalm119Article(), 119); }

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

TEST_F(PsalmHitTests, EveryPositionComesBackFromItsPoint) {
  CParaList& body = *article.GetBodyParaList();
  for (const std::int32_t width : {240, 900}) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < body.GetCount(); ++i) {
      CPara& para = *body.GetAt(i);
      ASSERT_TRUE(LayOut(para, width));
      lines += para.GetLines().GetCount();
      for (std::int32_t p = 0; p < para.m_nLength; ++p) {
        std::int32_t height = 0;
        const CPoint point = para.PointFromPosition(dc, p, &height, true);
        // A last line that holds only the end mark may have no height.
        ASSERT_GE(height, 0);
        bool inside = false;
        ASSERT_EQ(p, para.PositionFromPoint(dc, point.x, point.y, &inside))
            << "width " << width << " verse " << i + 1 << " at (" << point.x << "," << point.y << ")";
      }
      for (std::size_t l = 0; l < para.GetLines().GetCount(); ++l) {
        const CLine& line = para.GetLines().GetAt(l);
        for (std::int32_t p = line.m_nStart; p < line.m_nStart + line.m_nCount; ++p) {
          ASSERT_EQ(line.m_nStart, para.LineStart(p, nullptr)) << p;
          ASSERT_EQ(line.m_nStart + line.m_nCount - 1, para.LineEnd(p, nullptr)) << p;
        }
      }
    }
    if (width == 240) {
      EXPECT_GT(lines, 2 * body.GetCount());
    }
  }
}

TEST_F(PsalmHitTests, IndexPositionsSurviveInsertedRuns) {
  CParaList& body = *article.GetBodyParaList();
  for (std::size_t i = 0; i < body.GetCount(); ++i) {
    CPara& para = *body.GetAt(i);
    const std::int32_t indexLength = para.NonIndexToIndex(para.m_nLength);
    // A verse number before the text and a Strong's number after its first
    // run, as the display adds them.
    const std::u16string number = u"" + std::u16string(1, u'1' + static_cast<char16_t>(i % 9)) + u" ";
    para.AddRun(-1, std::make_unique<CCharRun>(CLString(number.c_str()), fixture.formats.GetFormat(0), 0,
                                               CRun::kInserted, 0), true);
    para.AddRun(2, std::make_unique<CCharRun>(CLString(u"H1234"), fixture.formats.GetFormat(0), 0, CRun::kInserted, 0),
                true);
    ASSERT_EQ(indexLength, para.NonIndexToIndex(para.m_nLength)) << i;
    for (std::int32_t index = 0; index <= indexLength; ++index) {
      ASSERT_EQ(index, para.NonIndexToIndex(para.IndexToNonIndex(index, true))) << i << ": " << index;
      ASSERT_EQ(index, para.NonIndexToIndex(para.IndexToNonIndex(index, false))) << i << ": " << index;
    }
    ASSERT_TRUE(LayOut(para, 500));
    // Lines count both numberings.
    std::int32_t indexStart = 0;
    for (std::size_t l = 0; l < para.GetLines().GetCount(); ++l) {
      const CLine& line = para.GetLines().GetAt(l);
      ASSERT_EQ(indexStart, line.m_nIndexStart);
      indexStart += line.m_nIndexCount;
    }
  }
}

TEST(PsalmOnImage, SelectionIsInvertedWhereTheTextWasDrawn) {
  platform::CairoDevice::Settings settings;
  settings.fontConfigFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "fonts" / "fonts.conf";
  platform::CairoDevice device(settings);
  platform::DeviceInstallation installation(device);
  platform::CairoHostView view(device, platform::ViewRect{0, 0, 640, 480});
  CDC* dc = VWndView::Install(view).cdc();
  layout_testing::ArticleFixture fixture;
  CArticle article;
  fixture.Load(article, layout_testing::Psalm119Article(), 119);
  CParaList& body = *article.GetBodyParaList();

  std::int32_t y = 0;
  std::vector<std::int32_t> tops;
  for (std::size_t i = 0; i < body.GetCount() && y < 480; ++i) {
    CPara& para = *body.GetAt(i);
    para.PrepareLayout(dc, 600);
    ASSERT_TRUE(para.Layout(dc, 600));
    ASSERT_TRUE(para.Draw(dc, 20, y, 0, nullptr));
    tops.push_back(y);
    y += para.m_nLayoutHeight;
  }
  ASSERT_GE(tops.size(), 3u);
  // Verse 2 selected whole, with its end.
  CPara& selected = *body.GetAt(1);
  selected.Invert(dc, 0, selected.m_nLength, nullptr, false);
  view.writePng(std::filesystem::path(::testing::TempDir()) / "psalm119_selection.png");

  const auto red = [&](std::int32_t px, std::int32_t py) { return (view.pixelRgba(px, py) >> 24) & 0xFF; };
  // The end box just past the selected verse's last line is inverted; the
  // right margin beside every verse and the left margin are not.
  const auto middle = [](const CLine& line) { return line.m_nDrawY + line.GetFullHeight() / 2; };
  const CLine& last = *selected.GetLines().GetTail();
  EXPECT_NEAR(127, static_cast<int>(red(20 + last.m_nRight + 2, middle(last))), 3);
  for (std::size_t i = 0; i < 3; ++i) {
    const CLine& line = *body.GetAt(i)->GetLines().GetTail();
    EXPECT_EQ(255u, red(636, middle(line))) << "verse " << i + 1;
  }
  const CLine& first = selected.GetLines().GetAt(0);
  EXPECT_EQ(255u, red(10, middle(first)));
  // Across the line the inversion tints every pixel, text or not.
  for (std::int32_t x = 20 + first.m_nLeft + 1; x < 20 + first.m_nRight; x += 37) {
    EXPECT_LT(red(x, first.m_nDrawY + 1), 200u) << x;
  }
}

}  // namespace
