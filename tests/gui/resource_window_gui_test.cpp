// A resource window over the KJV excerpt under a real X server: a screen
// reader finds it by its accessible id, its engine view shows John 3:16 at
// the top as its golden, and a second golden after Page_Down and a wheel
// step; the whole window is kept for review.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "gui/gui_helpers.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "reswindow/controller_fixture.h"
#include "support/gui/golden.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path Artifacts() {
  const char* folder = g_getenv("VESTAMAR_GUI_ARTIFACTS");
  fs::path path = folder != nullptr ? fs::path(folder) : fs::temp_directory_path() / "vestamar-gui-artifacts";
  fs::create_directories(path);
  return path;
}

void SaveWindow(GtkWidget* widget, const fs::path& path) {
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  if (window == nullptr) return;
  if (GdkPixbuf* shot =
          gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window))) {
    gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
  }
}

class ResourceWindowGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { displayed_ = platform::ui::initializeGtk(); }

  void SetUp() override {
    if (!displayed_) GTEST_SKIP() << "no display";
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, "gtk-cursor-blink", FALSE, nullptr);
    fixture_ = std::make_unique<reswindow_testing::ControllerFixture>();
    toolkit_ = platform::ui::makeGtkToolkit(fixture_->device, vestamar::gui::kApplicationId);
  }

  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) toolkit_->loop().runFor(10ms);
    return done();
  }

  static bool displayed_;
  std::unique_ptr<reswindow_testing::ControllerFixture> fixture_;
  std::unique_ptr<platform::ui::Toolkit> toolkit_;
};

bool ResourceWindowGuiTest::displayed_ = false;

TEST_F(ResourceWindowGuiTest, John316AtTheTopThenAPageAndAWheelStepDown) {
  reswindow::ResourceControllerServices services = fixture_->Services();
  services.toolkit = toolkit_.get();
  // Low enough that John 3:16 and 3:17 need scrolling.
  services.frameRectForWindow = [](int) { return platform::ViewRect{100, 500, 420, 90}; };
  auto controller = std::make_shared<reswindow::VResourceController>(services);
  controller->setResourceID(reswindow_testing::ControllerFixture::kResourceId);
  controller->loadUI();
  controller->showWindow();
  controller->setResourceFilePath(fixture_->kjvFile.string());
  controller->setResourceTitle("King James Version");
  ASSERT_TRUE(controller->isOpen());
  auto* view = dynamic_cast<platform::GtkHostView*>(&controller->textView()->hostView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()) != FALSE; }));
  toolkit_->loop().runFor(100ms);
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));
  view->updateNow();
  toolkit_->loop().runFor(100ms);

  for (const auto& [id, expected] : {std::pair<std::string, std::string>{"resourceWindow", "frame\n"},
                                     std::pair<std::string, std::string>{"textView", "drawing area\n"}}) {
    std::string role;
    ASSERT_TRUE(vestamar::gui::RunHelperProcess({"find", std::to_string(getpid()), id}, role));
    EXPECT_EQ(expected, role) << id;
  }

  vestamar::gui::ExpectSurfaceMatchesGolden(view->surface(), "resource_window_john316",
                                            vestamar::gui::Strictness::kEngine);
  SaveWindow(view->drawingArea(), Artifacts() / "resource-window-john316.png");

  platform::ViewEvent page;
  page.kind = platform::ViewEvent::Kind::kKeyDown;
  page.key = platform::FunctionKey::kPageDown;
  view->eventSink()->viewEvent(page);
  platform::ViewEvent wheel;
  wheel.kind = platform::ViewEvent::Kind::kScrollWheel;
  wheel.deltaY = -1;
  view->eventSink()->viewEvent(wheel);
  view->updateNow();
  toolkit_->loop().runFor(100ms);
  vestamar::gui::ExpectSurfaceMatchesGolden(view->surface(), "resource_window_john316_page_wheel",
                                            vestamar::gui::Strictness::kEngine);
  SaveWindow(view->drawingArea(), Artifacts() / "resource-window-page-wheel.png");
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
