// The KJV excerpt's window with the contents outline on the toolkit's
// outline view (the recording backend), as the program builds it: rows
// read from the title's contents, the selection following a jump, a click
// moving the window, the cell font at the contents zoom, and the menu
// actions the outline validates and forwards while it has the focus, also
// as the menu bar chooses them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "reswindow/active_index.h"
#include "reswindow/contents_outline_widget.h"
#include "reswindow/contents_pane.h"
#include "reswindow/resource_preferences.h"
#include "reswindow/resource_window_preferences.h"

namespace contents_outline_window_test {
namespace {

using reswindow::ContentsMenuAction;
using reswindow::ContentsOutlinePane;
using reswindow::VResourceController;
using reswindow_testing::ControllerFixture;

constexpr const char* kJohn316 = "bible.64.3.16";

struct KjvOutline {
  explicit KjvOutline(std::optional<int> defaultZoom = std::nullopt) {
    if (defaultZoom) fixture.defaults.set("DefaultZoom", *defaultZoom);
    fixture.makeContentsPane = reswindow::MakeToolkitContentsPane;
    window = fixture.OpenKjv();
  }
  platform::ui::FakeWindow& fakeWindow() { return fixture.toolkit.window("resourceWindow"); }
  platform::ui::FakeOutlineView& outline() { return *fakeWindow().fakeControl(VResourceController::kTocViewId).fakeOutline(); }
  ContentsOutlinePane& pane() { return static_cast<ContentsOutlinePane&>(*window->tocView()); }
  std::string selected() { return outline().textAtRow(outline().selectedRow()); }
  int rowOf(const std::string& text) {
    const std::vector<std::string> rows = outline().shownRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].find_first_not_of(' ') != std::string::npos && rows[i].substr(rows[i].find_first_not_of(' ')) == text)
        return static_cast<int>(i);
    }
    return -1;
  }
  int contentsZoom() { return window->preferences()->file().intValueForKey(reswindow::prefs::kContentsZoom); }

  ControllerFixture fixture;
  std::shared_ptr<VResourceController> window;
};

TEST(ContentsOutlineWindow, FollowsAJumpAndAClickMovesTheWindow) {
  KjvOutline kjv;
  ASSERT_TRUE(kjv.window->isOpen());
  EXPECT_EQ(kjv.outline().shownRows(),
            (std::vector<std::string>{"Genesis", "Exodus", "Psalm", "John", "Romans", "Philemon", "Revelation"}));
  kjv.window->preferences()->performToggleTocSync();  // AutoSync on; the pane shows
  ASSERT_TRUE(kjv.window->contentsShowing());

  const std::size_t entries = kjv.window->history().size();
  ASSERT_TRUE(kjv.window->goToReference(kJohn316, "", "bible-verse"));
  // John opened one level to show its chapter; no history entry for it.
  EXPECT_EQ(kjv.selected(), "John 3");
  EXPECT_EQ(kjv.outline().levelForRow(kjv.outline().selectedRow()), 1);
  EXPECT_EQ(kjv.window->history().size(), entries);

  // A reload (a zoom, the pane shown again) keeps the open book and the row.
  kjv.window->reloadContentsPane();
  EXPECT_EQ(kjv.selected(), "John 3");

  // The user opens Exodus and clicks chapter 20: one history entry, and
  // the text view has the keyboard again.
  kjv.outline().toggle(kjv.rowOf("Exodus"));
  const int exodus20 = kjv.rowOf("Exod 20");
  ASSERT_GE(exodus20, 0);
  kjv.outline().click(exodus20);
  EXPECT_EQ(kjv.selected(), "Exod 20");
  EXPECT_EQ(kjv.window->history().size(), entries + 1);
  EXPECT_EQ(kjv.fakeWindow().focusedControl(), VResourceController::kTextViewId);
  kjv.window->performBack();
  EXPECT_EQ(kjv.selected(), "John 3");
}

TEST(ContentsOutlineWindow, CellFontFollowsTheContentsZoomOrTheDefault) {
  KjvOutline kjv(150);
  kjv.window->preferences()->toggleContentPane();
  EXPECT_EQ(kjv.outline().font().family, reswindow::ToolkitContentsOutline::kFontFamily);
  EXPECT_TRUE(kjv.outline().leftToRight());
  EXPECT_EQ(kjv.outline().font().points, 15);  // ContentsZoom 0: the default zoom

  // Zooms go to the outline while it has the focus.
  kjv.fakeWindow().fakeControl(VResourceController::kTocViewId).grabFocus();
  ASSERT_TRUE(kjv.pane().hasFocus());
  kjv.pane().performMenuAction(ContentsMenuAction::kSetScale, 120);
  EXPECT_EQ(kjv.contentsZoom(), 120);
  EXPECT_EQ(kjv.outline().font().points, 12);
  kjv.pane().performMenuAction(ContentsMenuAction::kSetScale, reswindow::ResourceWindowPreferences::kZoomInTag);
  const int stepped = reswindow::ResourceWindowPreferences::steppedZoom(reswindow::ResourceWindowPreferences::kZoomInTag, 120);
  EXPECT_EQ(kjv.contentsZoom(), stepped);
  EXPECT_EQ(kjv.outline().font().points, stepped / 10.0);
}

TEST(ContentsOutlineWindow, ZoomValidationWithAndWithoutTheFocus) {
  KjvOutline kjv;
  kjv.window->preferences()->toggleContentPane();
  auto& tocView = kjv.fakeWindow().fakeControl(VResourceController::kTocViewId);
  constexpr int kIn = reswindow::ResourceWindowPreferences::kZoomInTag;
  constexpr int kOut = reswindow::ResourceWindowPreferences::kZoomOutTag;
  struct Case {
    int zoom;
    bool focused;
    int tag;
    bool enabled;
    std::optional<bool> checked;
  } cases[] = {
      {400, true, kIn, false, false}, {400, true, kOut, true, false}, {400, true, 400, true, true},
      {50, true, kOut, false, false}, {50, true, kIn, true, false},   {50, true, 100, true, false},
      {400, false, kIn, true, std::nullopt}, {50, false, kOut, true, std::nullopt}, {50, false, 50, true, std::nullopt},
  };
  for (const Case& c : cases) {
    tocView.grabFocus();
    kjv.pane().performMenuAction(ContentsMenuAction::kSetScale, c.zoom);
    ASSERT_EQ(kjv.contentsZoom(), c.zoom);
    if (!c.focused) kjv.fakeWindow().fakeControl(VResourceController::kTextViewId).grabFocus();
    const reswindow::ContentsMenuValidation validation = kjv.pane().validateMenuItem(ContentsMenuAction::kSetScale, c.tag);
    EXPECT_EQ(validation.enabled, c.enabled) << c.zoom << " " << c.focused << " " << c.tag;
    EXPECT_EQ(validation.checked, c.checked) << c.zoom << " " << c.focused << " " << c.tag;
  }
  // Without the focus a zoom is the text's: the contents zoom stays.
  kjv.pane().performMenuAction(ContentsMenuAction::kSetScale, 200);
  EXPECT_EQ(kjv.contentsZoom(), 50);
  EXPECT_EQ(kjv.window->preferences()->file().intValueForKey(reswindow::prefs::kZoom), 200);
}

TEST(ContentsOutlineWindow, ForwardsTheWindowsMenuActions) {
  KjvOutline kjv;
  auto validate = [&](ContentsMenuAction action) { return kjv.pane().validateMenuItem(action, 0); };
  EXPECT_EQ(validate(ContentsMenuAction::kToggleTocSync).checked, std::optional<bool>(false));
  kjv.pane().performMenuAction(ContentsMenuAction::kToggleTocSync, 0);
  EXPECT_EQ(validate(ContentsMenuAction::kToggleTocSync).checked, std::optional<bool>(true));
  EXPECT_TRUE(kjv.window->contentsShowing());  // AutoSync on shows the pane
  kjv.pane().performMenuAction(ContentsMenuAction::kToggleContentPane, 0);
  EXPECT_FALSE(kjv.window->contentsShowing());

  // The KJV is a Bible: its options are offered and switch.
  EXPECT_TRUE(validate(ContentsMenuAction::kToggleInlineStrongs).enabled);
  kjv.pane().performMenuAction(ContentsMenuAction::kToggleInlineStrongs, 0);
  EXPECT_EQ(validate(ContentsMenuAction::kToggleInlineStrongs).checked, std::optional<bool>(true));
  EXPECT_FALSE(validate(ContentsMenuAction::kInterlinearConfig).enabled);
  EXPECT_FALSE(validate(ContentsMenuAction::kOther).enabled);

  // Back after a move returns to where the window was.
  ASSERT_TRUE(kjv.window->goToReference(kJohn316, "", "bible-verse"));
  const std::optional<std::string> john = kjv.window->getPosition();
  kjv.window->navigator().pushHistory();
  ASSERT_TRUE(kjv.window->goToReference("bible.2.20.1", "", "bible-verse"));
  ASSERT_NE(kjv.window->getPosition(), john);
  kjv.pane().performMenuAction(ContentsMenuAction::kBack, 0);
  EXPECT_EQ(kjv.window->getPosition(), john);
}

// The window's menu bar over the KJV window with its outline shown: the
// entries reach the outline while it has the keyboard and the controller
// otherwise.
struct KjvOutlineMenus : KjvOutline {
  KjvOutlineMenus() {
    using platform::ui::Menu;
    using platform::ui::MenuEntry;
    constexpr int kIn = reswindow::ResourceWindowPreferences::kZoomInTag;
    constexpr int kOut = reswindow::ResourceWindowPreferences::kZoomOutTag;
    model.menus = {
        Menu::make("Edit", "Edit", {MenuEntry::item("Copy", "Copy", "copy:")}),
        Menu::make("View", "View",
                   {MenuEntry::item("ZoomIn", "Zoom In", "performSetScale:", {}, 0, kIn),
                    MenuEntry::item("ZoomOut", "Zoom Out", "performSetScale:", {}, 0, kOut),
                    MenuEntry::item("Scale400", "400%", "performSetScale:", {}, 0, 400),
                    MenuEntry::item("Scale50", "50%", "performSetScale:", {}, 0, 50),
                    MenuEntry::item("Contents", "Contents", "toggleContentPane:"),
                    MenuEntry::item("InlineStrongs", "Inline Strong's", "toggleInlineStrongs:"),
                    MenuEntry::item("Sync", "Follow the Text", "performToggleTocSync:")}),
        Menu::make("Go", "Go",
                   {MenuEntry::item("Back", "Back", "performBack:"),
                    MenuEntry::item("Topic", "Topic", "performActiveIndex:", {}, 0, reswindow::kActiveIndexCopyTag)}),
    };
    window->window()->setMenuBar(&validator);
    window->preferences()->toggleContentPane();
  }
  ~KjvOutlineMenus() { window->window()->setMenuBar(nullptr); }

  void focusOutline(bool outline) {
    fakeWindow().fakeControl(outline ? VResourceController::kTocViewId : VResourceController::kTextViewId).grabFocus();
  }
  bool choose(const char* path) { return fixture.toolkit.choose(path); }
  platform::ui::MenuEntry& entry(const char* path) {
    validator.validateMenu(*model.menuHolding(path));
    return *model.find(path);
  }
  int textZoom() { return window->preferences()->file().intValueForKey(reswindow::prefs::kZoom); }
  bool prefOn(const char* key) { return window->preferences()->file().boolValueForKey(key); }

  platform::ui::MenuModel model;
  platform::ui::MenuValidator validator{model, [this] {
                                          return std::vector<platform::ui::MenuTarget*>{window->menuTarget()};
                                        }};
};

TEST(ContentsOutlineMenus, ZoomEntriesFollowTheContentsZoomOnlyWhileTheOutlineHasTheKeyboard) {
  KjvOutlineMenus kjv;
  ASSERT_EQ(kjv.fixture.toolkit.keyWindow(), &kjv.fakeWindow());
  ASSERT_TRUE(kjv.window->contentsShowing());
  using platform::ui::MenuState;
  struct Case {
    bool outline;
    const char* scale;  // chosen first
    const char* path;   // then validated
    bool enabled;
    MenuState state;
  } cases[] = {
      {true, "View/Scale400", "View/ZoomIn", false, MenuState::kOff},
      {true, "View/Scale400", "View/ZoomOut", true, MenuState::kOff},
      {true, "View/Scale400", "View/Scale400", true, MenuState::kOn},
      {true, "View/Scale50", "View/ZoomOut", false, MenuState::kOff},
      {true, "View/Scale50", "View/Scale400", true, MenuState::kOff},
      {false, "View/Scale400", "View/ZoomIn", true, MenuState::kOff},
      {false, "View/Scale50", "View/ZoomOut", true, MenuState::kOff},
  };
  for (const Case& c : cases) {
    kjv.focusOutline(c.outline);
    ASSERT_TRUE(kjv.choose(c.scale));
    platform::ui::MenuEntry& entry = kjv.entry(c.path);
    entry.state = MenuState::kOff;
    kjv.validator.validate(entry);
    EXPECT_EQ(entry.enabled, c.enabled) << c.outline << " " << c.scale << " " << c.path;
    EXPECT_EQ(entry.state, c.state) << c.outline << " " << c.scale << " " << c.path;
  }

  // A zoom the outline refuses does nothing; one it takes moves the
  // contents zoom and leaves the text's.
  kjv.focusOutline(true);
  ASSERT_TRUE(kjv.choose("View/Scale400"));
  const int text = kjv.textZoom();
  EXPECT_FALSE(kjv.choose("View/ZoomIn"));
  EXPECT_EQ(kjv.contentsZoom(), 400);
  EXPECT_TRUE(kjv.choose("View/ZoomOut"));
  EXPECT_EQ(kjv.contentsZoom(), reswindow::ResourceWindowPreferences::steppedZoom(
                                    reswindow::ResourceWindowPreferences::kZoomOutTag, 400));
  EXPECT_EQ(kjv.textZoom(), text);

  // With the keyboard in the text the same entry zooms the text.
  kjv.focusOutline(false);
  const int contents = kjv.contentsZoom();
  EXPECT_TRUE(kjv.choose("View/ZoomIn"));
  EXPECT_EQ(kjv.textZoom(), reswindow::ResourceWindowPreferences::steppedZoom(
                                reswindow::ResourceWindowPreferences::kZoomInTag, text));
  EXPECT_EQ(kjv.contentsZoom(), contents);
}

TEST(ContentsOutlineMenus, TheOutlineForwardsItsActionsAndLeavesTheRestToTheController) {
  KjvOutlineMenus kjv;
  // The outline's own actions: only while it has the keyboard.
  kjv.focusOutline(false);
  EXPECT_FALSE(kjv.entry("View/InlineStrongs").enabled);
  EXPECT_FALSE(kjv.choose("View/InlineStrongs"));
  EXPECT_FALSE(kjv.prefOn(reswindow::prefs::kInlineStrongs));
  kjv.focusOutline(true);
  EXPECT_TRUE(kjv.choose("View/InlineStrongs"));
  EXPECT_TRUE(kjv.prefOn(reswindow::prefs::kInlineStrongs));
  // (The refreshed text takes the keyboard back as its position is synced.)
  kjv.focusOutline(true);
  EXPECT_EQ(kjv.entry("View/InlineStrongs").state, platform::ui::MenuState::kOn);
  EXPECT_TRUE(kjv.choose("View/Sync"));
  EXPECT_TRUE(kjv.prefOn(reswindow::prefs::kAutoSync));

  // Back goes through the outline to the controller, which enables it
  // always; Copy still reaches the controller, disabled without a selection.
  ASSERT_TRUE(kjv.window->goToReference(kJohn316, "", "bible-verse"));
  const std::optional<std::string> john = kjv.window->getPosition();
  kjv.window->navigator().pushHistory();
  ASSERT_TRUE(kjv.window->goToReference("bible.2.20.1", "", "bible-verse"));
  kjv.focusOutline(true);
  EXPECT_TRUE(kjv.choose("Go/Back"));
  EXPECT_EQ(kjv.window->getPosition(), john);
  EXPECT_FALSE(kjv.choose("Edit/Copy"));

  // An active index item (a copy's tag) is the controller's choice by its
  // title, and is stored.
  kjv.focusOutline(true);
  EXPECT_EQ(kjv.entry("Go/Topic").enabled, kjv.window->resourceHasIndex());
  ASSERT_NE(kjv.window->activeIndex().name(), "topic+topics");
  ASSERT_TRUE(kjv.choose("Go/Topic"));
  EXPECT_EQ(kjv.window->activeIndex().name(), "topic+topics");
  const std::string* stored = kjv.window->preferences()->file().objectForKey(reswindow::prefs::kActiveIndex);
  EXPECT_EQ(stored != nullptr ? *stored : std::string(), "topic+topics");

  // Hiding the pane from the outline: the outline it hid takes nothing
  // more, though the focus was left on it.
  kjv.focusOutline(true);
  EXPECT_TRUE(kjv.choose("View/Contents"));
  EXPECT_FALSE(kjv.window->contentsShowing());
  const int contents = kjv.contentsZoom();
  EXPECT_TRUE(kjv.choose("View/ZoomIn"));
  EXPECT_EQ(kjv.contentsZoom(), contents);
  EXPECT_FALSE(kjv.choose("View/InlineStrongs"));
}

}  // namespace
}  // namespace contents_outline_window_test
