// The morphological search dialog over the recording toolkit and its fake
// page host, a fake morphology service, data types and Bible tools, and a
// scripted term-list agent: the target pop-up and the picker page it loads,
// Add to Search, the word lists and their merging, the range and the search
// button, starting the search in a results window, previous searches and the
// saved state.
#include "searchui/dialogs/morph_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collections_fixture.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/reports.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/modal_session.h"
#include "platform/ui/sheet.h"
#include "platform/user_defaults.h"
#include "platform/web/fake/fake_page_host.h"
#include "reswindow/search_windows_fake.h"
#include "search_dialog_fakes.h"
#include "searchui/agent/search_agent.h"
#include "searchui/dialogs/previous_searches.h"
#include "support/captured_log.h"

namespace morph_search_test {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using search_dialog_testing::RecordingAgent;
using searchui::VMorphBibleSearchController;

// Data types "hvr-morph+el" (el) and "hvr-morph+he" (he) in use, and one the
// data type manager does not know; Bibles "VM:NA27" (el), "VM:WLC" (he),
// "VM:LXX" (el and he) and the notes "VM:NOTES" (el).
class FakeMorphology final : public bridge::MorphUtil {
 public:
  // The second Hebrew entry has no title in FakeDataTypes and no resource carries it. A dialog
  // asked for "he" therefore has to take the first entry, and one asked for "syr" gets an empty
  // list.
  Strings getDataTypes(const std::string& language) override {
    if (language == "el") return {"hvr-morph+el"};
    if (language == "he") return {"hvr-morph+he", "wivu-morph"};
    return {};
  }
  std::string getLanguageForDataType(const std::string& dataType) override {
    return dataType == "hvr-morph+el" ? "el" : dataType == "hvr-morph+he" ? "he" : "";
  }
  // The IDs come out in map order, so for "hvr-morph+el" the result is VM:LXX, VM:NA27, VM:NOTES.
  // The notes are included although they are not a Bible; leaving them out is up to the caller.
  Strings getResourcesOfDataType(const std::string& dataType) override {
    Strings ids;
    for (const auto& [id, types] : resources)
      if (std::find(types.begin(), types.end(), dataType) != types.end()) ids.push_back(id);
    return ids;
  }
  // Says true for IDs it has never heard of as well, since it tests for the notes alone. The notes
  // are what the tests use to check the Bible filter and the fallback to a search by section.
  bool isMorphBibleResource(const std::string& resourceID) override { return resourceID != "VM:NOTES"; }
  Strings getDataTypesInUse() override { return inUse; }
  Strings getMorphResources() override {
    Strings ids;
    for (const auto& [id, types] : resources) ids.push_back(id);
    return ids;
  }
  // Tells an unknown resource (no value) from a known one with its list. The opener case with
  // "VM:GONE" relies on the first.
  std::optional<Strings> getDataTypesForResource(const std::string& resourceID) override {
    const auto found = resources.find(resourceID);
    if (found == resources.end()) return std::nullopt;
    return found->second;
  }

  // Hebrew stands first here while the pop-up is expected to show Greek first, so a dialog that
  // merely copied this order would fail. The unknown type sits in the middle to catch indexes that
  // shift when it is dropped.
  Strings inUse = {"hvr-morph+he", "Unknown-morph", "hvr-morph+el"};
  // VM:LXX names Hebrew before Greek on purpose. A dialog that is on Greek and took the first type
  // of the chosen resource would switch pages, which ThePickerPageChangesOnlyWithTheDataType
  // forbids.
  std::map<std::string, Strings> resources = {{"VM:NA27", {"hvr-morph+el"}},
                                              {"VM:WLC", {"hvr-morph+he"}},
                                              {"VM:LXX", {"hvr-morph+he", "hvr-morph+el"}},
                                              {"VM:NOTES", {"hvr-morph+el"}}};
};

// Reads a few books, chapters and ranges of the data type "bible" in
// English; knows the titles of the two Hvr data types.
class FakeDataTypes final : public bridge::DataTypeManager {
 public:
  // The number in the result is the score: 100 for text that was understood, 0 for text handed
  // back unchanged. Bible input is looked up whole and exactly, so "1 John" is found but "1" alone
  // is not.
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input, const std::string&) override {
    static const std::map<std::string, std::string> kBible = {{"Matt", "bible.61"},
                                                              {"Matthew", "bible.61"},
                                                              {"John", "bible.64"},
                                                              {"John 3", "bible.64.3"},
                                                              {"1 John", "bible.83"},
                                                              {"Matt-John", "bible.61-64"},
                                                              {"Matthew-John", "bible.61-64"},
                                                              {"Matt-0", "bible.61-0"},
                                                              {"Matt-x", "bible.61-x"},
                                                              {"Gen", "bible.1"},
                                                              {"Acts", "bible.65"},
                                                              {"Gospels", "bible.61-64"}};
    // Codes of a titled morphology type are accepted without a look at the input: "V*" in
    // "hvr-morph+el" becomes "hvr-morph+el.V*" with score 100.
    if (titles.count(dataType) != 0) return {dataType + "." + input, 100};
    if (dataType != "bible") return {input, 0};
    const auto found = kBible.find(input);
    return found == kBible.end() ? bridge::ReferenceParse{input, 0} : bridge::ReferenceParse{found->second, 100};
  }
  // Falls back to the reference itself when it has no short form. "bible.61-64" is shown as
  // "Matt-John", which differs from the "Matthew-John" that FakeBibleTools gives for the same
  // range.
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    static const std::map<std::string, std::string> kShown = {
        {"bible.61-64", "Matt-John"}, {"bible.65", "Acts"}, {"bible.61", "Matt"}};
    const auto found = kShown.find(reference);
    return found == kShown.end() ? reference : found->second;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  // Knowledge of a type means having a title, so "Unknown-morph" and "wivu-morph" are both unknown
  // here although FakeMorphology names them.
  bool hasDataType(const std::string& name) override { return titles.count(name) != 0; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
  std::string dataTypeTitle(const std::string& name, const std::string&) override {
    const auto found = titles.find(name);
    return found == titles.end() ? std::string() : found->second;
  }

  std::map<std::string, std::string> titles = {{"hvr-morph+el", "Greek Morphology"},
                                               {"hvr-morph+he", "Hebrew Morphology"}};
};

// Both maps are returned as copies of what the test has set up, so a test that wants other pages
// must change the pages member before the dialog asks for them.
class FakeBibleTools final : public bridge::BibleTools {
 public:
  // "Matthew-John" and the rendered "Matt-John" are different texts with one parsed form,
  // bible.61-64. Matching a typed range to its entry by comparing texts alone would miss one of
  // them.
  std::vector<BibleRange> bibleRanges() const override { return {{"Gospels", "Matthew-John"}, {"Acts", "Acts"}}; }
  std::map<std::string, std::string> morphDataTypeToUIMap() const override { return pages; }
  std::map<std::string, std::string> morphDataTypeToAgreementUIMap() const override { return {}; }

  std::map<std::string, std::string> pages = {{"hvr-morph+el", "/app/data/Shell/Morphology/hvr-morph-el.html"},
                                              {"hvr-morph+he", "/app/data/Shell/Morphology/hvr-morph-he.html"}};
};

// A term-list agent whose reports the test sends.
class ScriptedAgent final : public searchui::SearchAgent {
 public:
  explicit ScriptedAgent(searchui::SearchAgentDelegate* delegate) : delegate_(delegate) {}
  // A null query is stored as an empty string, so the list still has one entry per call and its
  // size can be used to count queries.
  void setQuery(const XmlDom::XmlElement& query) override {
    queries.emplace_back(query.IsNull() ? "" : query.GetXml().chars());
  }
  void startSearch() override { ++starts; }
  void stopSearch() override { ++stops; }
  void setDelegate(searchui::SearchAgentDelegate* delegate) override { delegate_ = delegate; }
  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }
  // Asking for a resource that has not reported adds an empty entry to the map and returns an
  // empty list.
  Strings topicResultsForResourceID(const std::string& resourceID) override { return terms[resourceID]; }

  // The agent reports that resource's terms.
  void report(const std::string& resourceID, Strings found) {
    // The terms have to be stored before the delegate is called. The callback carries just the
    // resource ID and some numbers, so the terms themselves must be fetched back through
    // topicResultsForResourceID.
    terms[resourceID] = std::move(found);
    // The delegate may have been cleared with setDelegate, in which case a report changes the
    // stored terms and nothing else.
    if (delegate_ != nullptr) delegate_->searchAgentResultsForResource(*this, resourceID, 1, 1, 1);
  }

  Strings queries;
  int starts = 0;
  int stops = 0;
  std::map<std::string, Strings> terms;

 private:
  // Not owned. The agents list of the fixture can keep an agent alive after the dialog has dropped
  // it.
  searchui::SearchAgentDelegate* delegate_;
};

// One object is both interfaces: Windows hands it out as a WindowController pointer, and the
// search then has to reach its style, agent and reload methods.
class RecordingResultsWindow final : public frontend::WindowController, public reports::SearchResultsWindow {
 public:
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kOther; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}

  int searchStyle() const override { return style; }
  void setSearchStyle(int value) override { style = value; }
  searchui::SearchAgent* searchAgent() override { return &agent; }
  void reloadStandardHTML() override { reloads.push_back("standard"); }
  void reloadBibleHTML() override { reloads.push_back("bible"); }
  bool canGoPrevious() const override { return false; }
  bool canGoNext() const override { return false; }
  void previousSearchResult() override {}
  void nextSearchResult() override {}

  RecordingAgent agent;
  int style = 0;
  Strings reloads;

 private:
  std::string key_;
};

// Both pointers are borrowed and start out null. The test sets target to stand for a claimed
// window, while front is set by Executor when a command opens one.
class Windows final : public reswindow_testing::FakeAppController {
 public:
  frontend::WindowController* searchTarget() override { return target; }
  frontend::WindowController* frontWindowController() override { return front; }
  frontend::WindowController* target = nullptr;
  frontend::WindowController* front = nullptr;
};

// The report commands bring a new results window to the front.
class Executor final : public shell::CommandExecutor {
 public:
  explicit Executor(Windows& windows) : windows_(windows) {}
  bool executeCommand(const shell::VVestamarParameters&) override { return false; }
  // Whatever the command says, a window is opened; the test checks the text through the commands
  // list. Assigning opened destroys the window of the previous command, so front has to be pointed
  // at the new one straight afterwards or it would dangle.
  bool executeCommandString(std::string_view command) override {
    commands.emplace_back(command);
    opened = std::make_unique<RecordingResultsWindow>();
    windows_.front = opened.get();
    return true;
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }

  Strings commands;
  std::unique_ptr<RecordingResultsWindow> opened;

 private:
  Windows& windows_;
};

class MorphSearchTest : public ::testing::Test, public collections_testing::CollectionsFixture {
 protected:
  // The titles decide the order of the resource rows: the pop-up is expected to run Nestle,
  // Septuagint, Tagged, Westminster, which is not the order of the IDs.
  MorphSearchTest() {
    catalogue.add("VM:NA27", "Nestle-Aland Greek New Testament");
    catalogue.add("VM:WLC", "Westminster Leningrad Codex");
    catalogue.add("VM:LXX", "Septuagint");
    catalogue.add("VM:NOTES", "Tagged Notes");
  }

  // Builds the dialog on first use, so a test can change the fakes or the stored defaults
  // beforehand. After dialog_.reset() the next call builds a fresh one over the same defaults,
  // which is how the tests look at saved state.
  VMorphBibleSearchController& dialog() {
    if (!dialog_) {
      dialog_ = std::make_unique<VMorphBibleSearchController>(
          searchui::MorphSearchServices{toolkit, defaults, center, morphology, dataTypes, tools, nullptr,
                                        [this](searchui::SearchAgentDelegate* delegate) {
                                          // The list shares ownership, so an agent that the dialog
                                          // has replaced stays alive. Tests can then read its
                                          // counters or let it send a late report through a plain
                                          // pointer.
                                          agents.push_back(std::make_shared<ScriptedAgent>(delegate));
                                          return agents.back();
                                        }});
    }
    return *dialog_;
  }
  // Makes the dialog first because the panel belongs to it. Take the reference anew after
  // dialog_.reset(), since it is looked up in the window of the current dialog.
  platform::ui::FakeControl& control(const char* id) {
    dialog();
    return toolkit.window("morphSearchPanel").fakeControl(id);
  }
  web::FakePageHost& page() { return *control("morphWebView").fakePage(); }
  platform::ui::FakeTableView& words() { return *control("wordlistTable").fakeTable(); }
  Strings targets() { return control("searchTarget").rows(); }
  std::string selectedTitle(const char* popUp) {
    const Strings rows = control(popUp).rows();
    const int row = control(popUp).selectedRow();
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : "<none>";
  }
  // The pages loaded so far, as their shell paths.
  Strings loads() {
    // The trace belongs to the toolkit and is not cleared here, so the result grows over the whole
    // test. Tests count on that when they compare its size before and after a step.
    Strings paths;
    for (const std::string& line : toolkit.trace()) {
      const std::size_t at = line.find("load vshell:///");
      if (at != std::string::npos) paths.push_back(line.substr(at + 15));
    }
    return paths;
  }
  // The newest agent, which after a lemma edit is no longer the one before it. The dialog must
  // have been made already, because back() on an empty list is undefined.
  ScriptedAgent& agent() { return *agents.back(); }
  // The loaded page answers these codes.
  void pageAnswers(const std::string& refs) {
    // A failed ASSERT in this helper leaves the helper but not the calling test. The refs are put
    // between single quotes as they are, so they must not contain a quote or a backslash.
    ASSERT_NE(page().scriptEngine(), nullptr);
    const platform::ScriptResult defined = page().scriptEngine()->evaluate(
        "function GetRefString() { return " + std::string("'") + refs + "'; }", "page.js");
    ASSERT_FALSE(defined.failed()) << defined.failure().message;
  }
  // Runs the dialog with the user's steps done inside its modal run.
  void run(std::function<void()> steps) {
    dialog();  // made first: making it turns the run loop too
    // The steps must be queued before displayDialog, which does not return until the modal run is
    // over. They then execute from inside that run, as a user's clicks would.
    toolkit.fakeLoop().after(150ms, std::move(steps));
    // A time limit, so that steps which fail to close the dialog cause a test failure and not a
    // hang. The failure is added just when abortModal reports that it had something to end.
    toolkit.fakeLoop().after(10s, [this] {
      if (toolkit.abortModal()) ADD_FAILURE() << "the steps left the dialog open";
    });
    dialog().displayDialog();
    EXPECT_EQ(toolkit.modalWindow(), nullptr);
  }

  // The home folder comes from the base class, which is constructed before this member.
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  FakeMorphology morphology;
  FakeDataTypes dataTypes;
  // Declared after dataTypes, so it is destroyed before the object it refers to. The two
  // registrations below follow the same order.
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered{dataTypes};
  FakeBibleTools tools;
  Windows windows;
  frontend::Registration<shell::AppController> windowsRegistered{windows};
  Executor executor{windows};
  frontend::Registration<shell::CommandExecutor> executorRegistered{executor};
  RecordingResultsWindow results;
  std::vector<std::shared_ptr<ScriptedAgent>> agents;
  // Declared last so that it is destroyed first, while the agents, the fakes and the registrations
  // it was built on still exist. Keep new services above it.
  std::unique_ptr<VMorphBibleSearchController> dialog_;
};

// --- The target pop-up and the picker page ---

TEST_F(MorphSearchTest, TargetEntriesStayInStepWithTheDataTypesTheManagerKnows) {
  // The log has to be captured before the first call that makes the dialog, because the message
  // about the unknown type is written while the target entries are built.
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  // "Unknown-morph" sorts between the two known ones; dropping it keeps each
  // later entry on its own data type.
  EXPECT_EQ(targets(),
            (Strings{"All Available Bibles with Greek Morphology", "All Available Bibles with Hebrew Morphology", "",
                     "Nestle-Aland Greek New Testament", "Septuagint", "Tagged Notes", "Westminster Leningrad Codex"}));
  EXPECT_EQ(dialog().availableMorphologies(), (Strings{"hvr-morph+el", "hvr-morph+he"}));
  EXPECT_NE(log.text().find("VMorphBibleSearchController could not determine data type for Unknown-morph"),
            std::string::npos)
      << log.text();
  // Nothing has been chosen yet: a new dialog starts on its first entry.
  EXPECT_EQ(dialog().selectedTarget(), "ALL:hvr-morph+el");

  struct Case {
    int row;
    const char* target;
  };
  // Rows 0 and 1 are the data types, row 2 is the blank row and the resources start at row 3, so
  // row 4 is the Septuagint and row 6 the Leningrad Codex. Row 1 would give the wrong type if the
  // dropped one still held a place.
  for (const Case& c :
       {Case{1, "ALL:hvr-morph+he"}, Case{4, "RES:VM:LXX"}, Case{6, "RES:VM:WLC"}, Case{0, "ALL:hvr-morph+el"}}) {
    control("searchTarget").clickRow(c.row);
    EXPECT_EQ(dialog().selectedTarget(), c.target) << c.row;
  }
}

TEST_F(MorphSearchTest, WithoutMorphologicalResourcesThePopUpIsOffAndTheTargetEmpty) {
  // Both members are emptied before the first control() call below, which is what makes the
  // dialog.
  morphology.inUse.clear();
  morphology.resources.clear();
  EXPECT_FALSE(control("searchTarget").isEnabled());
  EXPECT_TRUE(targets().empty());
  // FakeMorphology still answers "hvr-morph+el" for this language, because it does not look at the
  // resources. With no entry in the pop-up to select, the target must stay empty all the same.
  dialog().setMorphLanguage("el");
  EXPECT_EQ(dialog().selectedTarget(), "");
  EXPECT_TRUE(loads().empty());
}

TEST_F(MorphSearchTest, TheOpenersChooseTheirTarget) {
  struct Case {
    const char* name;
    std::function<void(VMorphBibleSearchController&)> open;
    const char* target;
    const char* shown;
    const char* dataType;
  };
  // The last field tells what the target implies: "ALL:" targets carry their type in the name,
  // while "RES:VM:WLC" gets Hebrew from the resource's own list. The two cases that end on the
  // first entry cover a language and a resource that lead nowhere.
  const Case cases[] = {
      {"a language's first data type", [](auto& d) { d.setMorphLanguage("he"); }, "ALL:hvr-morph+he",
       "All Available Bibles with Hebrew Morphology", "hvr-morph+he"},
      {"a language without data types keeps the target", [](auto& d) { d.setMorphLanguage("syr"); }, "ALL:hvr-morph+el",
       "All Available Bibles with Greek Morphology", "hvr-morph+el"},
      {"a resource", [](auto& d) { d.setTargetResource("VM:WLC"); }, "RES:VM:WLC", "Westminster Leningrad Codex",
       "hvr-morph+he"},
      {"a resource not installed falls back to the first data type", [](auto& d) { d.setTargetResource("VM:GONE"); },
       "ALL:hvr-morph+el", "All Available Bibles with Greek Morphology", "hvr-morph+el"},
      {"a data type", [](auto& d) { d.setDataType("hvr-morph+he"); }, "ALL:hvr-morph+he",
       "All Available Bibles with Hebrew Morphology", "hvr-morph+he"},
  };
  for (const Case& c : cases) {
    // A new dialog for each case puts the target back on Greek. Without it, the case that keeps
    // the target would see whatever the case before had chosen.
    dialog_.reset();
    c.open(dialog());
    EXPECT_EQ(dialog().selectedTarget(), c.target) << c.name;
    EXPECT_EQ(selectedTitle("searchTarget"), c.shown) << c.name;
    EXPECT_EQ(dialog().currentMorphDataType(), c.dataType) << c.name;
  }
}

TEST_F(MorphSearchTest, ThePickerPageChangesOnlyWithTheDataType) {
  // Making the dialog is enough to load the first page, the Greek one, before any opener is
  // called.
  dialog();
  EXPECT_EQ(loads(), (Strings{"Morphology/hvr-morph-el.html"}));
  EXPECT_DOUBLE_EQ(page().textZoom(), 0.825);
  // The Septuagint carries the current data type among its two: the page stays.
  dialog().setTargetResource("VM:LXX");
  EXPECT_EQ(loads().size(), 1u);
  // The Leningrad Codex has only Hebrew.
  dialog().setTargetResource("VM:WLC");
  EXPECT_EQ(loads(), (Strings{"Morphology/hvr-morph-el.html", "Morphology/hvr-morph-he.html"}));
  // The target goes from a single resource to the whole data type, but the type is still Hebrew,
  // so the count stays at two.
  dialog().setDataType("hvr-morph+he");
  EXPECT_EQ(loads().size(), 2u);
  // After a cancel the same data type loads again.
  run([this] { control("cancelButton").click({1, 1}); });
  dialog().setDataType("hvr-morph+he");
  // Three loads although the path is the same as the second one: the cancel made the dialog forget
  // which type its page shows.
  EXPECT_EQ(loads().size(), 3u);
  EXPECT_EQ(loads().back(), "Morphology/hvr-morph-he.html");
}

TEST_F(MorphSearchTest, ADataTypeWithoutPageLeavesTheLoadedOne) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Both changes come before the dialog is made, so the Greek page is already refused while the
  // dialog is being built and the Hebrew one at the setDataType call. That accounts for the two
  // messages checked at the end.
  tools.pages.erase("hvr-morph+he");
  tools.pages["hvr-morph+el"] = "/somewhere/else/hvr-morph+el.html";  // not one of our pages
  dialog().setDataType("hvr-morph+he");
  EXPECT_TRUE(loads().empty());
  // No page has been loaded at all, so there is nothing that could answer with codes.
  EXPECT_FALSE(control("addToSearchButton").isEnabled());
  EXPECT_NE(log.text().find("Could not determine location of morphology for hvr-morph+he"), std::string::npos);
  EXPECT_NE(log.text().find("Could not determine location of morphology for hvr-morph+el"), std::string::npos);
}

// --- Add to Search ---

TEST_F(MorphSearchTest, AddToSearchAppendsOneMorphologyItem) {
  struct Case {
    const char* form;
    const char* lemma;
    const char* refs;
    const char* before;
    const char* after;
  };
  // The prefix of the current data type is cut from each code and the blanks between codes become
  // commas: "hvr-morph+el.V* hvr-morph+el.N*" turns into "V*, N*". A form is followed by "/=", a
  // lemma by "=" alone, and text already in the field is kept with a space after it. An empty
  // answer still adds "[=]".
  const Case cases[] = {
      {"", "", "hvr-morph+el.V* hvr-morph+el.N*", "", "[=V*, N*]"},
      {"λόγος", "", "hvr-morph+el.N*", "", "[λόγος/=N*]"},
      {"", "ἀγαπάω", "hvr-morph+el.V*", "love", "love [ἀγαπάω=V*]"},
      {"", "", "", "", "[=]"},
      // Another data type's codes keep their name.
      {"", "", "hvr-morph+he.v* hvr-morph+el.N*", "", "[=hvr-morph+he.v*, N*]"},
  };
  for (const Case& c : cases) {
    // The three fields are typed in each case, also when empty, because the dialog is shared by
    // the cases and would otherwise carry over the item added before.
    control("searchField").type(c.before);
    control("formField").type(c.form);
    control("lemmaField").type(c.lemma);
    pageAnswers(c.refs);
    ASSERT_TRUE(control("addToSearchButton").isEnabled());
    control("addToSearchButton").click({1, 1});
    EXPECT_EQ(control("searchField").text(), c.after) << c.refs;
  }
}

TEST_F(MorphSearchTest, AddToSearchWaitsForThePagesWindowObject) {
  dialog();
  EXPECT_TRUE(control("addToSearchButton").isEnabled());
  // A page whose script fails adds nothing.
  ASSERT_FALSE(page().scriptEngine()->evaluate("function GetRefString() { throw new Error('x'); }", "p.js").failed());
  // The script above merely defined the function, which succeeds; the error is thrown when the
  // click calls it. The field must then stay empty, unlike the "[=]" that an empty answer adds.
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  control("addToSearchButton").click({1, 1});
  EXPECT_EQ(control("searchField").text(), "");
  // A new page load holds the button off until its window object comes; the
  // fake page host gives it at once.
  dialog().setDataType("hvr-morph+he");
  EXPECT_TRUE(control("addToSearchButton").isEnabled());
  EXPECT_EQ(loads().size(), 2u);
}

// --- Word lists ---

TEST_F(MorphSearchTest, OneCharacterStartsNoSearchAndTheSamePrefixNoSecond) {
  // The comma expression makes the dialog before agent() reads the list, which is empty until
  // then.
  ScriptedAgent* first = &(dialog(), agent());
  // One character is too short for a search. It takes two bytes in UTF-8, so the length has to be
  // counted in characters and not in bytes.
  control("formField").type("λ");
  EXPECT_EQ(first->starts, 0);
  control("formField").type("λό");
  EXPECT_EQ(first->starts, 1);
  EXPECT_EQ(dialog().previousTerm(), "λό");
  EXPECT_EQ(dialog().activeWordlistSearch(), "form");
  // Gives the list two rows, so that the check further down can show they survive when the field
  // shrinks to one character.
  first->report("VM:NA27", {"λόγον", "λόγος"});
  // The same prefix again (as after a pasted word) starts nothing.
  control("formField").type("λό");
  EXPECT_EQ(first->starts, 1);
  // One character clears the remembered prefix and keeps the rows.
  control("formField").type("λ");
  EXPECT_EQ(dialog().previousTerm(), "");
  EXPECT_EQ(words().numberOfRows(), 2);
  control("formField").type("λό");
  // The prefix is the same as before, but the single character in between cleared the remembered
  // one, so a second search starts.
  EXPECT_EQ(first->starts, 2);
  EXPECT_EQ(&agent(), first) << "form edits reuse the agent";
  // The form's query asks the field "bible" over the data type's Bibles.
  const std::string query = first->queries.back();
  EXPECT_NE(query.find("λό*"), std::string::npos) << query;
  EXPECT_NE(query.find("name=\"bible\""), std::string::npos) << query;
  EXPECT_NE(query.find("resource-id=\"VM:NA27\""), std::string::npos) << query;
  // The notes do carry the Greek data type; they are left out because isMorphBibleResource is
  // false for them.
  EXPECT_EQ(query.find("VM:NOTES"), std::string::npos) << "not a Bible: " << query;
}

TEST_F(MorphSearchTest, EachLemmaEditResetsTheList) {
  dialog();
  // The dialog has made an agent already, so the test counts from here and does not assume a
  // total.
  const std::size_t made = agents.size();
  control("lemmaField").type("ἀγ");
  ASSERT_EQ(agents.size(), made + 1);
  // The plain pointer stays valid after the dialog replaces this agent, since the agents list
  // still holds it.
  ScriptedAgent* first = &agent();
  EXPECT_EQ(first->starts, 1);
  EXPECT_NE(first->queries.back().find("name=\"lemma\""), std::string::npos) << first->queries.back();
  first->report("VM:NA27", {"ἀγαπάω", "ἀγάπη"});
  EXPECT_EQ(words().numberOfRows(), 2);
  control("lemmaField").type("ἀγα");
  ASSERT_EQ(agents.size(), made + 2);
  // At least one stop is required, not an exact number; what matters is that the old search does
  // not go on running.
  EXPECT_GE(first->stops, 1);
  // The old rows go at once, before the new agent has reported. Form edits behave differently and
  // keep theirs.
  EXPECT_EQ(words().numberOfRows(), 0);
  EXPECT_EQ(dialog().activeWordlistSearch(), "lemma");
  // The replaced agent's late report changes nothing.
  first->report("VM:LXX", {"ἀγαθός"});
  EXPECT_EQ(words().numberOfRows(), 0);
  // The term was in the list before the reset and must appear once, so nothing of the first
  // agent's terms may be left over.
  agent().report("VM:NA27", {"ἀγαπάω"});
  EXPECT_EQ(dialog().termsList(), (Strings{"ἀγαπάω"}));
}

TEST_F(MorphSearchTest, TwoResourcesTermsMergeInCollationOrder) {
  control("lemmaField").type("ag");
  agent().report("VM:NA27", {"agape", "agathos", "aggelos"});
  // Of the second report "agathos" is a duplicate and is dropped, "Agape" is kept beside "agape"
  // because case counts, and "abba" and "agora" go to the two ends.
  agent().report("VM:LXX", {"Agape", "agathos", "agora", "abba"});
  EXPECT_EQ(words().shownRows(), (Strings{"abba", "agape", "Agape", "agathos", "aggelos", "agora"}));
}

TEST(MergeTermList, FollowsTheFirstResourcesOrder) {
  struct Case {
    const char* name;
    Strings list;
    Strings first;
    Strings second;
    Strings merged;
  };
  // A new term goes before the first entry that sorts after it, or to the end if there is none.
  // With "delta, beta" in the list, "gamma" finds no later entry and is appended, while "alpha"
  // lands before "delta". The list itself is never sorted, and the repeated "beta" of a first
  // delivery stays.
  const Case cases[] = {
      {"the first list as delivered", {}, {"beta", "alpha", "beta"}, {}, {"beta", "alpha", "beta"}},
      {"into an unsorted list, before the first entry after the term",
       {},
       {"delta", "beta"},
       {"gamma", "alpha"},
       {"alpha", "delta", "beta", "gamma"}},
      {"duplicates dropped, case kept apart",
       {},
       {"alpha", "gamma"},
       {"gamma", "Gamma", "beta", "alpha"},
       {"alpha", "beta", "gamma", "Gamma"}},
      {"past the last entry", {}, {"alpha"}, {"omega", "zeta"}, {"alpha", "omega", "zeta"}},
      {"both in order, repeats dropped",
       {},
       {"alpha", "gamma"},
       {"beta", "beta", "gamma", "Gamma", "zeta"},
       {"alpha", "beta", "gamma", "Gamma", "zeta"}},
      {"Greek with accents", {}, {"λόγος"}, {"λογος", "λόγος", "λαός"}, {"λαός", "λογος", "λόγος"}},
  };
  for (const Case& c : cases) {
    Strings list = c.list;
    // Starts empty and is handed to both calls, because the second merge works with the keys that
    // the first one left.
    Strings keys;
    searchui::MergeTermList(list, keys, c.first);
    searchui::MergeTermList(list, keys, c.second);
    EXPECT_EQ(list, c.merged) << c.name;
    // The keys run parallel to the list, one for each entry. A merge that inserted into one and
    // not the other would compare later terms against the wrong entries.
    EXPECT_EQ(keys.size(), list.size()) << c.name;
  }
}

TEST_F(MorphSearchTest, ChoosingAWordFillsTheFieldWithoutSearching) {
  control("lemmaField").type("ἀγ");
  ScriptedAgent* lemmaAgent = &agent();
  agent().report("VM:NA27", {"ἀγ", "ἀγαπάω"});
  // A row equal to the prefix leaves the field.
  words().clickRow(0);
  EXPECT_EQ(control("lemmaField").text(), "ἀγ");
  words().clickRow(1);
  EXPECT_EQ(control("lemmaField").text(), "ἀγαπάω");
  // Typing in this field makes a new agent and empties the list. If filling it from a click did
  // the same, the list would vanish under the user's choice.
  EXPECT_EQ(&agent(), lemmaAgent) << "filling the field starts no reset";
  EXPECT_EQ(agent().starts, 1);
  // The word goes to the field whose search produced the list, here the lemma, and the other one
  // is not touched.
  EXPECT_EQ(control("formField").text(), "");
}

// --- The range and the search button ---

TEST_F(MorphSearchTest, TheRangeTextChoosesTheRangeEntry) {
  struct Case {
    const char* text;
    const char* range;
    bool button;
  };
  // The button follows the parse, the entry follows the match with a named range. "1 John" must
  // not be split at its blank, as "1" does not parse, while "  Matt  Acts " has to be split, since
  // the pair is not a name the fake knows.
  const Case cases[] = {
      {"Matthew-John", "Gospels", true},
      {"Acts", "Acts", true},
      {"Matt", "Special", true},
      // A numbered book stays whole.
      {"1 John", "Special", true},
      {"  Matt  Acts ", "Special", true},
      {"Matt-0", "Special", true},  // parses, but its range does not end in a number
      {"Matt-x", "Special", true},
      {"Nowhere", "Special", false},
      {"", "Special", false},
  };
  for (const Case& c : cases) {
    dialog_.reset();
    dialog();
    // Each case starts from "Gospels", so a result of "Special" or "Acts" can be due to nothing
    // but the typed text.
    control("searchRange").clickRow(0);
    ASSERT_EQ(selectedTitle("searchRange"), "Gospels");
    EXPECT_EQ(control("searchRangeText").text(), "Matt-John");
    // The button needs a search text as well as a range. With a valid text in place, its state
    // depends on the range alone.
    control("searchField").type("love");
    control("searchRangeText").type(c.text);
    EXPECT_EQ(selectedTitle("searchRange"), c.range) << c.text;
    EXPECT_EQ(control("searchButton").isEnabled(), c.button) << c.text;
  }
}

TEST_F(MorphSearchTest, ASearchTextThatCannotSearchKeepsTheButtonOff) {
  // The counterpart of the test above: the range is valid from the start, so the button depends on
  // the search text alone.
  control("searchRangeText").type("Matt");
  struct Case {
    const char* text;
    bool enabled;
  };
  // Refused are an empty text, a leading blank, a quote that is alone or followed by a blank or
  // another quote, and a bracket that is not closed.
  const Case cases[] = {{"love", true},   {"[=V*]", true}, {"", false},   {" love", false}, {"\" love", false},
                        {"\"\"x", false}, {" ", false},    {"\"", false}, {"[=V*", false},  {"[love", false}};
  for (const Case& c : cases) {
    control("searchField").type(c.text);
    EXPECT_EQ(control("searchButton").isEnabled(), c.enabled) << '"' << c.text << '"';
  }
}

// --- The search ---

TEST_F(MorphSearchTest, AnEmptySearchFieldDoesNothing) {
  bool stillOpen = false;
  run([&] {
    // With an empty field the button is off, so it is switched on by force to reach the check that
    // the click itself makes.
    control("searchButton").setEnabled(true);
    control("searchButton").click({1, 1});
    // Has to be read inside the steps; once run() returns, no dialog is modal any more. The abort
    // below is needed because the refused click leaves the dialog open.
    stillOpen = toolkit.modalWindow() != nullptr;
    toolkit.abortModal();
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(executor.commands.empty());
  EXPECT_TRUE(dialog().previousSearches().allItems().empty());
}

TEST_F(MorphSearchTest, TheSearchGoesToTheClaimedWindowOrANewOne) {
  struct Case {
    const char* name;
    bool claimed;
    int row;
    const char* target;
    const char* command;  // "" when none
    const char* reload;   // "" when none
    const char* level;
  };
  // Row 0 of the format pop-up asks for sections and row 1 for verses. The last case picks row 1
  // and still expects a section search, because the notes are no Bible and have no verses to
  // search by.
  const Case cases[] = {
      {"by section, a new window", false, 0, "ALL:hvr-morph+el", "report|name=SearchResultsStandard", "", "section"},
      {"by verse, a new window", false, 1, "ALL:hvr-morph+el", "report|name=SearchResultsBible", "", "verse"},
      {"by verse, the claimed window", true, 1, "ALL:hvr-morph+el", "", "bible", "verse"},
      {"by section, the claimed window", true, 0, "ALL:hvr-morph+el", "", "standard", "section"},
      {"a single resource that is no Bible: by section", false, 1, "RES:VM:NOTES", "report|name=SearchResultsStandard",
       "", "section"},
  };
  for (const Case& c : cases) {
    dialog_.reset();
    executor.commands.clear();
    executor.opened.reset();
    results.reloads.clear();
    results.agent.queries.clear();
    results.agent.starts = 0;
    windows.target = c.claimed ? &results : nullptr;
    // The window that front may point to was destroyed with executor.opened a few lines up, so the
    // pointer has to be cleared too.
    windows.front = nullptr;
    // Both prefixes, "ALL:" and "RES:", are four characters long, so "RES:VM:NOTES" gives
    // "VM:NOTES". For an "ALL:" target this passes a data type where a resource is expected, which
    // falls back to the first type; the next line then sets the right one.
    dialog().setTargetResource(std::string(c.target).substr(4));
    if (std::string(c.target).rfind("ALL", 0) == 0) dialog().setDataType(std::string(c.target).substr(4));
    run([&] {
      control("searchFormat").clickRow(c.row);
      control("searchRangeText").type("Matt");
      control("searchField").type("love [=V*]");
      control("searchButton").click({1, 1});
    });
    // The window that must have received the search: the claimed one if there is any, else the one
    // the command opened.
    RecordingResultsWindow* window = c.claimed ? &results : executor.opened.get();
    ASSERT_NE(window, nullptr) << c.name;
    EXPECT_EQ(executor.commands, std::string(c.command).empty() ? Strings() : Strings{c.command}) << c.name;
    // Looks at the claimed window only. When a new window is opened, the claimed one must not have
    // been reloaded, hence the empty list in those cases.
    EXPECT_EQ(results.reloads, std::string(c.reload).empty() ? Strings() : Strings{c.reload}) << c.name;
    EXPECT_EQ(window->style, 3) << c.name;
    ASSERT_EQ(window->agent.queries.size(), 1u) << c.name;
    EXPECT_EQ(window->agent.starts, 1) << c.name;
    const std::string& query = window->agent.queries.front();
    EXPECT_NE(query.find("<document-level name=\"" + std::string(c.level) + "\""), std::string::npos)
        << c.name << ": " << query;
    EXPECT_NE(query.find("<original-query>love [=V*]</original-query>"), std::string::npos) << query;
    // The dialog is ready for the next search.
    EXPECT_EQ(control("searchField").text(), "") << c.name;
    EXPECT_FALSE(control("searchButton").isEnabled()) << c.name;
  }
}

TEST_F(MorphSearchTest, ATextThatDoesNotTranslateStartsNothing) {
  windows.target = &results;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  run([&] {
    control("searchRangeText").type("Matt");
    // The text passes the checks that switch the button on, which do not look at operators. The
    // missing second term shows up when the text is translated into a query.
    control("searchField").type("love AND");
    // A failed ASSERT leaves just this function, so the dialog would stay open until the time
    // limit in run() ends it.
    ASSERT_TRUE(control("searchButton").isEnabled());
    control("searchButton").click({1, 1});
  });
  EXPECT_TRUE(results.reloads.empty());
  EXPECT_TRUE(results.agent.queries.empty());
  EXPECT_TRUE(executor.commands.empty());
  EXPECT_NE(log.text().find("Invalid search query"), std::string::npos) << log.text();
  // It was still recorded.
  ASSERT_EQ(dialog().previousSearches().allItems().size(), 1u);
}

TEST_F(MorphSearchTest, TheSearchIsRecordedAndTheSettingsSaved) {
  windows.target = &results;
  run([&] {
    control("searchFormat").clickRow(1);
    control("searchRange").clickRow(0);
    control("searchField").type("[=V*]");
    control("searchButton").click({1, 1});
  });
  ASSERT_EQ(dialog().previousSearches().allItems().size(), 1u);
  const searchui::PreviousSearchItem& item = dialog().previousSearches().allItems().front();
  // Put together from the search text, the title of the range entry and the title of the target,
  // while the fields checked below hold the machine-readable values.
  EXPECT_EQ(item.description, "[=V*] in Gospels, All Available Bibles with Greek Morphology");
  EXPECT_EQ(item.search, "[=V*]");
  EXPECT_EQ(item.filter, "ALL:hvr-morph+el");
  EXPECT_EQ(item.returnType, "verse");
  // The parsed reference, not the title: "Gospels" stands for "Matthew-John", which parses to
  // bible.61-64.
  EXPECT_EQ(item.range, "bible.61-64");

  const platform::PropertyDictionary saved = defaults.dictionaryValue("MorphBibleSearch");
  // Checked with ASSERT because at() throws on a missing key.
  ASSERT_TRUE(saved.count("SearchRange"));
  // Whatever range was searched.
  EXPECT_EQ(*saved.at("SearchRange").get<std::string>(), "bible.1-39 bible.61-87");
  // The settings hold the row of the format pop-up as a number, whereas the recorded search above
  // holds the word "verse" for the same choice.
  EXPECT_EQ(*saved.at("ReturnType").get<std::int64_t>(), 1);
  EXPECT_EQ(*saved.at("SearchCollection").get<std::string>(), "ALL:hvr-morph+el");

  // A new dialog takes the format row and, at the next target update, the
  // target.
  dialog_.reset();
  dialog().setDataType("hvr-morph+he");
  EXPECT_EQ(control("searchFormat").selectedRow(), 1);
  EXPECT_EQ(dialog().previousSearches().allItems().size(), 1u);
}

TEST_F(MorphSearchTest, APreviousSearchRestoresFormatTargetAndTextButNotTheRange) {
  // Stored before anything makes the dialog. The first entry has a value in each field; the second
  // lacks target, format and range, which is how older or incomplete entries are covered.
  defaults.set("MorphBibleSearch",
               platform::PropertyDictionary{
                   {"PreviousSearches", searchui::PreviousSearchItemsProperty(
                                            {{"[=N*] in Acts, Septuagint", "[=N*]", "RES:VM:LXX", "verse", "bible.65"},
                                             {"love in Matt, x", "love", std::nullopt, std::nullopt, std::nullopt}})}});
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);

  struct Case {
    int row;
    const char* text;
    const char* target;
    int format;
  };
  // The order matters. The second entry has no format, so it keeps row 1 that the first one set,
  // but its missing target falls back to the first data type and does not keep the Septuagint.
  for (const Case& c : {Case{0, "[=N*]", "RES:VM:LXX", 1}, Case{1, "love", "ALL:hvr-morph+el", 1}}) {
    // Range and form are filled in before each restore, so the checks below can tell a field that
    // was left alone ("Matt", although the first entry has bible.65) from one that was cleared.
    control("searchRangeText").type("Matt");
    control("formField").type("λό");
    dialog().openPreviousSearches();
    platform::ui::FakeWindow& sheet = toolkit.window("previousSearchesPanel");
    sheet.fakeControl("previousSearchesTable").fakeTable()->clickRow(c.row);
    sheet.fakeControl("previousSearchesButton").click({1, 1});
    EXPECT_FALSE(dialog().previousSearches().panel().isShown());
    EXPECT_EQ(control("searchField").text(), c.text) << c.row;
    EXPECT_EQ(dialog().selectedTarget(), c.target) << c.row;
    EXPECT_EQ(control("searchFormat").selectedRow(), c.format) << c.row;
    EXPECT_EQ(control("searchRangeText").text(), "Matt") << c.row;
    EXPECT_EQ(control("formField").text(), "") << c.row;
  }
  for (const char* line : {"Could not determine previous search return type.",
                           "Could not determine previous search target.", "Could not determine previous search range."})
    EXPECT_NE(log.text().find(line), std::string::npos) << line << "\n" << log.text();
}

// --- The search windows' opener ---

TEST_F(MorphSearchTest, TheSearchWindowsOpenTheDialogForAResourceOrALanguage) {
  // The services given to the opener below include neither the morphology nor the Bible tools, so
  // these two are registered for it to find. The data types are registered by the fixture already.
  frontend::Registration<bridge::MorphUtil> morphologyRegistered{morphology};
  frontend::Registration<bridge::BibleTools> toolsRegistered{tools};
  searchui::VSearchWindows searchWindows(toolkit.loop());
  EXPECT_FALSE(searchWindows.openMorphBibleSearch("", "el", "")) << "no dialog without the toolkit";
  searchWindows.setDialogServices({toolkit, defaults, center, nullptr});
  struct Case {
    const char* resourceID;
    const char* language;
    const char* term;
    const char* target;
    const char* text;
  };
  // The cases build on each other: the third names neither resource nor language and expects the
  // target of the second, so the opener must keep its dialog between calls.
  const Case cases[] = {
      {"", "he", "", "ALL:hvr-morph+he", ""},
      {"VM:NA27", "he", "[=N*]", "RES:VM:NA27", "[=N*]"},  // the resource wins
      {"", "", "love", "RES:VM:NA27", "love"},             // the target stays
  };
  for (const Case& c : cases) {
    std::string seen;
    // Ends the dialog once it runs modal, checking on each turn for 10 s.
    std::function<void(int)> endWhenModal = [&](int turns) {
      if (toolkit.modalWindow() != nullptr) {
        // Read while the dialog is still open, because the search text may not outlast the run.
        seen = toolkit.window("morphSearchPanel").fakeControl("searchField").text();
        toolkit.abortModal();
      } else if (turns > 0) {
        // The count is captured by value, as the parameter is gone when the timer fires. The
        // function and the text it fills are captured by reference and live until the end of the
        // loop body.
        toolkit.fakeLoop().after(100ms, [&, turns] { endWhenModal(turns - 1); });
      }
    };
    // Must be queued before the call below, which runs the dialog modal and returns after it has
    // ended. 100 turns of 100 ms make up the 10 seconds.
    toolkit.fakeLoop().after(100ms, [&] { endWhenModal(100); });
    ASSERT_TRUE(searchWindows.openMorphBibleSearch(c.resourceID, c.language, c.term));
    ASSERT_NE(searchWindows.morphBibleSearch(), nullptr);
    EXPECT_EQ(searchWindows.morphBibleSearch()->selectedTarget(), c.target) << c.resourceID << c.language;
    EXPECT_EQ(seen, c.text) << c.term;
  }
}

}  // namespace
}  // namespace morph_search_test
