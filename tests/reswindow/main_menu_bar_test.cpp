// The resource windows' six menus in the application's real menu bar: the
// main window's menus fill the Go menu's submenus, their items act on that
// window, they follow its changes, and the placeholders come back when no
// resource window is main.
#include "reswindow/main_menu_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "linked_windows.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_model.h"
#include "reswindow/resource_controller.h"
#include "search_windows_fake.h"
#include "shell/menus/app_menus.h"
#include "shell/menus/main_menu_model.h"

namespace {

using linked_windows_testing::LinkedWindows;
using reswindow::VResourceController;

// Bible references as the active index, and three navigation units.
constexpr const char* kUnitsMetadata =
    "<qel-resource><metadata>"
    "<data-types><data-type name=\"bible\"/></data-types>"
    "<active-data-types><active-data-type name=\"bible\" default=\"yes\"/></active-data-types>"
    "<navigation-types>"
    "<navigation-type name=\"article\"><title>Article</title></navigation-type>"
    "<navigation-type name=\"bible-book\"><title>Bible Book</title></navigation-type>"
    "<navigation-type name=\"bible-chapter\"><title>Bible Chapter</title></navigation-type>"
    "</navigation-types></metadata></qel-resource>";

// The delegate as the menus ask it: the front window is the key window's
// controller.
class FrontWindows final : public reswindow_testing::FakeAppController {
 public:
  explicit FrontWindows(LinkedWindows& linked) : linked_(linked) {}
  frontend::WindowController* frontWindowController() override {
    const platform::ui::Window* key = linked_.fixture.toolkit.keyWindow();
    for (const auto& window : linked_.windows)
      if (key != nullptr && window->window() == key) return window.get();
    return nullptr;
  }
  bool frontWindowIsResource() override { return frontWindowController() != nullptr; }

 private:
  LinkedWindows& linked_;
};

class MainMenuBarTest : public ::testing::Test {
 protected:
  MainMenuBarTest() {
    linked_.adjust = [this](reswindow::ResourceControllerServices& services) { services.menuBar = &bar_; };
  }

  // A KJV window with the application's menu bar, put in front.
  std::shared_ptr<VResourceController> OpenInFront(const char* metadata = linked_windows_testing::kBibleMetadata) {
    std::shared_ptr<VResourceController> window = linked_.OpenKjv(metadata);
    window->window()->setMenuBar(&menus_.menuBar());
    window->window()->makeKeyAndOrderFront();
    return window;
  }

  platform::ui::Menu* Submenu(const char* path) {
    platform::ui::MenuEntry* entry = menus_.model().find(path);
    return entry != nullptr ? entry->submenu.get() : nullptr;
  }
  std::vector<std::string> Titles(const char* path) {
    std::vector<std::string> titles;
    if (platform::ui::Menu* menu = Submenu(path))
      for (const platform::ui::MenuEntry& entry : menu->entries) titles.push_back(entry.title);
    return titles;
  }
  bool Choose(const std::string& path) { return linked_.fixture.toolkit.choose(path); }

  LinkedWindows linked_;
  FrontWindows front_{linked_};
  shell::WindowOpeners openers_;
  shell::AppMenus menus_{shell::AppMenusServices{front_, linked_.fixture.executor, linked_.catalogue, openers_}};
  frontend::Registration<shell::MainMenu> registered_{menus_};
  reswindow::MainMenuBar bar_;
};

TEST_F(MainMenuBarTest, TheBackSubmenuListsThePreviousPlaceAndChoosingItGoesBack) {
  std::shared_ptr<VResourceController> window = OpenInFront();
  const std::optional<std::string> start = window->getPosition();
  ASSERT_TRUE(start.has_value());
  EXPECT_TRUE(Titles(shell::menu_paths::kBack).empty());

  LinkedWindows::TypeReference(*window, "John 3:16");
  ASSERT_NE(window->getPosition(), start);
  // The submenu follows the move while the window stays main.
  const std::vector<std::string> back = Titles(shell::menu_paths::kBack);
  ASSERT_EQ(1u, back.size());
  EXPECT_EQ(window->backMenu().items[0].title, back[0]);
  EXPECT_TRUE(Titles(shell::menu_paths::kForward).empty());

  EXPECT_TRUE(Choose("Go/Back/item0"));
  EXPECT_EQ(window->getPosition(), start);
  // Now the way forward is listed, and it leads back to John.
  EXPECT_TRUE(Titles(shell::menu_paths::kBack).empty());
  ASSERT_EQ(1u, Titles(shell::menu_paths::kForward).size());
  EXPECT_TRUE(Choose("Go/Forward/item0"));
  EXPECT_NE(window->getPosition(), start);
}

TEST_F(MainMenuBarTest, TheLinkSubmenuJoinsASetAndShowsItChecked) {
  std::shared_ptr<VResourceController> window = OpenInFront();
  const std::vector<std::string> titles = Titles(shell::menu_paths::kLink);
  ASSERT_EQ(window->linkMenu().items.size(), titles.size());
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ("Set A", titles[0]);

  EXPECT_TRUE(Choose("Go/Link/item0"));
  EXPECT_EQ("com.kardo.vestamar.res.linkSetAChange", window->linkSet());
  platform::ui::Menu* link = Submenu(shell::menu_paths::kLink);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(platform::ui::MenuState::kOn, link->entries[0].state);
  EXPECT_EQ(platform::ui::MenuState::kOff, link->entries[3].state);
}

TEST_F(MainMenuBarTest, TheActiveIndexAndNavigationUnitSubmenusAreTheWindows) {
  std::shared_ptr<VResourceController> window = OpenInFront(kUnitsMetadata);
  const struct {
    const char* path;
    const reswindow::ResourceMenu& menu;
  } cases[] = {
      {shell::menu_paths::kPrevious, window->previousMenu()},
      {shell::menu_paths::kNext, window->nextMenu()},
      {shell::menu_paths::kActiveIndex, window->activeIndexMenu()},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (const auto& item : c.menu.items) expected.push_back(item.title);
    EXPECT_FALSE(expected.empty()) << c.path;
    EXPECT_EQ(expected, Titles(c.path)) << c.path;
  }
  // Choosing a unit moves the check mark in the window's menus and the bar's.
  ASSERT_GE(window->nextMenu().items.size(), 2u);
  ASSERT_FALSE(window->nextMenu().items[1].checked);
  EXPECT_TRUE(Choose("Go/Next/item1"));
  EXPECT_TRUE(window->nextMenu().items[1].checked);
  EXPECT_EQ(platform::ui::MenuState::kOn, Submenu(shell::menu_paths::kPrevious)->entries[1].state);
  // Choosing the active index keeps it chosen.
  EXPECT_TRUE(Choose("Go/ActiveIndex/item0"));
  EXPECT_EQ("bible", window->activeIndex().name());
  EXPECT_TRUE(window->activeIndexMenu().items[0].checked);
}

TEST_F(MainMenuBarTest, AnotherMainWindowReplacesTheMenusAndClosingRestoresThePlaceholders) {
  const std::vector<std::string> linkPlaceholder = Titles(shell::menu_paths::kLink);
  const std::vector<std::string> indexPlaceholder = Titles(shell::menu_paths::kActiveIndex);
  ASSERT_EQ(std::vector<std::string>{"None"}, linkPlaceholder);

  std::shared_ptr<VResourceController> first = OpenInFront();
  LinkedWindows::TypeReference(*first, "John 3:16");
  ASSERT_EQ(1u, Titles(shell::menu_paths::kBack).size());

  // The second window's history is empty: its Back submenu is.
  std::shared_ptr<VResourceController> second = OpenInFront();
  EXPECT_TRUE(Titles(shell::menu_paths::kBack).empty());
  ASSERT_TRUE(Choose("Go/Link/item1"));
  EXPECT_EQ("com.kardo.vestamar.res.linkSetBChange", second->linkSet());
  EXPECT_EQ("", first->linkSet());

  // Back in the first window: its history again.
  first->window()->makeKeyAndOrderFront();
  EXPECT_EQ(1u, Titles(shell::menu_paths::kBack).size());

  first->window()->performClose();
  second->window()->performClose();
  EXPECT_EQ(nullptr, Submenu(shell::menu_paths::kBack));
  EXPECT_EQ(nullptr, Submenu(shell::menu_paths::kPrevious));
  EXPECT_EQ(linkPlaceholder, Titles(shell::menu_paths::kLink));
  EXPECT_EQ(indexPlaceholder, Titles(shell::menu_paths::kActiveIndex));
}

}  // namespace
