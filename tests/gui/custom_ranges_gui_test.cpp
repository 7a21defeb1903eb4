// The custom ranges' sheet over GTK under a real X server, as a screen
// reader drives it: New, a name and a range typed, OK, Choose; the list then
// holds the new range and a controller made afterwards reads it from the
// user defaults.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "searchui/dialogs/custom_ranges.h"
#include "support/temp_home.h"

namespace custom_ranges_gui {

using namespace std::chrono_literals;
using vestamar::gui::AskHelper;

// Knows the few references the test types.
class TableDataTypes : public bridge::DataTypeManager {
 public:
  // Matches the whole text exactly: "Matt-John" gives "bible.61-64" with 100, while text not in
  // the table comes back unchanged with 0.
  bridge::ReferenceParse parse(const std::string&, const std::string& input, const std::string&) override {
    const auto found = kParsed.find(input);
    return found == kParsed.end() ? bridge::ReferenceParse{input, 0} : bridge::ReferenceParse{found->second, 100};
  }
  // Searches the table backwards, from reference to text. The references in it are all different,
  // so each one leads back to a single text; an unlisted reference is returned as it is.
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    for (const auto& [text, parsed] : kParsed)
      if (parsed == reference) return text;
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string& name) override { return name == "bible"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }

 private:
  const std::map<std::string, std::string> kParsed = {
      {"Genesis-Malachi", "bible.1-39"}, {"Matt-John", "bible.61-64"}, {"Matt", "bible.61"}};
};

class OneRangeTools : public bridge::BibleTools {
 public:
  // The range is given as readable text, so the controller's list shows it as "bible.1-39" only
  // after it has gone through parse().
  std::vector<BibleRange> bibleRanges() const override { return {{"Old Testament", "Genesis-Malachi"}}; }
  std::map<std::string, std::string> morphDataTypeToUIMap() const override { return {}; }
  std::map<std::string, std::string> morphDataTypeToAgreementUIMap() const override { return {}; }
};

class CustomRangesGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    // A skip in the base set-up does not end this function, so it has to return before using GTK
    // or the toolkit.
    if (IsSkipped()) return;
    // With animations off, GTK does not leave widgets halfway through a transition while the
    // helper works on them.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    dialog_ = toolkit_->makeWindow({"bibleSearchWindow", "Bible Search", {200, 200, 640, 480}});
    dialog_->makeKeyAndOrderFront();
  }
  void TearDown() override { dialog_.reset(); }
  // Takes the defaults as an argument so that a test can build a second controller over a freshly
  // loaded file.
  std::unique_ptr<searchui::VCustomRangeController> make(platform::UserDefaults& defaults) {
    return std::make_unique<searchui::VCustomRangeController>(
        searchui::VCustomRangeController::Services{*toolkit_, defaults, notifications_, dataTypes_, tools_});
  }
  std::string Pid() const { return std::to_string(getpid()); }

  vestamar::test::TempHome home_;
  // Must stay declared after home_, since members are initialized in declaration order and this
  // path comes from home_.
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  TableDataTypes dataTypes_;
  OneRangeTools tools_;
  std::unique_ptr<platform::ui::Window> dialog_;
};

TEST_F(CustomRangesGuiTest, ANewRangeTypedAndChosenIsKeptForLaterControllers) {
  auto ranges = make(defaults_);
  std::vector<int> chosen;
  auto token = notifications_.addObserver(
      searchui::kCustomRangeSelectionNotification, std::nullopt, platform::NotificationDelivery::PostingThread,
      [&](const platform::Notification& n) {
        // Only a selection meant for this dialog yields a row, so chosen records no others.
        if (const auto row = searchui::SelectionForWindow(n, *dialog_)) chosen.push_back(*row);
      });
  ranges->openRangeWindow(dialog_.get(), false);
  ASSERT_TRUE(RunUntil([&] { return ranges->panel().isVisible(); }));
  toolkit_->loop().runFor(200ms);
  const std::string title = ranges->panel().title();

  ASSERT_EQ(AskHelper({"click", Pid(), title, "rangeNewButton"}), "done");
  // The name and range fields are filled in only once editing has begun, so the test waits for
  // that state and not just for the click to be answered.
  ASSERT_TRUE(RunUntil([&] { return ranges->isEditing(); }));
  toolkit_->loop().runFor(100ms);
  ASSERT_EQ(AskHelper({"enter", Pid(), title, "modifyNameTextField", "Gospels"}), "done");
  ASSERT_EQ(AskHelper({"enter", Pid(), title, "modifyRangeTextField", "Matt-John"}), "done");
  ASSERT_TRUE(RunUntil([&] { return !ranges->isEditing(); })) << "Return in the range field accepts";
  toolkit_->loop().runFor(100ms);

  // The list as a user sees it, the new range selected.
  GdkWindow* root = gdk_get_default_root_window();
  const platform::ViewRect frame = ranges->panel().frame();
  // The frame's y is measured from the bottom of the screen, GDK's from the top. On a root 768
  // high, a frame with y 200 and height 300 has its top at 768 - 500 = 268.
  const int top = gdk_window_get_height(root) - static_cast<int>(frame.y + frame.height);
  // Reads the root window, so the picture shows what is on the screen at that place. The caller
  // owns the returned pixbuf, hence the unref below.
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, static_cast<int>(frame.x), top, static_cast<int>(frame.width),
                                               static_cast<int>(frame.height));
  ASSERT_NE(shot, nullptr);
  gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / "custom-ranges-sheet.png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);

  EXPECT_EQ(AskHelper({"selected-in", Pid(), title, "rangeTable"}), "Gospels");
  EXPECT_EQ(AskHelper({"text-in", Pid(), title, "rangeText"}), "Matt-John");
  ASSERT_EQ(AskHelper({"click", Pid(), title, "rangeSelectButton"}), "done");
  ASSERT_TRUE(RunUntil([&] { return !ranges->isShown(); }));

  // The built-in range comes first and the new one after it, so Gospels is row 1, the row the
  // notification must carry. Its typed text is kept as the parsed reference.
  const std::vector<searchui::CustomRange> expected = {{"Old Testament", "bible.1-39"}, {"Gospels", "bible.61-64"}};
  EXPECT_EQ(ranges->ranges(), expected);
  EXPECT_EQ(chosen, std::vector<int>{1});
  // A separate defaults object loaded from the same file sees only what was written to disk, so a
  // range held just in memory by the first controller would fail here.
  platform::UserDefaults later(defaults_.file());
  later.load();
  EXPECT_EQ(make(later)->ranges(), expected);
}

}  // namespace custom_ranges_gui
