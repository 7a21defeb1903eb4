// The selection as the Cairo backend paints it: a John 3 chapter with a
// selection over several lines, compared with a golden PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../article/kjv_article.h"
#include "../title/title_fixture.h"
#include "display_host/display_host.h"
#include "layout/display/fedit.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "refs/system/bible_reference_data.h"
#include "support/golden_png.h"

namespace fedit_selection_golden_test {

using platform::ViewRect;

class SelectionGolden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "fonts" / "fonts.conf";
    device_ = new platform::CairoDevice(settings);
  }
  static void TearDownTestSuite() {
    delete device_;
    device_ = nullptr;
  }
  void TearDown() override {
    if (host) host->window().ClearTitle();
  }

  static platform::CairoDevice* device_;
  platform::CairoDevice& device = *device_;
  platform::DeviceInstallation installation{device};
  std::unique_ptr<title_testing::TitleFiles> files;
  std::unique_ptr<platform::CairoHostView> parent;
  std::unique_ptr<platform::CairoHostView> view;
  std::unique_ptr<vestamar::devtools::DisplayHost> host;
};

platform::CairoDevice* SelectionGolden::device_ = nullptr;

TEST_F(SelectionGolden, SelectionOverSeveralLines) {
  files = title_testing::TitleFiles::Make(title_testing::TitleWith({layout_testing::John3Article()}));
  ASSERT_TRUE(files->object->Open());
  parent = std::make_unique<platform::CairoHostView>(device, ViewRect{0, 0, 600, 400});
  view = std::make_unique<platform::CairoHostView>(device, ViewRect{0, 0, 600, 400});
  host = std::make_unique<vestamar::devtools::DisplayHost>(*parent, *view);
  ASSERT_TRUE(host->Open(*files->object, 0, 100));
  CFEdit& window = host->window();
  // Across the first verses' lines, as a drag leaves it.
  window.SetSelection(30, 140, true);
  ASSERT_TRUE(window.HasSelection());
  host->Paint();
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(
                    vestamar::test::GoldenPngPath("layout", "display_selection_john3_600x400"), view->surface()));
}

}  // namespace fedit_selection_golden_test
