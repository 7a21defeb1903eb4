// The tips panel over GTK under a real X server, as a screen reader sees it:
// a queued hint shows with its title and text; unticking "Show this message
// in future" and closing keeps that hint away for good.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "frontend/shell.h"
#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/menus/window_openers.h"
#include "shell/tips/tip_controller.h"
#include "support/temp_home.h"

namespace tips_gui {

using namespace std::chrono_literals;
using vestamar::gui::AskHelper;

// Keeps the text of each command it is handed and reports success without running anything, so the
// test can tell whether the panel issued one.
class RecordingExecutor : public shell::CommandExecutor {
 public:
  // Rendered to text first, so both entry points fill the same list of strings.
  bool executeCommand(const shell::VVestamarParameters& command) override {
    return executeCommandString(command.render());
  }
  bool executeCommandString(std::string_view command) override {
    commands.emplace_back(command);
    return true;
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }
  std::vector<std::string> commands;
};

class TipsGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    // A skip in the base's SetUp only returns from that function; without this check the lines
    // below would still go on to use the toolkit.
    if (IsSkipped()) return;
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    tips_ = std::make_unique<shell::VTipController>(shell::TipControllerServices{
        *toolkit_, defaults_, notifications_, toolkit_->screens().front().workArea, executor_, openers_});
  }
  // Ends the controller while the toolkit, defaults and executor it was given still exist. After a
  // skip the pointer is null and the reset does nothing.
  void TearDown() override { tips_.reset(); }
  std::string Pid() const { return std::to_string(getpid()); }

  // Must stay declared before defaults_, whose initializer reads this directory's path: members
  // are built in the order of their declaration.
  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  RecordingExecutor executor_;
  shell::WindowOpeners openers_;
  std::unique_ptr<shell::VTipController> tips_;
};

TEST_F(TipsGuiTest, AHintUntickedAndClosedNeverShowsAgain) {
  const std::vector<shell::TextRun> body{
      {.text = "WordLink found nothing for John 3:16.\n", .font = {.bold = true}, .spacingAfter = 8},
      {.text = "Search "},
      {.text = "your library", .link = "search|text=John 3:16"},
      {.text = " or "},
      {.text = "the web", .link = "https://duckduckgo.com/search?q=John%203%3A16"},
      {.text = "."}};
  tips_->queueTipMessage("WordLink", body, "WordLinkFailed");
  ASSERT_TRUE(RunUntil([&] { return tips_->panel().isVisible(); }));
  // Visible does not yet mean painted; the loop runs on so that the drawing can reach the screen
  // before its pixels are read.
  toolkit_->loop().runFor(200ms);

  // The panel as a user sees it, with its two links.
  GdkWindow* root = gdk_get_default_root_window();
  const platform::ViewRect frame = tips_->panel().frame();
  // The panel's frame measures y upwards from the bottom of the screen, GDK downwards from the
  // top. On a screen 1000 high, a panel at y 100 with height 200 starts at row 1000 - 300 = 700.
  const int top = gdk_window_get_height(root) - static_cast<int>(frame.y + frame.height);
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, static_cast<int>(frame.x), top, static_cast<int>(frame.width),
                                               static_cast<int>(frame.height));
  ASSERT_NE(shot, nullptr);
  gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / "tips-panel.png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);

  // A screen reader finds the panel by its title and reads the text.
  EXPECT_EQ(AskHelper({"text-in", Pid(), "WordLink", "bodyText"}),
            "WordLink found nothing for John 3:16.\n\nSearch your library or the web.");
  EXPECT_EQ(AskHelper({"checked", Pid(), "WordLink", "showInFutureCheckbox"}), "checked");
  ASSERT_EQ(AskHelper({"click", Pid(), "WordLink", "showInFutureCheckbox"}), "done");
  platform::ui::Control& box = *tips_->panel().control("showInFutureCheckbox");
  // The click comes from a helper process, so its effect is awaited in this loop; closing before
  // the box is unticked would test a different choice.
  ASSERT_TRUE(RunUntil([&] { return !box.isChecked(); }));
  ASSERT_EQ(AskHelper({"click", Pid(), "WordLink", "closeButton"}), "done");
  ASSERT_TRUE(RunUntil([&] { return !tips_->panel().isVisible(); }));

  // The hint is remembered by the key it was queued with, not by its title.
  EXPECT_EQ(tips_->hiddenKeys(), std::vector<std::string>{"WordLinkFailed"});
  tips_->queueTipMessage("WordLink", body, "WordLinkFailed");
  // Gives a panel that wrongly reopens the time to appear before the check.
  toolkit_->loop().runFor(200ms);
  EXPECT_FALSE(tips_->panel().isVisible());
  EXPECT_TRUE(executor_.commands.empty());
}

}  // namespace tips_gui
