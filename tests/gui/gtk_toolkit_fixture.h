// A GTK toolkit over the test fonts for each test, failed without a
// display, a wait that turns the event loop until a condition holds, and
// one that asks the helper until it answers what is wanted.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_helpers.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/cairo/cairo_device.h"

namespace vestamar::gui {

class GtkToolkitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { displayed_ = platform::ui::initializeGtk(); }
  // A derived set-up returns at once when this one skipped the test.
  void SetUp() override {
    ASSERT_TRUE(displayed_) << "no display";
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "fonts" / "fonts.conf";
    device_ = std::make_unique<platform::CairoDevice>(settings);
    toolkit_ = platform::ui::makeGtkToolkit(*device_, kApplicationId);
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) toolkit_->loop().runFor(std::chrono::milliseconds(10));
    return done();
  }
  // Asks the helper again until it answers `wanted` (AT-SPI hears of
  // changes a moment after GTK makes them), at most five seconds; answers
  // the last answer.
  std::string AskUntil(const std::vector<std::string>& request, const std::string& wanted) {
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      answer = AskHelper(request);
      if (answer == wanted) break;
      toolkit_->loop().runFor(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return answer;
  }

  static inline bool displayed_ = false;
  std::unique_ptr<platform::CairoDevice> device_;
  std::unique_ptr<platform::ui::Toolkit> toolkit_;
};

}  // namespace vestamar::gui
