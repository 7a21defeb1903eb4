// What follows a move: the reference box in its text and combo forms, the
// current reference, the reference locations, the link set's notification,
// the history entry and the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation_fixture.h"
#include "support/captured_log.h"

namespace position_change_test {
namespace {

using navigation_testing::Window;
using reswindow::MenuEntries;

constexpr const char* kLinkSetA = "com.kardo.vestamar.res.linkSetAChange";

// A window on A that belongs to a link set, with a rendered text for each reference. The renders
// are cleared last, so any made while the history is set up do not count in tests that check the
// number of renders or index into them.
struct LinkedWindow : Window {
  LinkedWindow() : Window({"A", "B", "C"}) {
    dataTypes.rendered = {{"ref.A", "Alpha 1"}, {"ref.B", "Beta 2"}, {"ref.C", "Gamma 3"}};
    host.linkSet = kLinkSetA;
    navigator.clearHistory();
    dataTypes.renders.clear();
  }
};

TEST(PositionChange, TextFormAfterAMove) {
  struct Case {
    const char* name;
    std::string linkSet;
    // The reference the window last followed. When it equals the new place's reference, as "ref.B"
    // does here, the change stops after the box and the current reference, so nothing is posted
    // back to the set.
    std::optional<std::string> lastFollowed;
    bool notify;
    std::vector<std::string> posts;
    bool entryUpdated;  // the history entry and the view
  };
  const Case cases[] = {
      {"posts to the link set", kLinkSetA, std::nullopt, true, {"window7"}, true},
      {"the reference last followed: box only", kLinkSetA, "ref.B", true, {}, false},
      {"notify off: no post, entry and view updated", kLinkSetA, std::nullopt, false, {}, true},
      {"in no link set: never posts", "", std::nullopt, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkedWindow window;
    window.host.linkSet = c.linkSet;
    window.host.lastFollowed = c.lastFollowed;
    // Puts a second entry for A in front, as a recorded move would before it leaves. The change
    // then rewrites that entry to B, or leaves it as A when it stops early, which is what the
    // title check at the end tells apart.
    window.navigator.pushHistory();
    // The display is moved directly, behind the navigator's back, so that the call below runs what
    // follows a move without the move itself.
    window.display.current = 1;
    window.navigator.positionChangedWithNotification(c.notify);
    EXPECT_EQ((std::vector<std::string>{"text Beta 2"}), window.host.box.calls);
    // Holds in every row: the current reference is set even when nothing is posted and the entry
    // is left alone.
    EXPECT_EQ("ref.B", window.host.currentReference);
    EXPECT_EQ(c.posts, window.posts);
    EXPECT_EQ(c.entryUpdated ? 1 : 0, window.host.viewUpdates);
    EXPECT_EQ(c.entryUpdated ? "B (Sample)" : "A (Sample)", window.HistoryTitles().front());
  }
}

// With no reference there is nothing to post, and the current reference keeps its old value
// instead of being emptied. The history entry and the view do not depend on a reference and are
// still updated.
TEST(PositionChange, APlaceWithoutAReferenceClearsTheBoxAndTellsNoOne) {
  LinkedWindow window;
  window.resource.references.erase("B");
  window.host.currentReference = "ref.A";
  window.display.current = 1;
  window.navigator.positionChanged();
  // The trailing space is the call's name followed by an empty text: the box is told to clear, not
  // skipped.
  EXPECT_EQ((std::vector<std::string>{"text "}), window.host.box.calls);
  EXPECT_EQ("ref.A", window.host.currentReference);
  EXPECT_TRUE(window.posts.empty());
  EXPECT_EQ(1, window.host.viewUpdates);
  EXPECT_EQ("B (Sample)", window.HistoryTitles().front());
}

TEST(PositionChange, NothingBeforeTheWindowIsSetUp) {
  LinkedWindow window;
  // An unfinished window ignores the change entirely, so the box, the link set and the view all
  // stay untouched.
  window.host.finished = false;
  window.display.current = 1;
  window.navigator.positionChanged();
  EXPECT_TRUE(window.host.box.calls.empty());
  EXPECT_TRUE(window.posts.empty());
  EXPECT_EQ(0, window.host.viewUpdates);
}

// Combo form: every reference of the place is listed (rendered in long
// English, as plain text, only when the list opens), the combo's own text
// picks the one shown, the first is the current reference, and its places
// fill the reference locations, tagged by index.
TEST(PositionChange, ComboFormListsEveryReferenceAndFillsTheLocations) {
  LinkedWindow window;
  window.host.comboForm = true;
  window.host.index = "topic+topics";
  // The text already in the combo matches the second reference, so index 1 is shown and not the
  // first.
  window.host.box.combo = "Love";
  window.resource.references["B"] = {"topic+topics.Grace", "topic+topics.Love", "topic+topics.Hope"};
  // The markup and the entity are there to show that the list holds plain text: "<b>Grace</b>"
  // becomes "Grace" and "&amp;" becomes "&".
  window.dataTypes.rendered = {{"topic+topics.Grace", "<b>Grace</b>"},
                               {"topic+topics.Love", "Love"},
                               {"topic+topics.Hope", "Hope &amp; Faith"}};
  // Places are given for the first reference, Grace, and not for the shown one, Love; the two
  // locations expected below therefore prove which reference is used to find them.
  window.resource.positions["topic+topics.Grace"] = {"A", "C"};
  window.display.current = 1;
  window.navigator.positionChanged();

  EXPECT_EQ("topic+topics", window.resource.lastDataType);
  EXPECT_EQ(40u, window.resource.lastMaximum);
  EXPECT_TRUE(window.navigator.inList());
  EXPECT_EQ(1u, window.navigator.inListIndex());
  EXPECT_EQ((std::vector<std::string>{"combo Love", "locations 2"}), window.host.box.calls);
  // This has to come before renderedList(), which renders the references not yet rendered. Love is
  // renders[0], so Grace, the first one the list adds, is renders[1].
  EXPECT_EQ(1u, window.dataTypes.renders.size()) << "only the shown reference is rendered before the list opens";
  ASSERT_TRUE(window.host.box.list);
  EXPECT_EQ((std::vector<std::string>{"Grace", "Love", "Hope & Faith"}), window.host.box.list->renderedList());
  EXPECT_EQ("topic+topics.Grace en long", window.dataTypes.renders[1]);

  // The current reference is the first of the place, although the box shows Love.
  EXPECT_EQ("topic+topics.Grace", window.host.currentReference);
  EXPECT_EQ((MenuEntries{{"A", 0, false}, {"C", 1, false}}), window.host.box.locations);
  EXPECT_EQ((std::vector<std::string>{"A", "C"}), window.navigator.referenceLocations());
  EXPECT_EQ((std::vector<std::string>{"window7"}), window.posts);

  // Choosing a location moves there and records the place left.
  window.navigator.performSelectReferenceLocation(1);
  EXPECT_EQ("C", window.display.here());
  EXPECT_EQ(2u, window.navigator.history().size());
  // Only indexes 0 and 1 exist, so 7 is ignored and the window stays on C.
  window.navigator.performSelectReferenceLocation(7);  // no such location
  EXPECT_EQ("C", window.display.here());
}

TEST(PositionChange, ComboFormWithTheReferenceLastFollowedStopsAfterTheBox) {
  LinkedWindow window;
  window.host.comboForm = true;
  window.host.lastFollowed = "ref.B";
  window.display.current = 1;
  window.navigator.positionChanged();
  // The locations are still sent to the box, here as an empty list, before the change stops.
  EXPECT_EQ((std::vector<std::string>{"combo Beta 2", "locations 0"}), window.host.box.calls);
  EXPECT_EQ("ref.B", window.host.currentReference);
  EXPECT_TRUE(window.posts.empty());
  EXPECT_EQ(0, window.host.viewUpdates);
}

// One look-up of the references per place, though the box, the link set and
// the history entry's title all need them.
TEST(PositionChange, TheReferencesOfAPlaceAreAskedOnce) {
  LinkedWindow window;
  // With this Bible record the entry's title is built from the rendered reference and the short
  // title, "Gamma 3 (SB)", instead of "C (Sample)". The title thus needs the references too, which
  // makes the count of one meaningful.
  window.host.record = std::make_shared<navigation_testing::FakeRecord>(
      std::vector<std::string>{"text.monograph.bible"}, "Sample Bible", "SB");
  // Drops the look-ups made while the window was set up, leaving just those of this change.
  window.resource.referenceCalls = 0;
  window.display.current = 2;
  window.navigator.positionChanged();
  EXPECT_EQ(1, window.resource.referenceCalls);
  EXPECT_EQ("Gamma 3 (SB)", window.HistoryTitles().front());
}

TEST(PositionChange, MovesByPositionReferenceAndSearchHitFollowWithTheChange) {
  LinkedWindow window;
  window.display.referencePlaces["ref.C"] = "C";
  // The last argument turns the notification off; the box is still updated, as it is in any move
  // that succeeds here.
  EXPECT_TRUE(window.navigator.goToReference("ref.C", "", "bible-verse", false));
  EXPECT_EQ("C", window.display.here());
  EXPECT_TRUE(window.posts.empty()) << "a move made to follow the link set does not post";
  EXPECT_EQ((std::vector<std::string>{"text Gamma 3"}), window.host.box.calls);

  EXPECT_TRUE(window.navigator.goToSearchArticle("", "A", ""));
  EXPECT_EQ("A", window.display.here());
  EXPECT_TRUE(window.navigator.goToPosition("B", ""));
  // One post from the search hit and one from the position; the quiet move to ref.C added none.
  EXPECT_EQ((std::vector<std::string>{"window7", "window7"}), window.posts);

  window.navigator.wordLinkGoToReference("ref.C");
  EXPECT_EQ("C", window.display.here());
  EXPECT_EQ(1, window.host.broughtToFront);

  // A reference the resource lacks changes nothing.
  const std::size_t boxCalls = window.host.box.calls.size();
  // The move fails before anything follows it, so the count of box calls taken just above must not
  // grow.
  EXPECT_FALSE(window.navigator.goToReference("ref.Z", "", ""));
  EXPECT_EQ(boxCalls, window.host.box.calls.size());
}

TEST(PositionChange, APositionTheResourceCannotShowIsLoggedAndChangesNothing) {
  LinkedWindow window;
  vestamar::test::CapturedLog log(1);
  EXPECT_FALSE(window.navigator.goToPosition("HVR-AOL:99.0.0", ""));
  EXPECT_EQ("A", window.display.here());
  EXPECT_TRUE(window.host.box.calls.empty());
  EXPECT_EQ(0, window.host.viewUpdates);
  EXPECT_NE(log.text().find("HVR-AOL:99.0.0"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace position_change_test

namespace position_change_test {
namespace {

// The box that stands in until the toolbar's: it posts its notification
// only when the text it shows changes, and renders the combo list only when
// asked for it.
TEST(PlainReferenceBox, PostsWhenTheShownTextChanges) {
  platform::NotificationCenter center;
  std::vector<std::string> posts;
  platform::NotificationToken token =
      center.addObserver(reswindow::kPassageDidChangeNotification, std::nullopt,
                         platform::NotificationDelivery::PostingThread,
                         [&posts](const platform::Notification& note) { posts.push_back(note.object); });
  // The function supplies the object of each notification, which is how an observer can tell whose
  // box changed.
  reswindow::PlainReferenceBox box(&center, [] { return std::string("window2"); });
  box.setPassageText("John 3:16");
  // The same text a second time posts nothing, hence the single "window2" below.
  box.setPassageText("John 3:16");
  EXPECT_EQ((std::vector<std::string>{"window2"}), posts);

  int renders = 0;
  auto render = [&renders](const std::string& reference) {
    ++renders;
    return "<" + reference + ">";
  };
  // Index 2 picks "c", and setting the value renders that one reference alone.
  box.setPassageComboValue(reswindow::ComboReferences({"a", "b", "c"}, 2, render));
  EXPECT_EQ("<c>", box.text());
  EXPECT_EQ(1, renders);
  EXPECT_EQ((std::vector<std::string>{"<a>", "<b>", "<c>"}), box.comboList());
  // Opening the list adds two renders, for "a" and "b"; the text of "c" is kept from before, so
  // the total is 3 and not 4.
  EXPECT_EQ(3, renders) << "each reference rendered once";
  // An empty list is accepted with index 0, although no reference has that index: the text becomes
  // empty and nothing is rendered.
  box.setPassageComboValue(reswindow::ComboReferences({}, 0, render));
  EXPECT_EQ("", box.text());
  EXPECT_TRUE(box.comboList().empty());
  // The three posts are for "John 3:16", "<c>" and the empty text. Opening the list changed no
  // shown text and so added none.
  EXPECT_EQ(3u, posts.size());

  // Both the centre and the name function may be null; the box then still keeps its text.
  reswindow::PlainReferenceBox silent(nullptr, nullptr);
  silent.setPassageText("Acts 1:1");
  EXPECT_EQ("Acts 1:1", silent.text());
}

}  // namespace
}  // namespace position_change_test
