// The custom ranges and their sheet over the fake toolkit, user defaults in a
// temporary folder, a fake of the Bible tools and the front end's data type
// manager with the real "bible" data type (installed into this program's
// own data root): range text to range strings, the list's actions, what is
// stored, and the notifications.
#include "searchui/dialogs/custom_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "frontend/bridge.h"
#include "platform/folders.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "refs/system/bible_reference_data.h"
#include "support/common_components_home.h"

namespace custom_ranges_test {
namespace {

using searchui::CustomRange;
using searchui::VCustomRangeController;

// Runs once before the first test. The home has to be set up before the data root is asked for,
// and the data type needs the reference data. A fatal failure here keeps googletest from running
// the tests.
class BibleDataTypeHome : public testing::Environment {
 public:
  void SetUp() override {
    vestamar::test::CommonComponentsHome();  // refuses to run outside ctest's folder
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    vestamar::test::InstallBibleDataRoot(platform::Folders::dataRoot());
  }
};
// The variable exists only so that its initialiser registers the environment before main() runs
// the tests. Googletest owns the object and deletes it.
const auto* const kHome = testing::AddGlobalTestEnvironment(new BibleDataTypeHome);

class FakeBibleTools : public bridge::BibleTools {
 public:
  // The second texts are what a user would type, not range strings. The controller has to parse
  // them, "Matthew-John" into "bible.61-64" for instance.
  std::vector<BibleRange> bibleRanges() const override {
    return {{"Old Testament", "Genesis-Malachi"}, {"Gospels", "Matthew-John"}, {"Acts", "Acts"}};
  }
  std::map<std::string, std::string> morphDataTypeToUIMap() const override { return {}; }
  std::map<std::string, std::string> morphDataTypeToAgreementUIMap() const override { return {}; }
};

// A fresh file of its own for each test, inside the program's home (the
// shared engine objects read that home's variables, so no other home is set).
std::filesystem::path DefaultsFile() {
  const std::filesystem::path folder = vestamar::test::CommonComponentsHome() / "defaults" /
                                       testing::UnitTest::GetInstance()->current_test_info()->name();
  // Removes what an earlier run left, so that a test starts without stored ranges. Googletest
  // knows the current test before it constructs the fixture, which lets a member initialiser call
  // this.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder / "defaults.plist";
}

struct Posted {
  std::string name;
  platform::NotificationUserInfo info;
};

// Makes both kinds of value comparable as text: a string as it is, an integer in decimal, a
// missing key as "(none)". A value of another type throws.
std::string Text(const platform::NotificationUserInfo& info, const char* key) {
  const auto found = info.find(key);
  if (found == info.end()) return "(none)";
  if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
  return std::to_string(std::get<std::int32_t>(found->second));
}

class CustomRangesTest : public ::testing::Test {
 protected:
  CustomRangesTest() {
    toolkit_.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    // Both notifications go into one list, so tests can check their order relative to each other.
    for (const char* name : {searchui::kCustomRangeModifiedNotification, searchui::kCustomRangeSelectionNotification})
      tokens_.push_back(center_.addObserver(name, std::nullopt, platform::NotificationDelivery::PostingThread,
                                            [this](const platform::Notification& n) {
                                              posted_.push_back({n.name, n.userInfo});
                                            }));
  }

  // Each controller made in a test works on the same defaults and notification center, so a second
  // one sees what the first stored and its notifications land in the same list.
  std::unique_ptr<VCustomRangeController> make() {
    return std::make_unique<VCustomRangeController>(
        VCustomRangeController::Services{toolkit_, defaults_, center_, dataTypes_, tools_,
                                         [this](const std::string& anchor) { help_.push_back(anchor); }});
  }
  // A controller whose sheet is open on the dialog window, over these ranges.
  VCustomRangeController& open(std::vector<CustomRange> ranges) {
    platform::PropertyArray stored;
    for (const CustomRange& range : ranges) stored.emplace_back(platform::PropertyDictionary{{range.name, range.range}});
    // Must come before make(), since a controller reads the stored list when it is constructed.
    defaults_.set(searchui::kCustomRangesDefault, stored);
    controller_ = make();
    controller_->openRangeWindow(dialog_.get(), false);
    // Drops what was posted up to here, so a test sees only the notifications of its own actions.
    posted_.clear();
    return *controller_;
  }
  platform::ui::FakeWindow& sheet() { return dynamic_cast<platform::ui::FakeWindow&>(controller_->panel()); }
  platform::ui::FakeControl& control(const char* id) { return sheet().fakeControl(id); }
  void click(const char* id) { control(id).click({1, 1}); }
  void clickRow(int row) { control("rangeTable").fakeTable()->clickRow(row); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const CustomRange& range : controller_->ranges()) out.push_back(range.name);
    return out;
  }
  // What a new controller reads from the file.
  std::vector<CustomRange> storedOnDisk() {
    // Reads the file through separate defaults. Asking defaults_ would also find values that had
    // not yet been written.
    platform::UserDefaults reread(defaults_.file());
    reread.load();
    std::vector<CustomRange> out;
    for (const platform::PropertyValue& value : reread.arrayValue(searchui::kCustomRangesDefault)) {
      // Expects well-formed entries, a dictionary with a single string in it, and dereferences
      // without checking. It does not suit a test that stores malformed ones.
      const auto& entry = *value.get<platform::PropertyDictionary>();
      out.push_back({entry.begin()->first, *entry.begin()->second.get<std::string>()});
    }
    return out;
  }
  // Expected values come from the real data type, so most tests need not spell out book numbers.
  std::string parsed(const std::string& text) { return dataTypes_.parse("bible", text, "en").reference; }

  platform::UserDefaults defaults_{DefaultsFile()};
  platform::NotificationCenter center_;
  bridge::DataTypeManagerBridge dataTypes_;
  FakeBibleTools tools_;
  platform::ui::FakeToolkit toolkit_;
  // Its identifier, "bibleSearchWindow", is what selection notifications carry as the attached
  // window.
  std::unique_ptr<platform::ui::Window> dialog_ =
      toolkit_.makeWindow({"bibleSearchWindow", "Bible Search", {100, 100, 600, 400}});
  std::vector<platform::NotificationToken> tokens_;
  std::vector<Posted> posted_;
  std::vector<std::string> help_;
  // Declared last, so it is destroyed first, while the toolkit, the defaults and the dialog window
  // it works on still exist.
  std::unique_ptr<VCustomRangeController> controller_;
};

// Rows 0, 1 and 2 of most tests.
const std::vector<CustomRange> kThree = {
    {"Gospels", "bible.61-64"}, {"Acts", "bible.65"}, {"Romans", "bible.66"}};

// The defaults file does not exist yet, so the controller fills its list from the Bible tools,
// stores it and posts one reset.
TEST_F(CustomRangesTest, FirstStartStoresTheBibleToolsRangesAndAnnouncesAReset) {
  controller_ = make();
  const std::vector<CustomRange> expected = {{"Old Testament", parsed("Genesis-Malachi")},
                                             {"Gospels", parsed("Matthew-John")},
                                             {"Acts", parsed("Acts")}};
  // A fixed value among the computed ones: if parsing gave empty strings everywhere, the
  // comparisons below could still agree.
  EXPECT_EQ(expected[1].range, "bible.61-64");
  EXPECT_EQ(controller_->ranges(), expected);
  EXPECT_EQ(storedOnDisk(), expected);
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0].name, searchui::kCustomRangeModifiedNotification);
  EXPECT_EQ(Text(posted_[0].info, "Action"), "Reset");

  posted_.clear();
  const auto second = make();
  EXPECT_EQ(second->ranges(), expected) << "later controllers read the stored list";
  EXPECT_TRUE(posted_.empty());
}

// A new piece starts where a book name starts, and a number before a book belongs to it: "Judges
// Ruth 1 Samuel 3" gives "Judges", "Ruth" and "1 Samuel 3". A word that is no book name stays with
// the text before it, so "Genesis 1:1 Nowhere" is one piece.
TEST_F(CustomRangesTest, RangeTextSplitsIntoReferencesByBookNames) {
  const struct {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"John 3", {"John 3"}},
      {"1 John 3", {"1 John 3"}},
      {"Song of Solomon 2", {"Song of Solomon 2"}},
      {"1 Kings", {"1 Kings"}},
      {"Genesis Exodus", {"Genesis", "Exodus"}},
      {"Rom 8;", {"Rom 8;"}},
      {"Genesis 1:1", {"Genesis 1:1"}},
      {"Genesis 1:1 Nowhere", {"Genesis 1:1 Nowhere"}},
      {"  Genesis   Song of Solomon Jude ", {"Genesis", "Song of Solomon", "Jude"}},
      {"Judges Ruth 1 Samuel 3", {"Judges", "Ruth", "1 Samuel 3"}},
      {"", {}},
  };
  controller_ = make();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(searchui::SplitRangeText(c.text), c.pieces);
    // Builds the expected string from the pieces: each is parsed alone, and the references are
    // joined by spaces.
    std::string expected;
    for (std::string piece : c.pieces) {
      // The splitter leaves the semicolon on the piece, but it must not reach the parser. Calling
      // back() is fine here because an empty text gives no pieces.
      if (piece.back() == ';') piece.pop_back();
      const bridge::ReferenceParse parse = dataTypes_.parse("bible", piece, "en");
      // A piece that does not parse adds nothing, so a text of only such pieces renders as an
      // empty string.
      if (parse.score <= 0) continue;
      if (!expected.empty()) expected += ' ';
      expected += parse.reference;
    }
    EXPECT_EQ(controller_->renderShortNames(c.text), expected);
  }
  EXPECT_EQ(controller_->renderShortNames("Genesis Exodus"), parsed("Genesis") + " " + parsed("Exodus"));
  // One piece, so the unknown word spoils the valid reference in front of it as well.
  EXPECT_EQ(controller_->renderShortNames("Genesis 1:1 Nowhere"), "");
  // Split apart, "1 John 3" named the Gospel of John.
  EXPECT_NE(controller_->renderShortNames("1 John 3"), parsed("John 3"));
  EXPECT_EQ(controller_->renderShortNames("no such book"), "");
  EXPECT_EQ(controller_->renderShortNames("Rom 8;"), parsed("Rom 8"));
}

// The hard places are where a number could belong to either neighbour. In "2 John 3 John" the 3
// has to begin the next book and not become a chapter of 2 John, and likewise in "1 Samuel 2
// Samuel".
TEST_F(CustomRangesTest, ATextNamingEveryBookGivesOneReferenceEach) {
  const std::vector<std::string> books = {
      "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua", "Judges", "Ruth", "1 Samuel",
      "2 Samuel", "1 Kings", "2 Kings", "1 Chronicles", "2 Chronicles", "Ezra", "Nehemiah", "Esther", "Job",
      "Psalms", "Proverbs", "Ecclesiastes", "Song of Solomon", "Isaiah", "Jeremiah", "Lamentations", "Ezekiel",
      "Daniel", "Hosea", "Joel", "Amos", "Obadiah", "Jonah", "Micah", "Nahum", "Habakkuk", "Zephaniah", "Haggai",
      "Zechariah", "Malachi", "Matthew", "Mark", "Luke", "John", "Acts", "Romans", "1 Corinthians",
      "2 Corinthians", "Galatians", "Ephesians", "Philippians", "Colossians", "1 Thessalonians",
      "2 Thessalonians", "1 Timothy", "2 Timothy", "Titus", "Philemon", "Hebrews", "James", "1 Peter", "2 Peter",
      "1 John", "2 John", "3 John", "Jude", "Revelation"};
  std::string text;
  std::string expected;
  for (const std::string& book : books) {
    text += (text.empty() ? "" : " ") + book;
    expected += (expected.empty() ? "" : " ") + parsed(book);
  }
  EXPECT_EQ(searchui::SplitRangeText(text), books);
  controller_ = make();
  EXPECT_EQ(controller_->renderShortNames(text), expected);
}

TEST_F(CustomRangesTest, RangeStringsRenderAsDisplayText) {
  controller_ = make();
  // References separated by a space are rendered one at a time and joined by "; ".
  EXPECT_EQ(controller_->renderRange("bible.61-64 bible.66"),
            dataTypes_.render("bible.61-64", "en", "medium") + "; " + dataTypes_.render("bible.66", "en", "medium"));
  // The opposite direction, from typed text to a range string.
  EXPECT_EQ(controller_->renderShortNames("Matthew-John"), "bible.61-64");
}

// A copy goes in below its original and becomes the selected row. The first is "Copy of Gospels"
// in row 1. The second finds that name taken, gets a 1 at its end and takes row 1, which moves the
// first copy to row 2.
TEST_F(CustomRangesTest, CopyingTwiceNumbersTheSecondCopy) {
  open(kThree);
  clickRow(0);
  click("rangeCopyButton");
  // The copy is selected by now; without this click the copy would be copied.
  clickRow(0);
  click("rangeCopyButton");
  EXPECT_EQ(names(), (std::vector<std::string>{"Gospels", "Copy of Gospels1", "Copy of Gospels", "Acts", "Romans"}));
  EXPECT_EQ(controller_->rangeAtIndex(1).range, "bible.61-64");
  EXPECT_EQ(controller_->selectedRow(), 1);
  EXPECT_EQ(storedOnDisk(), controller_->ranges());
}

// Cancel must change nothing and leave the typed text in the editor. OK then replaces the existing
// Acts in its own row 1, so there are still three ranges and "Acts" now holds "bible.66".
TEST_F(CustomRangesTest, ADuplicateNameAnsweredCancelKeepsListAndEditor) {
  open(kThree);
  click("rangeNewButton");
  control("modifyNameTextField").type("Acts");
  control("modifyRangeTextField").type("Romans");
  // The answer has to be ready before the click, because the alert runs inside it.
  toolkit_.answerAlert("duplicateRangeAlert", "duplicateRangeCancel");
  click("modifyOkButton");
  EXPECT_EQ(controller_->ranges(), kThree);
  EXPECT_TRUE(controller_->isEditing());
  EXPECT_FALSE(control("modifyPanel").isHidden());

  toolkit_.answerAlert("duplicateRangeAlert", "duplicateRangeOk");
  click("modifyOkButton");
  EXPECT_EQ(controller_->rangeAtIndex(1), (CustomRange{"Acts", "bible.66"}));
  EXPECT_EQ(controller_->ranges().size(), 3u);
  EXPECT_FALSE(controller_->isEditing());
  EXPECT_EQ(controller_->selectedRow(), 1);
}

TEST_F(CustomRangesTest, AModificationToUnparsableTextKeepsTheRangeAndTheEditor) {
  open(kThree);
  clickRow(2);
  click("rangeModifyButton");
  EXPECT_EQ(control("modifyNameTextField").text(), "Romans");
  // The editor shows the display text of the range and not the stored string "bible.66".
  EXPECT_EQ(control("modifyRangeTextField").text(), controller_->renderRange("bible.66"));
  control("modifyRangeTextField").type("Nowhere at all");
  EXPECT_FALSE(control("modifyOkButton").isEnabled());
  // Calls the action past the disabled button: it has to check the text itself and must not rely
  // on the button's state.
  controller_->modifyOk();
  EXPECT_TRUE(controller_->isEditing());
  EXPECT_EQ(controller_->ranges(), kThree);

  // The editor is still on the same row, so a valid text can now complete the modification.
  control("modifyRangeTextField").type("Galatians");
  click("modifyOkButton");
  EXPECT_FALSE(controller_->isEditing());
  EXPECT_EQ(controller_->rangeAtIndex(2), (CustomRange{"Romans", parsed("Galatians")}));
  EXPECT_EQ(controller_->selectedRow(), 2);
}

TEST_F(CustomRangesTest, ADoubleClickOnARowModifiesIt) {
  open(kThree);
  control("rangeTable").fakeTable()->doubleClickRow(2);
  EXPECT_TRUE(controller_->isEditing());
  EXPECT_FALSE(control("modifyPanel").isHidden());
  EXPECT_EQ(control("modifyNameTextField").text(), "Romans");
  EXPECT_EQ(control("modifyRangeTextField").text(), controller_->renderRange("bible.66"));
}

TEST_F(CustomRangesTest, ARefusedModificationKeepsTheOldRange) {
  open(kThree);
  clickRow(1);
  click("rangeModifyButton");
  control("modifyNameTextField").type("   ");
  EXPECT_FALSE(control("modifyOkButton").isEnabled()) << "an empty name keeps OK disabled";
  // The Return key is another way to accept, and must be refused like the button.
  control("modifyRangeTextField").command("insertNewline");
  controller_->modifyOk();  // even when reached directly
  EXPECT_EQ(controller_->ranges(), kThree);
  EXPECT_TRUE(controller_->isEditing());
  // The trace holds the fake toolkit's calls; a refusal is made known by at least one beep.
  EXPECT_NE(std::count(toolkit_.trace().begin(), toolkit_.trace().end(), "beep"), 0);
}

TEST_F(CustomRangesTest, AnEmptyNameKeepsOkDisabled) {
  open(kThree);
  click("rangeNewButton");
  EXPECT_EQ(control("modifyNameTextField").text(), "Unnamed Range");
  // The name is already filled in, so it is the empty range that keeps OK disabled.
  EXPECT_FALSE(control("modifyOkButton").isEnabled());
  // OK needs both a name that is more than blanks and a range that parses. Each row types over
  // both fields, so the button has to follow changes in either direction.
  const struct {
    const char* name;
    const char* range;
    bool enabled;
  } cases[] = {
      {"Unnamed Range", "Romans", true}, {"", "Romans", false},      {" \t ", "Romans", false},
      {"Paul", "", false},                {"Paul", "Nowhere", false}, {"Paul", "Romans-Philemon", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.range);
    control("modifyNameTextField").type(c.name);
    control("modifyRangeTextField").type(c.range);
    EXPECT_EQ(control("modifyOkButton").isEnabled(), c.enabled);
  }
}

// Changes are stored as soon as they are made, so cancelling has to put the old list back both in
// memory and in the file.
TEST_F(CustomRangesTest, CancellingAfterANewRangeRestoresTheList) {
  open(kThree);
  click("rangeNewButton");
  control("modifyNameTextField").type("Paul");
  control("modifyRangeTextField").type("Romans-Philemon");
  click("modifyOkButton");
  EXPECT_EQ(names().back(), "Paul");
  click("rangeCancelButton");
  EXPECT_EQ(controller_->ranges(), kThree);
  EXPECT_EQ(storedOnDisk(), kThree);
  EXPECT_FALSE(sheet().isVisible());
}

TEST_F(CustomRangesTest, ACancelInALaterOpeningKeepsRangesMadeInBetween) {
  open(kThree);
  click("rangeNewButton");
  control("modifyNameTextField").type("Paul");
  control("modifyRangeTextField").type("Romans-Philemon");
  click("modifyOkButton");
  clickRow(3);
  // Selecting accepts the changes of this opening, including the new range in row 3.
  click("rangeSelectButton");
  const std::vector<CustomRange> kept = controller_->ranges();
  ASSERT_EQ(kept.size(), 4u);

  // Opening again has to take a new backup of the four ranges. Cancelling then undoes only the
  // deletion below; with the first backup, "Paul" would be lost as well.
  controller_->openRangeWindow(dialog_.get(), false);
  clickRow(0);
  click("rangeDeleteButton");
  click("rangeCancelButton");
  EXPECT_EQ(controller_->ranges(), kept) << "the backup of the earlier opening is not used";
  EXPECT_EQ(storedOnDisk(), kept);
}

// Deleting row 1 selects Romans, which moves up into row 1. Deleting the last row, 2, selects the
// new last row, 1. After deleting row 0 nothing is selected, although two rows remain.
TEST_F(CustomRangesTest, DeletingSelectsTheRowThatTakesItsPlace) {
  const struct {
    int deleted;
    int selected;
  } cases[] = {{0, -1}, {1, 1}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deleted);
    open(kThree);
    clickRow(c.deleted);
    click("rangeDeleteButton");
    EXPECT_EQ(controller_->ranges().size(), 2u);
    EXPECT_EQ(controller_->selectedRow(), c.selected);
    EXPECT_EQ(control("rangeDeleteButton").isEnabled(), c.selected >= 0);
    // The text below the list has to follow the selection, and is empty without one.
    EXPECT_EQ(control("rangeText").text(),
              c.selected >= 0 ? controller_->renderRange(controller_->rangeAtIndex(c.selected).range) : "");
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(Text(posted_[0].info, "Action"), "Remove");
    EXPECT_EQ(Text(posted_[0].info, "Index"), std::to_string(c.deleted));
    // Ends this controller, so that none is alive when the next pass stores the three ranges
    // again.
    controller_.reset();
  }
  // With a single range no row is left to select.
  open({{"Only", "bible.1"}});
  clickRow(0);
  click("rangeDeleteButton");
  EXPECT_EQ(controller_->selectedRow(), -1);
  EXPECT_TRUE(controller_->ranges().empty());
}

TEST_F(CustomRangesTest, RestoringTheDefaultsReadsTheBibleToolsAgain) {
  open(kThree);
  click("rangeRestoreButton");
  EXPECT_EQ(names(), (std::vector<std::string>{"Old Testament", "Gospels", "Acts"}));
  // Restoring selects the first row, and this selection is announced too, after the reset.
  EXPECT_EQ(controller_->selectedRow(), 0);
  EXPECT_EQ(storedOnDisk(), controller_->ranges());
  ASSERT_EQ(posted_.size(), 2u);
  EXPECT_EQ(Text(posted_[0].info, "Action"), "Reset");
  EXPECT_EQ(posted_[1].name, searchui::kCustomRangeSelectionNotification);
  EXPECT_EQ(Text(posted_[1].info, searchui::kCustomRangeAttachedWindowKey), "bibleSearchWindow");
  EXPECT_EQ(Text(posted_[1].info, searchui::kCustomRangeSelectionKey), "0");
  // Cancelling now returns to the list before the restore.
  click("rangeCancelButton");
  EXPECT_EQ(controller_->ranges(), kThree);
}

// The list changes under the later row numbers. After the copy, row 2 is Acts, which becomes "Luke
// and Acts". Deleting row 0 moves it to row 1, where it is selected. "Copy" carries the row of the
// new range, while "Add" carries -1 for a range put at the end.
TEST_F(CustomRangesTest, EveryChangePostsItsDictionary) {
  open(kThree);
  clickRow(0);
  click("rangeCopyButton");  // Copy 1
  click("rangeNewButton");
  control("modifyNameTextField").type("Paul");
  control("modifyRangeTextField").type("Romans-Philemon");
  click("modifyOkButton");  // Add -1
  clickRow(2);
  click("rangeModifyButton");
  control("modifyNameTextField").type("Luke and Acts");
  control("modifyRangeTextField").type("Luke Acts");
  click("modifyOkButton");  // Modify 2
  clickRow(0);
  click("rangeDeleteButton");  // Remove 0
  clickRow(1);
  click("rangeSelectButton");
  std::vector<std::string> seen;
  for (const Posted& p : posted_) {
    seen.push_back(p.name == searchui::kCustomRangeSelectionNotification
                       ? "select " + Text(p.info, searchui::kCustomRangeAttachedWindowKey) + " " +
                             Text(p.info, searchui::kCustomRangeSelectionKey)
                       : Text(p.info, "Action") + " " + Text(p.info, "Index"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Copy 1", "Add -1", "Modify 2", "Remove 0", "select bibleSearchWindow 1"}));
  // Two book names in one text give two references, joined by a space under a single name.
  EXPECT_EQ(controller_->rangeAtIndex(1), (CustomRange{"Luke and Acts", parsed("Luke") + " " + parsed("Acts")}));
  // The selected row is also stored in the defaults.
  EXPECT_EQ(defaults_.integerValue(searchui::kOldSelectedCustomRangeDefault), 1);
  EXPECT_FALSE(sheet().isVisible());
}

// Both controllers post to the same center, so each listener receives both selections.
// SelectionForWindow gives a row only when the notification names the listener's own window, and
// each list must end up with just one.
TEST_F(CustomRangesTest, ASelectionReachesOnlyTheDialogOfItsWindow) {
  auto morphWindow = toolkit_.makeWindow({"morphSearchWindow", "Morphological Search", {200, 200, 600, 400}});
  open(kThree);
  auto other = make();
  std::vector<int> bibleGot;
  std::vector<int> morphGot;
  // Keeps references to the window and the list, so both have to outlive the returned token. That
  // is why the lists are declared before the tokens.
  const auto listen = [this](const platform::ui::Window& window, std::vector<int>& got) {
    return center_.addObserver(searchui::kCustomRangeSelectionNotification, std::nullopt,
                               platform::NotificationDelivery::PostingThread,
                               [&window, &got](const platform::Notification& n) {
                                 if (const auto row = searchui::SelectionForWindow(n, window)) got.push_back(*row);
                               });
  };
  const auto bibleToken = listen(*dialog_, bibleGot);
  const auto morphToken = listen(*morphWindow, morphGot);
  clickRow(2);
  click("rangeSelectButton");
  // This controller was made after open() stored the ranges, so it shows the same three rows.
  other->openRangeWindow(morphWindow.get(), false);
  auto& otherSheet = dynamic_cast<platform::ui::FakeWindow&>(other->panel());
  otherSheet.fakeControl("rangeTable").fakeTable()->clickRow(1);
  otherSheet.fakeControl("rangeSelectButton").click({1, 1});
  EXPECT_EQ(bibleGot, std::vector<int>{2});
  EXPECT_EQ(morphGot, std::vector<int>{1});
}

TEST_F(CustomRangesTest, HelpOpensTheCustomRangesAnchor) {
  open(kThree);
  click("rangeNewButton");
  click("modifyHelpButton");
  EXPECT_EQ(help_, std::vector<std::string>{"CustomRanges"});
}

TEST_F(CustomRangesTest, TheEditorSwapKeepsTheTopEdgeAndCentre) {
  open(kThree);
  const platform::ViewRect list = sheet().frame();
  click("rangeNewButton");
  const platform::ViewRect editor = sheet().frame();
  // The frame's y is its lower edge, so y plus height is the top. The editor may differ in size,
  // but the top edge and the horizontal centre must not move.
  EXPECT_DOUBLE_EQ(editor.y + editor.height, list.y + list.height);
  EXPECT_DOUBLE_EQ(editor.x + editor.width / 2, list.x + list.width / 2);
  EXPECT_TRUE(control("rangePanel").isHidden());
  click("modifyCancelButton");
  // Cancelling brings back the exact frame, so opening and closing the editor does not make the
  // sheet drift.
  EXPECT_EQ(sheet().frame(), list);
  EXPECT_FALSE(control("rangePanel").isHidden());
}

TEST_F(CustomRangesTest, TheModalFormRunsTheListAsAPanelWithTheEditorAsItsSheet) {
  using namespace std::chrono_literals;
  open(kThree);
  // open() served to store the ranges. Its controller has the list open as a sheet, and this test
  // needs one that has not been opened yet.
  controller_.reset();
  controller_ = make();
  bool editorWasSheet = false;
  // The modal call below does not return until the list is closed, so the user's actions have to
  // be scheduled beforehand and run from its event loop.
  toolkit_.fakeLoop().after(120ms, [&] {
    auto& panel = dynamic_cast<platform::ui::FakeWindow&>(controller_->panel());
    panel.fakeControl("rangeNewButton").click({1, 1});
    auto& editor = dynamic_cast<platform::ui::FakeWindow&>(controller_->editorPanel());
    // Unlike in the sheet form, the editor is a window of its own here, and it blocks the list
    // while it is open. The result is kept for a check after the loop.
    editorWasSheet = &editor != &panel && editor.isVisible() && panel.isBlocked();
    editor.fakeControl("modifyNameTextField").type("Paul");
    editor.fakeControl("modifyRangeTextField").type("Romans-Philemon");
    editor.fakeControl("modifyRangeTextField").command("insertNewline");
    // Closes the list, which lets openRangeWindow() return.
    panel.fakeControl("rangeSelectButton").click({1, 1});
  });
  controller_->openRangeWindow(nullptr, true);
  EXPECT_TRUE(editorWasSheet);
  EXPECT_FALSE(controller_->isShown());
  EXPECT_EQ(names().back(), "Paul");
  ASSERT_FALSE(posted_.empty());
  // "Paul" was added after the three stored ranges, so it is row 3.
  EXPECT_EQ(Text(posted_.back().info, searchui::kCustomRangeSelectionKey), "3");
  // Opened without a parent window, the selection names none: the key is there with an empty text.
  EXPECT_EQ(Text(posted_.back().info, searchui::kCustomRangeAttachedWindowKey), "");
}

// Only a dictionary with a single entry and a range that is not empty is accepted. The first three
// are a plain text, a dictionary with two entries and an empty range; dropping them must not cost
// the good one.
TEST_F(CustomRangesTest, MalformedStoredEntriesAreDropped) {
  defaults_.set(searchui::kCustomRangesDefault,
                platform::PropertyArray{platform::PropertyValue("text"),
                                        platform::PropertyDictionary{{"Two", "bible.1"}, {"Names", "bible.2"}},
                                        platform::PropertyDictionary{{"Empty", ""}},
                                        platform::PropertyDictionary{{"Good", "bible.3"}}});
  controller_ = make();
  EXPECT_EQ(controller_->ranges(), (std::vector<CustomRange>{{"Good", "bible.3"}}));
  EXPECT_FALSE(controller_->addRange({"", ""}, -1));
  // A range without a name is accepted once. Put in at row 0, it moves "Good" to row 1, where
  // getRangeMatch() finds it below.
  EXPECT_TRUE(controller_->addRange({"", "bible.4"}, 0));
  EXPECT_FALSE(controller_->addRange({"", "bible.5"}, -1)) << "a second unnamed range";
  EXPECT_EQ(controller_->getRangeMatch("bible.3"), 1);
  EXPECT_EQ(controller_->getRangeMatch("bible.9"), -1);
}

}  // namespace
}  // namespace custom_ranges_test
