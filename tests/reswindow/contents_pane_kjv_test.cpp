// The KJV excerpt's window with its contents pane, headless: the outline
// lists the books and chapters, follows a jump, and a pick moves the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contents_outline_fake.h"
#include "controller_fixture.h"
#include "reswindow/contents_pane.h"
#include "reswindow/resource_window_preferences.h"

namespace {

using reswindow::ContentsItem;
using reswindow::ContentsOutline;
using reswindow::ContentsOutlinePane;
using reswindow_testing::ControllerFixture;
using reswindow_testing::FakeOutline;

// John 3:16 in this system's book numbering.
constexpr const char* kJohn316 = "bible.64.3.16";

struct KjvPane {
  KjvPane() {
    fixture.makeContentsPane = [](reswindow::VResourceController& controller) {
      return std::make_unique<ContentsOutlinePane>(
          controller, [](ContentsOutline& outline) { return std::make_unique<FakeOutline>(outline); });
    };
    window = fixture.OpenKjv();
  }
  ContentsOutlinePane& pane() { return static_cast<ContentsOutlinePane&>(*window->tocView()); }
  ContentsOutline& outline() { return *pane().outline(); }
  FakeOutline& widget() { return static_cast<FakeOutline&>(*pane().widget()); }
  // The item whose label is `label`, opening books on the way.
  const ContentsItem* find(const std::string& label) {
    for (int book = 0; book < outline().numberOfChildren(nullptr); ++book) {
      const ContentsItem* item = outline().child(book, nullptr);
      if (outline().label(item) == label) return item;
      for (int chapter = 0; chapter < outline().numberOfChildren(item); ++chapter) {
        const ContentsItem* inner = outline().child(chapter, item);
        if (outline().label(inner) == label) {
          widget().expandItem(item);
          return inner;
        }
      }
    }
    return nullptr;
  }
  std::string selectedLabel() {
    if (widget().selected < 0) return "(none)";
    return outline().label(widget().rows().at(static_cast<std::size_t>(widget().selected)));
  }

  ControllerFixture fixture;
  std::shared_ptr<reswindow::VResourceController> window;
};

TEST(ContentsPaneKjv, OutlineListsTheBooks) {
  KjvPane kjv;
  ASSERT_TRUE(kjv.window->isOpen());
  ASSERT_NE(kjv.pane().outline(), nullptr);
  std::vector<std::string> books;
  for (int i = 0; i < kjv.outline().numberOfChildren(nullptr); ++i)
    books.push_back(kjv.outline().label(kjv.outline().child(i, nullptr)));
  EXPECT_EQ(books, (std::vector<std::string>{"Genesis", "Exodus", "Psalm", "John", "Romans", "Philemon", "Revelation"}));
  const ContentsItem* exodus = kjv.outline().child(1, nullptr);
  ASSERT_EQ(kjv.outline().numberOfChildren(exodus), 2);
  EXPECT_EQ(kjv.outline().label(kjv.outline().child(1, exodus)), "Exod 20");
  EXPECT_FALSE(kjv.outline().isItemExpandable(kjv.outline().child(0, exodus)));
}

TEST(ContentsPaneKjv, JumpSelectsTheChapterAndAPickMovesTheWindow) {
  KjvPane kjv;
  ASSERT_TRUE(kjv.window->isOpen());
  kjv.window->preferences()->performToggleTocSync();  // AutoSync on; the pane shows
  ASSERT_TRUE(kjv.window->contentsShowing());

  const std::size_t entries = kjv.window->history().size();
  ASSERT_TRUE(kjv.window->goToReference(kJohn316, "", "bible-verse"));
  EXPECT_EQ(kjv.selectedLabel(), "John 3");
  // The selection the outline made itself moved nothing more.
  EXPECT_EQ(kjv.window->history().size(), entries);

  const ContentsItem* exodus20 = kjv.find("Exod 20");
  ASSERT_NE(exodus20, nullptr);
  const std::uint32_t before = kjv.window->currentArticle();
  kjv.widget().pick(kjv.widget().rowForItem(exodus20));
  EXPECT_NE(kjv.window->currentArticle(), before);
  // The window followed the pick, and the outline follows the window.
  EXPECT_EQ(kjv.outline().entryForCurrentPosition(), exodus20->entry);
  EXPECT_EQ(kjv.selectedLabel(), "Exod 20");
  // One history entry for the pick: Back returns to John 3.
  EXPECT_EQ(kjv.window->history().size(), entries + 1);
  EXPECT_EQ(kjv.window->historyCurrent(), 0);
  kjv.window->performBack();
  EXPECT_EQ(kjv.selectedLabel(), "John 3");
}

TEST(ContentsPaneKjv, AutoSyncOffLeavesTheSelection) {
  KjvPane kjv;
  kjv.window->preferences()->toggleContentPane();
  ASSERT_TRUE(kjv.window->goToReference(kJohn316, "", "bible-verse"));
  EXPECT_EQ(kjv.widget().selected, -1);
  EXPECT_EQ(kjv.outline().label(kjv.outline().itemForEntry(kjv.outline().entryForCurrentPosition())), "John 3");
}

}  // namespace
