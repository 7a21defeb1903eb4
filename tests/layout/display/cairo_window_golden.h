// A display window over one article, painted by the Cairo backend with the
// test fonts, for tests that compare what it draws with golden pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "../title/title_fixture.h"
#include "display_host/display_host.h"
#include "layout/display/fedit.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "refs/system/bible_reference_data.h"

namespace display_testing {

class CairoWindowGolden : public ::testing::Test {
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

  // The article opened at its top in a 600 × 400 window.
  void OpenWindow(const std::vector<std::uint8_t>& article) {
    files = title_testing::TitleFiles::Make(title_testing::TitleWith({article}));
    ASSERT_TRUE(files->object->Open());
    parent = std::make_unique<platform::CairoHostView>(device, platform::ViewRect{0, 0, 600, 400});
    view = std::make_unique<platform::CairoHostView>(device, platform::ViewRect{0, 0, 600, 400});
    host = std::make_unique<vestamar::devtools::DisplayHost>(*parent, *view);
    ASSERT_TRUE(host->Open(*files->object, 0, 100));
  }

  static inline platform::CairoDevice* device_ = nullptr;
  platform::CairoDevice& device = *device_;
  platform::DeviceInstallation installation{device};
  std::unique_ptr<title_testing::TitleFiles> files;
  std::unique_ptr<platform::CairoHostView> parent;
  std::unique_ptr<platform::CairoHostView> view;
  std::unique_ptr<vestamar::devtools::DisplayHost> host;
};

}  // namespace display_testing
