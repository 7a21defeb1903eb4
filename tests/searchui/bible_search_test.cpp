// The Bible search dialog over the recording toolkit, a catalogue of two
// Bibles, a dictionary and a commentary, the collections store, custom ranges
// over a small table of Bible references and a recording results window: the
// range and the field constraints of the query document, the Bibles each
// target searches, the range list following the range text, the results page
// each result unit opens, previous searches, cancelling and the search button.
#include "searchui/dialogs/bible_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collections_fixture.h"
#include "core/log/log.h"
#include "frontend/bridge.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "query_translation_fixture.h"
#include "search_dialog_fakes.h"
#include "searchui/dialogs/custom_ranges.h"
#include "searchui/dialogs/previous_searches.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace bible_search_test {
namespace {

using namespace std::chrono_literals;
using Rows = std::vector<std::string>;
using search_dialog_testing::Executor;
using search_dialog_testing::OpenWindows;
using search_dialog_testing::RecordingHelp;
using search_dialog_testing::RecordingResultsWindow;
using searchui::VBibleSearchController;

// The English references these tests type, both ways; other "bible" text
// does not parse. The rest is the query translation's data types.
class BibleBooks final : public vestamar::test::AliasDataTypes {
 public:
  // Bible text parses only if the whole input is a key of the table, so "John Romans 8" gives 0
  // and the dialog has to find its pieces "John" and "Romans 8" itself. The 100 marks a full
  // match; the language is not looked at for this type.
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                               const std::string& language) override {
    if (dataType != "bible") return AliasDataTypes::parse(dataType, input, language);
    const auto found = kReferences.find(input);
    if (found == kReferences.end()) return {input, 0};
    return {found->second, 100};
  }
  // Searches the table backwards, from reference to text, and gives an unknown reference back
  // unchanged. This is how a recorded bible.64.3 is shown as "John 3" again.
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    for (const auto& [text, known] : kReferences)
      if (known == reference) return text;
    return reference;
  }

 private:
  // The references must stay distinct, because render returns the first text that has the one it
  // looks for. Both John and 1 John are needed: without the pair, taking the wrong book of "1 John
  // 3" would not show.
  inline static const std::map<std::string, std::string> kReferences = {{"Genesis-Revelation", "bible.1-87"},
                                                                        {"Matthew-John", "bible.61-64"},
                                                                        {"John", "bible.64"},
                                                                        {"John 3", "bible.64.3"},
                                                                        {"1 John", "bible.83"},
                                                                        {"1 John 3", "bible.83.3"},
                                                                        {"Romans 8", "bible.66.8"}};
};

// Gives the dialog a fixed list of custom ranges, each a name and the reference text that goes
// into the range field. The two maps belong to the interface and stay empty, as no test here looks
// at morphology.
class ShippedRanges final : public bridge::BibleTools {
 public:
  std::vector<BibleRange> bibleRanges() const override {
    return {{"Whole Bible", "Genesis-Revelation"}, {"Gospels", "Matthew-John"}, {"1 John", "1 John"}};
  }
  std::map<std::string, std::string> morphDataTypeToUIMap() const override { return {}; }
  std::map<std::string, std::string> morphDataTypeToAgreementUIMap() const override { return {}; }
};

// These rows follow the order of bibleRanges(), with "Special" added by the dialog after the last
// range. They hold while the list is complete: once a range is removed, the later rows move up by
// one.
constexpr int kWholeBible = 0;
constexpr int kGospels = 1;
constexpr int kFirstJohn = 2;
constexpr int kSpecial = 3;
// The Bibles' rows of the target list without collections.
constexpr int kKjvRow = 3;
// One collection adds its own row and a separator before the Bibles, which moves these two to 5
// and 6, so a test with collections has to count its rows anew.
constexpr int kWebRow = 4;

// The document's range element as text.
std::string RangeElement(const std::string& queryXml) {
  // The opening tag is sought without its closing bracket, so a range with an apply-to attribute
  // is found too. The 8 is the length of "</range>". A range that is not closed comes back up to
  // the end of the text, which makes a comparison fail visibly.
  const std::size_t start = queryXml.find("<range");
  const std::size_t end = queryXml.find("</range>");
  if (start == std::string::npos) return "no range";
  return end == std::string::npos ? queryXml.substr(start) : queryXml.substr(start, end + 8 - start);
}

// The result includes both markers and covers the first match alone: with "<resource " and "/>" it
// gives the first resource of the document. The words "none" and "unclosed" tell the two failures
// apart.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return "none";
  const std::size_t end = text.find(close, start);
  return end == std::string::npos ? "unclosed" : text.substr(start, end + close.size() - start);
}

// The members are public because the tables of cases call them through a BibleSearchTest&. A test
// body is a derived class and could not reach protected members through a reference to its base.
// As with the basic dialog, the controller is built on first use, after a test has set its windows
// and defaults.
class BibleSearchTest : public ::testing::Test, public collections_testing::CollectionsFixture {
 public:
  // The commentary is in the catalogue but not among the Bibles, so tests can tell a target that
  // filters for Bibles from one that takes all its resources.
  BibleSearchTest() {
    catalogue.add("SAMPLE:MHC", "Matthew Henry's Commentary");
    catalogue.bibles = {"SAMPLE:KJV", "SAMPLE:WEB"};
  }

  VBibleSearchController& dialog() {
    if (!dialog_) {
      // The collections are started once and outlive a reset of the dialog; the controller is
      // built after they are registered.
      if (!collections_) {
        collections_ = start();
        collectionsRegistered_ = std::make_unique<frontend::Registration<searchui::Collections>>(*collections_);
      }
      dialog_ = std::make_unique<VBibleSearchController>(
          searchui::BibleSearchServices{{toolkit, defaults, center, &help}, books, ranges});
    }
    return *dialog_;
  }
  searchui::VCollections& collections() {
    dialog();
    return *collections_;
  }
  // Opens the dialog modally and performs the steps while it is open. The steps have to end it
  // with a search or a cancel; a press on a disabled button leaves it open.
  void run(std::function<void()> steps) {
    search_dialog_testing::RunWithSteps(
        toolkit, [this] { dialog().displayDialog(); }, std::move(steps));
  }
  platform::ui::FakeControl& control(const char* id) { return toolkit.window("bibleSearchPanel").fakeControl(id); }
  int selectedRange() { return control("searchRangePop").selectedRow(); }
  void chooseRange(int row) { control("searchRangePop").clickRow(row); }
  void typeRange(const std::string& text) { control("searchRangeText").type(text); }
  void chooseUnit(int row) { control("searchFormat").clickRow(row); }
  // Types the search and presses Search inside a modal run.
  void search(const std::string& text) {
    // Range, result unit and target are not touched, so the search uses what the dialog last held,
    // be it set by the test or restored from the saved state.
    run([&] {
      control("searchField").type(text);
      control("searchButton").click({1, 1});
    });
  }
  std::vector<std::string>& queries() { return results.agent.queries; }
  // The placeholder keeps a test that produced no query from reading the back of an empty vector.
  std::string lastQuery() { return queries().empty() ? "no query" : queries().back(); }
  // The previous search of row 0, chosen in the sheet.
  void choosePreviousSearch() {
    control("openPreviousSearchesButton").click({1, 1});
    platform::ui::FakeWindow& sheet = toolkit.window("previousSearchesPanel");
    sheet.fakeControl("previousSearchesTable").fakeTable()->clickRow(0);
    sheet.fakeControl("previousSearchesButton").click({1, 1});
  }

  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  RecordingHelp help;
  OpenWindows windows;
  frontend::Registration<shell::AppController> windowsRegistered{windows};
  Executor executor{windows};
  frontend::Registration<shell::CommandExecutor> executorRegistered{executor};
  RecordingResultsWindow results;
  // One object serves both the dialog, which parses and renders its ranges with it, and the
  // registered data types. It therefore has to be declared before the registration and before the
  // dialog.
  BibleBooks books;
  frontend::Registration<bridge::DataTypeManager> booksRegistered{books};
  ShippedRanges ranges;
  std::unique_ptr<searchui::VCollections> collections_;
  std::unique_ptr<frontend::Registration<searchui::Collections>> collectionsRegistered_;
  std::unique_ptr<VBibleSearchController> dialog_;
};

TEST_F(BibleSearchTest, RangeAndResultUnitShapeTheRangeElement) {
  struct Case {
    const char* name;
    std::function<void(BibleSearchTest&)> range;
    int unit;
    const char* level;
    std::string element;
  };
  // The target is left on "All Bibles", so both Bibles of the catalogue appear in each expected
  // element.
  const char* both = R"(<resource resource-id="SAMPLE:KJV"/><resource resource-id="SAMPLE:WEB"/>)";
  const std::string whole = std::string("<range>") + both + "</range>";
  // The text begins after the opening range tag, so a case can put either the plain tag or the one
  // with apply-to in front of it.
  const std::string firstJohn = std::string(R"(<reference ref="bible.83">)") + both + "</reference></range>";
  // Two rules meet here. A range narrower than the whole Bible wraps the resources in a reference
  // element, and apply-to="result" is added when verses are asked for as well. The whole Bible
  // with verses therefore has neither, and 1 John with sections has the reference alone. Several
  // typed places share one ref, separated by a space.
  const Case cases[] = {
      {"whole Bible, sections", [](auto& t) { t.chooseRange(kWholeBible); }, 0, "section", whole},
      {"whole Bible, verses", [](auto& t) { t.chooseRange(kWholeBible); }, 1, "verse", whole},
      {"1 John, sections", [](auto& t) { t.chooseRange(kFirstJohn); }, 0, "section", "<range>" + firstJohn},
      {"1 John, verses", [](auto& t) { t.chooseRange(kFirstJohn); }, 1, "verse",
       R"(<range apply-to="result">)" + firstJohn},
      // A numbered book stays whole: 1 John, not John.
      {"typed 1 John 3", [](auto& t) { t.typeRange("1 John 3"); }, 1, "verse",
       R"(<range apply-to="result"><reference ref="bible.83.3">)"
       R"(<resource resource-id="SAMPLE:KJV"/><resource resource-id="SAMPLE:WEB"/></reference></range>)"},
      {"typed two places", [](auto& t) { t.typeRange("John Romans 8"); }, 0, "section",
       R"(<range><reference ref="bible.64 bible.66.8">)"
       R"(<resource resource-id="SAMPLE:KJV"/><resource resource-id="SAMPLE:WEB"/></reference></range>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialog and the results window are shared by the cases, so the queries are cleared and
    // each case sets both the range and the unit instead of relying on a default.
    queries().clear();
    windows.target = &results;
    run([&] {
      c.range(*this);
      chooseUnit(c.unit);
      control("searchField").type("love");
      control("searchButton").click({1, 1});
    });
    ASSERT_EQ(queries().size(), 1u);
    EXPECT_EQ(RangeElement(lastQuery()), c.element);
    EXPECT_NE(lastQuery().find(std::string(R"(<document-level name=")") + c.level + "\"/>"), std::string::npos);
    EXPECT_NE(lastQuery().find("<original-query>love</original-query>"), std::string::npos);
  }
}

// Each term that stands alone is held to the Bible text; the translation's
// own constraint stays, under the same "and"; terms of a group get none.
TEST_F(BibleSearchTest, TopLevelTermsAreRestrictedToTheBibleText) {
  struct Case {
    const char* text;
    const char* constraints;
  };
  // Terms are numbered in the order typed, auto1 and auto2. In the BEFORE case the translation's
  // own "within" comes first and the two fields follow inside the same "and"; a second "and"
  // beside it would not match. A negated term is restricted as well.
  const Case cases[] = {
      {"love", R"(<constraints><and><field term="auto1" name="bible"/></and></constraints>)"},
      {"love AND world",
       R"(<constraints><and><field term="auto1" name="bible"/><field term="auto2" name="bible"/></and></constraints>)"},
      {"love BEFORE world",
       R"(<constraints><and><within terms="auto1 auto2" type="before"/>)"
       R"(<field term="auto1" name="bible"/><field term="auto2" name="bible"/></and></constraints>)"},
      {"love AND NOT hate",
       R"(<constraints><and><field term="auto1" name="bible"/><field term="auto2" name="bible"/></and></constraints>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    queries().clear();
    windows.target = &results;
    search(c.text);
    ASSERT_EQ(queries().size(), 1u);
    EXPECT_EQ(Between(lastQuery(), "<constraints>", "</constraints>"), c.constraints) << lastQuery();
    // The engine reads the restricted query.
    EXPECT_EQ(vestamar::test::EngineReading(Between(lastQuery(), "<query", "</query>")), "");
  }
}

TEST_F(BibleSearchTest, EachTargetSearchesItsResources) {
  // The collection mixes a Bible with a commentary, and its name contains a colon, which is also
  // the separator after COL.
  ASSERT_TRUE(collections().addCollection("Study: Gospels", {catalogue.resourceForResourceID("SAMPLE:KJV"),
                                                             catalogue.resourceForResourceID("SAMPLE:MHC")}));
  // One of the three open windows shows a Bible, so "Open Bibles" comes down to WEB. The rows
  // below list both Bibles of the catalogue all the same, whether open or not.
  windows.open = {"SAMPLE:MHC", "SAMPLE:WEB", "SAMPLE:StrongsGreek"};
  EXPECT_EQ(control("searchTarget").rows(),
            (Rows{"All Bibles", "Open Bibles", "", "Study: Gospels", "", "King James Version", "World English Bible"}));
  struct Case {
    const char* name;
    std::function<void(BibleSearchTest&)> choose;
    const char* target;
    Rows searched;
  };
  const Case cases[] = {
      {"all Bibles only",
       [](auto& t) { t.control("searchTarget").clickRow(0); },
       "ALL:all",
       {"SAMPLE:KJV", "SAMPLE:WEB"}},
      {"open Bibles only", [](auto& t) { t.control("searchTarget").clickRow(1); }, "ALL:open", {"SAMPLE:WEB"}},
      // The whole name, colon and all; every resource of the collection.
      {"collection",
       [](auto& t) { t.control("searchTarget").clickRow(3); },
       "COL:Study: Gospels",
       {"SAMPLE:KJV", "SAMPLE:MHC"}},
      {"one Bible", [](auto& t) { t.control("searchTarget").clickRow(6); }, "RES:SAMPLE:WEB", {"SAMPLE:WEB"}},
      // Opened from the KJV window: the whole ID, not a piece of it.
      {"opened for a Bible",
       [](auto& t) { t.dialog().setTargetResource("SAMPLE:KJV"); },
       "RES:SAMPLE:KJV",
       {"SAMPLE:KJV"}},
      {"opened for an unknown ID",
       [](auto& t) { t.dialog().setTargetResource("SAMPLE:GONE"); },
       "ALL:all",
       {"SAMPLE:KJV", "SAMPLE:WEB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases work on one dialog, so each choice also has to replace the target left by the case
    // before it.
    c.choose(*this);
    EXPECT_EQ(dialog().selectedTarget(), c.target);
    EXPECT_EQ(dialog().selectedBibles(), c.searched);
  }
  windows.target = &results;
  dialog().setTargetResource("SAMPLE:KJV");
  search("love");
  // The loop above asks the dialog for its choice; this search shows that the same choice reaches
  // the query document.
  EXPECT_EQ(Between(lastQuery(), "<resource ", "/>"), R"(<resource resource-id="SAMPLE:KJV"/>)");
}

TEST_F(BibleSearchTest, TypedRangeSelectsItsCustomRangeUnlessSpecialIsChosen) {
  struct Case {
    const char* name;
    int before;
    const char* typed;
    int after;
  };
  // A typed text is compared with the reference text of the ranges and not with their names, which
  // is why "Matthew-John" leads to the row called Gospels. Once "Special" is chosen, typing no
  // longer moves the row, even for "1 John".
  const Case cases[] = {
      {"equal to a range", kGospels, "1 John", kFirstJohn},
      {"equal to none", kGospels, "1 John 3", kSpecial},
      {"back to a range", kFirstJohn, "Matthew-John", kGospels},
      {"special stays", kSpecial, "1 John", kSpecial},
  };
  // The window comes into being with the dialog, so the dialog has to be built before control()
  // can find anything in it.
  dialog();
  EXPECT_EQ(control("searchRangePop").rows(), (Rows{"Whole Bible", "Gospels", "1 John", "Special"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Choosing comes before typing because a chosen range writes its own text into the field, as
    // the last check of this test shows. The other way round the typed text would be lost.
    chooseRange(c.before);
    typeRange(c.typed);
    EXPECT_EQ(selectedRange(), c.after);
    EXPECT_EQ(control("searchRangeText").text(), c.typed);
  }
  chooseRange(kGospels);
  EXPECT_EQ(control("searchRangeText").text(), "Matthew-John");
}

TEST_F(BibleSearchTest, PreviousSearchComesBackWithItsRangeUnitAndTarget) {
  windows.target = &results;
  run([&] {
    typeRange("John 3");
    chooseUnit(VBibleSearchController::kVersesRow);
    control("searchField").type("love");
    control("searchButton").click({1, 1});
  });
  run([&] {
    chooseRange(kFirstJohn);
    chooseUnit(VBibleSearchController::kSectionsRow);
    control("searchTarget").clickRow(kKjvRow);
    control("searchField").type("light");
    control("searchButton").click({1, 1});
  });
  const std::vector<searchui::PreviousSearchItem>& items = dialog().previousSearches().allItems();
  ASSERT_EQ(items.size(), 2u);
  // The newest search stands first. The range is kept as a reference, bible.83, and not as the
  // text typed, while the description uses the display text.
  EXPECT_EQ(items[0], (searchui::PreviousSearchItem{"light in 1 John, King James Version", "light", "RES:SAMPLE:KJV",
                                                    "section", "bible.83"}));
  EXPECT_EQ(items[1],
            (searchui::PreviousSearchItem{"love in John 3, All Bibles", "love", "ALL:all", "verse", "bible.64.3"}));

  run([&] {
    control("openPreviousSearchesButton").click({1, 1});
    platform::ui::FakeWindow& sheet = toolkit.window("previousSearchesPanel");
    // Row 1 is the older search. It differs from the state left by the second run in range, unit,
    // target and text, so each check below proves that a value was really brought back.
    sheet.fakeControl("previousSearchesTable").fakeTable()->clickRow(1);
    sheet.fakeControl("previousSearchesButton").click({1, 1});
    // The hand-typed range is back on "Special" with its display text.
    EXPECT_EQ(selectedRange(), kSpecial);
    EXPECT_EQ(control("searchRangeText").text(), "John 3");
    EXPECT_EQ(control("searchFormat").selectedRow(), VBibleSearchController::kVersesRow);
    EXPECT_EQ(control("searchTarget").selectedRow(), 0);
    EXPECT_EQ(control("searchField").text(), "love");
    control("searchButton").click({1, 1});
  });
  // rfind from position 0 compared with 0 is a test for the beginning of the text: verses and a
  // narrower range give apply-to and the old reference.
  EXPECT_EQ(RangeElement(lastQuery()).rfind(R"(<range apply-to="result"><reference ref="bible.64.3">)", 0), 0u)
      << lastQuery();
}

TEST_F(BibleSearchTest, VersesGoToTheBiblePageAndSectionsToTheStandardOne) {
  struct Case {
    const char* name;
    int unit;
    bool target;
    const char* command;
    int standardReloads;
    int bibleReloads;
  };
  // The unit decides the page and the target decides the way there. An existing results window is
  // told to reload for one of its two pages; without one, the name of the page goes into the
  // report command and neither reload is counted.
  const Case cases[] = {
      {"verses, search target", 1, true, "", 0, 1},
      {"sections, search target", 0, true, "", 1, 0},
      {"verses, new window", 1, false, "report|name=SearchResultsBible", 0, 0},
      {"sections, new window", 0, false, "report|name=SearchResultsStandard", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters start from zero for each case, since the same results window is used again and
    // again.
    results = {};
    executor.commands.clear();
    windows.target = c.target ? &results : nullptr;
    run([&] {
      chooseUnit(c.unit);
      control("searchField").type("love");
      control("searchButton").click({1, 1});
    });
    // The agent to look at belongs to the window that did the search: the given target, or the one
    // the command has just opened.
    RecordingResultsWindow& searched = c.target ? results : *executor.opened;
    EXPECT_EQ(executor.commands, c.target ? Rows{} : Rows{c.command});
    EXPECT_EQ(searched.reloads, c.standardReloads);
    EXPECT_EQ(searched.bibleReloads, c.bibleReloads);
    EXPECT_EQ(searched.style, 2);
    EXPECT_EQ(searched.agent.queries.size(), 1u);
    EXPECT_EQ(searched.agent.starts, 1);
  }
  // No results window: recorded, but nothing searched.
  executor.opensResults = false;
  // Target and front window are both cleared, so nothing from the cases above can take the query.
  // The search still adds one item to the list.
  windows.target = nullptr;
  windows.front = nullptr;
  const std::size_t before = dialog().previousSearches().allItems().size();
  search("hope");
  EXPECT_EQ(dialog().previousSearches().allItems().size(), before + 1);
}

TEST_F(BibleSearchTest, CancelRestoresTheSavedStateOrTheDefaults) {
  windows.target = &results;
  run([&] {
    chooseRange(kFirstJohn);
    chooseUnit(VBibleSearchController::kVersesRow);
    control("searchTarget").clickRow(kWebRow);
    control("searchField").type("love");
    control("searchButton").click({1, 1});
  });
  // Changes range, unit, target and text at once, so the checks after Cancel would notice any of
  // the four that was not put back.
  run([&] {
    typeRange("Romans 8");
    chooseUnit(VBibleSearchController::kSectionsRow);
    control("searchTarget").clickRow(1);
    control("searchField").type("faith");
    control("cancelButton").click({1, 1});
  });
  EXPECT_EQ(control("searchField").text(), "love");
  EXPECT_EQ(control("searchFormat").selectedRow(), VBibleSearchController::kVersesRow);
  EXPECT_EQ(dialog().selectedTarget(), "RES:SAMPLE:WEB");
  EXPECT_EQ(selectedRange(), kFirstJohn);
  EXPECT_EQ(control("searchRangeText").text(), "1 John");
  EXPECT_EQ(queries().size(), 1u);

  // Without a saved state: the defaults, not the last typed values.
  defaults.remove(searchui::kBibleSearchDefault);
  // The dialog built before still holds the values of the earlier search; a new one starts without
  // a saved state and so can only go back to the defaults.
  dialog_.reset();
  run([&] {
    typeRange("Romans 8");
    chooseUnit(VBibleSearchController::kVersesRow);
    control("searchTarget").clickRow(kKjvRow);
    control("searchField").type("faith");
    control("cancelButton").click({1, 1});
  });
  EXPECT_EQ(control("searchField").text(), "");
  EXPECT_EQ(control("searchFormat").selectedRow(), VBibleSearchController::kSectionsRow);
  EXPECT_EQ(dialog().selectedTarget(), "ALL:all");
  EXPECT_EQ(control("searchTarget").selectedRow(), 0);
  EXPECT_EQ(selectedRange(), kWholeBible);
  // Cancelling restores the controls but must not write a state of its own, or the next start
  // would no longer count as one without a saved state.
  EXPECT_FALSE(defaults.value(searchui::kBibleSearchDefault).has_value());
}

TEST_F(BibleSearchTest, StateSurvivesANewDialog) {
  windows.target = &results;
  run([&] {
    typeRange("John 3");
    chooseUnit(VBibleSearchController::kVersesRow);
    control("searchTarget").clickRow(kKjvRow);
    control("searchField").type("love");
    control("searchButton").click({1, 1});
  });
  // The new dialog has nothing but the defaults to go by. "John 3" equals none of the listed
  // ranges, so it has to return as "Special" with its text.
  dialog_.reset();
  dialog();
  EXPECT_EQ(control("searchField").text(), "love");
  EXPECT_EQ(control("searchFormat").selectedRow(), VBibleSearchController::kVersesRow);
  EXPECT_EQ(dialog().selectedTarget(), "RES:SAMPLE:KJV");
  EXPECT_EQ(selectedRange(), kSpecial);
  EXPECT_EQ(control("searchRangeText").text(), "John 3");
  EXPECT_EQ(dialog().previousSearches().allItems().size(), 1u);
  EXPECT_EQ(dialog().searchPanel().frameAutosaveName(), "BibleSearchScreenPositionAutosave");
}

TEST_F(BibleSearchTest, MalformedPreviousSearchesLogWhatTheyLack) {
  struct Case {
    const char* name;
    platform::PropertyDictionary item;
    Rows lines;
    const char* target;
    int unit;
  };
  // Each item lacks or spoils a single key, so each expects exactly one line in the log; the
  // remaining keys must still be applied. A missing or bad return type leaves the unit on
  // sections, row 0.
  const Case cases[] = {
      {"no return type",
       {{"search", "love"}, {"filter", "ALL:open"}, {"range", "bible.83"}},
       {"WARNING SearchDialog: Could not determine previous search return type."},
       "ALL:open",
       0},
      {"bad return type",
       {{"search", "love"}, {"filter", "ALL:open"}, {"return", "chapter"}, {"range", "bible.83"}},
       {"ERROR SearchDialog: Invalid previous search return type: chapter."},
       "ALL:open",
       0},
      {"no target",
       {{"search", "love"}, {"return", "verse"}, {"range", "bible.83"}},
       {"WARNING SearchDialog: Could not determine previous search target."},
       "ALL:all",
       1},
      {"no range",
       {{"search", "love"}, {"filter", "ALL:open"}, {"return", "verse"}},
       {"WARNING SearchDialog: Could not determine previous search range."},
       "ALL:open",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::PropertyDictionary item = c.item;
    // The description is the same for all cases and is added here, so the table shows just the
    // keys that differ.
    item["description"] = "a search";
    defaults.set(searchui::kBibleSearchDefault,
                 platform::PropertyDictionary{{"PreviousSearches", platform::PropertyArray{item}}});
    dialog_.reset();
    Rows lines;
    run([&] {
      // The log is captured inside the run and around the choice of the item, so messages from
      // building or opening the dialog cannot get into the lines. They are copied out, because the
      // capture ends with the lambda.
      const vestamar::test::CapturedLog log(kLogWarning);
      choosePreviousSearch();
      lines = vestamar::test::logLines(log);
      control("cancelButton").click({1, 1});
    });
    EXPECT_EQ(lines, c.lines);
    // This is read after Cancel and still expects row 1 where the item says verse, although the
    // state saved here consists of nothing but the previous searches.
    EXPECT_EQ(control("searchFormat").selectedRow(), c.unit);
  }
  // The target as it was chosen, before cancelling brought back the saved one.
  defaults.set(searchui::kBibleSearchDefault,
               platform::PropertyDictionary{
                   {"PreviousSearches", platform::PropertyArray{platform::PropertyDictionary{
                                            {"description", "x"}, {"search", "love"}, {"return", "verse"}}}}});
  dialog_.reset();
  run([&] {
    choosePreviousSearch();
    EXPECT_EQ(dialog().selectedTarget(), "ALL:all");
    control("cancelButton").click({1, 1});
  });
}

TEST_F(BibleSearchTest, SearchButtonNeedsAQueryAndARange) {
  struct Case {
    const char* text;
    const char* range;
    bool enabled;
  };
  // One readable place is enough for the range: "John nowhere" contains John, while "nowhere"
  // contains nothing the table knows. The text must translate as a whole, so a lone "?" or an open
  // bracket turns the button off even with a good range.
  const Case cases[] = {
      {"love", "1 John", true},
      {"love", "John nowhere", true},
      {"", "1 John", false},
      {"?", "1 John", false},
      // Text that does not translate would be recorded but never searched.
      {"(love", "1 John", false},
      {"love AND", "1 John", false},
      {"love", "", false},
      {"love", "nowhere", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.range);
    dialog();
    typeRange(c.range);
    control("searchField").type(c.text);
    EXPECT_EQ(control("searchButton").isEnabled(), c.enabled);
  }
  // Pressed while disabled, nothing is recorded.
  control("searchButton").click({1, 1});
  EXPECT_TRUE(dialog().previousSearches().allItems().empty());
}

// Return in either field is the Search button's press (the window's default
// button): nothing while the button is off, one search when it is on.
TEST_F(BibleSearchTest, ReturnInEitherFieldSearchesOnlyWhenSearchCan) {
  windows.target = &results;
  run([&] {
    // The range is good from the start, so it is the unfinished "love AND" alone that keeps the
    // button off for both presses of Return.
    typeRange("1 John");
    control("searchField").type("love AND");
    control("searchRangeText").command("insertNewline");
    control("searchField").command("insertNewline");
    EXPECT_NE(toolkit.modalWindow(), nullptr) << "an untranslatable text does not end the dialog";
    control("searchField").type("love");
    control("searchRangeText").command("insertNewline");
  });
  ASSERT_EQ(queries().size(), 1u);
  // The match with both brackets excludes "love AND", so the query comes from the corrected text.
  EXPECT_NE(lastQuery().find(">love<"), std::string::npos) << lastQuery();
  // Nothing is typed in this run: the text, range and target left by the last search are enough to
  // make the button work at once.
  run([&] { control("searchField").command("insertNewline"); });
  EXPECT_EQ(queries().size(), 2u) << "the saved text searched again";
}

TEST_F(BibleSearchTest, CustomRangesSheetOpensAndItsChoiceFillsTheRange) {
  dialog();
  control("customRangeButton").click({1, 1});
  ASSERT_TRUE(dialog().customRanges().isShown());
  platform::ui::FakeWindow& sheet = toolkit.window("sheetPanel");
  sheet.fakeControl("rangeTable").fakeTable()->clickRow(kGospels);
  sheet.fakeControl("rangeSelectButton").click({1, 1});
  EXPECT_EQ(selectedRange(), kGospels);
  EXPECT_EQ(control("searchRangeText").text(), "Matthew-John");
  // A choice made for another window is not this dialog's.
  center.post({.name = searchui::kCustomRangeSelectionNotification,
               .userInfo = {{searchui::kCustomRangeAttachedWindowKey, std::string("otherWindow")},
                            {searchui::kCustomRangeSelectionKey, std::int32_t{kFirstJohn}}}});
  EXPECT_EQ(selectedRange(), kGospels);
  // A deleted range that was selected falls back to the first.
  dialog().customRanges().removeRange(kGospels);
  dialog().customRanges().customRangeDidChange("Remove", kGospels);
  EXPECT_EQ(control("searchRangePop").rows(), (Rows{"Whole Bible", "1 John", "Special"}));
  EXPECT_EQ(selectedRange(), 0);
  EXPECT_EQ(control("searchRangeText").text(), "Genesis-Revelation");
}

TEST_F(BibleSearchTest, HelpOpensItsAnchor) {
  dialog();
  control("helpButton").click({1, 1});
  // The anchor differs from the basic dialog's "SearchMenuItem", so each dialog opens its own help
  // page.
  EXPECT_EQ(help.anchors, Rows{"BibleSearchMenuItem"});
}

}  // namespace
}  // namespace bible_search_test
