// The shell's controls over the GTK backend under a real X server: the
// starburst cue above a resource view, and the pop-up button's hold menu as a
// screen reader's synthesized mouse opens it. Skipped without a display.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "shell/controls/popup_button.h"
#include "shell/controls/visual_cue.h"

namespace shell_controls_gui {

using namespace std::chrono_literals;
using namespace platform::ui;
using platform::ViewRect;

class ShellControlsGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (IsSkipped()) return;
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  }
};

TEST_F(ShellControlsGuiTest, TheCueShowsAboveTheResourceView) {
  const ViewRect frame{200, 300, 400, 300};
  auto window = toolkit_->makeWindow({"resourceWindow", "KJV", frame, WindowStyle::kBorderless});
  window->setContent(Layout::box("contentBox", true, {Layout::engineView("textView", {400, 300})}));
  window->makeKeyAndOrderFront();
  ASSERT_TRUE(RunUntil([&] { return window->frame() == frame; }));
  // The view paints before the cue shows: under load its first drawing may
  // come after the cue's second is over, and its white would never show
  // through the cue's clear corner.
  GdkWindow* root = gdk_get_default_root_window();
  const int screenHeight = gdk_window_get_height(root);
  const auto whiteAtCorner = [&] {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 362, screenHeight - 488, 1, 1);
    if (shot == nullptr) return false;
    const guchar* pixel = gdk_pixbuf_get_pixels(shot);
    const bool white = pixel[0] + pixel[1] + pixel[2] > 3 * 240;
    g_object_unref(shot);
    return white;
  };
  ASSERT_TRUE(RunUntil(whiteAtCorner)) << "the view never painted";

  // Where a jump lands: the middle of the view.
  shell::VVisualCue cue(*toolkit_);
  cue.setCueType("Starburst");
  cue.orderFrontAtPoint({400, 450}, window.get());
  ASSERT_TRUE(RunUntil([&] { return cue.window().isVisible() && cue.window().frame() == ViewRect{360, 410, 80, 80}; }))
      << cue.window().frame().x << " " << cue.window().frame().y;
  toolkit_->loop().runFor(100ms);
  EXPECT_FALSE(cue.window().isKey());
  EXPECT_TRUE(window->isKey());

  // What the screen shows at a ray of the star, 20 points right of its
  // centre, and at its corner. The star alternates its pictures and, under
  // load, the view behind may paint a little after the cue shows: the screen
  // is read while the cue shows, until each has been seen right once.
  guchar ray[3] = {};
  guchar corner[3] = {};
  bool rayOrange = false;
  bool cornerClear = false;
  const auto sample = [&] {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), screenHeight);
    if (shot == nullptr) return false;
    const auto at = [&](int x, int y) {
      return gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) + x * gdk_pixbuf_get_n_channels(shot);
    };
    if (!rayOrange) std::copy_n(at(400 + 20, screenHeight - 450), 3, ray);
    if (!cornerClear) std::copy_n(at(360 + 2, screenHeight - 490 + 2), 3, corner);
    rayOrange = ray[0] > 200 && ray[2] < 160;
    cornerClear = corner[0] + corner[1] + corner[2] > 3 * 240;
    if (rayOrange) gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / "visual-cue.png").c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
    return rayOrange && cornerClear;
  };
  RunUntil([&] { return sample() || !cue.window().isVisible(); });
  // The ray is orange over the view; the corner is clear, the view's white
  // showing through.
  EXPECT_GT(ray[0], 200);
  EXPECT_LT(ray[2], 160) << "blue " << int(ray[2]);
  EXPECT_GT(corner[0] + corner[1] + corner[2], 3 * 240) << int(corner[0]) << " " << int(corner[1]) << " " << int(corner[2]);

  // It ends with its second, and at once when its window closes.
  ASSERT_TRUE(RunUntil([&] { return !cue.window().isVisible(); }));
  cue.orderFrontAtPoint({400, 450}, window.get());
  toolkit_->loop().runFor(200ms);
  ASSERT_TRUE(cue.window().isVisible());
  window->close();
  EXPECT_FALSE(cue.window().isVisible());
}

TEST_F(ShellControlsGuiTest, AHeldPressOpensThePopUpButtonsMenu) {
  auto window = toolkit_->makeWindow({"toolbarWindow", "Toolbar", {100, 600, 240, 60}});
  Layout button = Layout::button("backButton", "Back");
  button.size = {90, 30};
  window->setContent(Layout::box("toolbar", false, {button}));
  window->makeKeyAndOrderFront();
  shell::VPopUpButton back(*window->control("backButton"), toolkit_->loop());
  int actions = 0;
  bool chosen = false;
  back.setAction([&] { ++actions; });
  back.setMenu({MenuItem{"genesisItem", "Genesis 1", [&] { chosen = true; }},
                MenuItem{"exodusItem", "Exodus 1", {}}});
  ASSERT_TRUE(RunUntil([&] { return window->isVisible() && window->control("backButton")->size().width > 0; }));
  toolkit_->loop().runFor(100ms);

  std::string output;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess(
      {"hold", std::to_string(getpid()), "backButton", "backButtonMenu", "1200"}, output));
  EXPECT_EQ(output, "menu showing\n");
  EXPECT_FALSE(back.isTracking());  // the hold ended the press's tracking
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(chosen);
}

}  // namespace shell_controls_gui
