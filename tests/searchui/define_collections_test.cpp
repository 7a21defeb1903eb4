// The define collections window over the recording toolkit, a fixture
// catalogue and the collections store in a temporary folder: making,
// modifying, copying and deleting collections through the window and its
// sheet, the OK button's rule, the replace and delete confirmations, and
// what reaches the files and My Library.
#include "searchui/library/define_collections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "library_windows_fixture.h"
#include "platform/property_list.h"
#include "platform/view/device.h"
#include "searchui/library/resource_outline.h"

namespace define_collections_test {
namespace {

using library_testing::Lines;
using searchui::VDefineCollectionsController;
using IDs = std::vector<std::string>;

class DefineCollectionsTest : public ::testing::Test, public library_testing::LibraryWindowsFixture {
 protected:
  VDefineCollectionsController& window() {
    if (!window_) {
      window_ = std::make_unique<VDefineCollectionsController>(services());
      window_->displayWindow();
    }
    return *window_;
  }
  platform::ui::FakeControl& main(const char* id) {
    window();
    return toolkit.window("defineCollectionsWindow").fakeControl(id);
  }
  platform::ui::FakeControl& sheet(const char* id) {
    window();
    return toolkit.window("collectionSheet").fakeControl(id);
  }
  platform::ui::FakeTableView& list() { return *main("collectionListTable").fakeTable(); }
  platform::ui::FakeTableView& resources() { return *main("collectionResourcesTable").fakeTable(); }
  platform::ui::FakeTableView& chosen() { return *sheet("editedCollectionTable").fakeTable(); }
  platform::ui::FakeOutlineView& tree() { return *sheet("resourceOutline").fakeOutline(); }
  bool sheetShown() { return toolkit.window("collectionSheet").isVisible(); }
  void press(platform::ui::FakeControl& button) { button.click({1, 1}); }
  int treeRow(const std::string& text) {
    const Lines rows = tree().shownRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] == text) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no row " << text;
    return -1;
  }
  // Opens the sheet for a new collection, names it and adds the tree's rows.
  void make(const std::string& name, const Lines& rows) {
    press(main("newCollectionButton"));
    sheet("collectionNameField").type(name);
    for (const std::string& row : rows) tree().doubleClick(treeRow(row));
    press(sheet("okButton"));
  }
  void choose(const std::string& name) {
    const Lines rows = list().shownRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] == name) list().clickRow(static_cast<int>(i));
    }
  }
  std::vector<std::string> alertIdentifiers() {
    std::vector<std::string> ids;
    for (const auto& alert : toolkit.alerts) ids.push_back(alert.identifier);
    return ids;
  }
  IDs stored(const std::string& name) { return store().resourceIDsInCollection(name).value_or(IDs{"<none>"}); }
  std::vector<std::string> files() {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<VDefineCollectionsController> window_;
};

TEST_F(DefineCollectionsTest, ANewCollectionIsSavedToItsFileAndReadAfterARestart) {
  EXPECT_FALSE(main("modifyCollectionButton").isEnabled());
  make("Bibles", {"King James Version", "World English Bible"});
  EXPECT_FALSE(sheetShown());
  EXPECT_EQ(list().shownRows(), Lines{"Bibles"});
  EXPECT_EQ(list().selectedRow(), 0);
  EXPECT_EQ(resources().shownRows(), (Lines{"King James Version", "World English Bible"}));
  EXPECT_TRUE(main("deleteCollectionButton").isEnabled());
  EXPECT_EQ(files(), Lines{"Bibles.qelcol"});

  restartStore();
  window_.reset();
  EXPECT_EQ(list().shownRows(), Lines{"Bibles"});
  EXPECT_EQ(stored("Bibles"), (IDs{"SAMPLE:KJV", "SAMPLE:WEB"}));
}

TEST_F(DefineCollectionsTest, TheOkButtonWantsANameThatIsNeitherBlankNorReserved) {
  struct Case {
    const char* typed;
    bool enabled;
    const char* tip;
  };
  const Case cases[] = {
      {"", false, searchui::kUnnamedCollectionTip},
      {"  \t ", false, searchui::kUnnamedCollectionTip},
      {"All Known Resources", false, searchui::kReservedCollectionTip},
      {" All Open Resources\t", false, searchui::kReservedCollectionTip},
      {"all known resources", true, ""},  // the store only refuses the exact names
      {"Psalms", true, ""},
  };
  press(main("newCollectionButton"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    sheet("collectionNameField").type(c.typed);
    EXPECT_EQ(sheet("okButton").isEnabled(), c.enabled);
    EXPECT_EQ(sheet("okButton").toolTip(), c.tip);
  }
  // Return with a reserved name saves nothing and leaves the sheet open.
  sheet("collectionNameField").type("All Known Resources");
  sheet("collectionNameField").command("insertNewline");
  EXPECT_TRUE(sheetShown());
  EXPECT_EQ(store().userDefinedCollectionCount(), 0u);
  // An empty collection may be saved; the blanks around the name are not.
  sheet("collectionNameField").type("  Psalms \t");
  press(sheet("okButton"));
  EXPECT_EQ(store().userDefinedCollectionsList(), Lines{"Psalms"});
  EXPECT_EQ(stored("Psalms"), IDs{});
}

TEST_F(DefineCollectionsTest, AddingAGroupAddsEachResourceOnceInSortTitleOrder) {
  press(main("newCollectionButton"));
  sheet("arrangeByPopup").clickRow(searchui::kByAll);
  EXPECT_EQ(*defaults.dictionaryValue(searchui::kDefineCollectionsDefault).at("ArrangeBy").get<std::string>(), "All");
  tree().doubleClick(treeRow("World English Bible"));
  EXPECT_EQ(chosen().shownRows(), Lines{"World English Bible"});
  // The author's group, a title already chosen, and a heading listing Acts
  // under two subheadings, together.
  tree().click(treeRow("Abbott, Lyman"));
  tree().controlClick(treeRow("Bible. N.T."));
  tree().controlClick(treeRow("World English Bible"));
  EXPECT_TRUE(sheet("addButton").isEnabled());
  press(sheet("addButton"));
  EXPECT_EQ(chosen().shownRows(),
            (Lines{"Acts", "Christianity and Social Problems", "Regeneration", "World English Bible"}));
  EXPECT_EQ(tree().selectedRow(), -1);
  EXPECT_FALSE(sheet("addButton").isEnabled());

  chosen().clickRow(1);
  EXPECT_TRUE(sheet("removeButton").isEnabled());
  press(sheet("removeButton"));
  EXPECT_EQ(chosen().shownRows(), (Lines{"Acts", "Regeneration", "World English Bible"}));
  chosen().doubleClickRow(0);
  EXPECT_EQ(chosen().shownRows(), (Lines{"Regeneration", "World English Bible"}));
}

TEST_F(DefineCollectionsTest, ModifyingUnderItsOwnNameAsksNothingAndDropsUnknownResources) {
  const auto gone = std::make_shared<outline_testing::OutlineRecord>("R:gone", Strings{"Gone"});
  store().addCollection("Psalms", {kjv, gone});
  ASSERT_EQ(stored("Psalms"), (IDs{"SAMPLE:KJV", "R:gone"}));
  choose("Psalms");
  EXPECT_EQ(resources().shownRows(), Lines{"King James Version"});
  list().doubleClickRow(0);
  ASSERT_TRUE(sheetShown());
  EXPECT_EQ(sheet("collectionNameField").text(), "Psalms");
  EXPECT_TRUE(sheet("okButton").isEnabled());
  EXPECT_EQ(chosen().shownRows(), Lines{"King James Version"});
  tree().doubleClick(treeRow("Acts"));
  press(sheet("okButton"));
  EXPECT_EQ(alertIdentifiers(), Lines{});
  EXPECT_EQ(stored("Psalms"), (IDs{"R:acts", "SAMPLE:KJV"}));
  EXPECT_EQ(files(), Lines{"Psalms.qelcol"});
}

TEST_F(DefineCollectionsTest, ANameTakenByAnotherCollectionAsksBeforeReplacing) {
  struct Case {
    const char* name;
    const char* answer;
    bool modifying;  // renaming "Draft" rather than making a new one
    Lines collections;
    IDs taken;  // what "Psalms" then holds
    bool sheetOpen;
  };
  const Case cases[] = {
      {"Psalms", "cancelButton", false, {"Draft", "Psalms"}, {"SAMPLE:KJV"}, true},
      {"Psalms", "replaceButton", false, {"Draft", "Psalms"}, {"SAMPLE:WEB"}, false},
      {"Psalms", "cancelButton", true, {"Draft", "Psalms"}, {"SAMPLE:KJV"}, true},
      {"Psalms", "replaceButton", true, {"Psalms"}, {"SAMPLE:WEB"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.modifying ? " renaming" : " new"));
    for (const std::string& name : store().userDefinedCollectionsList()) store().removeCollection(name);
    store().addCollection("Psalms", {kjv});
    store().addCollection("Draft", {web});
    window_.reset();
    toolkit.alerts.clear();
    if (c.modifying) {
      choose("Draft");
      press(main("modifyCollectionButton"));
    } else {
      press(main("newCollectionButton"));
      tree().doubleClick(treeRow("World English Bible"));
    }
    sheet("collectionNameField").type(c.name);
    toolkit.answerAlert("replaceCollectionAlert", c.answer);
    press(sheet("okButton"));
    ASSERT_EQ(toolkit.alerts.size(), 1u);
    EXPECT_EQ(toolkit.alerts[0].message,
              "A collection with the name \"Psalms\" already exists. Do you want to replace it?");
    EXPECT_EQ(toolkit.alerts[0].style, platform::ui::Alert::Style::kCritical);
    EXPECT_EQ(store().userDefinedCollectionsList(), c.collections);
    EXPECT_EQ(stored("Psalms"), c.taken);
    EXPECT_EQ(sheetShown(), c.sheetOpen);
    if (c.sheetOpen) {
      EXPECT_EQ(toolkit.window("collectionSheet").focusedControl(), "collectionNameField");
      press(sheet("cancelButton"));
    }
  }
}

// Two names that share one file: the stored one is the one replaced.
TEST_F(DefineCollectionsTest, ReplacingTakesTheCollectionWhoseFileTheNameWouldOverwrite) {
  store().addCollection("A/B", {kjv});
  ASSERT_EQ(files(), Lines{"A-B.qelcol"});
  toolkit.answerAlert("replaceCollectionAlert", "replaceButton");
  make("A-B", {"World English Bible"});
  EXPECT_EQ(alertIdentifiers(), Lines{"replaceCollectionAlert"});
  EXPECT_FALSE(sheetShown());
  EXPECT_EQ(store().userDefinedCollectionsList(), Lines{"A-B"});
  EXPECT_EQ(stored("A-B"), IDs{"SAMPLE:WEB"});
  EXPECT_EQ(files(), Lines{"A-B.qelcol"});
  restartStore();
  EXPECT_EQ(store().userDefinedCollectionsList(), Lines{"A-B"});
}

TEST_F(DefineCollectionsTest, CopyingOntoAnExistingCopyAsks) {
  struct Case {
    const char* answer;  // null: no copy exists yet
    IDs copy;
  };
  const Case cases[] = {{nullptr, {"SAMPLE:KJV"}}, {"cancelButton", {"SAMPLE:WEB"}}, {"replaceButton", {"SAMPLE:KJV"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer != nullptr ? c.answer : "no copy yet");
    for (const std::string& name : store().userDefinedCollectionsList()) store().removeCollection(name);
    store().addCollection("Psalms", {kjv});
    if (c.answer != nullptr) {
      store().addCollection("Copy of Psalms", {web});
      toolkit.answerAlert("replaceCollectionAlert", c.answer);
    }
    toolkit.alerts.clear();
    window_.reset();
    choose("Psalms");
    press(main("copyCollectionButton"));
    EXPECT_EQ(alertIdentifiers(), c.answer != nullptr ? Lines{"replaceCollectionAlert"} : Lines{});
    EXPECT_EQ(store().userDefinedCollectionsList(), (Lines{"Copy of Psalms", "Psalms"}));
    EXPECT_EQ(stored("Psalms"), IDs{"SAMPLE:KJV"});
    EXPECT_EQ(stored("Copy of Psalms"), c.copy);
  }
}

TEST_F(DefineCollectionsTest, DeletingAsksOnTheWindowAndMyLibraryFallsBack) {
  store().addCollection("Bibles", {kjv, web});
  searchui::VMyLibraryController library(services());
  platform::ui::FakeControl& popup = toolkit.window("myLibraryWindow").fakeControl("collectionPopup");
  popup.clickRow(2);
  ASSERT_EQ(popup.text(), "Bibles");
  for (const char* answer : {"cancelButton", "deleteButton"}) {
    SCOPED_TRACE(answer);
    toolkit.alerts.clear();
    choose("Bibles");
    toolkit.answerAlert("deleteCollectionAlert", answer);
    press(main("deleteCollectionButton"));
    ASSERT_EQ(toolkit.alerts.size(), 1u);
    EXPECT_EQ(toolkit.alerts[0].message, "Are you sure you want to delete the collection \"Bibles\"?");
  }
  EXPECT_EQ(store().userDefinedCollectionCount(), 0u);
  EXPECT_EQ(files(), Lines{});
  EXPECT_EQ(list().shownRows(), Lines{});
  EXPECT_FALSE(main("deleteCollectionButton").isEnabled());
  EXPECT_EQ(popup.rows(), Lines{"All Known Resources"});
  EXPECT_EQ(popup.selectedRow(), 0);
  EXPECT_EQ(toolkit.window("myLibraryWindow").fakeControl("outlineView").fakeOutline()->numberOfRows(), 5);
  // The confirmation is the window's own.
  const auto& trace = toolkit.trace();
  EXPECT_NE(std::find_if(trace.begin(), trace.end(),
                         [](const std::string& line) {
                           return line.find("alert deleteCollectionAlert") != std::string::npos &&
                                  line.find(" on defineCollectionsWindow") != std::string::npos;
                         }),
            trace.end());
}

TEST_F(DefineCollectionsTest, DoubleClickingAResourceOfTheCollectionOpensIt) {
  store().addCollection("Bibles", {kjv, web});
  resources().doubleClickRow(1);
  EXPECT_EQ(executor.commands, Lines{});  // no collection chosen
  choose("Bibles");
  resources().doubleClickRow(1);
  EXPECT_EQ(executor.commands, Lines{"jump|res=SAMPLE:WEB"});
}

TEST_F(DefineCollectionsTest, TheArrangementIsKeptAndTheButtonsAreLarger) {
  platform::PropertyDictionary state;
  state["ArrangeBy"] = platform::PropertyValue(std::string("By Author"));
  defaults.set(searchui::kDefineCollectionsDefault, platform::PropertyValue(state));
  press(main("newCollectionButton"));
  EXPECT_EQ(sheet("arrangeByPopup").selectedRow(), searchui::kByAuthor);
  EXPECT_EQ(tree().shownRows(), (Lines{"Abbott, Lyman", "Luke"}));
  sheet("searchField").type("luk");
  sheet("searchField").command("insertNewline");
  EXPECT_EQ(tree().shownRows(), Lines{"Luke"});  // unlike My Library, nothing opens
  EXPECT_EQ(sheet("addButton").textStyle().points, platform::currentDevice().systemFontSize() + 5);
  EXPECT_EQ(sheet("removeButton").textStyle().points, platform::currentDevice().systemFontSize() + 5);
  EXPECT_TRUE(sheet("okButton").isDefaultButton());
  press(sheet("cancelButton"));
  EXPECT_FALSE(sheetShown());
  EXPECT_EQ(store().userDefinedCollectionCount(), 0u);
  press(main("helpButton"));
  EXPECT_EQ(help.anchors, Lines{"DefineCollections"});
}

// A name a view cuts off shows whole in a tool tip, in each of the window's
// lists and the sheet's tree, from the point where the cell's natural width
// passes its column: no margin and no indentation count (My Library counts
// both).
TEST_F(DefineCollectionsTest, ANameTheViewCutsOffShowsWholeInAToolTip) {
  make("Bibles", {"King James Version", "World English Bible"});
  press(main("modifyCollectionButton"));
  ASSERT_TRUE(sheetShown());
  sheet("arrangeByPopup").clickRow(searchui::kByAuthor);
  tree().toggle(treeRow("Abbott, Lyman"));
  ASSERT_EQ(tree().levelForRow(treeRow("  Regeneration")), 1);
  const auto table = [](platform::ui::FakeTableView& view, const char* column, int row) {
    return [&view, column, row](double spare) {
      const std::string text = view.cell(column, row).text;
      view.setColumnWidth(column, view.cellWidthForText(text) + spare);
      return std::pair{view.toolTipForCell(column, row), text};
    };
  };
  const auto outline = [this](int row) {
    return [this, row](double spare) {
      const std::string text = tree().textAtRow(row);
      tree().setColumnWidth(tree().cellWidthForText(text) + spare);
      return std::pair{tree().toolTipForRow(row), text};
    };
  };
  struct Case {
    const char* view;
    std::function<std::pair<std::string, std::string>(double)> tipWithSpare;  // the tip and the text
  };
  const Case cases[] = {
      {"collections", table(list(), "name", 0)},
      {"the collection's resources", table(resources(), "title", 1)},
      {"chosen resources", table(chosen(), "title", 0)},
      {"tree, top level", outline(treeRow("Abbott, Lyman"))},
      {"tree, under an author", outline(treeRow("  Regeneration"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    const auto [whole, text] = c.tipWithSpare(0);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(whole, "");
    EXPECT_EQ(c.tipWithSpare(-1).first, text);
  }
}

}  // namespace
}  // namespace define_collections_test
