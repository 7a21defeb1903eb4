// The selection as the Cairo backend paints it: a John 3 chapter with a
// selection over several lines, compared with a golden PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../article/kjv_article.h"
#include "cairo_window_golden.h"
#include "layout/display/fedit.h"
#include "support/golden_png.h"

namespace fedit_selection_golden_test {

using SelectionGolden = display_testing::CairoWindowGolden;

TEST_F(SelectionGolden, SelectionOverSeveralLines) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow(layout_testing::John3Article()));
  CFEdit& window = host->window();
  // Across the first verses' lines, as a drag leaves it.
  window.SetSelection(30, 140, true);
  ASSERT_TRUE(window.HasSelection());
  host->Paint();
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(
                    vestamar::test::GoldenPngPath("layout", "display_selection_john3_600x400"), view->surface()));
}

}  // namespace fedit_selection_golden_test
