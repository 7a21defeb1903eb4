// A search dialog's previous searches over GTK under a real X server: the
// sheet opens over its window, a screen reader reads its rows, and Select
// ends it with the stop code, handing the dialog the selected search.
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/notification_center.h"
#include "platform/ui/sheet.h"
#include "platform/ui/table_view.h"
#include "searchui/dialogs/previous_searches.h"

namespace previous_searches_gui {

using namespace std::chrono_literals;
using searchui::PreviousSearchItem;
using vestamar::gui::AskHelper;

// Gives a test a dialog window on screen and a controller filled with three searches, the third
// without a description. An observer on the notification center counts the selection posts, so a
// test can compare what the controller hands over with what it announces.
class PreviousSearchesGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    // A failed ASSERT or a skip in the base SetUp returns only from that function, so without this
    // check the lines below would go on to use a toolkit that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    observing_ = center_.addObserver(searchui::kPreviousSearchSelectedNotification, std::nullopt,
                                     platform::NotificationDelivery::PostingThread,
                                     [this](const platform::Notification&) { ++posts_; });
    dialog_ = toolkit_->makeWindow({"basicSearchPanel", "Basic Search", {200, 300, 560, 360}});
    dialog_->show();
    controller_ = std::make_unique<searchui::VPreviousSearchesController>(
        searchui::PreviousSearchesServices{*toolkit_, center_, nullptr},
        std::vector<PreviousSearchItem>{
            {.description = "grace in King James Version", .search = "grace", .filter = "RES:SAMPLE:KJV"},
            {.description = "love in All Known Resources", .search = "love", .filter = "ALL:all"},
            {.search = "faith", .filter = "ALL:all"}});
  }
  void TearDown() override {
    // The controller goes before the dialog because its sheet may have been begun over that
    // window.
    controller_.reset();
    dialog_.reset();
  }
  std::string Pid() const { return std::to_string(getpid()); }

  // Declared before controller_, so it is destroyed later: the controller is built with this
  // center.
  platform::NotificationCenter center_;
  platform::NotificationToken observing_;
  int posts_ = 0;
  std::unique_ptr<platform::ui::Window> dialog_;
  std::unique_ptr<searchui::VPreviousSearchesController> controller_;
};

TEST_F(PreviousSearchesGuiTest, TheSheetShowsItsRowsAndSelectEndsItWithTheStopCode) {
  std::vector<int> codes;
  std::optional<PreviousSearchItem> chosen;
  controller_->update();
  // The selection is read inside the callback, so chosen is what the controller reports at the
  // moment the sheet ends. Collecting codes in a vector would also reveal a second call.
  controller_->panel().onEnded = [&](int code) {
    codes.push_back(code);
    chosen = controller_->selectedItem();
  };
  controller_->panel().begin(*dialog_);
  platform::ui::Window& sheet = controller_->panel().window();
  ASSERT_TRUE(RunUntil([&] { return sheet.isVisible(); }));
  toolkit_->loop().runFor(300ms);
  EXPECT_TRUE(dialog_->isBlocked());

  // The sheet as the user sees it.
  GdkWindow* root = gdk_get_default_root_window();
  const platform::ViewRect frame = sheet.frame();
  // The frame's y counts up from the bottom of the screen, GDK's down from the top. On a screen
  // 1000 high, a frame with y 300 and height 360 begins at 1000 - 660 = 340.
  const int top = gdk_window_get_height(root) - static_cast<int>(frame.y + frame.height);
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, static_cast<int>(frame.x), top, static_cast<int>(frame.width),
                                               static_cast<int>(frame.height));
  ASSERT_NE(shot, nullptr);
  gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / "previous-searches-sheet.png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);

  // The third item has no description, so its row reads N/A and not its search text.
  EXPECT_EQ(AskHelper({"cells-in", Pid(), "Previous Searches", "previousSearchesTable"}),
            "grace in King James Version\nlove in All Known Resources\nN/A");

  // Rows count from 0, so this picks the search for love; a result that merely fell back to the
  // first row would fail below.
  sheet.control("previousSearchesTable")->tableView()->selectRow(1);
  ASSERT_EQ(AskHelper({"click", Pid(), "Previous Searches", "previousSearchesButton"}), "done");
  // The helper's answer does not show that the sheet has ended, so the loop runs until a code
  // arrives; codes.front() needs one.
  ASSERT_TRUE(RunUntil([&] { return !codes.empty(); }));
  EXPECT_EQ(codes, std::vector<int>{platform::ui::kModalStopped});
  EXPECT_EQ(codes.front(), -1000);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->search, "love");
  EXPECT_EQ(posts_, 1);
  EXPECT_FALSE(dialog_->isBlocked());
  ASSERT_TRUE(RunUntil([&] { return !sheet.isVisible(); }));
}

}  // namespace previous_searches_gui
