// The toolbar of a KJV window on the fake toolkit, used as a user uses it:
// the items it shows, the reference box typed into, Back and its menu, the
// reference target's image, the link set pop-up, the zoom pop-up, the
// contents pane and the Next button, validation on idle and a substitute
// page that disables everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "kjv_controller_window.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_validator.h"
#include "platform/view/device.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_toolbar.h"
#include "reswindow/resource_window_preferences.h"
#include "window_selection.h"

namespace controller_toolbar_test {
namespace {

using platform::ui::FakeControl;
using platform::ui::FakeToolbar;
using platform::ui::FakeWindow;
using reswindow::VResourceController;
namespace id = reswindow::toolbar_item;

class ControllerToolbarTest : public kjv_controller_testing::KjvControllerTest {
 protected:
  static FakeToolbar& Bar(VResourceController& controller) {
    return dynamic_cast<FakeWindow&>(*controller.window()).fakeToolbar();
  }
  static FakeControl& Control(VResourceController& controller, const char* identifier) {
    auto* control = dynamic_cast<FakeControl*>(controller.window()->control(identifier));
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + identifier);
    return *control;
  }
  static std::vector<std::string> MenuTitles(const std::vector<platform::ui::MenuItem>& menu) {
    std::vector<std::string> titles;
    for (const auto& item : menu) titles.push_back(item.separator ? "-" : item.title);
    return titles;
  }
  static std::string ImageName(FakeToolbar& bar, const char* identifier) {
    return bar.itemImage(identifier).filename().string();
  }
};

TEST_F(ControllerToolbarTest, TheWindowShowsTheDefaultItemsIconsOnly) {
  auto controller = OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  FakeToolbar& bar = Bar(*controller);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(platform::ui::ToolbarDisplayMode::kIconOnly, bar.displayMode());
  EXPECT_EQ(reswindow::DefaultToolbarItemIdentifiers(false), controller->toolbarItemIdentifiers());
  // The flexible space has no identifier of its own.
  std::vector<std::string> shown = reswindow::DefaultToolbarItemIdentifiers(false);
  std::replace(shown.begin(), shown.end(), std::string(id::kFlexibleSpace), std::string());
  EXPECT_EQ(shown, bar.itemIdentifiers());
  // The reference box lives in the toolbar, not above the text.
  EXPECT_EQ(nullptr, controller->window()->control(reswindow::ReferenceBoxControls::kPlainBoxId));
  EXPECT_EQ("Genesis 1:1", Control(*controller, "passageText1").text());
  // Images from the system data's toolbar folder, which holds each of them.
  EXPECT_EQ("ToolbarBack.png", ImageName(bar, id::kBack));
  for (const std::string& identifier : bar.itemIdentifiers()) {
    if (identifier.empty() || bar.itemImage(identifier).empty()) continue;
    EXPECT_TRUE(std::filesystem::is_regular_file(bar.itemImage(identifier))) << bar.itemImage(identifier);
  }
  EXPECT_EQ("Back (\u2318[)", bar.itemTooltip(id::kBack));

  // Two windows: their toolbars' identifiers differ in the trailing number.
  auto second = OpenKjv("window2");
  const std::string stem = "com.kardo.vestamar.restoolbar_";
  ASSERT_EQ(stem, controller->toolbarIdentifier().substr(0, stem.size()));
  EXPECT_EQ(std::stoi(controller->toolbarIdentifier().substr(stem.size())) + 1,
            std::stoi(second->toolbarIdentifier().substr(stem.size())));
}

TEST_F(ControllerToolbarTest, TypingAReferenceThenBackAndItsMenu) {
  auto controller = OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  FakeToolbar& bar = Bar(*controller);
  FakeControl& box = Control(*controller, "passageText1");
  box.type("Rom 8:28");
  ASSERT_TRUE(box.command("insertNewline"));
  EXPECT_EQ("Romans 8:28 (KJV)", controller->getDescriptiveTitle());
  EXPECT_EQ("Romans 8:28", box.text());

  bar.validateNow();
  EXPECT_TRUE(bar.isItemEnabled(id::kBack));
  bar.hold(id::kBack);
  EXPECT_EQ(id::kBack, bar.openMenuItem());
  EXPECT_EQ((std::vector<std::string>{"Genesis 1:1 (KJV)"}), MenuTitles(bar.openMenu()));
  bar.chooseMenuItem("history0");
  EXPECT_EQ("Genesis 1:1 (KJV)", controller->getDescriptiveTitle());
  // A click on Forward steps once.
  EXPECT_TRUE(bar.press(id::kForward));
  EXPECT_EQ("Romans 8:28 (KJV)", controller->getDescriptiveTitle());
  EXPECT_TRUE(bar.press(id::kBack));
  EXPECT_EQ("Genesis 1:1 (KJV)", controller->getDescriptiveTitle());

  // Go takes what the box holds.
  box.type("John 3:16");
  EXPECT_TRUE(bar.press(id::kGo));
  EXPECT_EQ("John 3:16 (KJV)", controller->getDescriptiveTitle());
}

TEST_F(ControllerToolbarTest, ValidationFollowsTheWindow) {
  auto controller = OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  FakeToolbar& bar = Bar(*controller);
  bar.validateNow();
  // The link set pop-up works, so it is enabled.
  EXPECT_TRUE(bar.isItemEnabled(id::kLinks));
  EXPECT_TRUE(bar.isItemEnabled(id::kRefTarget));
  EXPECT_EQ("ToolbarReferenceTarget_Off.png", ImageName(bar, id::kRefTarget));
  // The reference target switch: its image follows on the next validation.
  EXPECT_TRUE(bar.press(id::kRefTarget));
  EXPECT_TRUE(controller->isReferenceTarget());
  fixture_.toolkit.loop().runFor(std::chrono::milliseconds(0));
  EXPECT_EQ("ToolbarReferenceTarget_On.png", ImageName(bar, id::kRefTarget));

  // A substitute page in place of the text: nothing of the toolbar works.
  controller->showSubstituteView("ResourceNotFound", shell::VVestamarParameters("jump|res=x"), false);
  bar.validateNow();
  for (const std::string& identifier : bar.itemIdentifiers()) {
    if (!identifier.empty()) {
      EXPECT_FALSE(bar.isItemEnabled(identifier)) << identifier;
    }
  }
  EXPECT_FALSE(bar.press(id::kGo));
  controller->unsetSubstituteView();
  bar.validateNow();
  EXPECT_TRUE(bar.isItemEnabled(id::kGo));
}

TEST_F(ControllerToolbarTest, LinkSetZoomContentsAndNext) {
  auto controller = OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  FakeToolbar& bar = Bar(*controller);

  // The link set pop-up opens at once; choosing a set joins it and the
  // button shows the set.
  ASSERT_TRUE(bar.press(id::kLinks));
  EXPECT_EQ((std::vector<std::string>{"Set A", "Set B", "Set C", "No Link", "-", "Clear All Links"}),
            MenuTitles(bar.openMenu()));
  bar.chooseMenuItem("Set A");
  EXPECT_EQ("com.kardo.vestamar.res.linkSetAChange", controller->linkSet());
  ASSERT_TRUE(bar.press(id::kLinks));
  EXPECT_EQ("\u2713 Set A", bar.openMenu().front().title);
  bar.validateNow();
  EXPECT_EQ("ToolbarWindowLink_A.png", ImageName(bar, id::kLinks));

  // The zoom pop-up: its menu, the choice stored and shown.
  FakeControl& zoom = Control(*controller, "zoomMenu");
  zoom.click({5, 5});
  ASSERT_EQ(11u, zoom.openMenu().size());
  EXPECT_EQ("zoom0", zoom.openMenu().front().identifier);
  EXPECT_EQ("zoom50", zoom.openMenu().back().identifier);
  zoom.chooseMenuItem("zoom150");
  ASSERT_NE(nullptr, controller->preferences());
  EXPECT_EQ(150, controller->preferences()->selectedZoomTag());
  bar.validateNow();
  EXPECT_EQ("150%", zoom.text());

  // The contents pane shows and hides.
  ASSERT_FALSE(controller->contentsShowing());
  EXPECT_TRUE(bar.press(id::kToggleContents));
  EXPECT_TRUE(controller->contentsShowing());
  EXPECT_TRUE(bar.press(id::kToggleContents));
  EXPECT_FALSE(controller->contentsShowing());

  // Next steps by the unit its menu has on: an article, then a chapter
  // chosen from the held menu.
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", ""));
  bar.hold(id::kNext);
  EXPECT_EQ((std::vector<std::string>{"\u2713 Article", "Bible Book", "Bible Chapter", "Resource"}),
            MenuTitles(bar.openMenu()));
  bar.chooseMenuItem("Bible Chapter");
  EXPECT_EQ("bible-chapter", controller->navType());
  EXPECT_TRUE(bar.press(id::kNext));
  EXPECT_EQ("Romans 8:26 (KJV)", controller->getDescriptiveTitle());
}

TEST_F(ControllerToolbarTest, TheWindowsMenuActions) {
  auto controller = OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  platform::ui::MenuTarget* target = controller->menuTarget();
  ASSERT_NE(nullptr, target);
  auto entry = [](const char* action) { return platform::ui::MenuEntry::item(action, action, action); };
  platform::ui::MenuEntry copy = entry("copy:");
  platform::ui::MenuEntry back = entry("performBack:");
  EXPECT_TRUE(target->respondsToAction("copy:"));
  EXPECT_FALSE(target->respondsToAction("paste:"));
  EXPECT_FALSE(target->validateMenuEntry(copy));
  EXPECT_FALSE(target->validateMenuEntry(back));

  FakeControl& box = Control(*controller, "passageText1");
  box.type("John 3:16");
  ASSERT_TRUE(box.command("insertNewline"));
  EXPECT_TRUE(target->validateMenuEntry(back));
  reswindow_testing::SelectFromThePlace(*controller, 30);
  ASSERT_TRUE(controller->textView()->hasSelection());
  EXPECT_TRUE(target->validateMenuEntry(copy));
  target->performAction("copy:", copy);
  const std::vector<std::byte>* plain = platform::currentDevice().clipboard().data(platform::kClipboardPlainText);
  ASSERT_NE(nullptr, plain);
  const std::string text(reinterpret_cast<const char*>(plain->data()), plain->size());
  EXPECT_NE(std::string::npos, text.find("For God so loved")) << text;

  target->performAction("performBack:", back);
  EXPECT_EQ("Genesis 1:1 (KJV)", controller->getDescriptiveTitle());
  // Nothing while a page stands in for the text, but About This Resource,
  // which tells of the resource whatever the window shows.
  controller->showSubstituteView("ResourceNotFound", shell::VVestamarParameters("jump|res=x"), false);
  platform::ui::MenuEntry forward = entry("performForward:");
  EXPECT_FALSE(target->validateMenuEntry(forward));
  platform::ui::MenuEntry about = entry("aboutThisResource:");
  ASSERT_TRUE(target->respondsToAction("aboutThisResource:"));
  EXPECT_TRUE(target->validateMenuEntry(about));
  fixture_.commands.clear();
  target->performAction("aboutThisResource:", about);
  EXPECT_EQ(fixture_.commands,
            std::vector<std::string>{"report|name=AboutResource|res=" +
                                     std::string(reswindow_testing::ControllerFixture::kResourceId)});
}

// When items overflow the toolbar, their menu forms stand for them.
TEST_F(ControllerToolbarTest, OverflowingItemsAreTheirMenuForms) {
  auto controller = OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  FakeToolbar& bar = Bar(*controller);
  auto choose = [&bar](const char* item, const std::string& entry) {
    for (const platform::ui::MenuItem& candidate : bar.overflowMenu(item)) {
      if (!candidate.separator && candidate.identifier == entry) {
        candidate.action();
        return true;
      }
    }
    return false;
  };
  // No form of their own: the toolkit's (a click) or none.
  for (const char* item : {id::kGo, id::kTextBox, id::kToggleContents, id::kRefTarget})
    EXPECT_TRUE(bar.overflowMenu(item).empty()) << item;

  EXPECT_EQ((std::vector<std::string>{"Link A", "Link B", "Link C", "No Link", "-", "Clear All Links"}),
            MenuTitles(bar.overflowMenu(id::kLinks)));
  ASSERT_TRUE(choose(id::kLinks, "Link B"));
  EXPECT_EQ("com.kardo.vestamar.res.linkSetBChange", controller->linkSet());

  EXPECT_EQ(11u, bar.overflowMenu(id::kZoom).size());
  ASSERT_TRUE(choose(id::kZoom, "zoom200"));
  EXPECT_EQ(200, controller->preferences()->selectedZoomTag());

  // Each navigation unit of Next's form steps by itself.
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", ""));
  ASSERT_TRUE(choose(id::kNext, "Bible Chapter"));
  EXPECT_EQ("bible-chapter", controller->navType());
  EXPECT_EQ("Romans 8:26 (KJV)", controller->getDescriptiveTitle());

  // Back's form is the history.
  EXPECT_EQ((std::vector<std::string>{"John 3:16 (KJV)"}), MenuTitles(bar.overflowMenu(id::kBack)));
  ASSERT_TRUE(choose(id::kBack, "history0"));
  EXPECT_EQ("John 3:16 (KJV)", controller->getDescriptiveTitle());

  // The active index's copies, once the menu has gone.
  ASSERT_EQ((std::vector<std::string>{"\u2713 Bible"}), MenuTitles(bar.overflowMenu(id::kActiveIndex)));
  ASSERT_TRUE(choose(id::kActiveIndex, "Bible"));
  fixture_.toolkit.loop().runFor(std::chrono::milliseconds(0));
  EXPECT_EQ("bible", controller->activeIndex().name());
}

}  // namespace
}  // namespace controller_toolbar_test
