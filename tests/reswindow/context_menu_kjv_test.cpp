// The reading window's context menu over the KJV excerpt, headless on the
// fake toolkit with a fake WordLink handler: a right click on "loved" in
// John 3:16 selects it and the menu offers its Strong's number with the verb
// list; its items run their commands; the window's validation of the items;
// the milestones of a selection; the information window's update.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "kjv_controller_window.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_validator.h"
#include "platform/view/clipboard.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "select_text.h"
#include "text/lstring/lstring.h"

namespace context_menu_kjv_test {
namespace {

using platform::ViewEvent;
using platform::ViewPoint;
using reswindow::VResourceController;

// WordLink knows Strong's Greek numbers: a verb that opens the lexicon and
// one that runs a command.
class FakeWordLink final : public bridge::WordLinkHandler {
 public:
  // A search from position 0 backwards can match only at the start, so this is a prefix test.
  // "strongs+g.25" gets a type and with it the WordLink items of its submenu; a verse such as
  // "bible.64.3.16" gets none.
  std::optional<bridge::WordLinkDataType> dataTypeForReference(const std::string& reference) override {
    if (reference.rfind("strongs+g.", 0) != 0) return std::nullopt;
    bridge::WordLinkDataType type;
    type.name = "strongs+g";
    type.title = "Strong's Greek";
    // The third value is the verb's resource. "define" has none and shows in the first verb group
    // of the submenu, "strongs-greek" names one and shows in the group after the next separator.
    type.defaultVerbs = {{"define", "Define", std::nullopt, true},
                         {"strongs-greek", "Strong's Greek", "strongs-greek", true}};
    return type;
  }
  // This and the calls below answer with nothing. What a menu item runs is observed in the
  // window's services instead, where OpenRecording puts its recorders.
  std::optional<std::string> getExecuteCommandForReference(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::vector<shell::VVestamarParameters> wordLink(const std::string&, const shell::VVestamarParameters&, int,
                                                   const std::vector<std::string>&,
                                                   const std::shared_ptr<shell::JobCallback>&) override {
    return {};
  }
  std::vector<bridge::WordLinkDataType> sortedDataTypes() override { return {}; }
  std::optional<std::string> defaultBibleResourceID() override { return std::nullopt; }
  void setDefaultBibleResourceID(const std::string&) override {}
};

// Each test opens its own window at John 3:16 through OpenRecording, drives it with simulated
// right clicks, and compares the menu or the strings that the services recorded.
class ContextMenuKjvTest : public kjv_controller_testing::KjvControllerTest {
 protected:
  ContextMenuKjvTest() {
    // The application's menu target takes the information item's action, since that item is not
    // run through a service. The count tells one call from none or two.
    application_.on("openInformationWindowContextual:", [this](platform::ui::MenuEntry&) { informationOpened_++; });
    dataTypes_.titles["strongs+g"] = "Strong's Greek";
  }

  // The services a window of this test gets: the commands and searches it
  // runs are recorded.
  std::shared_ptr<VResourceController> OpenRecording() {
    // The fixture's services are the base, and those the tests watch are replaced before the
    // controller is constructed from them.
    reswindow::ResourceControllerServices services = fixture_.Services();
    services.metadataXML = [](const std::string&) { return std::string(kjv_controller_testing::kMetadata); };
    fixture_.dataTypes.settings.syntaxByType = {{u"bible", "numeric-hierarchy"}};
    // The lambdas capture this and hand out pointers to members of the fixture, so the controller
    // must not outlive the test object. The tests hold it in a local variable, which is released
    // before the members go.
    services.resourceServices = [this] {
      CKardoResourceServices resource;
      resource.resources = &fixture_.record;
      resource.usableDataTypes = []() -> IUnknown* { return nullptr; };
      resource.dataTypeManager = [this]() -> IQelDataTypeManager* { return &fixture_.dataTypes; };
      return resource;
    };
    services.clipboard = &clipboard_;
    services.applicationMenuTarget = [this]() -> platform::ui::MenuTarget* { return &application_; };
    services.executeCommand = [this](const shell::VVestamarParameters& command) {
      executed_.push_back(command.render());
    };
    // Three services write to searched_, each with its own first word: "dialog", "preferences" or
    // "gadget". One comparison of the list thus shows which service ran, with what arguments and
    // how often.
    services.openSearchWithSearchTerm = [this](const std::string& query) { searched_.push_back("dialog " + query); };
    services.openPreferences = [this](const std::string& pane, const std::string& title) {
      searched_.push_back("preferences " + pane + " / " + title);
    };
    services.searchResources = [this](const std::string& query, const std::vector<std::string>& ids) {
      std::string line = "gadget " + query + " in";
      for (const std::string& id : ids) line += " " + id;
      searched_.push_back(line);
      return true;
    };
    // The open and the installed resources differ on purpose in the last entry, so a recorded
    // search shows its scope: "in KJV WEB" for the open ones, "in KJV WEB StrongsGreek" for all.
    services.openResourceIDs = [] { return std::vector<std::string>{"KJV", "WEB"}; };
    services.installedResourceIDs = [] { return std::vector<std::string>{"KJV", "WEB", "StrongsGreek"}; };
    auto controller = std::make_shared<VResourceController>(services);
    controller->setResourceType(4);
    controller->setResourceID(reswindow_testing::ControllerFixture::kResourceId);
    controller->loadUI();
    controller->showWindow();
    // The path and title are in place before setupResource, and the jump comes last because it
    // needs the text that the setup loads. It leaves the verse selected, which RightClickMenu has
    // to undo.
    controller->setResourceFilePath(fixture_.kjvFile.string());
    controller->setResourceTitle("King James Version");
    controller->setupResource();
    controller->setWindowKey("window1");
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns the controller.
    EXPECT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));
    return controller;
  }

  // The view point of the middle of a word's first occurrence shown.
  static ViewPoint PointOf(VResourceController& controller, const char16_t* word) {
    // The word's position is found by selecting it and reading the selection's ends. The selection
    // the caller had is saved first and put back afterwards, so that measuring a word does not
    // leave it selected and a later click has to select it by itself.
    CFEdit* edit = controller.textView()->edit();
    const std::int32_t start = edit->GetSelStart();
    const std::int32_t end = edit->GetSelEnd();
    EXPECT_TRUE(edit->SelectOccurrence(CLString(0, word), 1, nullptr));
    const std::int32_t from = edit->GetSelStart();
    const std::int32_t to = edit->GetSelEnd();
    edit->SetSelection(start, end, true);
    std::int32_t height = 0;
    CDC* dc = edit->GetDC();
    // Both ends are measured in the coordinates of the laid out text. Averaging their x values
    // gives a point inside the word only when the word stands on one line.
    const CPoint left = edit->GetBodyList()->PointFromPosition(dc, edit->GetTopPara(), from, &height, false);
    const CPoint right = edit->GetBodyList()->PointFromPosition(dc, edit->GetTopPara(), to, &height, true);
    // Adding the text rectangle's origin and subtracting the scroll offsets turns text coordinates
    // into view coordinates. With ends at x 100 and 140, a rectangle starting at 10 and no
    // horizontal scroll, the point is 120 + 10 = 130.
    return {(left.x + right.x) / 2.0 + edit->GetTextRect().left - edit->GetHOffset(),
            left.y + height / 2.0 + edit->GetTextRect().top - edit->GetTopOffset()};
  }
  static void RightClick(VResourceController& controller, ViewPoint point) {
    // Press and release go to the view's event sink at the same point, in the order a real click
    // delivers them.
    for (const ViewEvent::Kind kind : {ViewEvent::Kind::kRightMouseDown, ViewEvent::Kind::kRightMouseUp}) {
      ViewEvent event;
      event.kind = kind;
      event.location = point;
      event.clickCount = 1;
      controller.textView()->hostView().eventSink()->viewEvent(event);
    }
  }
  // The menu the view popped up last; null when none.
  static platform::ui::ContextMenu* Shown(VResourceController& controller) {
    // The cast to a reference throws std::bad_cast if the window does not come from the fake
    // toolkit, so a wrong setup fails here and not as a missing menu.
    auto& window = dynamic_cast<platform::ui::FakeWindow&>(*controller.window());
    return window.fakeControl(VResourceController::kTextViewId).contextMenu();
  }
  // A right click as the program handles it: the display's event command,
  // then the menu command's call.
  // The jump left the verse selected, and a right click within a selection
  // keeps it: the reader has moved on first.
  platform::ui::ContextMenu* RightClickMenu(VResourceController& controller, const char16_t* word) {
    // This has to run before PointOf, which restores whatever selection it finds. Otherwise the
    // verse would be selected again when the click arrives.
    controller.textView()->edit()->SetSelection(-1, 0, true);
    RightClick(controller, PointOf(controller, word));
    controller.showContextMenu(shell::VVestamarParameters("menu|res=KJV"));
    return Shown(controller);
  }

  // The fixture's data types render every reference as a Bible's.
  std::string Shown(const std::string& reference, const std::string& style) {
    // Expected texts are rendered with the same data types as the test's window uses, so the tests
    // fix which reference and style are shown and leave the wording to the renderer.
    return dataTypes_.render(reference, "en", style);
  }

  FakeWordLink wordLink_;
  // Declared after wordLink_, so it is constructed after the handler it refers to and destroyed
  // before it.
  frontend::Registration<bridge::WordLinkHandler> wordLinkRegistered_{wordLink_};
  platform::ui::ActionTarget application_;
  platform::Clipboard clipboard_;
  int informationOpened_ = 0;
  std::vector<std::string> executed_;
  std::vector<std::string> searched_;
};

TEST_F(ContextMenuKjvTest, ARightClickOnLovedOffersItsStrongsNumber) {
  auto controller = OpenRecording();
  platform::ui::ContextMenu* menu = RightClickMenu(*controller, u"loved");
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ("loved", controller->textView()->selectedText());
  // The display reported the right click as its event command.
  bool reported = false;
  // The list holds every command kept since the window opened, the jump's included, so the click
  // is looked for by its event name among them and not by position or count.
  for (const std::string& command : fixture_.executor.commands)
    reported = reported || command.find("event=rclick") != std::string::npos;
  EXPECT_TRUE(reported);
  // Back and Forward wait for a history; the verse is the one milestone.
  EXPECT_EQ(
      "Back (disabled)\nForward (disabled)\n-\nCopy\n-\nDisplay Information\n-\n"
      "Selected Reference: \"" +
          Shown("strongs+g.25", "display") +
          "\"\n"
          "  WordLink Options for Strong's Greek...\n  -\n  Execute WordLink\n"
          "  Speed Search This Resource\n  Speed Search All Open Resources\n  Speed Search All Resources\n  Search...\n"
          "  -\n  Define\n  -\n  Strong's Greek\n"
          "Search for References to John 3:16\n",
      platform::ui::ContextMenu::describe(menu->menu()));
}

TEST_F(ContextMenuKjvTest, ItemsRunTheirCommands) {
  auto controller = OpenRecording();
  // The query quotes the data type and the reference in its "long" rendering, whereas the menu's
  // title uses "display".
  const std::string g25 = "\"strongs+g\" in \"" + Shown("strongs+g.25", "long") + "\"";
  const std::string kjv = reswindow_testing::ControllerFixture::kResourceId;
  // An item's path names the entries from the top menu down, separated by a slash. Each row gives
  // the full content expected in both recorders, so an item that also ran something else would
  // fail.
  const struct {
    std::string path;
    std::vector<std::string> executed;
    std::vector<std::string> searched;
    int information;
  } cases[] = {
      {"selectedReference/selectedReference.wordLink", {"wordlink|res=|ref=strongs+g.25"}, {}, 0},
      {"selectedReference/selectedReference.verb.strongs-greek",
       {"wordlink|ref=strongs+g.25|verb=strongs-greek|override="},
       {},
       0},
      {"selectedReference/selectedReference.options",
       {},
       {"preferences Vestamar Preference WordLink Toolbar Item / Strong's Greek"},
       0},
      {"selectedReference/selectedReference.search", {}, {"dialog " + g25}, 0},
      {"selectedReference/selectedReference.speedSearchResource", {}, {"gadget " + g25 + " in " + kjv}, 0},
      {"selectedReference/selectedReference.speedSearchOpen", {}, {"gadget " + g25 + " in KJV WEB"}, 0},
      {"selectedReference/selectedReference.speedSearchAll", {}, {"gadget " + g25 + " in KJV WEB StrongsGreek"}, 0},
      {"referenceSearch", {}, {"gadget \"bible\" in \"John 3:16\" in KJV WEB StrongsGreek"}, 0},
      {"displayInformation", {}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The recorders are emptied for each row. Without this the "wordlink" command of the first row
    // would still stand in executed_ when the second row is compared.
    executed_.clear();
    searched_.clear();
    informationOpened_ = 0;
    // The menu is made anew by a fresh click for each row, so no row relies on the menu or
    // selection left by the item chosen before.
    platform::ui::ContextMenu* menu = RightClickMenu(*controller, u"loved");
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(menu->choose(c.path));
    EXPECT_EQ(c.executed, executed_);
    EXPECT_EQ(c.searched, searched_);
    EXPECT_EQ(c.information, informationOpened_);
  }
}

// Copy in the menu copies the word the right click selected.
TEST_F(ContextMenuKjvTest, CopyTakesTheSelectedWord) {
  auto controller = OpenRecording();
  platform::ui::ContextMenu* menu = RightClickMenu(*controller, u"loved");
  ASSERT_NE(nullptr, menu);
  EXPECT_TRUE(menu->choose("copy"));
  const std::vector<std::byte>* plain = clipboard_.data(platform::kClipboardPlainText);
  ASSERT_NE(nullptr, plain);
  // Built from pointer and size, so a terminator or further text in the clipboard's bytes would
  // make the comparison fail.
  EXPECT_EQ("loved", std::string(reinterpret_cast<const char*>(plain->data()), plain->size()));
}

TEST_F(ContextMenuKjvTest, ASubstitutePageDisablesEvenCopy) {
  auto controller = OpenRecording();
  platform::ui::ContextMenu* menu = RightClickMenu(*controller, u"loved");
  ASSERT_NE(nullptr, menu);
  // The menu is opened over the text first and the substitute page comes after it, so the items
  // already exist and only their state has to change.
  controller->showSubstituteView("SubstituteResourceUnknown", shell::VVestamarParameters("jump|res=KJV"), false);
  // The state of an item is worked out by validation. The menu was built before the page changed,
  // so it is validated again before its tree is read.
  menu->validate();
  const std::string tree = platform::ui::ContextMenu::describe(menu->menu());
  EXPECT_NE(std::string::npos, tree.find("Copy (disabled)")) << tree;
  EXPECT_NE(std::string::npos, tree.find("  Execute WordLink (disabled)")) << tree;
  // Choosing a disabled item returns false and runs nothing, which the empty recorder confirms.
  EXPECT_FALSE(menu->choose("selectedReference/selectedReference.wordLink"));
  EXPECT_TRUE(executed_.empty());
}

// Between paragraphs nothing is selected: history and information only.
TEST_F(ContextMenuKjvTest, ARightClickOnNothingOffersHistoryAndInformation) {
  auto controller = OpenRecording();
  // Equal start and end make an empty selection, which replaces the verse that the jump had
  // selected.
  controller->textView()->edit()->SetSelection(0, 0, true);
  ASSERT_FALSE(controller->textView()->hasSelection());
  controller->showContextMenu(shell::VVestamarParameters("menu|res=KJV"));
  // No right click kept: nothing pops up.
  EXPECT_EQ(nullptr, Shown(*controller));
  // The controller still builds its menu when none pops up. Back and Forward show no "(disabled)"
  // here, unlike in the menu that a click popped up.
  ASSERT_NE(nullptr, controller->contextMenu());
  EXPECT_EQ("Back\nForward\n-\nDisplay Information\n", platform::ui::ContextMenu::describe(*controller->contextMenu()));
  EXPECT_TRUE(controller->getActiveMilestones(true).empty());
}

TEST_F(ContextMenuKjvTest, MilestonesOfASelectionAcrossVerses) {
  auto controller = OpenRecording();
  // The first selection stays within verse 16 and gives one milestone. The second runs on into
  // verse 17, and the two consecutive verses merge into one range, whose end is written without
  // the data type: "bible.64.3.16-64.3.17".
  reswindow_testing::SelectText(*controller, u"For God", u"everlasting life.");
  EXPECT_EQ(std::vector<std::string>{"bible.64.3.16"}, controller->getActiveMilestones(false));
  reswindow_testing::SelectText(*controller, u"For God", u"might be saved.");
  EXPECT_EQ(std::vector<std::string>{"bible.64.3.16-64.3.17"}, controller->getActiveMilestones(false));
  // One reference "browse", several "short", a repeated rendering once.
  EXPECT_EQ(dataTypes_.render("bible.64.3.16", "en", "browse"), controller->renderReferences({"bible.64.3.16"}));
  EXPECT_EQ(dataTypes_.render("bible.64.3.16", "en", "short") + "; " + dataTypes_.render("bible.1.1.1", "en", "short"),
            controller->renderReferences({"bible.64.3.16", "bible.64.3.16", "bible.1.1.1"}));
}

// The window becomes key and main before its menu shows.
TEST_F(ContextMenuKjvTest, TheWindowBecomesMainFirst) {
  auto controller = OpenRecording();
  // A second window takes the main state away. The assertion below makes sure of it, since
  // otherwise the last check would hold even if the menu did nothing to the window.
  auto other = fixture_.toolkit.makeWindow(platform::ui::WindowOptions{});
  other->makeKeyAndOrderFront();
  ASSERT_FALSE(controller->window()->isMain());
  RightClickMenu(*controller, u"loved");
  EXPECT_TRUE(controller->window()->isMain());
  EXPECT_NE(nullptr, Shown(*controller));
}

// The information window's update asks the display once for what lies at
// the pointer: one "over" event.
TEST_F(ContextMenuKjvTest, TheInformationUpdateSendsOneOverEvent) {
  auto controller = OpenRecording();
  const ViewPoint loved = PointOf(*controller, u"loved");
  // The pointer is first moved onto the word, so that the update has a place to ask about.
  ViewEvent move;
  move.kind = ViewEvent::Kind::kMouseMoved;
  move.location = loved;
  controller->textView()->hostView().eventSink()->viewEvent(move);
  // The move may have sent commands of its own. They are dropped here so that the count of one
  // covers the update alone.
  fixture_.executor.commands.clear();
  controller->forceInformationWindowUpdate();
  ASSERT_EQ(1u, fixture_.executor.commands.size());
  // Position 0 means the command begins with this text; finding it further on would not do.
  EXPECT_EQ(0u, fixture_.executor.commands[0].find("user|event=over")) << fixture_.executor.commands[0];
}

}  // namespace
}  // namespace context_menu_kjv_test
