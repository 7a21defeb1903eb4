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
#include "kjv_layout.h"
#include "layout/runs/char_run.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/device.h"

namespace {

struct PsalmHitTests : layout_testing::KjvLayout {
  PsalmHitTests() { LoadPsalm(); }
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

// Channels of a pixel of the image backend (0xRRGGBBAA).
struct PsalmPixel {
  unsigned red, green, blue;
  // Text is black: dark in every channel, or under the cyan tint of an
  // inversion dark in red only.
  bool Ink() const { return red < 100 && green < 100 && blue < 100; }
  bool TintedInk() const { return red < 64 && green > 90 && blue > 90; }
};

TEST(PsalmOnImage, TextAndSelectionWhereTheLinesAre) {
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

  // Four verses with a gap under each, so that what a verse draws can be
  // told from its neighbours'.
  constexpr std::int32_t kLeft = 20;
  constexpr std::int32_t kGap = 16;
  constexpr std::size_t kVerses = 4;
  std::int32_t y = 0;
  for (std::size_t i = 0; i < kVerses; ++i) {
    CPara& para = *body.GetAt(i);
    para.PrepareLayout(dc, 600);
    ASSERT_TRUE(para.Layout(dc, 600));
    ASSERT_TRUE(para.Draw(dc, kLeft, y, 0, nullptr));
    y += para.m_nLayoutHeight + kGap;
  }
  ASSERT_LT(y, 480);
  // Verse 2 selected whole, with its end.
  CPara& selected = *body.GetAt(1);
  selected.Invert(dc, 0, selected.m_nLength, nullptr, false);
  view.writePng(std::filesystem::path(::testing::TempDir()) / "psalm119_selection.png");

  const auto at = [&](std::int32_t px, std::int32_t py) {
    const std::uint32_t rgba = view.pixelRgba(px, py);
    return PsalmPixel{(rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF};
  };
  const auto rowHas = [&](std::int32_t py, std::int32_t from, std::int32_t to, bool (PsalmPixel::*test)() const) {
    for (std::int32_t px = from; px < to; ++px) {
      if ((at(px, py).*test)()) return true;
    }
    return false;
  };
  const auto inkRows = [&](std::int32_t top, std::int32_t bottom, bool (PsalmPixel::*test)() const) {
    std::int32_t rows = 0;
    for (std::int32_t py = top; py < bottom; ++py) rows += rowHas(py, 0, 640, test) ? 1 : 0;
    return rows;
  };

  for (std::size_t i = 0; i < kVerses; ++i) {
    SCOPED_TRACE("verse " + std::to_string(i + 1));
    const CPara& para = *body.GetAt(i);
    const auto ink = &para == &selected ? &PsalmPixel::TintedInk : &PsalmPixel::Ink;
    for (std::size_t l = 0; l < para.GetLines().GetCount(); ++l) {
      const CLine& line = para.GetLines().GetAt(l);
      if (line.GetFullHeight() == 0) continue;
      const std::int32_t baseline = line.m_nDrawY + line.GetBaseline();
      const std::int32_t left = kLeft + line.m_nLeft;
      const std::int32_t right = kLeft + line.m_nRight;
      // Letters stand on the baseline: the row above it is inked across the
      // line, and the tops of capitals and ascenders reach well above it.
      EXPECT_TRUE(rowHas(baseline - 1, left, right, ink)) << "line " << l;
      EXPECT_GT(inkRows(line.m_nDrawY, baseline - line.m_nAscent / 3, ink), 0) << "line " << l;
    }
    // Nothing spills into the gap under the verse.
    const std::int32_t bottom = para.m_nDrawY + para.m_nLayoutHeight;
    EXPECT_EQ(0, inkRows(bottom, bottom + kGap, &PsalmPixel::Ink));
    EXPECT_EQ(0, inkRows(bottom, bottom + kGap, &PsalmPixel::TintedInk));
  }
  // Only the selected verse's text is tinted.
  for (std::size_t i : {0, 2, 3}) {
    const CPara& para = *body.GetAt(i);
    EXPECT_EQ(0, inkRows(para.m_nDrawY, para.m_nDrawY + para.m_nLayoutHeight, &PsalmPixel::TintedInk)) << i + 1;
  }

  // The end box just past the selected verse's last line is inverted; the
  // right margin beside every verse and the left margin are not.
  const auto middle = [](const CLine& line) { return line.m_nDrawY + line.GetFullHeight() / 2; };
  const CLine& last = *selected.GetLines().GetTail();
  EXPECT_NEAR(127, static_cast<int>(at(kLeft + last.m_nRight + 2, middle(last)).red), 3);
  for (std::size_t i = 0; i < kVerses; ++i) {
    const CLine& line = *body.GetAt(i)->GetLines().GetTail();
    EXPECT_EQ(255u, at(636, middle(line)).red) << "verse " << i + 1;
  }
  const CLine& first = selected.GetLines().GetAt(0);
  EXPECT_EQ(255u, at(10, middle(first)).red);
  // Across the line the inversion tints every pixel, text or not.
  for (std::int32_t x = kLeft + first.m_nLeft + 1; x < kLeft + first.m_nRight; x += 37) {
    EXPECT_LT(at(x, first.m_nDrawY + 1).red, 200u) << x;
  }
}

}  // namespace
