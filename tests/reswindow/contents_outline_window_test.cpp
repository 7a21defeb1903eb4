// The KJV excerpt's window with the contents outline on the toolkit's
// outline view (the recording backend), as the program builds it: rows
// read from the title's contents, the selection following a jump, a click
// moving the window, the cell font at the contents zoom, and the menu
// actions the outline validates and forwards while it has the focus.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_window.h"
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

}  // namespace
}  // namespace contents_outline_window_test
