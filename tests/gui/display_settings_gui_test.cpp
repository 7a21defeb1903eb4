// The program's resource windows on GTK under the user's display settings:
// the sample library's KJV opened at John 3 with "WordsOfChristColor"
// set shows his words in that colour on the screen (the window is kept for
// review), and its engine view matches the headless window's golden pixel
// for pixel.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <string>

#include "gui/gui_helpers.h"
#include "gui/kjv_window_gui_fixture.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "reswindow/program_window_fixture.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "reswindow/resource_windows.h"
#include "support/gui/golden.h"

namespace {

using namespace std::chrono_literals;
using program_window_testing::Ink;

// Pixels of the ink in a screenshot.
int CountInk(GdkPixbuf* shot, Ink ink) {
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot);
  const int channels = gdk_pixbuf_get_n_channels(shot);
  return program_window_testing::CountInk(
      gdk_pixbuf_get_width(shot), gdk_pixbuf_get_height(shot), ink, [&](int x, int y) {
        const guchar* at = pixels + y * stride + x * channels;
        return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | 0xFF;
      });
}

using DisplaySettingsGuiTest = vestamar::gui::KjvWindowGuiTest;

TEST_F(DisplaySettingsGuiTest, TheWordsOfChristShowInTheColourOfTheSettings) {
  program_window_testing::DisplayColoursKept colours;
  const auto kjv = program_window_testing::ImportSampleKjv(fixture_->home.root());
  fixture_->defaults.set("DisplaySettings", platform::PropertyValue(platform::PropertyDictionary{
                                                {"WordsOfChristColor", platform::PropertyValue(std::string("blue"))}}));
  reswindow::ProgramResourceWindows windows(*toolkit_, fixture_->defaults, fixture_->center);
  auto controller = std::dynamic_pointer_cast<reswindow::VResourceController>(windows.makeResourceController());
  ASSERT_NE(controller, nullptr);
  controller->setResourceType(4);
  controller->setResourceID(program_window_testing::kSampleKjvId);
  controller->loadUI();
  controller->showWindow();
  platform::GtkHostView* view = MappedTextView(*controller);
  ASSERT_NE(view, nullptr);
  // The window grown or shrunk until its engine view has the goldens' size.
  const platform::ViewSize wanted{program_window_testing::kViewWidth, program_window_testing::kViewHeight};
  for (int attempt = 0; attempt < 3 && view->frame().size() != wanted; ++attempt) {
    platform::ViewRect frame = controller->window()->frame();
    frame.width += wanted.width - view->frame().width;
    frame.height += wanted.height - view->frame().height;
    controller->window()->setFrame(frame);
    RunUntil([&] { return view->frame().size() == wanted; });
  }
  ASSERT_EQ(wanted, view->frame().size());
  // The text opened at that size and the jump made before it is drawn, as in
  // the headless window: drawing lays out the chapters that follow, and a jump
  // within text already laid out scrolls in whole lines, so it may stop a few
  // pixels short of the chapter's top.
  controller->setResourceFilePath(kjv.string());
  controller->setResourceTitle("King James Version");
  controller->setupResource();
  ASSERT_TRUE(controller->isOpen());
  ASSERT_TRUE(controller->goToPosition(program_window_testing::kJohn3Position, ""));
  view->updateNow();
  toolkit_->loop().runFor(100ms);

  vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / "display-settings-words-of-christ.png");
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(CountInk(shot, Ink::kBlue), 200);
  EXPECT_EQ(0, CountInk(shot, Ink::kRed));
  g_object_unref(shot);
  vestamar::gui::ExpectSurfaceMatchesGolden(view->surface(), "headless/kjv_john_3_words_of_christ_blue",
                                            vestamar::gui::Strictness::kEngine);
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
