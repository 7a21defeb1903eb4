#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_window.h"
#include "reports/auto_lookup/auto_lookup_fixture.h"

namespace {

using vestamar::test::AutoLookupWorld;
using vestamar::test::RecordedLookup;
using Lookup = reports::VAutoLookupReportController;

platform::ui::FakeToolbar& Bar(RecordedLookup& window) {
  return static_cast<platform::ui::FakeToolbar&>(*window.window()->toolbar());
}

platform::ui::FakeControl& PopUp(RecordedLookup& window) {
  return static_cast<platform::ui::FakeControl&>(*window.window()->control(Lookup::kPopUpId));
}

bool Enabled(RecordedLookup& window, const char* item) {
  Bar(window).validateNow();
  return Bar(window).isItemEnabled(item);
}

std::string Last(RecordedLookup& window) {
  return AutoLookupWorld::text(window, "actions.length ? actions[actions.length - 1] : ''");
}

TEST(AutoLookupReport, WithoutResourceWindowsThePopUpIsEmptyAndGoPreviousAndNextAreDisabled) {
  AutoLookupWorld world;
  auto report = world.open();
  AutoLookupWorld::text(*report,
                        "enabled['Commands.CanGoToPrevious'] = true; "
                        "enabled['Commands.CanGoToNext'] = true; ''");
  EXPECT_TRUE(PopUp(*report).rows().empty());
  EXPECT_EQ(report->selectedWindowKey(), "");
  EXPECT_FALSE(report->toolbarValid());
  EXPECT_EQ(Last(*report), "SetToResource:*NoSelection*");
  for (const char* item : {Lookup::kGoItem, Lookup::kPreviousItem, Lookup::kNextItem})
    EXPECT_FALSE(Enabled(*report, item)) << item;
  for (const char* item : {Lookup::kResourceItem, Lookup::kShowContextItem, Lookup::kHelpItem})
    EXPECT_TRUE(Enabled(*report, item)) << item;
  // A press on a disabled item reaches nobody.
  AutoLookupWorld::clearActions(*report);
  EXPECT_FALSE(Bar(*report).press(Lookup::kGoItem));
  EXPECT_EQ(AutoLookupWorld::actions(*report), "");
}

TEST(AutoLookupReport, ListsResourceWindowsNewestFirstEachKeyOnceWithoutSubstitutePages) {
  AutoLookupWorld world;
  world.openResource("kjv1", "King James Version");
  world.openResource("missing1", "Missing Resource", /*substitute=*/true);
  world.openResource("greek1", "Strong's Greek Dictionary");
  // Another controller under a key already listed, and one never keyed.
  world.openResource("kjv1", "King James Version (again)");
  world.openResource("", "Unregistered");
  world.openResource("untitled1", "");
  auto report = world.open();
  EXPECT_EQ(report->openWindowIDs(), (std::vector<std::string>{"untitled1", "kjv1", "greek1"}));
  // A window without a title shows its key: an empty row could not be chosen.
  EXPECT_EQ(report->entryTitles(),
            (std::vector<std::string>{"untitled1", "King James Version (again)", "Strong's Greek Dictionary"}));
  EXPECT_TRUE(Enabled(*report, Lookup::kGoItem));

  // The substitute page goes back to its text: it is offered from now on.
  world.resources[1]->substitute = false;
  world.listChanged();
  EXPECT_EQ(report->openWindowIDs(), (std::vector<std::string>{"untitled1", "kjv1", "greek1", "missing1"}));
}

TEST(AutoLookupReport, AnotherWindowKeepsTheChoiceAndClosingItChoosesTheWindowUsedLast) {
  AutoLookupWorld world;
  auto& kjv = world.openResource("kjv1", "King James Version");
  auto& web = world.openResource("web1", "World English Bible");
  auto report = world.open();
  // At first the window used last: the WEB.
  EXPECT_EQ(report->selectedWindowKey(), "web1");
  EXPECT_EQ(Last(*report), "SetToResource:web1");

  PopUp(*report).clickRow(1);
  EXPECT_EQ(report->selectedWindowKey(), "kjv1");
  EXPECT_EQ(Last(*report), "SelectedWindow:kjv1");

  world.openResource("greek1", "Strong's Greek Dictionary");
  EXPECT_EQ(report->selectedWindowKey(), "kjv1");
  EXPECT_EQ(PopUp(*report).selectedRow(), 2);
  EXPECT_EQ(Last(*report), "SetToResource:kjv1");

  // The user worked in the WEB after opening Strong's: closing the KJV
  // chooses the WEB, not the newest window.
  world.activate(web);
  world.closeResource(kjv);
  EXPECT_EQ(report->openWindowIDs(), (std::vector<std::string>{"greek1", "web1"}));
  EXPECT_EQ(report->selectedWindowKey(), "web1");
  EXPECT_EQ(PopUp(*report).selectedRow(), 1);
  EXPECT_EQ(Last(*report), "SetToResource:web1");

  // The last listed window closes: nothing is chosen, and the page hears it.
  world.closeResource(*world.resources[2]);
  world.closeResource(web);
  EXPECT_TRUE(report->openWindowIDs().empty());
  EXPECT_EQ(Last(*report), "SetToResource:*NoSelection*");
  EXPECT_FALSE(Enabled(*report, Lookup::kGoItem));
}

TEST(AutoLookupReport, PreviousAndNextFollowThePagesAnswerReadAsATruthValue) {
  struct Case {
    const char* answer;
    bool enabled;
  };
  const Case cases[] = {{"true", true}, {"false", false}, {"1", true},          {"0", false},   {"'yes'", true},
                        {"''", false},  {"null", false},  {"undefined", false}, {"({})", true}, {"NaN", false}};
  AutoLookupWorld world;
  world.openResource("kjv1", "King James Version");
  auto report = world.open();
  for (const Case& each : cases) {
    AutoLookupWorld::text(*report, std::string("enabled['Commands.CanGoToPrevious'] = ") + each.answer +
                                       "; enabled['Commands.CanGoToNext'] = " + each.answer + "; ''");
    EXPECT_EQ(Enabled(*report, Lookup::kPreviousItem), each.enabled) << each.answer;
    EXPECT_EQ(Enabled(*report, Lookup::kNextItem), each.enabled) << each.answer;
    EXPECT_TRUE(Enabled(*report, Lookup::kGoItem)) << each.answer;
  }
  // A page that throws answers no.
  AutoLookupWorld::text(*report, "UI.OnIsActionEnabled = function () { throw new Error('broken'); }; ''");
  EXPECT_FALSE(Enabled(*report, Lookup::kPreviousItem));
}

TEST(AutoLookupReport, EachItemReachesThePageAsItsAction) {
  AutoLookupWorld world;
  world.openResource("kjv1", "King James Version");
  auto report = world.open();
  AutoLookupWorld::text(*report,
                        "enabled['Commands.CanGoToPrevious'] = true; "
                        "enabled['Commands.CanGoToNext'] = true; ''");
  Bar(*report).validateNow();
  AutoLookupWorld::clearActions(*report);
  for (const char* item :
       {Lookup::kGoItem, Lookup::kPreviousItem, Lookup::kNextItem, Lookup::kShowContextItem, Lookup::kHelpItem})
    EXPECT_TRUE(Bar(*report).press(item)) << item;
  EXPECT_EQ(AutoLookupWorld::actions(*report),
            "ReadFromResource\nCommands.GoToPrevious\nCommands.GoToNext\nShowContext");
  EXPECT_EQ(world.helpAnchors, (std::vector<std::string>{"ToolsAutoLookup"}));
  EXPECT_EQ(report->getLinkCommand(), "");  // the recording page gives none
}

TEST(AutoLookupReport, ShowContextStartsFromTheStoredPreferenceAndTogglesItsImageOnly) {
  struct Case {
    const char* stored;  // null: nothing stored
    bool on;
  };
  const Case cases[] = {{"true", true}, {"false", false}, {"TRUE", false}, {"yes", false}, {nullptr, false}};
  for (const Case& each : cases) {
    AutoLookupWorld world;
    auto preferences = world.application->userPreferences(Lookup::kPreferencesPath);
    if (each.stored != nullptr) preferences->setValue(Lookup::kPreferencesKey, Lookup::kShowContextValue, each.stored);
    auto report = world.open();
    const std::string label = each.stored != nullptr ? each.stored : "(none)";
    EXPECT_EQ(report->showContext(), each.on) << label;
    const auto image = [&] { return Bar(*report).itemImage(Lookup::kShowContextItem).filename().string(); };
    EXPECT_EQ(image(), each.on ? "ToolbarShowContext_On.png" : "ToolbarShowContext_Off.png") << label;

    report->toggleShowContext();
    EXPECT_EQ(report->showContext(), !each.on) << label;
    EXPECT_EQ(image(), !each.on ? "ToolbarShowContext_On.png" : "ToolbarShowContext_Off.png") << label;
    EXPECT_EQ(Last(*report), "ShowContext");
    // Only the page and the window change: the stored value stays.
    EXPECT_EQ(preferences->getValue(Lookup::kPreferencesKey, Lookup::kShowContextValue, "(none)"), label);
  }
}

TEST(AutoLookupReport, WithoutItsShowContextItemTheToggleStillReachesThePage) {
  AutoLookupWorld world;
  auto report = world.open();
  Bar(*report).setItems({});
  report->toggleShowContext();
  EXPECT_TRUE(report->showContext());
  EXPECT_EQ(Last(*report), "ShowContext");
}

TEST(AutoLookupReport, TheShippedImagesExist) {
  AutoLookupWorld world;
  auto report = world.open();
  for (const char* item :
       {Lookup::kGoItem, Lookup::kShowContextItem, Lookup::kPreviousItem, Lookup::kNextItem, Lookup::kHelpItem})
    EXPECT_TRUE(std::filesystem::is_regular_file(Bar(*report).itemImage(item))) << item;
  report->toggleShowContext();
  EXPECT_TRUE(std::filesystem::is_regular_file(Bar(*report).itemImage(Lookup::kShowContextItem)));
  EXPECT_EQ(Bar(*report).itemIdentifiers(),
            (std::vector<std::string>{Lookup::kResourceItem, Lookup::kGoItem, "", Lookup::kShowContextItem, "",
                                      Lookup::kPreviousItem, Lookup::kNextItem, "", "", Lookup::kHelpItem}));
}

}  // namespace
