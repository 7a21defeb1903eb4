// The interlinear sheet on the toolkit (the recording backend), as the
// program builds it over a resource window: it blocks the window while it
// shows, its table and buttons drive the sheet controller, OK stores and
// ends with -1000, Cancel ends with -1001 and stores nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/sheet.h"
#include "reswindow/contents_outline_widget.h"
#include "reswindow/interlinear_sheet_window.h"
#include "reswindow/resource_preferences.h"
#include "reswindow/resource_window_preferences.h"

namespace interlinear_sheet_window_test {
namespace {

using reswindow::ToolkitInterlinearSheet;
using reswindow::VResourceController;
using reswindow_testing::ControllerFixture;

struct SheetWindow {
  SheetWindow() {
    fixture.metadata =
        "<qel-resource><gpj><Interlinear><e key='Line1'>a,b,Text,1</e><e key='Line2'>a,b,Lemma,0</e>"
        "<e key='Line3'>a,b,Morph,1</e></Interlinear></gpj></qel-resource>";
    fixture.makeContentsPane = reswindow::MakeToolkitContentsPane;
    fixture.makeInterlinearSheet = [this](VResourceController& controller) {
      auto made = reswindow::MakeToolkitInterlinearSheet(fixture.toolkit, controller);
      view = static_cast<ToolkitInterlinearSheet*>(made.get());
      return made;
    };
    window = fixture.OpenKjv();
  }
  platform::ui::FakeWindow& sheetWindow() { return fixture.toolkit.window(ToolkitInterlinearSheet::kWindowId); }
  platform::ui::FakeTableView& table() { return *sheetWindow().fakeControl(ToolkitInterlinearSheet::kTableId).fakeTable(); }
  void press(const char* button) { sheetWindow().fakeControl(button).click({1, 1}); }
  bool enabled(const char* button) { return sheetWindow().control(button)->isEnabled(); }
  const std::string* stored() { return window->preferences()->file().objectForKey(reswindow::prefs::kInterlinear); }

  ControllerFixture fixture;
  ToolkitInterlinearSheet* view = nullptr;
  std::shared_ptr<VResourceController> window;
};

TEST(InterlinearSheetWindow, OkStoresTheTableAndEndsTheSheet) {
  SheetWindow w;
  ASSERT_TRUE(w.window->isOpen());
  w.window->performInterlinearConfig();
  ASSERT_NE(w.view, nullptr);
  ASSERT_TRUE(w.view->sheet().isShown());
  EXPECT_TRUE(w.sheetWindow().isVisible());
  EXPECT_EQ(w.sheetWindow().parent(), w.window->window());
  EXPECT_TRUE(w.window->window()->isBlocked());
  EXPECT_EQ(w.table().shownRows(), (std::vector<std::string>{"[x] Text", "[ ] Lemma", "[x] Morph"}));
  // Nothing selected: neither move is offered.
  EXPECT_FALSE(w.enabled(ToolkitInterlinearSheet::kUpId));
  EXPECT_FALSE(w.enabled(ToolkitInterlinearSheet::kDownId));

  // While the sheet shows, the window's own controls take no clicks.
  auto& resourceWindow = w.fixture.toolkit.window("resourceWindow");
  auto* outline = resourceWindow.fakeControl(VResourceController::kTocViewId).fakeOutline();
  outline->click(0);
  EXPECT_EQ(outline->selectedRow(), -1);

  // The ends of the table offer one move each.
  w.table().clickRow(0);
  EXPECT_FALSE(w.enabled(ToolkitInterlinearSheet::kUpId));
  EXPECT_TRUE(w.enabled(ToolkitInterlinearSheet::kDownId));
  w.table().clickRow(2);
  EXPECT_TRUE(w.enabled(ToolkitInterlinearSheet::kUpId));
  EXPECT_FALSE(w.enabled(ToolkitInterlinearSheet::kDownId));
  w.press(ToolkitInterlinearSheet::kDownId);  // disabled: nothing moves
  // Morph up to the top, then Lemma switched on.
  w.press(ToolkitInterlinearSheet::kUpId);
  w.press(ToolkitInterlinearSheet::kUpId);
  EXPECT_EQ(w.table().selectedRow(), 0);
  w.table().clickCheckBox(reswindow::VInterlinearConfigurationController::kCheckboxColumn, 2);
  EXPECT_EQ(w.table().shownRows(), (std::vector<std::string>{"[x] Morph", "[x] Text", "[x] Lemma"}));

  w.press(ToolkitInterlinearSheet::kOkId);
  EXPECT_EQ(w.view->endCode(), platform::ui::kModalStopped);
  EXPECT_FALSE(w.sheetWindow().isVisible());
  EXPECT_FALSE(w.window->window()->isBlocked());
  ASSERT_NE(w.stored(), nullptr);
  EXPECT_EQ(*w.stored(), "Text|Lemma|Morph||+2+0+1");
}

TEST(InterlinearSheetWindow, CancelEndsWithoutStoringAndDefaultRestoresTheOrder) {
  SheetWindow w;
  w.window->performInterlinearConfig();
  w.table().clickCheckBox(reswindow::VInterlinearConfigurationController::kCheckboxColumn, 0);
  w.press(ToolkitInterlinearSheet::kCancelId);
  EXPECT_EQ(w.view->endCode(), platform::ui::kModalAborted);
  EXPECT_EQ(w.stored(), nullptr);
  EXPECT_FALSE(w.window->window()->isBlocked());

  // The next showing starts afresh; Default then OK stores the default
  // order.
  w.window->performInterlinearConfig();
  EXPECT_EQ(w.table().shownRows(), (std::vector<std::string>{"[x] Text", "[ ] Lemma", "[x] Morph"}));
  w.table().clickRow(2);
  w.press(ToolkitInterlinearSheet::kUpId);
  w.press(ToolkitInterlinearSheet::kDefaultId);
  EXPECT_EQ(w.table().shownRows(), (std::vector<std::string>{"[x] Text", "[ ] Lemma", "[x] Morph"}));
  w.press(ToolkitInterlinearSheet::kOkId);
  ASSERT_NE(w.stored(), nullptr);
  EXPECT_EQ(*w.stored(), "Text|Lemma|Morph||+0-1+2");

  // Closed by the window manager: a cancel.
  w.window->performInterlinearConfig();
  w.sheetWindow().performClose();
  EXPECT_EQ(w.view->endCode(), platform::ui::kModalAborted);
  EXPECT_FALSE(w.window->window()->isBlocked());
}

}  // namespace
}  // namespace interlinear_sheet_window_test
