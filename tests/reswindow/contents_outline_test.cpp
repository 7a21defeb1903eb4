// The contents outline over a small contents object and a recording outline
// widget: items, children, labels, the selection that follows the window,
// picks, the cell font and the menu validation.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/interfaces/resource.h"
#include "core/unicode/utf8.h"
#include "contents_outline_fake.h"
#include "reswindow/contents_outline.h"

namespace reswindow {
namespace {

using reswindow_testing::FakeOutline;

unicode::ustring U(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

// Entries: Genesis (1) with chapters 2 and 3; Exodus (5) with 6 and 12.
// Positions are "p<entry>"; "p0" and "p-1" name the entries 0 and -1.
class FakeContents final : public IQelResourceContents {
 public:
  // The calls' order is the order of the rows: with everything closed, Genesis is row 0 and Exodus
  // row 1.
  FakeContents() {
    add(1, -1, "Genesis");
    add(2, 1, "Genesis 1");
    add(3, 1, "Genesis 2");
    add(5, -1, "Exodus");
    add(6, 5, "Exodus 1");
    add(12, 5, "Exodus 2");
  }
  // A parent of -1 makes a top-level entry, as -1 is the index GetRootEntry hands out.
  void add(std::int32_t entry, std::int32_t parent, const std::string& label) {
    parents[entry] = parent;
    labels[entry] = label;
    children[parent].push_back(entry);
  }

  // Answers for no other interface: the out pointer is cleared and the call fails.
  HRESULT QueryInterface(InterfaceId, void** out) override {
    *out = nullptr;
    return E_FAIL;
  }
  HRESULT GetRootEntry(ContentsEntry* entry) override {
    *entry = {kContentsEntryKind, -1};
    return 0;
  }
  HRESULT GetChildren(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                      std::uint32_t* count) override {
    // Counted so that a test can tell whether the outline reads its children again or remembers
    // them.
    ++childrenCalls;
    for (std::int32_t child : children[entry.index]) {
      // Entries are added after those *count already covers, so the caller sets *count before the
      // call; it is compared with the capacity before each write.
      if (*count >= capacity) break;
      entries[(*count)++] = {kContentsEntryKind, child};
    }
    return 0;
  }
  HRESULT GetParents(ContentsEntry entry, std::uint32_t capacity, ContentsEntry* entries,
                     std::uint32_t* count) override {
    *count = 0;
    // Lists the ancestors from the nearest up to and including the root: entry 12 gives 5 and then
    // -1. An index that was never added reads as parent 0, which has parent 0 in turn, so there
    // the capacity is what ends the walk.
    for (std::int32_t at = parents[entry.index]; *count < capacity; at = parents[at]) {
      entries[(*count)++] = {kContentsEntryKind, at};
      if (at == -1) break;
    }
    return 0;
  }
  HRESULT GetEntryFromPosition(const char16_t* position, std::uint32_t, ContentsEntry* entry) override {
    // Drops the leading letter and parses the rest, so "p12" gives 12 and "p-1" gives -1. The
    // length argument is not used, so the text must end in a zero; std::stoi throws when no number
    // follows.
    const std::string text = UnicodeRangeToUTF8(std::u16string_view(position));
    *entry = {kContentsEntryKind, std::stoi(text.substr(1))};
    return 0;
  }
  HRESULT GetEntryInfo(std::uint32_t count, const ContentsEntry* entries, std::uint32_t, std::uint32_t mask,
                       ContentsEntryInfo* infos) override {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::int32_t entry = entries[i].index;
      infos[i] = ContentsEntryInfo();
      const std::int32_t listed = static_cast<std::int32_t>(children[entry].size());
      // An override changes the count alone, never the list GetChildren gives, which is how a test
      // makes the two disagree.
      if ((mask & kContentsInfoChildCount) != 0)
        infos[i].childCount = countOverride.contains(entry) ? countOverride[entry] : listed;
      // Writes the same field as the count above, so with both bits set this 0 or 1 is what
      // remains.
      if ((mask & kContentsInfoHasChildren) != 0) infos[i].childCount = listed > 0 ? 1 : 0;
      if ((mask & kContentsInfoLabel) != 0) infos[i].label = U(labels[entry]);
      if ((mask & kContentsInfoPosition) != 0) infos[i].position = U("p" + std::to_string(entry));
    }
    return 0;
  }

  std::map<std::int32_t, std::int32_t> parents;
  std::map<std::int32_t, std::string> labels;
  std::map<std::int32_t, std::vector<std::int32_t>> children;
  std::map<std::int32_t, std::int32_t> countOverride;
  int childrenCalls = 0;
};

// Records what the outline asks of its window and carries none of it out: a move is noted but
// leaves the position as it was, so the tests set the position themselves.
class FakeWindow final : public ContentsOutlineWindow {
 public:
  std::optional<unicode::ustring> currentPosition() const override { return position; }
  void reportPosition() override { ++reports; }
  bool autoSync() const override { return sync; }
  bool contentsVisible() const override { return visible; }
  void moveToPosition(const unicode::ustring& to) override { moves.push_back(UnicodeRangeToUTF8(to.view())); }
  void makeResourceViewFirstResponder() override { ++focusCalls; }

  std::optional<unicode::ustring> position;
  bool sync = true;
  bool visible = true;
  int reports = 0;
  int focusCalls = 0;
  std::vector<std::string> moves;
};

struct Fixture {
  // Attached in the body, when the view already exists: outline and view refer to each other, and
  // the view needs the outline in its constructor.
  Fixture() { outline.setView(&view); }
  // The order of the members matters: the outline is built from contents and window, and the view
  // from the outline.
  FakeContents contents;
  FakeWindow window;
  ContentsOutline outline{&contents, window};
  FakeOutline view{outline};
};

TEST(ContentsOutline, ItemsKeepTheirIdentity) {
  Fixture f;
  // Asked for by entry before any parent was listed; the listing below has to give the same
  // object.
  const ContentsItem* twelve = f.outline.itemForEntry(12);
  EXPECT_EQ(f.outline.itemForEntry(12), twelve);
  // An item's text is its entry number; the title comes from label().
  EXPECT_EQ(twelve->text, "12");
  const ContentsItem* exodus = f.outline.child(1, nullptr);
  ASSERT_NE(exodus, nullptr);
  EXPECT_EQ(exodus->entry, 5);
  EXPECT_EQ(f.outline.child(1, exodus), twelve);
  f.outline.reloadData();
  // The widget keeps item pointers, as FakeOutline does in its expanded set, so a reload that made
  // new items would lose what is open.
  EXPECT_EQ(f.outline.child(1, exodus), twelve);
}

TEST(ContentsOutline, ChildrenLabelsAndExpandability) {
  Fixture f;
  EXPECT_EQ(f.outline.numberOfChildren(nullptr), 2);
  const ContentsItem* genesis = f.outline.child(0, nullptr);
  EXPECT_EQ(f.outline.numberOfChildren(genesis), 2);
  EXPECT_TRUE(f.outline.isItemExpandable(genesis));
  EXPECT_FALSE(f.outline.isItemExpandable(f.outline.itemForEntry(2)));
  EXPECT_EQ(f.outline.label(f.outline.child(1, genesis)), "Genesis 2");
  // An index past the end or below zero gives null, not a failure.
  EXPECT_EQ(f.outline.child(2, genesis), nullptr);
  EXPECT_EQ(f.outline.child(-1, genesis), nullptr);
  // Children are read once per parent, not once per row.
  const int calls = f.contents.childrenCalls;
  // The rows of this parent were already read above, so asking for them again must not reach the
  // contents object.
  for (int i = 0; i < 2; ++i) f.outline.child(i, genesis);
  EXPECT_EQ(f.contents.childrenCalls, calls);
}

TEST(ContentsOutline, CountThatDisagreesShowsTheListedEntries) {
  Fixture f;
  f.contents.countOverride[5] = 3;  // counts three, lists two
  const ContentsItem* exodus = f.outline.itemForEntry(5);
  // The entries actually listed decide, so no empty third row appears and index 2 gives null.
  EXPECT_EQ(f.outline.numberOfChildren(exodus), 2);
  EXPECT_EQ(f.outline.child(1, exodus)->entry, 12);
  EXPECT_EQ(f.outline.child(2, exodus), nullptr);
}

TEST(ContentsOutline, WithoutContentsTheOutlineIsEmpty) {
  // The window has no position either, so this also covers the outline with nothing to look up.
  FakeWindow window;
  ContentsOutline outline(nullptr, window);
  EXPECT_EQ(outline.numberOfChildren(nullptr), 0);
  EXPECT_FALSE(outline.isItemExpandable(nullptr));
  EXPECT_EQ(outline.child(0, nullptr), nullptr);
  EXPECT_EQ(outline.entryForCurrentPosition(), 0);
  outline.processPositionChange(true);
  // The position is reported even when there is nothing to select from.
  EXPECT_EQ(window.reports, 1);
}

TEST(ContentsOutline, SelectionFollowsThePosition) {
  struct Case {
    std::string position;
    bool sync;
    bool visible;
    int selected;       // -1: nothing selected
    bool expandsExodus;
  };
  // Closed, the rows are Genesis 0 and Exodus 1. For "p12" Exodus is opened first, which adds
  // chapter 6 as row 2 and chapter 12 as row 3.
  const std::vector<Case> cases = {
      {"p5", true, true, 1, false},
      {"p12", true, true, 3, true},     // hidden under Exodus: one level opened
      {"p12", false, true, -1, false},  // AutoSync off
      {"p12", true, false, -1, false},  // pane not showing
      {"p0", true, true, -1, false},    // entries 0 and -1 are never expanded to
      {"p-1", true, true, -1, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.window.position = U(c.position);
    f.window.sync = c.sync;
    f.window.visible = c.visible;
    f.outline.processPositionChange(true);
    EXPECT_EQ(f.view.selected, c.selected) << c.position;
    // The set holds pointers, so this lookup works because itemForEntry gives the same item each
    // time.
    EXPECT_EQ(f.view.expanded.contains(f.outline.itemForEntry(5)), c.expandsExodus) << c.position;
    // The size also catches an item opened by mistake, such as one for entry 0 or -1.
    EXPECT_EQ(f.view.expanded.size(), c.expandsExodus ? 1u : 0u) << c.position;
    // The position still goes to the controller, and the sync moves nothing.
    EXPECT_EQ(f.window.reports, 1) << c.position;
    // FakeOutline reports a selection back at once, so the outline has to tell its own selection
    // from a click or the window would be moved by its own position.
    EXPECT_TRUE(f.window.moves.empty()) << c.position;
    // The text gets the keyboard back once in every row, also where nothing was selected.
    EXPECT_EQ(f.window.focusCalls, 1) << c.position;
  }
}

TEST(ContentsOutline, NoNotifyReportsNothing) {
  Fixture f;
  f.window.position = U("p2");
  f.outline.processPositionChange(false);
  // The argument decides about the report alone; a position is set so that there would be
  // something to report.
  EXPECT_EQ(f.window.reports, 0);
}

TEST(ContentsOutline, PickMovesTheWindowOnce) {
  Fixture f;
  // Opened by hand, as a user would, so that chapter 12 is shown as row 3.
  f.view.expanded.insert(f.outline.itemForEntry(5));
  f.view.pick(3);
  EXPECT_EQ(f.window.moves, (std::vector<std::string>{"p12"}));
  // A later sync selection of the same row does not move again.
  f.window.position = U("p12");
  // Selects row 3 again and the fake reports it back as it did for the click, yet the count of
  // moves stays at 1.
  f.outline.processPositionChange(true);
  EXPECT_EQ(f.window.moves.size(), 1u);
  // A null item stands for a cleared selection and moves nothing.
  f.outline.selectionDidChange(nullptr);
  EXPECT_EQ(f.window.moves.size(), 1u);
}

TEST(ContentsOutline, CellFontFollowsTheContentsZoom) {
  // A tenth of the zoom is the size in points. A contents zoom of 0 or less falls back on the
  // default zoom, so 0 with 130 gives 13, while 120 with 100 gives 12.
  EXPECT_DOUBLE_EQ(ContentsOutline::cellFontSize(0, 130), 13.0);
  EXPECT_DOUBLE_EQ(ContentsOutline::cellFontSize(-5, 100), 10.0);
  EXPECT_DOUBLE_EQ(ContentsOutline::cellFontSize(120, 100), 12.0);
}

TEST(ContentsOutline, MenuValidation) {
  using A = ContentsMenuAction;
  using V = ContentsMenuValidation;
  ContentsMenuState focused;
  focused.outlineIsFirstResponder = true;
  ContentsMenuState at400 = focused;
  at400.contentsZoom = 400;
  ContentsMenuState at50 = focused;
  at50.contentsZoom = 50;
  // Copied from at400, so the focus is the one thing that differs: the same zoom that refuses tag
  // -1 above no longer does.
  ContentsMenuState unfocused = at400;
  unfocused.outlineIsFirstResponder = false;
  // The focus is not set here; the rows using this state show that the Bible options and the sync
  // entry do not depend on it.
  ContentsMenuState bible;
  bible.resourceIsBible = true;
  bible.inlineStrongs = true;
  bible.autoSync = true;
  ContentsMenuState none;
  none.hasController = false;
  // With the focus, tag -1 is refused at 400 and tag -2 at 50, and a plain scale is ticked when it
  // equals the contents zoom. Without it every scale is enabled. std::nullopt means no statement
  // about the tick, which is not the same as false. Without a controller even kNext is disabled.
  const std::vector<std::tuple<A, int, ContentsMenuState, V>> cases = {
      {A::kSetScale, -1, at400, V{false, false}},
      {A::kSetScale, -2, at400, V{true, false}},
      {A::kSetScale, -2, at50, V{false, false}},
      {A::kSetScale, 400, at400, V{true, true}},
      {A::kSetScale, 100, at400, V{true, false}},
      {A::kSetScale, -1, unfocused, V{true, std::nullopt}},
      {A::kSetScale, 400, unfocused, V{true, std::nullopt}},
      {A::kToggleInlineStrongs, 0, bible, V{true, true}},
      {A::kToggleBibleTextOnly, 0, bible, V{true, false}},
      {A::kToggleInlineStrongs, 0, focused, V{false, false}},
      {A::kInterlinearConfig, 0, bible, V{false, std::nullopt}},
      {A::kToggleTocSync, 0, bible, V{true, true}},
      {A::kBack, 0, focused, V{true, std::nullopt}},
      {A::kActiveIndex, 0, focused, V{true, std::nullopt}},
      {A::kOther, 0, focused, V{false, std::nullopt}},
      {A::kNext, 0, none, V{false, std::nullopt}},
  };
  for (const auto& [action, tag, state, expected] : cases) {
    const V got = ValidateContentsMenuItem(action, tag, state);
    // The action is cast to a number because a scoped enum cannot be streamed into the message.
    EXPECT_EQ(got.enabled, expected.enabled) << static_cast<int>(action) << " tag " << tag;
    EXPECT_EQ(got.checked, expected.checked) << static_cast<int>(action) << " tag " << tag;
  }
}

}  // namespace
}  // namespace reswindow
