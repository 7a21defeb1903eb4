// The preferences window on the fake toolkit, over a fake catalogue,
// WordLink model, workspace list and citation formats: its lists, the
// defaults each control writes, the notifications it posts and the rules of
// its buttons.
#include "shell/preferences/preference_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "shell/resources/resource_manager.h"
#include "shell/workspaces/workspace_controller.h"
#include "support/captured_log.h"
#include "support/temp_home.h"

namespace preferences_test {

namespace fs = std::filesystem;
using platform::ui::FakeControl;
using platform::ui::FakeTableView;
using platform::ui::FakeToolkit;
using shell::VerbEdit;
using shell::VPreferenceController;

// Tests change these public lists directly, so a case can install a Bible or shorten the path list
// without going through the controller. Each ID getter and its title getter split the same pairs,
// which keeps entry n of one matched to entry n of the other.
class FakeCatalogue final : public shell::PreferenceCatalogue {
 public:
  std::vector<std::pair<std::string, std::string>> bibles;  // id, title
  std::vector<std::pair<std::string, std::string>> commentaries;
  std::vector<std::string> paths;

  std::vector<std::string> bibleResourceIDs() override { return firsts(bibles); }
  std::vector<std::string> bibleResourceTitles() override { return seconds(bibles); }
  std::vector<std::string> commentaryResourceIDs() override { return firsts(commentaries); }
  std::vector<std::string> commentaryResourceTitles() override { return seconds(commentaries); }
  std::vector<std::string> resourcePaths() override { return paths; }
  void addResourcePath(const std::string& path) override { paths.push_back(path); }
  // The index must name an existing entry. Neither erase nor the swaps below check it, so the fake
  // relies on the controller's button rules to keep bad rows out.
  void removeResourcePathAtIndex(std::size_t index) override { paths.erase(paths.begin() + index); }
  // Needs an index of at least 1: the type is unsigned, so 0 - 1 wraps to a huge number instead of
  // giving -1.
  void moveResourcePathUpAtIndex(std::size_t index) override { std::swap(paths[index], paths[index - 1]); }
  // Needs an entry after this one, so the last row must not reach it.
  void moveResourcePathDownAtIndex(std::size_t index) override { std::swap(paths[index], paths[index + 1]); }

 private:
  // Keeps the order of the pairs and any duplicates; an empty list gives an empty result.
  static std::vector<std::string> firsts(const std::vector<std::pair<std::string, std::string>>& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item.first);
    return out;
  }
  static std::vector<std::string> seconds(const std::vector<std::pair<std::string, std::string>>& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item.second);
    return out;
  }
};

// Data types whose edits act on their own lists and are recorded.
class FakeWordLink final : public shell::PreferenceWordLink {
 public:
  // Handed out in the order stored, with no sorting here, so a test must list the types in the
  // order it wants to see. Because editVerbs changes this list in place, the next sortedDataTypes
  // call returns the edited verbs.
  std::vector<bridge::WordLinkDataType> types;
  // Stays empty until a Bible is set, which lets a test tell "nothing was chosen" from any chosen
  // ID.
  std::optional<std::string> preferredBible;
  std::vector<std::string> edits;

  std::vector<bridge::WordLinkDataType> sortedDataTypes() override { return types; }
  std::optional<std::string> defaultBibleResourceID() override { return preferredBible; }
  void setDefaultBibleResourceID(const std::string& resourceID) override {
    preferredBible = resourceID;
    edits.push_back("preferred Bible " + resourceID);
  }
  // What the index counts depends on the edit: for a move or removal it is a row of the promoted
  // verbs, for a promotion or a single switch it is a row of the default verbs, and the two
  // whole-list edits ignore it. The edit is recorded before the type is looked up, so a name that
  // matches no type leaves a record but changes no list.
  void editVerbs(const std::string& name, VerbEdit edit, std::size_t index) override {
    edits.push_back(name + " " + std::to_string(static_cast<int>(edit)) + " " + std::to_string(index));
    for (bridge::WordLinkDataType& type : types) {
      if (type.name != name) continue;
      // A reference, so the edit reaches the stored type and not a copy of its list.
      auto& promoted = type.userPromotedVerbs;
      switch (edit) {
        case VerbEdit::kMoveUp:
          // The row above must exist, so index 0 is not allowed here; likewise kMoveDown may not
          // be given the last row.
          std::swap(promoted[index], promoted[index - 1]);
          break;
        case VerbEdit::kMoveDown:
          std::swap(promoted[index], promoted[index + 1]);
          break;
        case VerbEdit::kRemovePromoted:
          promoted.erase(promoted.begin() + static_cast<long>(index));
          break;
        case VerbEdit::kPromote:
          // The verb is copied with its enabled flag and stays in the default list. Duplicates are
          // not refused: promoting "Greek" when it is already promoted lists it twice.
          promoted.push_back(type.defaultVerbs[index]);
          break;
        case VerbEdit::kEnable:
          type.defaultVerbs[index].enabled = true;
          break;
        case VerbEdit::kDisable:
          type.defaultVerbs[index].enabled = false;
          break;
        case VerbEdit::kEnableAll:
          for (auto& verb : type.defaultVerbs) verb.enabled = true;
          break;
        case VerbEdit::kDisableAll:
          for (auto& verb : type.defaultVerbs) verb.enabled = false;
          break;
      }
    }
  }
};

// Every call to setDefaultWorkspace is appended, so tests can check how often the default was set
// and in which order, not just its final value.
class FakeWorkspaces final : public shell::PreferenceWorkspaces {
 public:
  std::vector<std::string> names;
  std::vector<int> defaults;
  std::vector<std::string> availableWorkspaces() override { return names; }
  void setDefaultWorkspace(int index) override { defaults.push_back(index); }
};

// The maps are independent members and are returned by reference. The fixture fills names and
// leaves titles empty, so a title lookup through titleToNameMap finds nothing unless a test adds
// to it.
class FakeFormats final : public bridge::CitationFormats {
 public:
  std::map<std::string, std::string> names;  // name to title
  std::map<std::string, std::string> titles;
  const std::map<std::string, std::string>& nameToTitleMap() const override { return names; }
  const std::map<std::string, std::string>& titleToNameMap() const override { return titles; }
  std::optional<std::string> bibliographicCitationForResourceID(const std::string&) override { return {}; }
};

// Each anchor is copied into a string because the view passed in need not outlive the call.
class HelpAnchors final : public shell::Help {
 public:
  std::vector<std::string> anchors;
  void openHelpAnchor(std::string_view anchor) override { anchors.emplace_back(anchor); }
};

// Derives the title from the name so that a table row can be predicted: Verb("Greek") is expected
// to show as "Greek title". Pass false for a verb that starts switched off.
bridge::WordLinkVerb Verb(std::string name, bool enabled = true) { return {name, name + " title", name, enabled}; }

// The window's neighbours; a test may make several.
struct Preferences {
  // Fills the fakes but makes no controller. That waits for Open, which gives a test the chance to
  // change defaults, lists or model first and see how the window starts with them.
  Preferences() {
    defaults_.registerDefaults({{"StartupAction", "Open Home Page"},
                                {"DefaultZoom", "100%"},
                                {"DefaultResourceFont", "Times New Roman"},
                                {"UseDefaultZoomOnlyWithResources", "YES"},
                                {"PlaySounds", "YES"},
                                {"DefaultTOCFontSize", 10.0},
                                {"DisplayProductBetaAlerts", "NO"},
                                {"AutomaticallyDownloadAlerts", "YES"}});
    // Order matters to the tests that click by row. The pop-up puts an item for the current choice
    // at row 0, so the World English Bible is row 1 and the King James Version row 2.
    catalogue_.bibles = {{"SAMPLE:WEB", "World English Bible"}, {"SAMPLE:KJV", "King James Version"}};
    catalogue_.commentaries = {{"SAMPLE:MHC", "Matthew Henry"}};
    catalogue_.paths = {"/a", "/b", "/c"};
    // Tests reach these by position: types[0] is the Bible type and types[1] Strong's Numbers. In
    // each, the default verbs come first and the promoted verbs second. "Hebrew" starts disabled
    // so that the enabled column has a mixed state to show.
    wordLink_.types = {{"bible", "", "", "Bible", {Verb("KJV"), Verb("WEB")}, {Verb("KJV")}},
                       {"strongs",
                        "",
                        "",
                        "Strong's Numbers",
                        {Verb("Greek"), Verb("Hebrew", false), Verb("Lexicon")},
                        {Verb("Greek"), Verb("Hebrew", false), Verb("Lexicon")}}};
    workspaces_.names = {"Morning", "Study"};
    // The lower-case "chicago" matters for sorting titles: a plain byte comparison would put "MLA"
    // before it, as capitals come before small letters.
    formats_.names = {{"mla", "MLA"}, {"chicago", "chicago"}, {"apa", "APA Style"}};
    // The font pop-up has no leading extra item, so row 1 is "DejaVu Serif".
    toolkit_.families = {"DejaVu Sans", "DejaVu Serif", "Times New Roman"};
    for (const char* name : {shell::kPreferredBibleSelectedNotification, shell::kZoomSettingsChangedNotification,
                             shell::kDefaultFontChangedNotification}) {
      // Each post is kept as its name, a space and its object, for example "VZoomSettingsChanged
      // VPreferenceController". Delivery on the posting thread lets a test read posted_ straight
      // after a click. The callback captures this, so the struct has to stay where it was built.
      observers_.push_back(center_.addObserver(
          name, std::nullopt, platform::NotificationDelivery::PostingThread,
          [this](const platform::Notification& posted) { posted_.push_back(posted.name + " " + posted.object); }));
    }
  }

  // The services refer to this struct's own members, so a controller built from them must not
  // outlive it. The citation formats are handed over as a function that yields a pointer, not as
  // the object itself.
  shell::PreferenceServices Services() {
    return {toolkit_, defaults_, center_, catalogue_, wordLink_, &workspaces_, [this] { return &formats_; },
            &help_,   "/images"};
  }
  // The first call builds the controller; later calls show the same one again. A test can
  // therefore hide the window and call this again to exercise reopening, while a real restart
  // needs a reset of controller_ or a second controller.
  VPreferenceController& Open() {
    if (!controller_) controller_ = std::make_unique<VPreferenceController>(Services());
    controller_->showWindow();
    return *controller_;
  }
  // Looks in toolkit_ alone, so a test that makes a second toolkit has to ask that one itself. The
  // cast is to a reference: a control of another kind throws std::bad_cast instead of returning
  // null.
  FakeControl& Control(std::string_view id) {
    return dynamic_cast<FakeControl&>(toolkit_.control(VPreferenceController::kWindowId, id));
  }
  // The id must belong to a table control, as the result of fakeTable is dereferenced without a
  // check.
  FakeTableView& Table(std::string_view id) { return *Control(id).fakeTable(); }
  // Reads the cells the table would draw, so a list that changed without a reload of its table is
  // not mistaken for a visible change. The verb tables use the "title" column; the path table
  // needs "path".
  std::vector<std::string> Rows(std::string_view table, const std::string& column = "title") {
    std::vector<std::string> rows;
    for (int row = 0; row < Table(table).numberOfRows(); ++row) rows.push_back(Table(table).cell(column, row).text);
    return rows;
  }
  // One digit for each button, in the order given, 1 meaning enabled. For up, down and remove,
  // "011" says that up is off and the other two are on. Comparing a single string shows the whole
  // state when a check fails.
  std::string Pressable(std::initializer_list<const char*> buttons) {
    std::string out;
    for (const char* button : buttons) out += Control(button).isEnabled() ? "1" : "0";
    return out;
  }

  // Must come before defaults_, whose initialiser asks it for the root folder; members are built
  // in the order declared.
  vestamar::test::TempHome home_;
  FakeToolkit toolkit_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter center_;
  FakeCatalogue catalogue_;
  FakeWordLink wordLink_;
  FakeWorkspaces workspaces_;
  FakeFormats formats_;
  HelpAnchors help_;
  std::vector<std::string> posted_;
  // Declared after posted_ and center_, so the tokens are destroyed before the list their
  // callbacks write to and the centre they came from.
  std::vector<platform::NotificationToken> observers_;
  // Last, and so destroyed first, while the toolkit, defaults and fakes it works with still exist.
  std::unique_ptr<VPreferenceController> controller_;
};

// Inheriting Preferences lets a test use the helpers and fakes by name. Because Preferences is a
// plain struct too, table-driven tests can make a fresh one for each case instead of sharing the
// fixture's.
class PreferencesTest : public ::testing::Test, public Preferences {};

// The window's behaviour at the edges of its lists and panes.
TEST_F(PreferencesTest, EdgeCases) {
  // The loop runs arrange, then opens the window, then act, then check. What the window should
  // find at its opening belongs in arrange; what happens to an open window belongs in act. Each
  // step receives the case's own Preferences, so it must go through t and not the fixture.
  struct Case {
    const char* name;
    std::function<void(Preferences&)> arrange;
    std::function<void(Preferences&)> act;
    std::function<void(Preferences&)> check;
  };
  const auto nothing = [](Preferences&) {};
  const std::vector<Case> cases{
      {"no Bibles", [](Preferences& t) { t.catalogue_.bibles.clear(); }, nothing,
       [](Preferences& t) {
         EXPECT_EQ(t.Control("preferredBiblePopUp").rows(), std::vector<std::string>{"No Bible Resources Available"});
         EXPECT_FALSE(t.Control("preferredBiblePopUp").isEnabled());
       }},
      {"preferred Bible shown first and in the list", [](Preferences& t) { t.wordLink_.preferredBible = "SAMPLE:KJV"; },
       nothing,
       [](Preferences& t) {
         // Two Bibles give three rows, because the preferred one is repeated at row 0 and also
         // keeps its place in the full list.
         EXPECT_EQ(t.Control("preferredBiblePopUp").rows(),
                   (std::vector<std::string>{"King James Version", "World English Bible", "King James Version"}));
         EXPECT_EQ(t.Control("preferredBiblePopUp").selectedRow(), 0);
       }},
      {"a preferred Bible no longer installed", [](Preferences& t) { t.wordLink_.preferredBible = "SAMPLE:GONE"; },
       nothing,
       [](Preferences& t) {
         // An ID with no matching Bible gets a placeholder in row 0 instead of a bare ID or a
         // title from the list.
         EXPECT_EQ(t.Control("preferredBiblePopUp").rows().front(), "No Preferred Bible Selected");
       }},
      {"last workspace deleted while loading one at start-up",
       [](Preferences& t) {
         t.defaults_.set("StartupAction", "Load Workspace:");
         t.workspaces_.names = {"Study"};
       },
       [](Preferences& t) {
         // The list is emptied before the post, since the notification carries no names and the
         // controller has to ask for them again.
         t.workspaces_.names.clear();
         t.center_.post({.name = shell::kWorkspaceDidUpdateNotification});
       },
       [](Preferences& t) {
         FakeControl& startup = t.Control("startupActionRadioButtons");
         // Row 3 is the load row. With nothing left to load, the choice falls back to row 0, "Open
         // Home Page", and row 3 itself is disabled.
         EXPECT_EQ(startup.selectedRow(), 0);
         EXPECT_FALSE(startup.isRowEnabled(3));
         EXPECT_FALSE(t.Control("loadWorkspacePopUp").isEnabled());
         EXPECT_EQ(t.Control("loadWorkspacePopUp").rows(), std::vector<std::string>{"No Workspaces Defined"});
         // The fallback is also written to the defaults; changing just the radio buttons would
         // leave the next start trying to load a workspace.
         EXPECT_EQ(t.defaults_.textValue("StartupAction"), "Open Home Page");
       }},
      {"citation style of a removed format", [](Preferences& t) { t.defaults_.set("CitationStyle", "removed"); },
       nothing,
       [](Preferences& t) {
         // Titles without regard to case: "APA Style", "chicago", "MLA".
         EXPECT_EQ(t.Control("citationStylePopUp").rows(), (std::vector<std::string>{"APA Style", "chicago", "MLA"}));
         // The unknown style gives way to the first title, and its name, "apa", replaces "removed"
         // in the defaults, so the control and the stored value agree.
         EXPECT_EQ(t.Control("citationStylePopUp").selectedRow(), 0);
         EXPECT_EQ(t.defaults_.textValue("CitationStyle"), "apa");
       }},
      {"a known citation style is kept", [](Preferences& t) { t.defaults_.set("CitationStyle", "mla"); }, nothing,
       [](Preferences& t) {
         EXPECT_EQ(t.Control("citationStylePopUp").text(), "MLA");
         EXPECT_EQ(t.defaults_.textValue("CitationStyle"), "mla");
       }},
      {"switching to General lists a Bible installed meanwhile", nothing,
       [](Preferences& t) {
         // Leaves General first so that the toolbar press is a real change of pane. No
         // notification is posted for the new Bible, which means the switch itself has to bring it
         // into the list.
         t.controller_->switchPreferenceView(shell::kAlertsPane);
         t.catalogue_.bibles.emplace_back("SAMPLE:ASV", "American Standard Version");
         // A failed ASSERT in here returns from this lambda, not from the test, so the case's
         // check still runs afterwards.
         ASSERT_TRUE(t.toolkit_.window(VPreferenceController::kWindowId).fakeToolbar().press(shell::kGeneralPane));
       },
       [](Preferences& t) { EXPECT_EQ(t.Control("preferredBiblePopUp").rows().back(), "American Standard Version"); }},
      {"an unknown pane", nothing,
       [](Preferences& t) {
         // Starts from a pane other than General, so that staying put can be told apart from
         // falling back to the first pane.
         t.controller_->switchPreferenceView(shell::kWordLinkPane);
         // Has to exist before the bad switch, or the message would be missed. It captures until
         // the end of this lambda.
         vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
         t.controller_->switchPreferenceView("Vestamar Preference Fonts Toolbar Item");
         EXPECT_NE(log.text().find("Attempt to switch to illegal preference pane toolbar item"), std::string::npos)
             << log.text();
         // The search is case-sensitive and the message above has a small "preference", so this
         // needs further text in the log beyond that message.
         EXPECT_NE(log.text().find("Preference"), std::string::npos);
       },
       [](Preferences& t) {
         EXPECT_EQ(t.controller_->currentPane(), shell::kWordLinkPane);
         EXPECT_EQ(t.toolkit_.window(VPreferenceController::kWindowId).title(), "WordLink");
         EXPECT_FALSE(t.Control("wordLinkBox").isHidden());
       }},
      {"the first item of the Bible and commentary pop-ups", nothing,
       [](Preferences& t) {
         // Row 0 stands for the present state and not for a resource. Clicking it must store
         // nothing and post nothing, or a placeholder could end up as a preference.
         t.Control("preferredBiblePopUp").clickRow(0);
         t.Control("preferredCommentaryPopUp").clickRow(0);
       },
       [](Preferences& t) {
         EXPECT_EQ(t.wordLink_.preferredBible, std::nullopt);
         EXPECT_FALSE(t.defaults_.value("PreferredCommentary"));
         EXPECT_TRUE(t.posted_.empty());
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // New for each case, so defaults, posts and edits of one case can't reach the next.
    Preferences fresh;
    test.arrange(fresh);
    fresh.Open();
    test.act(fresh);
    test.check(fresh);
  }
}

// Simulates two runs of the program that share nothing but the defaults file and the fakes. The
// pane is never saved explicitly here, so pressing the toolbar item must be enough to get the
// choice into the file.
TEST_F(PreferencesTest, TheWindowReopensAtThePaneLastShownAfterARestart) {
  Open();
  EXPECT_EQ(controller_->currentPane(), shell::kGeneralPane);
  ASSERT_TRUE(toolkit_.window(VPreferenceController::kWindowId).fakeToolbar().press(shell::kAppearancePane));
  // Ends the first run before the file is read, so anything the controller writes on destruction
  // is included.
  controller_.reset();

  // The next run of the program reads the same file.
  FakeToolkit toolkit;
  platform::UserDefaults defaults(home_.root() / "defaults.plist");
  defaults.load();
  // Taken for its citationFormats function. The toolkit and defaults are replaced by the new ones,
  // since reusing the old ones would show remembered state and not what was read from the file.
  shell::PreferenceServices services = Services();
  VPreferenceController again(
      {toolkit, defaults, center_, catalogue_, wordLink_, &workspaces_, services.citationFormats, &help_, "/images"});
  again.showWindow();
  EXPECT_EQ(again.currentPane(), shell::kAppearancePane);
  EXPECT_EQ(toolkit.window(VPreferenceController::kWindowId).title(), "Appearance");
  EXPECT_FALSE(toolkit.control(VPreferenceController::kWindowId, "appearanceBox").isHidden());
  EXPECT_TRUE(toolkit.control(VPreferenceController::kWindowId, "generalBox").isHidden());
}

// The frame's y is its bottom edge, so the top is y + height. When a pane is 100 taller, y has to
// drop by 100 for the title bar to stay in place.
TEST_F(PreferencesTest, ASwitchKeepsTheLeftAndTopEdgesAndTakesThePanesSize) {
  Open();
  platform::ui::FakeWindow& window = toolkit_.window(VPreferenceController::kWindowId);
  const platform::ViewRect before = window.frame();
  controller_->switchPreferenceView(shell::kWordLinkPane);
  const platform::ViewRect after = window.frame();
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y + after.height, before.y + before.height);
  // Guards the checks above: they would also pass if the window had not been resized at all.
  EXPECT_GT(after.height, before.height);
  EXPECT_EQ(window.title(), "WordLink");
  // Every pane is one of the five, each with its label and picture.
  const auto& toolbar = window.fakeToolbar();
  EXPECT_EQ(toolbar.itemIdentifiers(),
            (std::vector<std::string>{shell::kGeneralPane, shell::kAppearancePane, shell::kResourcePathsPane,
                                      shell::kWordLinkPane, shell::kAlertsPane}));
  // The picture's path is built from the "/images" folder given in Services.
  EXPECT_EQ(toolbar.itemImage(shell::kWordLinkPane), fs::path("/images/PreferencesToolbarWordLinking.png"));
  EXPECT_EQ(toolbar.itemLabel(shell::kResourcePathsPane), "Resource Paths");
}

// Each control writes its user default, and those other windows follow
// post their notification.
TEST_F(PreferencesTest, EachControlWritesItsDefaultAndPostsItsNotification) {
  // The posted text has the "name object" form recorded by the fixture; an empty one means that no
  // watched notification may be posted.
  struct Case {
    const char* control;
    int row;  // pop-ups and radio rows; -1: a click on a check box
    const char* key;
    std::string value;
    std::string posted;
  };
  // Values follow from the starting state. Play Sounds is registered as YES, so one click gives
  // NO; a check box with no registered default starts off and gives YES. Zoom row 4 is the fifth
  // step, "150%". Citation row 2 shows "MLA" but stores the format's name, "mla".
  const std::vector<Case> cases{
      {"preferredCommentaryPopUp", 1, "PreferredCommentary", "SAMPLE:MHC", ""},
      {"citationStylePopUp", 2, "CitationStyle", "mla", ""},
      {"defaultFontPopUp", 1, "DefaultResourceFont", "DejaVu Serif", "VDefaultFontChanged VPreferenceController"},
      {"defaultZoomPopUp", 4, "DefaultZoom", "150%", "VZoomSettingsChanged VPreferenceController"},
      {"startupActionRadioButtons", 1, "StartupAction", "Open My Library", ""},
      {"startupActionRadioButtons", 2, "StartupAction", "Do Nothing", ""},
      {"useDefaultZoomOnlyWithResourcesCheck", -1, "UseDefaultZoomOnlyWithResources", "NO", ""},
      {"playSoundsCheck", -1, "PlaySounds", "NO", ""},
      {"autoArrangeWindowsCheck", -1, "AutomaticallyArrangeWindows", "YES", ""},
      {"doubleClickWordlinkCheck", -1, "DoubleClickExecutesWordlink", "YES", ""},
      {"showVisualCuesCheck", -1, "ShowVisualCues", "YES", ""},
      {"includeFootnotesWhenCopyingCheck", -1, "IncludeFootnotesWhenCopying", "YES", ""},
      {"autoDownloadAlertsCheck", -1, "AutomaticallyDownloadAlerts", "NO", ""},
      {"generalNewsAlertCheck", -1, "DisplayGeneralNewsAlerts", "YES", ""},
      {"newProductsAlertCheck", -1, "DisplayNewProductsAlerts", "YES", ""},
      {"newResourcesAlertCheck", -1, "DisplayNewReleasesAlerts", "YES", ""},
      {"productBetaAlertCheck", -1, "DisplayProductBetaAlerts", "YES", ""},
      {"productUpdateAlertCheck", -1, "DisplayProductUpdatesAlerts", "YES", ""},
      {"technicalNewsAlertCheck", -1, "DisplayTechnicalNewsAlerts", "YES", ""},
      {"updatedResourcesAlertCheck", -1, "DisplayUpdatedResourcesAlerts", "YES", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.control);
    Preferences fresh;
    fresh.Open();
    if (test.row < 0) {
      fresh.Control(test.control).toggle();
    } else {
      fresh.Control(test.control).clickRow(test.row);
    }
    EXPECT_EQ(fresh.defaults_.textValue(test.key), test.value);
    // Compares the whole list, so a second post, or one caused merely by opening the window, fails
    // the case.
    EXPECT_EQ(fresh.posted_, test.posted.empty() ? std::vector<std::string>{} : std::vector<std::string>{test.posted});
  }
}

// This choice is kept by the WordLink model, not in a user default, which is why it has its own
// test. Row 2 is the King James Version, after the current-choice item and the World English
// Bible.
TEST_F(PreferencesTest, ThePreferredBibleGoesToWordLinkAndIsAnnounced) {
  Open();
  Control("preferredBiblePopUp").clickRow(2);
  EXPECT_EQ(wordLink_.preferredBible, "SAMPLE:KJV");
  EXPECT_EQ(posted_, std::vector<std::string>{"VPreferredBibleSelectedNotification VPreferenceController"});
  EXPECT_EQ(Control("preferredBiblePopUp").text(), "King James Version");
}

TEST_F(PreferencesTest, TheContentsFontSizeIsKeptOnlyWhenItIsASize) {
  Open();
  EXPECT_EQ(Control("defaultTOCFontSizeField").text(), "10");
  // The entries share one window and their order counts. "12.5" is stored, the next five must each
  // leave it alone, and "14" shows that the field still works after the refusals. "nan" is worth
  // its place because number parsers may accept it, while comparisons with it are false, so a
  // simple range check can let it through.
  for (const auto& [typed, kept] : std::vector<std::pair<std::string, double>>{
           {"12.5", 12.5}, {"", 12.5}, {"big", 12.5}, {"0", 12.5}, {"500", 12.5}, {"nan", 12.5}, {"14", 14}}) {
    SCOPED_TRACE(typed);
    Control("defaultTOCFontSizeField").type(typed);
    EXPECT_EQ(defaults_.realValue("DefaultTOCFontSize"), kept);
  }
}

TEST_F(PreferencesTest, TheWorkspacePopUpIsEnabledExactlyWhenStartUpLoadsAWorkspace) {
  Open();
  // Visits the load row twice, from a fresh window and from row 2, and leaves it towards other
  // rows, so both directions of the change are covered.
  for (const auto& [row, enabled] :
       std::vector<std::pair<int, bool>>{{3, true}, {0, false}, {2, false}, {3, true}, {1, false}}) {
    SCOPED_TRACE(row);
    Control("startupActionRadioButtons").clickRow(row);
    EXPECT_EQ(Control("loadWorkspacePopUp").isEnabled(), enabled);
    // The shared rule must agree with the control, as both answer the same question about the
    // stored action.
    EXPECT_EQ(shell::startupActionEnablesWorkspace(defaults_.textValue("StartupAction")), enabled);
  }
  // Choosing the load row sets the workspace shown as the default.
  EXPECT_EQ(workspaces_.defaults, (std::vector<int>{0, 0}));
  // A disabled pop-up takes no choice.
  Control("loadWorkspacePopUp").clickRow(1);
  // Still the two entries from the earlier clicks on row 3.
  EXPECT_EQ(workspaces_.defaults.size(), 2u);
  Control("startupActionRadioButtons").clickRow(3);
  Control("loadWorkspacePopUp").clickRow(1);
  // The third 0 comes from choosing the load row again, with "Morning" shown; the 1 comes from
  // then picking "Study" in the pop-up.
  EXPECT_EQ(workspaces_.defaults, (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(PreferencesTest, ResourcePathButtonsFollowTheSelection) {
  struct Case {
    int rows;
    int selected;
    const char* upDownRemove;
  };
  // Up needs a row above the selection, down a row below it, and remove any selection. A single
  // selected row therefore gives "001", and the middle of three gives "111". Row -1 stands for no
  // selection.
  for (const Case& test :
       std::vector<Case>{{1, -1, "000"}, {1, 0, "001"}, {3, -1, "000"}, {3, 0, "011"}, {3, 1, "111"}, {3, 2, "101"}}) {
    SCOPED_TRACE(std::to_string(test.rows) + " rows, row " + std::to_string(test.selected));
    Preferences fresh;
    // The fixture starts with three paths, so this cuts the list down and adds no empty entries.
    fresh.catalogue_.paths.resize(static_cast<std::size_t>(test.rows));
    fresh.Open();
    fresh.Table("resourcePathsTable").clickRow(test.selected);
    EXPECT_EQ(fresh.Pressable({"pathUpButton", "pathDownButton", "pathRemoveButton"}), test.upDownRemove);
  }
}

TEST_F(PreferencesTest, ResourcePathEditsMoveTheSelectionWithTheRow) {
  Open();
  Table("resourcePathsTable").clickRow(1);
  Control("pathUpButton").click({});
  EXPECT_EQ(Rows("resourcePathsTable", "path"), (std::vector<std::string>{"/b", "/a", "/c"}));
  EXPECT_EQ(Table("resourcePathsTable").selectedRow(), 0);
  // Two presses with no new click in between: "/b" goes from row 0 to 1 to 2. If the selection
  // stayed at row 0, the second press would move "/a" instead.
  Control("pathDownButton").click({});
  Control("pathDownButton").click({});
  EXPECT_EQ(Rows("resourcePathsTable", "path"), (std::vector<std::string>{"/a", "/c", "/b"}));
  EXPECT_EQ(Table("resourcePathsTable").selectedRow(), 2);
  EXPECT_EQ(Pressable({"pathUpButton", "pathDownButton", "pathRemoveButton"}), "101");
  Control("pathRemoveButton").click({});
  EXPECT_EQ(Rows("resourcePathsTable", "path"), (std::vector<std::string>{"/a", "/c"}));
  // Removing clears the selection although rows remain, so a second press cannot delete a
  // neighbour by accident.
  EXPECT_EQ(Table("resourcePathsTable").selectedRow(), -1);
  EXPECT_EQ(Pressable({"pathUpButton", "pathDownButton", "pathRemoveButton"}), "000");
}

TEST_F(PreferencesTest, OnlyAnExistingFolderCanBeAdded) {
  // Placed directly under the temporary home so that the "~/" case leads to it; the space in its
  // name is part of what is tried.
  const fs::path folder = home_.root() / "Library Resources";
  fs::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the file exists on disk before the
  // checks begin.
  std::ofstream(home_.root() / "file.txt") << "x";
  Open();
  struct Case {
    std::string typed;
    bool addable;
  };
  // The last two cases name the same folder, and the second is still addable after the first has
  // added it: being in the list already does not block a folder.
  for (const Case& test : std::vector<Case>{{"", false},
                                            {(home_.root() / "missing").string(), false},
                                            {(home_.root() / "file.txt").string(), false},
                                            {"Library Resources", false},  // relative: no folder of ours
                                            {"~/Library Resources/", true},
                                            {folder.string() + "/../Library Resources", true}}) {
    SCOPED_TRACE(test.typed);
    Control("newPathText").type(test.typed);
    EXPECT_EQ(Control("addPathButton").isEnabled(), test.addable);
    // Return follows the same rule as the button; the command reports whether it was taken, and
    // must refuse when the button is disabled.
    EXPECT_EQ(Control("newPathText").command("insertNewline"), test.addable);
  }
  // Return added the standardised folder each time it was addable.
  EXPECT_EQ(catalogue_.paths.back(), folder.string());
  // An add empties the field, and the empty text in turn disables the button.
  EXPECT_EQ(Control("newPathText").text(), "");
  EXPECT_FALSE(Control("addPathButton").isEnabled());
}

TEST_F(PreferencesTest, TheFolderChooserFillsTheFieldAndAddGoesThroughTheCatalogue) {
  const fs::path folder = home_.root() / "More";
  fs::create_directories(folder);
  Open();
  // No folder means that the chooser was cancelled, which must leave the field as it was. The
  // answer has to be set before the click that opens the chooser.
  toolkit_.answerFolderChooser(std::nullopt);
  Control("choosePathButton").click({});
  EXPECT_EQ(Control("newPathText").text(), "");
  toolkit_.answerFolderChooser(folder);
  Control("choosePathButton").click({});
  EXPECT_EQ(Control("newPathText").text(), folder.string());
  // Text put in by the chooser must update the button just as typing does.
  ASSERT_TRUE(Control("addPathButton").isEnabled());
  Control("addPathButton").click({});
  EXPECT_EQ(Rows("resourcePathsTable", "path").back(), folder.string());
}

// Confirming does no rebuild here. It stores a flag for the next start and disables the button,
// while cancelling leaves no key behind and the button usable.
TEST_F(PreferencesTest, RefreshAsksFirstThenAsksForARebuildAtTheNextStart) {
  Open();
  toolkit_.answerAlert("refreshResourcesAlert", "cancel");
  Control("refreshResourcesButton").click({});
  EXPECT_FALSE(defaults_.value(shell::kResourceCacheRebuildKey));
  EXPECT_TRUE(Control("refreshResourcesButton").isEnabled());
  toolkit_.answerAlert("refreshResourcesAlert", "refresh");
  Control("refreshResourcesButton").click({});
  EXPECT_TRUE(defaults_.boolValue(shell::kResourceCacheRebuildKey));
  EXPECT_FALSE(Control("refreshResourcesButton").isEnabled());
}

TEST_F(PreferencesTest, WordLinkButtonsEditTheChosenTypeAndMoveTheSelection) {
  // Set before Open, and with all three enabled, so that the moves below act on a known promoted
  // list.
  wordLink_.types[1].userPromotedVerbs = {Verb("Greek"), Verb("Hebrew"), Verb("Lexicon")};
  Open();
  controller_->setWordlinkPopupToDataType("Strong's Numbers");
  // The type is chosen by its title, but what is stored is its name.
  EXPECT_EQ(defaults_.textValue("WordLinkPreferencesLastSelectedDataType"), "strongs");
  struct Case {
    const char* button;
    const char* table;
    int row;
    std::vector<std::string> promoted;
    int promotedAfter;
    int defaultAfter;
  };
  // The cases run in one window, each starting from the list the last one left. Up on row 1 swaps
  // Greek and Hebrew, down on row 0 swaps them back, and remove then drops Hebrew. After a
  // promotion the default selection steps to the next row, 0 to 1, but stays at 2 on the last row.
  const std::vector<Case> cases{
      {"wordLinkUpButton", "promotedResourceTable", 1, {"Hebrew title", "Greek title", "Lexicon title"}, 0, -1},
      {"wordLinkDownButton", "promotedResourceTable", 0, {"Greek title", "Hebrew title", "Lexicon title"}, 1, -1},
      {"wordLinkRemoveButton", "promotedResourceTable", 1, {"Greek title", "Lexicon title"}, -1, -1},
      {"promoteButton", "defaultResourceTable", 0, {"Greek title", "Lexicon title", "Greek title"}, -1, 1},
      {"promoteButton",
       "defaultResourceTable",
       2,
       {"Greek title", "Lexicon title", "Greek title", "Lexicon title"},
       -1,
       2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.button) + " " + std::to_string(test.row));
    Table(test.table).clickRow(test.row);
    Control(test.button).click({});
    EXPECT_EQ(Rows("promotedResourceTable"), test.promoted);
    EXPECT_EQ(Table("promotedResourceTable").selectedRow(), test.promotedAfter);
    EXPECT_EQ(Table("defaultResourceTable").selectedRow(), test.defaultAfter);
  }
  // Edits must reach the chosen type alone.
  EXPECT_EQ(wordLink_.types[0].userPromotedVerbs.size(), 1u) << "the Bible type is untouched";
}

TEST_F(PreferencesTest, WordLinkButtonsAreEnabledBySelection) {
  wordLink_.types[1].userPromotedVerbs = {Verb("Greek"), Verb("Hebrew"), Verb("Lexicon")};
  Open();
  controller_->setWordlinkPopupToDataType("Strong's Numbers");
  const auto buttons = [&] {
    return Pressable({"wordLinkUpButton", "wordLinkDownButton", "wordLinkRemoveButton", "promoteButton"});
  };
  EXPECT_EQ(buttons(), "0000");
  // Ends with -1 so that no promoted row is selected when the default table is tried next; the
  // first three buttons depend on the promoted table, the last on the default one.
  for (const auto& [row, expected] :
       std::vector<std::pair<int, const char*>>{{0, "0110"}, {1, "1110"}, {2, "1010"}, {-1, "0000"}}) {
    SCOPED_TRACE(row);
    Table("promotedResourceTable").clickRow(row);
    EXPECT_EQ(buttons(), std::string(expected));
  }
  Table("defaultResourceTable").clickRow(1);
  EXPECT_EQ(buttons(), "0001");
}

TEST_F(PreferencesTest, EnabledCellsAndTheWholeListSwitchDefaultVerbs) {
  Open();
  controller_->setWordlinkPopupToDataType("Strong's Numbers");
  // One digit for each row from the cell's state, so "101" means that the middle verb, Hebrew, is
  // off.
  const auto enabled = [&] {
    std::string out;
    for (int row = 0; row < Table("defaultResourceTable").numberOfRows(); ++row)
      out += std::to_string(Table("defaultResourceTable").cell("enabled", row).state);
    return out;
  };
  EXPECT_EQ(enabled(), "101");
  Table("defaultResourceTable").clickCheckBox("enabled", 1);
  EXPECT_EQ(enabled(), "111");
  Table("defaultResourceTable").clickCheckBox("enabled", 0);
  EXPECT_EQ(enabled(), "011");
  Control("selectAllButton").click({});
  EXPECT_EQ(enabled(), "111");
  Control("clearAllButton").click({});
  EXPECT_EQ(enabled(), "000");
}

TEST_F(PreferencesTest, TheLastDataTypeComesBackAndAnEmptyModelLeavesTheTablesEmpty) {
  // Stored before Open, as a previous run would have left it.
  defaults_.set("WordLinkPreferencesLastSelectedDataType", "strongs");
  Open();
  EXPECT_EQ(Control("dataTypePopUp").text(), "Strong's Numbers");
  EXPECT_EQ(Rows("defaultResourceTable").size(), 3u);

  Preferences empty;
  // Emptied before the first Open, so the window never sees any types.
  empty.wordLink_.types.clear();
  empty.Open();
  EXPECT_TRUE(empty.Rows("defaultResourceTable").empty());
  EXPECT_EQ(empty.Pressable({"selectAllButton", "clearAllButton", "promoteButton"}), "000");
  empty.controller_->setWordlinkPopupToDataType("Strong's Numbers");
  // A title that matches no type must not be remembered, or the stored name would lead nowhere at
  // the next opening.
  EXPECT_FALSE(empty.defaults_.value("WordLinkPreferencesLastSelectedDataType"));
}

TEST_F(PreferencesTest, RestoringTipsFollowsTheTipsList) {
  Open();
  EXPECT_FALSE(Control("restoreDisabledTipsButton").isEnabled());
  defaults_.set("TipsToNotShowInFuture", platform::PropertyArray{platform::PropertyValue("WordLinkTip")});
  // Changing the default alone doesn't tell the window; this post makes it look at the tips list
  // again.
  center_.post({.name = "VTipsToNotShowInFutureHaveChangedNotification"});
  ASSERT_TRUE(Control("restoreDisabledTipsButton").isEnabled());
  Control("restoreDisabledTipsButton").click({});
  // The key is removed outright, not set to an empty list.
  EXPECT_FALSE(defaults_.value("TipsToNotShowInFuture"));
  EXPECT_FALSE(Control("restoreDisabledTipsButton").isEnabled());
}

TEST_F(PreferencesTest, NewResourcesReachTheListsAndHelpOpensThePreferencesPage) {
  Open();
  catalogue_.commentaries.emplace_back("SAMPLE:JFB", "Jamieson-Fausset-Brown");
  wordLink_.types.push_back({"topic", "", "", "Topics", {Verb("Nave")}, {}});
  // A single post has to refresh both the commentary list and the data types, which come from
  // different neighbours.
  center_.post({.name = shell::kResourcesHaveChangedNotification});
  EXPECT_EQ(Control("preferredCommentaryPopUp").rows().back(), "Jamieson-Fausset-Brown");
  EXPECT_EQ(Control("dataTypePopUp").rows().back(), "Topics");
  for (const char* help :
       {"generalPaneHelp", "appearancePaneHelp", "resourcePathsPaneHelp", "wordLinkPaneHelp", "alertsPaneHelp"})
    Control(help).click({});
  // All five panes share one help page, so five clicks give the same anchor five times.
  EXPECT_EQ(help_.anchors, std::vector<std::string>(5, "Preferences"));
}

TEST_F(PreferencesTest, ControlsShowTheStoredDefaultsWhenTheWindowOpens) {
  defaults_.set("DefaultZoom", "175%");
  defaults_.set("DefaultResourceFont", "DejaVu Serif");
  defaults_.set("StartupAction", "Something Else");
  defaults_.set("DisplayProductBetaAlerts", "YES");
  defaults_.set("PlaySounds", "NO");
  // The default workspace is stored by name and has to be matched to its row; "Study" is second,
  // so a pop-up that just showed its first row would fail.
  defaults_.set(shell::kDefaultWorkspaceKey, "Study");
  Open();
  EXPECT_EQ(Control("defaultZoomPopUp").text(), "175%");
  EXPECT_EQ(Control("defaultFontPopUp").text(), "DejaVu Serif");
  // Any other action opens nothing at start-up.
  EXPECT_EQ(Control("startupActionRadioButtons").text(), "Do Nothing");
  EXPECT_TRUE(Control("productBetaAlertCheck").isChecked());
  EXPECT_FALSE(Control("playSoundsCheck").isChecked());
  EXPECT_EQ(Control("loadWorkspacePopUp").text(), "Study");
  // A value changed while the window is away shows at its next opening.
  defaults_.set("DefaultZoom", "50%");
  // Open reuses the same controller, so showing the window again must reread the defaults; the
  // change was not announced.
  controller_->window()->hide();
  Open();
  EXPECT_EQ(Control("defaultZoomPopUp").text(), "50%");
}

// The steps are uneven: 25 points up to 200%, then 50 up to 300%, then 100. Pop-up rows follow
// this order, so inserting a step shifts the row numbers used by the tests above.
TEST(PreferenceZoom, TheChoicesAreTheWindowsZoomSteps) {
  EXPECT_EQ(shell::zoomChoices(),
            (std::vector<std::string>{"50%", "75%", "100%", "125%", "150%", "175%", "200%", "250%", "300%", "400%"}));
}

}  // namespace preferences_test
