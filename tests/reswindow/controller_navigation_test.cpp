// A resource window over the KJV excerpt, headless, moved as the jump
// command moves it (to John 3:16 by its reference), then a chapter on by the
// Next button, back and forward: the engine view against golden images,
// the place's title, the reference box, the link set's notification and the
// history menus the window hands to the menu bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kjv_controller_window.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"

namespace controller_navigation_test {
namespace {

using reswindow::JumpSender;
using reswindow::VResourceController;

class ControllerNavigationTest : public kjv_controller_testing::KjvControllerTest {};

TEST_F(ControllerNavigationTest, JumpToJohn316ThenNextChapterBackAndForward) {
  std::vector<std::string> posts;
  platform::NotificationToken observing = fixture_.center.addObserver(
      "com.kardo.vestamar.res.linkSetAChange", std::nullopt, platform::NotificationDelivery::PostingThread,
      [&posts](const platform::Notification& note) { posts.push_back(note.object); });
  auto controller = OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  controller->setLinkSet("A");
  EXPECT_EQ("Genesis 1:1 (KJV)", controller->getDescriptiveTitle());

  // What "jump|ref=bible.64.3.16" asks of the window.
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", ""));
  EXPECT_EQ("John 3:16 (KJV)", controller->getDescriptiveTitle());
  EXPECT_EQ("John 3:16", controller->referenceBox().text());
  EXPECT_EQ("bible.64.3.16", controller->currentReference());
  EXPECT_EQ((std::vector<std::string>{"window1"}), posts);
  // The verse jumped to is marked; back at it through the history it is not.
  ExpectView(*controller, "resource_window_john3_16_marked");

  // The bible-chapter item of the Next menu, then the Next button.
  EXPECT_EQ((std::vector<std::string>{"Article", "Bible Book", "Bible Chapter", "Resource"}),
            Titles(controller->nextMenu()));
  JumpSender chapter;
  chapter.kind = JumpSender::Kind::kMenuItem;
  chapter.tag = reswindow::kBibleChapterUnitTag;
  controller->setJumpSettings(chapter);
  EXPECT_EQ("bible-chapter", controller->navType());
  EXPECT_TRUE(controller->nextMenu().items[2].checked);
  EXPECT_FALSE(controller->nextMenu().items[0].checked);
  controller->performNext();
  EXPECT_EQ("Romans 8:26 (KJV)", controller->getDescriptiveTitle());
  EXPECT_EQ("Romans 8:26", controller->referenceBox().text());
  EXPECT_EQ((std::vector<std::string>{"John 3:16 (KJV)"}), Titles(controller->backMenu()));
  EXPECT_TRUE(controller->forwardMenu().items.empty());
  ExpectView(*controller, "resource_window_romans_8_26");

  controller->performBack();
  EXPECT_EQ("John 3:16 (KJV)", controller->getDescriptiveTitle());
  EXPECT_EQ((std::vector<std::string>{"Romans 8:26 (KJV)"}), Titles(controller->forwardMenu()));
  EXPECT_FALSE(controller->canPerformBack());
  ExpectView(*controller, "resource_window_john3_16");

  controller->performForward();
  EXPECT_EQ("Romans 8:26 (KJV)", controller->getDescriptiveTitle());
  EXPECT_EQ(0, controller->historyCurrent());
  ExpectView(*controller, "resource_window_romans_8_26");
  EXPECT_EQ(4u, posts.size()) << "every move told the link set";

  // The menu bar gets the history menus while the window is main.
  controller->windowDidBecomeMain();
  ASSERT_NE(fixture_.menuBar.slots[4], nullptr);
  EXPECT_EQ((std::vector<std::string>{"John 3:16 (KJV)"}), Titles(*fixture_.menuBar.slots[4]));
}

}  // namespace
}  // namespace controller_navigation_test
