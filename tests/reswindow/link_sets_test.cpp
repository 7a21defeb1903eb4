// Link sets: which references lie in a reference or range, the follower's
// rules over small fake windows, and two and three KJV windows linked for
// real: joining moves at once, a move moves the others exactly once,
// "Clear All Links" keeps the letters, the images follow the set.
#include "reswindow/link_sets.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "linked_windows.h"
#include "platform/notification_center.h"

namespace link_sets_test {
namespace {

using linked_windows_testing::LinkedWindows;
using reswindow::LinkSender;
using reswindow::ReferenceInRange;
using reswindow::WindowLinks;

// The table fixes the order of comparison: the book decides first, then the chapter, then the
// verse. bible.8.4.10 lies in bible.8.4.1-9.1.28 although its chapter, 4, is greater than the
// end's chapter, 1, because book 8 already comes before book 9. Both ends count as inside, and an
// end that leaves out its verse or chapter takes in the rest of that chapter or book. Text that
// cannot be read as numbers gives false, not an error.
TEST(ReferenceInRange, ComparesBookChapterAndVerseWithBothEnds) {
  struct Case {
    const char* what;
    const char* reference;
    const char* range;
    bool inside;
  };
  const Case cases[] = {
      {"a bare reference matches itself", "bible.1.2.4", "bible.1.2.4", true},
      {"and nothing else", "bible.1.2.5", "bible.1.2.4", false},
      {"inside a verse range", "bible.1.2.4", "bible.1.2.3-1.2.5", true},
      {"its first verse", "bible.1.2.3", "bible.1.2.3-1.2.5", true},
      {"its last verse", "bible.1.2.5", "bible.1.2.3-1.2.5", true},
      {"past its end", "bible.1.2.6", "bible.1.2.3-1.2.5", false},
      {"before its start", "bible.1.2.2", "bible.1.2.3-1.2.5", false},
      {"another book, same chapter and verse", "bible.2.2.4", "bible.1.2.3-1.2.5", false},
      // Ruth 4 to 1 Samuel 1 (books 8 and 9 here).
      {"in the first book of a range across books", "bible.8.4.10", "bible.8.4.1-9.1.28", true},
      {"in the second book", "bible.9.1.5", "bible.8.4.1-9.1.28", true},
      {"past the second book's end", "bible.9.2.1", "bible.8.4.1-9.1.28", false},
      {"a chapter range across books", "bible.8.4.10", "bible.8.4-9.1", true},
      {"an end without verse runs to its chapter's end", "bible.9.1.99", "bible.8.4-9.1", true},
      {"and not beyond", "bible.9.2.1", "bible.8.4-9.1", false},
      {"an end without chapter runs to its book's end", "bible.9.31.13", "bible.8.4-9", true},
      {"an end written with the name", "bible.1.2.4", "bible.1.2.3-bible.1.2.5", true},
      {"a reference that is no number", "bible.one.2.4", "bible.1.2.3-1.2.5", false},
      {"a range that is no number", "bible.1.2.4", "bible.1.2.3-x", false},
      {"an empty end", "bible.1.2.4", "bible.1.2.3-", false},
      // A map's name may hold a dash; the range starts after the name.
      {"a map named with a dash", "bible+Test-Map.1.2.4", "bible+Test-Map.1.2.3-1.2.5", true},
      {"its bare reference", "bible+Test-Map.1.2.4", "bible+Test-Map.1.2.4", true},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the row's label is what tells one
  // failure from another.
  for (const Case& c : cases) EXPECT_EQ(c.inside, ReferenceInRange(c.reference, c.range)) << c.what;
}

// A window as its link set sees it; every window of a test in `all`.
class FakeLinkWindow final : public reswindow::LinkWindow {
 public:
  // The window enters itself in the test's map as a bare pointer and never takes itself out, so no
  // lookup may follow its destruction. A second window with the same key would replace the first.
  // The body reads key_ because key has already been moved from.
  FakeLinkWindow(std::string key, std::map<std::string, FakeLinkWindow*>& all) : key_(std::move(key)), all_(all) {
    all_[key_] = this;
  }
  std::string windowKey() const override { return key_; }
  // An unknown key and a known window with an empty place both give nullopt, so a mover without a
  // reference looks the same to the follower as one that does not exist.
  std::optional<std::string> referenceOfWindow(const std::string& key) override {
    const auto found = all_.find(key);
    if (found == all_.end() || found->second->current.empty()) return std::nullopt;
    return found->second->current;
  }
  // Returns the first match in key order, leaving out this window itself and those whose links
  // pointer is still null. A test has to set links on a window before the others can find it here.
  std::optional<std::string> windowInLinkSet(const std::string& notification) override {
    for (const auto& [key, window] : all_)
      if (window != this && window->links != nullptr && window->links->linkSet() == notification) return key;
    return std::nullopt;
  }
  std::string currentReference() const override { return current; }
  void setLastFollowedReference(const std::string& reference) override { lastFollowed = reference; }
  std::string activeIndex() const override { return index; }
  void setActiveIndexName(const std::string& name) override { index = name; }
  bool declaresDataType(const std::string& name) const override {
    return std::find(declared.begin(), declared.end(), name) != declared.end();
  }
  // Stands in for the real move. The state of following() is sampled at the moment of the call,
  // since it may have changed once the handler returns; without links attached the sample is
  // false. Updating current makes later lookups see the new place.
  void follow(const std::string& reference) override {
    followingWhileMoving = links != nullptr && links->following();
    followed.push_back(reference);
    current = reference;
  }
  // Counted, not carried out, so that a test can tell an index applied once from one applied twice
  // or not at all.
  void reapplyActiveIndex() override { ++reapplied; }

  std::string current;
  std::string index = "bible";
  std::vector<std::string> declared;
  std::vector<std::string> followed;
  // Stays nullopt until the links report a place, which keeps "never told" apart from an empty
  // reference.
  std::optional<std::string> lastFollowed;
  int reapplied = 0;
  bool followingWhileMoving = false;
  // Not owned, and null until a test attaches it: WindowLinks takes the window in its constructor,
  // so the window has to exist first and the pointer can be set only afterwards.
  WindowLinks* links = nullptr;

 private:
  std::string key_;
  // The map belongs to the test and is declared before the windows, so it is destroyed after them
  // and this reference stays valid.
  std::map<std::string, FakeLinkWindow*>& all_;
};

// Calls the follower's handler directly with the mover's key, so no window has to post anything.
// What decides is the mover's reference set against the follower's place: with the mover at
// bible.1.2.3-1.2.5, a follower at 1.2.4 is already in view of the range and stays, while one at
// 1.2.6 is moved.
TEST(FollowerRules, ByTheMovedWindowsReferenceAndTheFollowersPlace) {
  struct Case {
    const char* what;
    const char* moved;     // the moved window's first reference
    const char* follower;  // the follower's current reference
    const char* followerIndex;
    std::vector<std::string> declared;
    bool follows;
    // Expected calls of reapplyActiveIndex(): 1 where the follower has to change to the mover's
    // index in order to move, 0 in the other rows.
    int reapplied;
  };
  const Case cases[] = {
      {"a Bible inside the commentary's range stays", "bible.1.2.3-1.2.5", "bible.1.2.4", "bible", {}, false, 0},
      {"a Bible past it moves", "bible.1.2.3-1.2.5", "bible.1.2.6", "bible", {}, true, 0},
      {"Ruth 4:10 inside Ruth 4 to 1 Samuel 1 stays", "bible.8.4-9.1", "bible.8.4.10", "bible", {}, false, 0},
      {"a page follows", "page.12", "page.3", "page", {}, true, 0},
      {"a topic the follower declares as data type stays", "topic.greek", "topic.x", "topic", {"greek"}, false, 0},
      {"a topic it does not declare moves", "topic.love", "topic.x", "topic", {"greek"}, true, 0},
      // The index is taken for the checks only: a window that stays keeps
      // its own.
      {"a data type without rule does nothing", "strongs.430", "bible.1.1.1", "bible", {}, false, 0},
      {"the same reference does nothing", "bible.1.1.1", "bible.1.1.1", "bible", {}, false, 0},
      {"a reference of one part does nothing", "bible", "bible.1.1.1", "bible", {}, false, 0},
      {"a follower on another index takes the mover's", "bible.64.3.16", "page.3", "page", {}, true, 1},
  };
  for (const Case& c : cases) {
    // Puts the row's label on every failure inside the loop body, since the expectations below
    // carry no message of their own.
    SCOPED_TRACE(c.what);
    // A new map and new windows for each row, so neither a place nor an index carries over from
    // the row before.
    std::map<std::string, FakeLinkWindow*> all;
    FakeLinkWindow mover("mover", all);
    FakeLinkWindow follower("follower", all);
    mover.current = c.moved;
    follower.current = c.follower;
    follower.index = c.followerIndex;
    follower.declared = c.declared;
    WindowLinks links(follower, nullptr);
    links.linkNotification("mover");
    // Checks whether follow() was called, not with which reference.
    EXPECT_EQ(c.follows, !follower.followed.empty());
    EXPECT_EQ(c.reapplied, follower.reapplied);
    // Rows that move are left out because a move may change the index: the last row starts on
    // "page" and takes the mover's.
    if (!c.follows) {
      EXPECT_EQ(c.followerIndex, follower.index);
    }
  }
}

TEST(FollowerRules, TheWindowItselfAndUnknownWindowsAreNotFollowed) {
  std::map<std::string, FakeLinkWindow*> all;
  FakeLinkWindow window("w", all);
  window.current = "bible.1.1.1";
  WindowLinks links(window, nullptr);
  links.linkNotification("w");
  // No window is registered as "gone", so referenceOfWindow() gives nullopt and there is no place
  // to go to.
  links.linkNotification("gone");
  EXPECT_TRUE(window.followed.empty());
}

TEST(FollowerRules, ABibleFollowerRemembersWhereItWas) {
  std::map<std::string, FakeLinkWindow*> all;
  FakeLinkWindow mover("mover", all);
  FakeLinkWindow follower("follower", all);
  mover.current = "bible.64.3.16";
  follower.current = "bible.1.1.1";
  WindowLinks links(follower, nullptr);
  links.linkNotification("mover");
  // The remembered place is the follower's own from before the move, not the target bible.64.3.16.
  // As follow() overwrites current, the old value has to be read before it runs.
  EXPECT_EQ("bible.1.1.1", follower.lastFollowed.value_or(""));
}

// The window passes on no notification while its links are following:
// follow() runs inside the handler, with following() set.
TEST(FollowerRules, AFollowerIsFollowingOnlyWhileItMoves) {
  std::map<std::string, FakeLinkWindow*> all;
  FakeLinkWindow mover("mover", all);
  FakeLinkWindow follower("follower", all);
  mover.current = "bible.64.3.16";
  WindowLinks links(follower, nullptr);
  // Needed for follow() to sample following(); without it followingWhileMoving would stay false
  // whatever the links did.
  follower.links = &links;
  links.linkNotification("mover");
  // Exactly one move is required first, because a second follow() would overwrite the sample
  // checked next.
  ASSERT_EQ(1u, follower.followed.size());
  EXPECT_TRUE(follower.followingWhileMoving);
  // The flag has to drop again when the handler returns; if it stayed set, the window would go on
  // withholding its own later moves from the set.
  EXPECT_FALSE(links.following());
}

// --- Real windows ---

TEST(LinkedKjvWindows, TwoBiblesMoveEachOtherOnce) {
  LinkedWindows linked;
  auto first = linked.OpenKjv();
  auto second = linked.OpenKjv();
  const LinkSender setA = LinkedWindows::MenuItem("Set A");
  first->setLink(&setA);
  second->setLink(&setA);
  // Joining has posted nothing, so the entries counted below come from the moves alone.
  ASSERT_TRUE(linked.posts.empty());

  ASSERT_TRUE(first->goToReference("bible.64.3.16", "", ""));
  EXPECT_EQ("bible.64.3.16", second->currentReference());
  EXPECT_EQ("John 3:16 (KJV)", second->getDescriptiveTitle());
  EXPECT_EQ((std::vector<std::string>{"A window1"}), linked.posts) << "the follower did not move the first back";

  // Now the other way round, from the window that followed before. posts keeps growing through the
  // test, so one more entry means one more move told to the set.
  ASSERT_TRUE(second->goToReference("bible.1.2.4", "", ""));
  EXPECT_EQ("bible.1.2.4", first->currentReference());
  EXPECT_EQ((std::vector<std::string>{"A window1", "A window2"}), linked.posts);
}

// The third window has no active index of its own: following gives it the
// mover's, which re-applies the index and redoes its place; none of that
// is told to the set.
TEST(LinkedKjvWindows, ThreeWindowsDoNotPingPong) {
  LinkedWindows linked;
  auto first = linked.OpenKjv();
  auto second = linked.OpenKjv();
  auto third = linked.OpenKjvWithoutIndex();
  // The precondition of this test: with an index already active, the third window would not have
  // to take over the mover's.
  ASSERT_EQ("", third->activeIndex().name());
  const LinkSender setA = LinkedWindows::MenuItem("Set A");
  for (auto* window : {first.get(), second.get(), third.get()}) window->setLink(&setA);

  ASSERT_TRUE(second->goToReference("bible.19.3.1", "", ""));
  EXPECT_EQ("bible.19.3.1", first->currentReference());
  EXPECT_EQ("bible.19.3.1", third->currentReference());
  EXPECT_EQ("bible", third->activeIndex().name());
  // Two windows followed and one changed its index, yet the single entry is the mover's. An echo
  // from either follower would add a window1 or window3 entry.
  EXPECT_EQ((std::vector<std::string>{"A window2"}), linked.posts);
}

TEST(LinkedKjvWindows, JoiningASetMovesToItsMembersPlaceAtOnce) {
  LinkedWindows linked;
  auto member = linked.OpenKjv();
  auto joining = linked.OpenKjv();
  const LinkSender setB = LinkedWindows::MenuItem("Set B");
  member->setLink(&setB);
  ASSERT_TRUE(member->goToReference("bible.64.3.16", "", ""));
  // The member moved while this window was not yet in the set, so it is still at its opening place
  // and the change below can come only from joining.
  ASSERT_EQ("bible.1.1.1", joining->currentReference());

  joining->setLink(&setB);
  EXPECT_EQ("bible.64.3.16", joining->currentReference());
  EXPECT_EQ("B", joining->links().letter());
  EXPECT_EQ("com.kardo.vestamar.res.linkSetBChange", joining->linkSet());
  EXPECT_EQ((std::vector<std::string>{"B window1"}), linked.posts) << "joining tells the set nothing";
}

TEST(LinkedKjvWindows, ClearAllLinksUnlinksEveryWindowAndKeepsTheirLetters) {
  LinkedWindows linked;
  auto first = linked.OpenKjv();
  auto second = linked.OpenKjv();
  auto third = linked.OpenKjv();
  const LinkSender setA = LinkedWindows::MenuItem("Set A");
  const LinkSender setB = LinkedWindows::MenuItem("Set B");
  first->setLink(&setA);
  second->setLink(&setA);
  third->setLink(&setB);

  const LinkSender clear = LinkedWindows::MenuItem("Clear All Links");
  // Chosen in one window, yet it has to reach the others, including the third, which is in a
  // different set.
  first->setLink(&clear);
  for (auto* window : {first.get(), second.get(), third.get()}) {
    EXPECT_EQ("", window->linkSet());
    EXPECT_EQ(reswindow::kUnlinkedImage, window->links().buttonImage());
    for (const auto& item : window->linkMenu().items) EXPECT_FALSE(item.checked) << item.title;
  }
  // The letter outlives the link: linkSet() is already empty here while letter() still gives "A".
  // To learn whether a window is linked, ask linkSet(), not the letter.
  EXPECT_EQ("A", second->links().letter());
  EXPECT_EQ("B", third->links().letter());
  EXPECT_EQ("", first->links().letter()) << "the window that chose it dropped its own";

  // The move itself still succeeds; it is just no longer told to anyone, so posts stays empty and
  // the first window keeps its place.
  ASSERT_TRUE(second->goToReference("bible.64.3.16", "", ""));
  EXPECT_TRUE(linked.posts.empty());
  EXPECT_EQ("bible.1.1.1", first->currentReference());
}

TEST(LinkedKjvWindows, SetCShowsItsImageOnTheButtonAndItsTextOnlyForm) {
  LinkedWindows linked;
  auto window = linked.OpenKjv();
  const LinkSender setC = LinkedWindows::MenuItem("Set C");
  window->setLink(&setC);
  EXPECT_EQ("ToolbarWindowLink_C.png", window->links().buttonImage());
  EXPECT_EQ("ToolbarWindowLink_C.png", window->links().formImage());
  // Items are counted from 0, so index 2 is the third entry of the menu.
  EXPECT_TRUE(window->linkMenu().items[2].checked);
  EXPECT_EQ("Set C", window->links().linkSender()->title);

  // The text-only submenu's "No Link" (tag 0), then its "Link B" (tag 2).
  const LinkSender noLink = LinkedWindows::MenuItem("No Link", 0);
  window->setLink(&noLink);
  EXPECT_EQ(reswindow::kUnlinkedImage, window->links().buttonImage());
  EXPECT_EQ(reswindow::kUnlinkedImage, window->links().formImage());
  const LinkSender linkB = LinkedWindows::MenuItem("Link B", 2);
  window->setLink(&linkB);
  EXPECT_EQ("ToolbarWindowLink_B.png", window->links().buttonImage());
  EXPECT_EQ("B", window->links().letter());
  // The kept sender can therefore lag behind the set: the letter is already "B" while the sender's
  // title still reads "No Link".
  EXPECT_EQ("No Link", window->links().linkSender()->title) << "a tagged item is not kept as sender";

  // Neither this title nor tag 7 stands for a set, so the window has to remain in set B, which it
  // joined through "Link B".
  const LinkSender other = LinkedWindows::MenuItem("Something", 7);
  window->setLink(&other);
  EXPECT_EQ("com.kardo.vestamar.res.linkSetBChange", window->linkSet()) << "an unknown item changes nothing";
}

}  // namespace
}  // namespace link_sets_test
