// A search dialog's previous searches over the recording toolkit: the list
// kept newest first and bounded, the sheet's clear, cancel and choose with the
// codes it ends with and the notification, and the items as a dialog saves
// them in its user defaults.
#include "searchui/dialogs/previous_searches.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/sheet.h"
#include "platform/user_defaults.h"
#include "support/recorded_assertions.h"
#include "support/temp_home.h"

namespace {

using platform::ui::kModalAborted;
using platform::ui::kModalStopped;
using searchui::PreviousSearchItem;
using searchui::VPreviousSearchesController;
using Rows = std::vector<std::string>;

// Keeps the anchors in call order instead of opening anything, so a test can compare the whole
// list and notice an extra call.
class RecordingHelp final : public shell::Help {
 public:
  void openHelpAnchor(std::string_view anchor) override { anchors.emplace_back(anchor); }
  std::vector<std::string> anchors;
};

// Equals what the three-text form of addSearchItem leaves in the list: item("s51") is described as
// "s51 in KJV" and its last two fields stay unset.
PreviousSearchItem item(const std::string& search) {
  return {search + " in KJV", search, "RES:SAMPLE:KJV", std::nullopt, std::nullopt};
}

// A dialog with its window, its controller over the saved items, and what
// its end-of-sheet handler saw.
class PreviousSearchesTest : public ::testing::Test {
 public:
  PreviousSearchesTest() {
    // The filter names no sender, and delivery on the posting thread lets a test read posts
    // straight after a click without waiting.
    observing_ =
        center.addObserver(searchui::kPreviousSearchSelectedNotification, std::nullopt,
                           platform::NotificationDelivery::PostingThread, [this](const platform::Notification& note) {
                             ++posts;
                             // The note does not carry the choice; a listener has to ask the
                             // controller for it with selectedItem().
                             EXPECT_TRUE(note.object.empty());
                           });
  }

  // The new controller is built before the old one is destroyed, so for a moment both use the same
  // toolkit. The fixture's end handler is attached only later, in show().
  void make(std::vector<PreviousSearchItem> saved) {
    controller = std::make_unique<VPreviousSearchesController>(
        searchui::PreviousSearchesServices{toolkit, center, &help}, std::move(saved));
  }
  // The dialog shows the sheet; when it ends it reads the chosen item and
  // saves the list.
  void show() {
    controller->update();
    // Set again for each showing. It reaches the controller through the fixture, so it acts on the
    // one the latest make() built.
    controller->panel().onEnded = [this](int code) {
      codes.push_back(code);
      // Only the stopped code asks for the selection, and the answer can still be empty, as when
      // Select is clicked with no row selected.
      chosen = code == kModalStopped ? controller->selectedItem() : std::nullopt;
      // Saves under either code. After a clear and a cancel, the stored list can match the
      // original only if the controller has put it back before calling this handler.
      defaults.set("BasicSearch",
                   platform::PropertyDictionary{
                       {"PreviousSearches", searchui::PreviousSearchItemsProperty(controller->allItems())}});
    };
    controller->panel().begin(*dialog);
  }
  // Looks the control up on each call, because make() replaces the controller and a reference kept
  // from before could be stale.
  platform::ui::FakeControl& button(const char* identifier) {
    return toolkit.window("previousSearchesPanel").fakeControl(identifier);
  }
  platform::ui::FakeTableView& table() {
    return *toolkit.window("previousSearchesPanel").fakeControl("previousSearchesTable").fakeTable();
  }
  // A missing key reads as an empty list, the same as a saved empty one.
  std::vector<PreviousSearchItem> saved() {
    const platform::PropertyDictionary dialog = defaults.dictionaryValue("BasicSearch");
    const auto found = dialog.find("PreviousSearches");
    return found == dialog.end() ? std::vector<PreviousSearchItem>{} : searchui::PreviousSearchItemsFrom(found->second);
  }

  // Members are built in declaration order: defaults takes its path from home, and dialog is made
  // by toolkit. The controller is declared after toolkit, center and help, so it is destroyed
  // before the services it was given.
  vestamar::test::TempHome home;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::ui::FakeToolkit toolkit;
  platform::NotificationCenter center;
  RecordingHelp help;
  std::unique_ptr<platform::ui::Window> dialog =
      toolkit.makeWindow({"basicSearchPanel", "Basic Search", {100, 100, 500, 300}});
  // Null until make() runs, so make() has to come before show().
  std::unique_ptr<VPreviousSearchesController> controller;
  int posts = 0;
  std::vector<int> codes;
  std::optional<PreviousSearchItem> chosen;

 private:
  // Declared last and so destroyed first, while the center and the counters its handler writes to
  // still exist.
  platform::NotificationToken observing_;
};

TEST_F(PreviousSearchesTest, TheNewestComeFirstAndTheFiftyFirstPushesTheOldestOut) {
  make({});
  // One add more than the list holds: the fifty-first drops s1, which leaves s51 in front and s2
  // at the back.
  for (int i = 1; i <= 51; ++i)
    controller->addSearchItem(item("s" + std::to_string(i)).description.value(), "s" + std::to_string(i),
                              "RES:SAMPLE:KJV");
  // Stops the test on a wrong size, since front() and back() on an empty list would be undefined.
  ASSERT_EQ(controller->allItems().size(), VPreviousSearchesController::kMaximumItems);
  EXPECT_EQ(controller->allItems().front(), item("s51"));
  EXPECT_EQ(controller->allItems().back(), item("s2"));
  // Equal searches are two lines.
  controller->addSearchItem("s51 in KJV", "s51", "RES:SAMPLE:KJV", "verse", "bible.1-87");
  // This entry differs from the s51 below it only in its last two fields, and it is put in front
  // rather than replacing that one.
  EXPECT_EQ(controller->allItems()[0],
            (PreviousSearchItem{"s51 in KJV", "s51", "RES:SAMPLE:KJV", "verse", "bible.1-87"}));
  EXPECT_EQ(controller->allItems()[1], item("s51"));
  // The extra add pushed s2 out, so the count stays at 50. The table follows the list here
  // although the sheet was never shown.
  EXPECT_EQ(table().numberOfRows(), 50);
  EXPECT_EQ(table().cell("description", 0).text, "s51 in KJV");
}

TEST_F(PreviousSearchesTest, TheSheetsEndingsKeepOrDropTheClearedList) {
  // Row numbers in the cases follow this order: 0 is grace, 1 is love, 2 is faith.
  const std::vector<PreviousSearchItem> before = {item("grace"), item("love"), item("faith")};
  // The actions capture nothing and get the fixture as an argument. The after list is checked
  // twice, in the controller and in the saved defaults.
  const struct {
    const char* why;
    std::function<void(PreviousSearchesTest&)> act;
    int code;
    int posts;
    std::vector<PreviousSearchItem> after;
    std::optional<PreviousSearchItem> chosen;
  } cases[] = {
      {"clear, then cancel",
       [](PreviousSearchesTest& t) {
         t.button("clearPreviousSearchesButton").click({1, 1});
         // The rows vanish at once, while the sheet is still up and a cancel can still bring them
         // back.
         EXPECT_EQ(t.table().numberOfRows(), 0);
         t.button("cancelPreviousSearchesButton").click({1, 1});
       },
       kModalAborted, 0, before, std::nullopt},
      {"clear twice, then cancel",
       [](PreviousSearchesTest& t) {
         // The second clear finds an empty list. If it took a new backup, the cancel would restore
         // nothing.
         t.button("clearPreviousSearchesButton").click({1, 1});
         t.button("clearPreviousSearchesButton").click({1, 1});
         t.button("cancelPreviousSearchesButton").click({1, 1});
       },
       kModalAborted, 0, before, std::nullopt},
      {"Escape cancels",
       [](PreviousSearchesTest& t) {
         t.button("clearPreviousSearchesButton").click({1, 1});
         t.toolkit.window("previousSearchesPanel").pressEscape();
       },
       kModalAborted, 0, before, std::nullopt},
      {"clear, then choose",
       [](PreviousSearchesTest& t) {
         // Choosing makes the clear final, and the notification is still posted once although
         // there is no item to choose.
         t.button("clearPreviousSearchesButton").click({1, 1});
         t.button("previousSearchesButton").click({1, 1});
       },
       kModalStopped,
       1,
       {},
       std::nullopt},
      {"select a row",
       [](PreviousSearchesTest& t) {
         t.table().clickRow(1);
         t.button("previousSearchesButton").click({1, 1});
       },
       kModalStopped, 1, before, item("love")},
      {"double-click a row", [](PreviousSearchesTest& t) { t.table().doubleClickRow(2); }, kModalStopped, 1, before,
       item("faith")},
      {"a double click on no row does nothing; Select then chooses nothing",
       [](PreviousSearchesTest& t) {
         // Row 7 lies past the three rows, so the sheet must neither end nor select anything.
         t.table().doubleClickRow(7);
         EXPECT_TRUE(t.codes.empty());
         t.button("previousSearchesButton").click({1, 1});
       },
       kModalStopped, 1, before, std::nullopt},
  };
  // Each case gets a new controller but shares the defaults and the counters. The counters are
  // therefore reset by hand, and the stored list of one case is still there when the next begins.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    make(before);
    posts = 0;
    codes.clear();
    chosen.reset();
    show();
    EXPECT_EQ(table().selectedRow(), -1);
    c.act(*this);
    // Comparing the whole vector also shows that the handler ran exactly once.
    EXPECT_EQ(codes, std::vector<int>{c.code});
    EXPECT_FALSE(controller->panel().isShown());
    EXPECT_EQ(posts, c.posts);
    EXPECT_EQ(controller->allItems(), c.after);
    EXPECT_EQ(saved(), c.after);
    EXPECT_EQ(chosen, c.chosen);
    // The next showing starts from the list as it stands, with no backup.
    show();
    EXPECT_EQ(table().numberOfRows(), static_cast<int>(c.after.size()));
    button("cancelPreviousSearchesButton").click({1, 1});
    // After "clear, then choose" a backup left from the first showing would put three items back
    // here.
    EXPECT_EQ(controller->allItems(), c.after);
  }
}

TEST_F(PreviousSearchesTest, SavedItemsShowTheirDescriptionOrNA) {
  // One complete item, one without a description, one whose description is a number, and one entry
  // that is no dictionary at all.
  platform::PropertyArray stored = {
      platform::PropertyDictionary{{"description", "love in KJV"}, {"search", "love"}, {"filter", "RES:SAMPLE:KJV"}},
      platform::PropertyDictionary{{"search", "no description"}},
      platform::PropertyDictionary{{"description", std::int64_t{7}}},
      platform::PropertyValue("not a dictionary"),
  };
  make(searchui::PreviousSearchItemsFrom(stored));
  show();
  EXPECT_EQ(table().shownRows(), (Rows{"love in KJV", "N/A", "N/A", "N/A"}));
  // Written back, the item keeps the fields it has and only those.
  EXPECT_EQ(searchui::PreviousSearchItemsProperty(controller->allItems()),
            platform::PropertyValue(platform::PropertyArray{stored[0], stored[1], platform::PropertyDictionary{},
                                                            platform::PropertyDictionary{}}));
  // A value that is not an array gives an empty list instead of an error.
  EXPECT_TRUE(searchui::PreviousSearchItemsFrom(platform::PropertyValue("x")).empty());
}

TEST_F(PreviousSearchesTest, EveryTextOfAnItemIsRequired) {
  make({item("kept")});
  const std::vector<std::string> texts = {"d", "s", "f", "verse", "bible.1-87"};
  // Empties one text per round and leaves the other four filled, so a refusal can only come from
  // that one.
  for (std::size_t empty = 0; empty < texts.size(); ++empty) {
    SCOPED_TRACE(empty);
    std::vector<std::string> args = texts;
    args[empty].clear();
    vestamar::test::RecordedAssertions assertions;
    EXPECT_ANY_THROW(controller->addSearchItem(args[0], args[1], args[2], args[3], args[4]));
    // Counted before the second call below, which may record an assertion of its own.
    EXPECT_EQ(assertions.expressions().size(), 1u);
    // Only the first three texts are arguments of the short form. The last two may be left out,
    // but not passed empty.
    if (empty < 3) {
      EXPECT_ANY_THROW(controller->addSearchItem(args[0], args[1], args[2]));
    }
  }
  // None of the refused adds changed the list.
  EXPECT_EQ(controller->allItems(), std::vector<PreviousSearchItem>{item("kept")});
}

TEST_F(PreviousSearchesTest, HelpOpensTheSearchAnchorAndKeepsTheSheet) {
  make({item("love")});
  show();
  button("previousSearchHelpButton").click({1, 1});
  EXPECT_EQ(help.anchors, Rows{"SearchMenuItem"});
  EXPECT_TRUE(controller->panel().isShown());
  // The sheet blocks its dialog for as long as it is shown; asking for help does not lift that,
  // the cancel below does.
  EXPECT_TRUE(dialog->isBlocked());
  button("cancelPreviousSearchesButton").click({1, 1});
  EXPECT_FALSE(dialog->isBlocked());
}

}  // namespace
