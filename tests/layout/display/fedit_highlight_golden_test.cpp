// Search-hit highlights over Psalm 119 on the Cairo backend: applying and
// clearing them lays the paragraphs they touch out again at once, so the
// next paint draws the highlighted words in their places.
#include <cairo.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../article/kjv_article.h"
#include "cairo_window_golden.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "support/golden_png.h"
#include "word_highlights.h"

namespace fedit_highlight_golden_test {

// What drawing reads of a paragraph's layout: its lines, its runs' x and
// its height.
std::vector<std::int32_t> LayoutValues(const CPara& para) {
  std::vector<std::int32_t> values{para.m_nLayoutHeight};
  const CLineList& lines = para.GetLines();
  for (std::size_t i = 0; i < lines.GetCount(); ++i) {
    const CLine& line = lines.GetAt(i);
    values.insert(values.end(), {line.m_nStart, line.m_nCount, line.m_nLeft, line.m_nRoom, line.m_nLineHeight});
  }
  for (const auto& run : para.GetRuns()) values.push_back(run->GetLayoutValue());
  return values;
}

// Every paragraph's lines are those a new layout of its runs builds.
void ExpectLinesMatchRuns(CFEdit& window, const std::string& step) {
  SCOPED_TRACE(step);
  CDC* dc = window.GetDC();
  for (CParaList* list : {window.GetHeaderList(), window.GetBodyList()}) {
    if (list == nullptr) continue;
    const auto& paras = list->GetParas();
    for (std::size_t i = 0; i < paras.size(); ++i) {
      const auto now = LayoutValues(*paras[i]);
      ASSERT_GT(paras[i]->m_nLayoutWidth, 0) << "paragraph " << i;
      paras[i]->Layout(dc, paras[i]->m_nLayoutWidth);
      ASSERT_EQ(LayoutValues(*paras[i]), now) << "paragraph " << i;
    }
  }
}

std::vector<unsigned char> Pixels(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const auto* data = cairo_image_surface_get_data(surface);
  return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                           static_cast<std::size_t>(cairo_image_surface_get_height(surface))};
}

using HighlightGolden = display_testing::CairoWindowGolden;

TEST_F(HighlightGolden, HitsAreLaidOutAtOnceWhenAppliedAndCleared) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow(layout_testing::Psalm119Article()));
  CFEdit& window = host->window();
  host->Paint();
  const std::vector<unsigned char> plain = Pixels(view->surface());

  auto hits = display_testing::WordHighlights(window, u"the", 0x00FFFF);
  ASSERT_GT(hits.size(), 20u) << "the psalm says \"the\" often";
  window.SetArticleHighlights(0, std::move(hits));
  window.ApplyHighlights(-1, -1, true);
  ExpectLinesMatchRuns(window, "applied");
  host->Paint();
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(
                    vestamar::test::GoldenPngPath("layout", "display_highlights_psalm119_600x400"), view->surface()));

  window.ClearHighlights();
  ExpectLinesMatchRuns(window, "cleared");
  host->Paint();
  EXPECT_TRUE(plain == Pixels(view->surface())) << "cleared, the psalm shows as it did before";
}

}  // namespace fedit_highlight_golden_test
