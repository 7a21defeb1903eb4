// The morphological search dialog over GTK and a real web view under a real X
// server, as a screen reader drives it: the target pop-up names the tagged
// Greek Bible, the Greek picker page loads from the program's data, ticks
// in it (verb, present, indicative), two letters of the lemma and a word
// picked from the list make the item Add to Search appends, two letters in
// the form field fill the word list (the engine's terms of the tagged Greek
// fixture), and Search hands the results window a query that finds exactly
// the fixture's verses of that lemma in that form.
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "frontend/reports.h"
#include "frontend/shell.h"
#include "frontend/window_controller.h"
#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/notification_center.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "reswindow/search_windows_fake.h"
#include "searchui/collections_fixture.h"
#include "searchui/dialogs/morph_search.h"
#include "searchui/morph_query_fixture.h"
#include "shell/urls/url_handlers.h"
#include "shell/urls/url_sources.h"
#include "support/temp_home.h"

namespace morph_search_gui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vestamar::gui::AskHelper;
using Strings = std::vector<std::string>;

class GreekMorphology final : public bridge::MorphUtil {
 public:
  Strings getDataTypes(const std::string& language) override {
    return language == "el" ? Strings{"hvr-morph+el"} : Strings{};
  }
  std::string getLanguageForDataType(const std::string& type) override { return type == "hvr-morph+el" ? "el" : ""; }
  Strings getResourcesOfDataType(const std::string& type) override {
    return type == "hvr-morph+el" ? Strings{"TEST:GNT"} : Strings{};
  }
  bool isMorphBibleResource(const std::string& id) override { return id == "TEST:GNT"; }
  Strings getDataTypesInUse() override { return {"hvr-morph+el"}; }
  Strings getMorphResources() override { return {"TEST:GNT"}; }
  std::optional<Strings> getDataTypesForResource(const std::string& id) override {
    return id == "TEST:GNT" ? std::optional<Strings>(Strings{"hvr-morph+el"}) : std::nullopt;
  }
};

class GreekDataTypes final : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string& type, const std::string& input, const std::string&) override {
    if (type == "hvr-morph+el") return {type + "." + input, 100};
    if (type == "bible" && input == "John") return {"bible.64", 100};
    return {input, 0};
  }
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string& name) override { return name == "hvr-morph+el" || name == "bible"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
  std::string dataTypeTitle(const std::string& name, const std::string&) override {
    return name == "hvr-morph+el" ? "Greek Morphology" : "";
  }
};

class PickerTools final : public bridge::BibleTools {
 public:
  std::vector<BibleRange> bibleRanges() const override { return {}; }
  std::map<std::string, std::string> morphDataTypeToUIMap() const override {
    return {{"hvr-morph+el", (DataFolder() / "Shell" / "Morphology" / "hvr-morph-el.html").string()}};
  }
  std::map<std::string, std::string> morphDataTypeToAgreementUIMap() const override { return {}; }
  static fs::path DataFolder() { return fs::path(VESTAMAR_TEST_DATA_DIR).parent_path().parent_path() / "data"; }
};

class DataSources final : public shell::urls::UrlSources {
 public:
  std::vector<std::string> resourceFilePaths() const override { return {}; }
  std::vector<fs::path> dataRoots() const override { return {}; }
  fs::path systemData() const override { return PickerTools::DataFolder(); }
};

// Answers the index terms of the tagged Greek Bible's field that begin with
// the typed text, as the engine finds them in the fixture's index, a moment
// after the search starts, as an agent does.
class TermAgent final : public searchui::SearchAgent {
 public:
  TermAgent(platform::EventLoop& loop, searchui::SearchAgentDelegate* delegate) : loop_(loop), delegate_(delegate) {}
  void setQuery(const XmlDom::XmlElement& query) override { query_ = query.IsNull() ? "" : query.GetXml().chars(); }
  void startSearch() override {
    loop_.after(20ms, [this] {
      if (delegate_ != nullptr) delegate_->searchAgentResultsForResource(*this, "TEST:GNT", 2, 2, 2);
    });
  }
  void setDelegate(searchui::SearchAgentDelegate* delegate) override { delegate_ = delegate; }
  Strings topicResultsForResourceID(const std::string&) override {
    return morph_query_test::AskGreekIndex(query_).termsInOrder;
  }
  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }

 private:
  platform::EventLoop& loop_;
  searchui::SearchAgentDelegate* delegate_;
  std::string query_;
};

// Keeps each query and the verses the engine finds for it in the fixture's
// index (the range is the agent's own step, left to its tests).
class ResultsAgent final : public searchui::SearchAgent {
 public:
  void setQuery(const XmlDom::XmlElement& query) override {
    queries.emplace_back(query.GetXml().chars());
    verses.push_back(morph_query_test::VersesOf(morph_query_test::AskGreekIndex(query)));
  }
  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }
  Strings queries;
  std::vector<std::set<std::string>> verses;
};

class ResultsWindow final : public frontend::WindowController, public reports::SearchResultsWindow {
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
  bool canGoPrevious() const override { return false; }
  bool canGoNext() const override { return false; }
  void previousSearchResult() override {}
  void nextSearchResult() override {}
  ResultsAgent agent;
  int style = 0;

 private:
  std::string key_;
};

class ClaimedResults final : public reswindow_testing::FakeAppController {
 public:
  frontend::WindowController* searchTarget() override { return &results; }
  ResultsWindow results;
};

class MorphSearchGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    toolkit_->registerUrlSchemes(
        [sources = sources_](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
    catalogue_.add("TEST:GNT", "Tagged Greek Fixture");
  }
  void TearDown() override { dialog_.reset(); }
  std::string Pid() const { return std::to_string(getpid()); }
  void Shoot(const std::string& name) {
    GdkWindow* root = gdk_get_default_root_window();
    const platform::ViewRect frame = dialog_->searchPanel().frame();
    const int top = gdk_window_get_height(root) - static_cast<int>(frame.y + frame.height);
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, static_cast<int>(frame.x), top, static_cast<int>(frame.width),
                                                 static_cast<int>(frame.height));
    ASSERT_NE(shot, nullptr);
    gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / name).c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
  }
  // Asks until the answer is `wanted`, for at most `limit`.
  std::string AskUntil(const Strings& request, const std::string& wanted, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string answer;
    do {
      answer = AskHelper(request);
      if (answer == wanted) break;
      toolkit_->loop().runFor(100ms);
    } while (std::chrono::steady_clock::now() < end);
    return answer;
  }

  std::shared_ptr<DataSources> sources_ = std::make_shared<DataSources>();
  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  GreekMorphology morphology_;
  GreekDataTypes dataTypes_;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered_{dataTypes_};
  PickerTools tools_;
  collections_testing::FakeCatalogue catalogue_;
  frontend::Registration<shell::ResourceManager> catalogueRegistered_{catalogue_};
  ClaimedResults windows_;
  frontend::Registration<shell::AppController> windowsRegistered_{windows_};
  std::unique_ptr<searchui::VMorphBibleSearchController> dialog_;
};

TEST_F(MorphSearchGuiTest, APickedCodeAndAWordFromTheListMakeTheSearch) {
  // The lemma picked from the word list with a verb in the present tense and
  // indicative mood.
  static constexpr const char* kPicked = "[ἀγαπάω=V??P?I*]";
  dialog_ = std::make_unique<searchui::VMorphBibleSearchController>(
      searchui::MorphSearchServices{*toolkit_, defaults_, notifications_, morphology_, dataTypes_, tools_, nullptr,
                                    [this](searchui::SearchAgentDelegate* delegate) {
                                      return std::make_shared<TermAgent>(toolkit_->loop(), delegate);
                                    }});
  dialog_->setMorphLanguage("el");
  const std::string title = dialog_->searchPanel().title();
  Strings steps;
  bool stepsEnded = false;
  toolkit_->loop().after(300ms, [&] {
    steps.push_back(AskHelper({"text-in", Pid(), title, "searchTarget"}));
    // The picker page's box, once the page has drawn it.
    steps.push_back(AskUntil({"click", Pid(), title, "#pick-0-V"}, "done"));
    steps.push_back(AskUntil({"checked", Pid(), title, "#pick-0-V"}, "checked"));
    // Verb, present, indicative: the tense and mood groups of the verb.
    steps.push_back(AskUntil({"click", Pid(), title, "#pick-5-P"}, "done"));
    steps.push_back(AskUntil({"click", Pid(), title, "#pick-7-I"}, "done"));
    steps.push_back(AskUntil({"checked", Pid(), title, "#pick-7-I"}, "checked"));
    // Two letters of the lemma list its words; the user picks one.
    steps.push_back(AskHelper({"set-text", Pid(), title, "lemmaField", "ἀγ"}));
    // The index's order, which a single resource's list keeps.
    steps.push_back(AskUntil({"cells-in", Pid(), title, "wordlistTable"}, "ἀγάπη\nἀγαπάω"));
    // A click on the second row, as the user picks it.
    const std::string box = AskHelper({"cell-box", Pid(), title, "wordlistTable", "1"});
    int x = 0, y = 0, width = 0, height = 0;
    if (std::sscanf(box.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4) {
      steps.push_back(
          AskHelper({"mouse", std::to_string(x + width / 2) + "," + std::to_string(y + height / 2), "b1c"}));
    } else {
      steps.push_back("no cell box: " + box);
    }
    steps.push_back(AskUntil({"text-in", Pid(), title, "lemmaField"}, "ἀγαπάω"));
    steps.push_back(AskHelper({"click", Pid(), title, "addToSearchButton"}));
    steps.push_back(AskUntil({"text-in", Pid(), title, "searchField"}, kPicked));
    steps.push_back(AskHelper({"set-text", Pid(), title, "formField", "λό"}));
    steps.push_back(AskUntil({"cells-in", Pid(), title, "wordlistTable"}, "λόγος"));
    steps.push_back(AskHelper({"set-text", Pid(), title, "searchRangeText", "John"}));
    steps.push_back(AskUntil({"state", Pid(), title, "searchButton"}, "enabled"));
    Shoot("morph-search-dialog.png");
    steps.push_back(AskHelper({"click", Pid(), title, "searchButton"}));
    stepsEnded = true;
  });
  // Bounded: a dialog the steps could not close is cancelled.
  toolkit_->loop().after(90s, [&] {
    if (!stepsEnded) dialog_->cancelSearch();
  });
  dialog_->displayDialog();

  ASSERT_TRUE(stepsEnded);
  EXPECT_EQ(steps, (Strings{"All Available Bibles with Greek Morphology", "done", "checked", "done", "done", "checked",
                            "done", "ἀγάπη\nἀγαπάω", "done", "ἀγαπάω", "done", kPicked, "done",
                            "λόγος", "done", "enabled", "done"}));
  ASSERT_EQ(windows_.results.agent.queries.size(), 1u);
  const std::string& query = windows_.results.agent.queries.front();
  EXPECT_EQ(windows_.results.style, 3);
  EXPECT_NE(query.find(std::string("<original-query>") + kPicked + "</original-query>"), std::string::npos) << query;
  EXPECT_NE(query.find("TEST:GNT"), std::string::npos) << query;
  // The item's lemma and code reach the query the results window searches.
  EXPECT_NE(query.find("ἀγαπάω"), std::string::npos) << query;
  EXPECT_NE(query.find("V??P?I*"), std::string::npos) << query;
  EXPECT_NE(query.find("bible.64"), std::string::npos) << query;
  // The search finds exactly the verses where ἀγαπάω stands in the present
  // indicative: not its participle (1 John 4:8) or subjunctive (1 John 4:7).
  ASSERT_EQ(windows_.results.agent.verses.size(), 1u);
  EXPECT_EQ(windows_.results.agent.verses.front(), (std::set<std::string>{"John.3.35", "1John.4.19"}));
}

}  // namespace
}  // namespace morph_search_gui
