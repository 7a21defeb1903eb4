// The back and forward history of a resource window: moves through it by
// step and by the menus' tags, its menus, and what a new move does to the
// entries newer than the current one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "navigation_fixture.h"
#include "reswindow/navigation/navigation_history.h"
#include "support/captured_log.h"

namespace navigation_history_test {
namespace {

using navigation_testing::Window;
using reswindow::HistoryPlace;
using reswindow::MenuEntries;
using reswindow::MenuEntry;
using reswindow::NavigationHistory;

// A window that went A → B → C by two recorded steps: the history is
// [C, B, A], C current.
struct ThreePlaces : Window {
  ThreePlaces() : Window({"A", "B", "C", "D"}) {
    navigator.clearHistory();
    navigator.goToNext("article");
    navigator.goToNext("article");
  }
};

TEST(NavigationHistory, RecordedStepsMakeNewestFirstEntries) {
  ThreePlaces window;
  EXPECT_EQ((std::vector<std::string>{"C (Sample)", "B (Sample)", "A (Sample)"}), window.HistoryTitles());
  EXPECT_EQ(0u, window.navigator.history().current());
  EXPECT_EQ("C", window.navigator.history().entry(0).position);
  EXPECT_EQ("A", window.navigator.history().entry(2).position);
  EXPECT_EQ((MenuEntries{{"B (Sample)", 9001, false}, {"A (Sample)", 9002, false}}), window.navigator.backMenu());
  EXPECT_TRUE(window.navigator.forwardMenu().empty());
  EXPECT_FALSE(window.navigator.canPerformForward());
  EXPECT_TRUE(window.navigator.canPerformBack());
}

TEST(NavigationHistory, BackForwardAndTheMenusOverThreeEntries) {
  struct Case {
    const char* name;
    std::size_t start;  // the entry current before the action
    std::function<void(reswindow::ResourceNavigator&)> action;
    std::string shown;
    std::size_t current;
    std::vector<std::string> titles;
  };
  const std::vector<std::string> kCBA = {"C (Sample)", "B (Sample)", "A (Sample)"};
  const Case cases[] = {
      {"Back from B goes to A", 1, [](auto& n) { n.performBack(); }, "A", 2, kCBA},
      {"Forward from B goes to C", 1, [](auto& n) { n.performForward(); }, "C", 0, kCBA},
      {"the Forward menu's C (tag 9000)", 1, [](auto& n) { n.performForward(9000); }, "C", 0, kCBA},
      {"the Back menu's A (tag 9002)", 1, [](auto& n) { n.performBack(9002); }, "A", 2, kCBA},
      {"Back at the oldest entry", 2, [](auto& n) { n.performBack(); }, "A", 2, kCBA},
      {"Forward at entry 0", 0, [](auto& n) { n.performForward(); }, "C", 0, kCBA},
      {"a tag naming no entry", 1, [](auto& n) { n.performBack(9007); }, "B", 1, kCBA},
      {"a new move from B drops C", 1, [](auto& n) { n.goToPrevious("article"); }, "A", 0,
       {"A (Sample)", "B (Sample)", "A (Sample)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreePlaces window;
    if (c.start > 0) window.navigator.performBack(9000 + static_cast<int>(c.start));
    ASSERT_EQ(c.start, window.navigator.history().current());
    window.display.calls.clear();
    c.action(window.navigator);
    EXPECT_EQ(c.shown, window.display.here());
    EXPECT_EQ(c.current, window.navigator.history().current());
    EXPECT_EQ(c.titles, window.HistoryTitles());
  }
}

TEST(NavigationHistory, MenusListNeighboursNearestFirst) {
  ThreePlaces window;
  window.navigator.performBack();
  EXPECT_EQ((MenuEntries{{"A (Sample)", 9002, false}}), window.navigator.backMenu());
  EXPECT_EQ((MenuEntries{{"C (Sample)", 9000, false}}), window.navigator.forwardMenu());
  EXPECT_EQ((MenuEntries{{"C (Sample)", 0, false}}), window.navigator.forwardSubmenu());
  window.navigator.performBack();
  EXPECT_TRUE(window.navigator.backMenu().empty());
  EXPECT_EQ((MenuEntries{{"B (Sample)", 9001, false}, {"C (Sample)", 9000, false}}), window.navigator.forwardMenu());
  EXPECT_EQ((MenuEntries{{"B (Sample)", 0, false}, {"C (Sample)", 0, false}}), window.navigator.forwardSubmenu());
}

TEST(NavigationHistory, PushAfterTwoStepsBackDropsTheTwoNewerEntries) {
  NavigationHistory history;
  history.clear({"A", "a"});
  for (const char* place : {"B", "C", "D"}) {
    history.push({"x", "x"});
    history.updateCurrent({place, place});
  }
  ASSERT_TRUE(history.back());
  ASSERT_TRUE(history.back());
  ASSERT_EQ(2u, history.current());
  history.push({"X", "X"});
  EXPECT_EQ((std::vector<HistoryPlace>{{"X", "X"}, {"B", "B"}, {"A", "a"}}), history.entries());
  EXPECT_EQ(0u, history.current());
}

// A step that cannot be made (past the last place) leaves the history as it
// was instead of recording the same place twice; a history entry whose place
// the window cannot show leaves the window and the history where they are.
TEST(NavigationHistory, MovesThatCannotBeMadeRecordNothing) {
  ThreePlaces window;
  window.navigator.goToNext("article");  // D
  const std::vector<std::string> before = window.HistoryTitles();
  window.navigator.goToNext("article");
  EXPECT_EQ(before, window.HistoryTitles());
  EXPECT_EQ("D", window.display.here());

  window.navigator.performBack();  // C, entry 1
  window.display.places[1] = "gone";  // B's place is no longer in the resource
  vestamar::test::CapturedLog log(1);
  window.navigator.performBack();
  EXPECT_EQ("C", window.display.here());
  EXPECT_EQ(1u, window.navigator.history().current());
  EXPECT_NE(log.text().find("\"B\""), std::string::npos) << log.text();
}

TEST(NavigationHistory, WithoutADisplayTheStepsStillRunButNothingMoves) {
  Window window({"A", "B"});
  window.navigator.clearHistory();
  window.host.display = nullptr;
  EXPECT_FALSE(window.navigator.goToPosition("B", ""));
  EXPECT_FALSE(window.navigator.goToRelative(4, "article", ""));
  EXPECT_FALSE(window.navigator.goToReference("ref.B", "", ""));
  EXPECT_FALSE(window.navigator.goToSearchArticle("B", "", ""));
  EXPECT_FALSE(window.navigator.canGoToNext("article"));
  EXPECT_EQ(1u, window.navigator.history().size());
  EXPECT_TRUE(window.display.calls.empty());
}

}  // namespace
}  // namespace navigation_history_test
