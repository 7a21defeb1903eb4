// The report windows' reference menu over a fake data type manager, WordLink
// and results window: the items per reference, the verbs offered, the search
// texts, what each action does and the query of the search of all resources.
#include "reports/report_context_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "core/xml/xml_dom.h"
#include "frontend/reports.h"
#include "frontend/results_window_double.h"
#include "frontend/searchui.h"
#include "platform/ui/context_menu.h"
#include "support/captured_log.h"

namespace report_context_menu_test {

using reports::ReportContextMenu;
using reports::SearchAllQuery;
using shell::VVestamarParameters;

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// The null check guards the conversion, since building a std::string from a null pointer is
// undefined. A null buffer reads as an empty string.
std::string Text(const XmlDom::XmlString& text) {
  return text.c_str() != nullptr ? reinterpret_cast<const char*>(text.c_str()) : "";
}

// Renders a few references; rich text is marked with <b>, which the fake
// plain-text call removes.
class FakeDataTypes final : public bridge::DataTypeManager {
 public:
  // Echoes the input, so parsing never changes how a reference is spelled, and the expected
  // commands and queries can repeat the text of the menu command.
  bridge::ReferenceParse parse(const std::string&, const std::string& input, const std::string&) override {
    return {input, 0};
  }
  // Any language but "en" yields "?", which would show up in an expected text. A pair missing from
  // the table comes back as the bare reference: "text+en.love of God" in "display" style renders
  // as itself, while "long" gives the marked-up words.
  std::string render(const std::string& reference, const std::string& language, const std::string& style) override {
    if (language != "en") return "?";
    static const std::map<std::pair<std::string, std::string>, std::string> kRendered = {
        {{"bible.1.1.1", "display"}, "Gen 1:1"},
        {{"bible.1.1.1", "long"}, "Genesis 1:1"},
        {{"bible.43.3.16", "display"}, "John 3:16"},
        {{"bible.43.3.16", "long"}, "John 3:16"},
        {{"strongs+g.3056", "display"}, "G3056"},
        {{"strongs+g.3056", "long"}, "Greek Strong's 3056"},
        {{"text+en.grace", "display"}, "<b>grace</b>"},
        {{"text+en.grace", "long"}, "<b>grace</b>"},
        {{"text+en.love of God", "long"}, "<b>love of God</b>"},
    };
    const auto found = kRendered.find({reference, style});
    return found != kRendered.end() ? found->second : reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string&) override { return true; }
  std::string pathToDataType(const std::string&) override { return {}; }
  // Folds "strongs+g" into "strongs", the only spelling of that type for which dataTypeTitle has a
  // title. Other names pass through unchanged, so "text+en" keeps its language part.
  std::string getUsableDataType(const std::string& name) override { return name == "strongs+g" ? "strongs" : name; }
  std::string dataTypeTitle(const std::string& name, const std::string& language) override {
    if (language != "en") return {};
    if (name == "bible") return "Bible";
    if (name == "strongs") return "Strong's Numbers";
    // A prefix test, so "text" and "text+en" share one title.
    if (name.rfind("text", 0) == 0) return "Text";
    return {};
  }
};

std::string StripBold(std::string text) {
  for (const char* tag : {"<b>", "</b>"}) {
    // The loop needs no step expression: each pass erases the tag it found, so the text shrinks
    // until find returns npos. Both tags go wherever they stand, paired or not.
    for (std::size_t at; (at = text.find(tag)) != std::string::npos;) text.erase(at, std::string(tag).size());
  }
  return text;
}

// The resource flag decides whether the verb carries a resource ID, here equal to its name, or
// nullopt. The menu groups verbs by this: the expected texts list those without a resource first,
// then a separator, then those with one.
bridge::WordLinkVerb Verb(const std::string& name, bool resource, bool enabled = true) {
  return {name, "Open " + name, resource ? std::optional<std::string>(name) : std::nullopt, enabled};
}

// Keeps the queries as XML text and counts the starts separately, so a test can tell a query that
// was merely set from a search that was begun.
class RecordingAgent final : public searchui::SearchAgent {
 public:
  void setQuery(const XmlDom::XmlElement& query) override { queries.push_back(Text(query.GetXml())); }
  void startSearch() override { ++starts; }
  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }
  std::vector<std::string> queries;
  int starts = 0;
};

// The services are lambdas over the fixture that append what they were asked to events_, so a test
// compares one ordered list of effects. They read the members when called, so changing wordLink_
// or haveResults_ after construction still takes effect.
class ReportMenu : public ::testing::Test {
 protected:
  ReportMenu() {
    reports::ReportContextMenuServices services;
    services.dataTypes = [this] { return &dataTypes_; };
    services.wordLinkType = [this](const std::string& reference) -> std::optional<bridge::WordLinkDataType> {
      // The key is the text before the first point: "bible.43.3.16" looks up "bible" and
      // "strongs+g.3056" looks up "strongs+g". Without a point, find gives npos and the whole
      // reference is the key.
      const std::string prefix = reference.substr(0, reference.find('.'));
      const auto found = wordLink_.find(prefix);
      // A type absent from the map has no WordLink data, and its submenu is then expected to hold
      // only the fixed items.
      if (found == wordLink_.end()) return std::nullopt;
      return found->second;
    };
    services.plainText = StripBold;
    services.executeCommand = [this](const VVestamarParameters& command) {
      events_.push_back("run " + command.render());
    };
    services.executeCommandString = [this](const std::string& command) { events_.push_back("run string " + command); };
    services.openPreferences = [this](const std::string& pane, const std::string& title) {
      events_.push_back("preferences " + pane + " / " + title);
    };
    services.openSearchWithSearchTerm = [this](const std::string& term) { events_.push_back("search " + term); };
    services.resultsWindowForSearch = [this]() -> reports::SearchResultsWindow* {
      // Recorded before the null decision, so the request is visible even when no window is handed
      // out.
      events_.push_back("results window");
      return haveResults_ ? &results_ : nullptr;
    };
    // The order matters: the search query is expected to list its range as KJV, then WEB.
    services.installedResourceIDs = [] { return std::vector<std::string>{"KJV", "WEB"}; };
    services.copy = [this] { events_.push_back("copy"); };
    menu_ = std::make_unique<ReportContextMenu>(std::move(services));
    // KJV is given before Parallel on purpose. The menu is expected to show Parallel first, which
    // proves that it groups the verbs instead of keeping the order given.
    wordLink_["bible"] = {"bible", "render", "", "Bible", {Verb("KJV", true), Verb("Parallel", false)}, {}};
  }

  // The menu for the command, validated through the menu object as the
  // window's chain does.
  std::string describe(const std::string& command) {
    // The entries are built here, so this has to run before contextMenu() is read.
    menu_->reloadContextMenu(VVestamarParameters(command));
    // Kept in a member rather than a local so that a test can call choose on the same menu after
    // describe returns. The target list is asked for through a lambda and holds only the menu
    // object.
    shown_ = std::make_unique<platform::ui::ContextMenu>(
        menu_->contextMenu(), [this] { return std::vector<platform::ui::MenuTarget*>{menu_.get()}; });
    shown_->validate();
    return platform::ui::ContextMenu::describe(shown_->menu());
  }
  // The titles of one reference's verb items, in order.
  std::vector<std::string> verbTitles(const std::string& command) {
    menu_->reloadContextMenu(VVestamarParameters(command));
    std::vector<std::string> titles;
    // Looks only at the last top-level entry, so the command must carry a reference: that entry is
    // then the submenu of the last one named. With several references the earlier ones would be
    // ignored.
    for (const platform::ui::MenuEntry& entry : menu_->contextMenu()->entries.back().submenu->entries) {
      if (entry.action == ReportContextMenu::kVerb) titles.push_back(entry.title);
      // The fixed items are skipped but their separators are not, so every expected list starts
      // with two "-" before the first verb.
      if (entry.separator) titles.push_back("-");
    }
    return titles;
  }

  FakeDataTypes dataTypes_;
  std::map<std::string, bridge::WordLinkDataType> wordLink_;
  std::vector<std::string> events_;
  RecordingAgent agent_;
  // Holds a pointer to agent_, which is declared earlier and therefore outlives it.
  vestamar::test::ResultsWindowDouble results_{&agent_};
  bool haveResults_ = true;
  // Declared after the members its services point into, and before shown_, whose target lambda
  // uses it. Destruction runs in reverse, so neither is left with dangling pointers.
  std::unique_ptr<ReportContextMenu> menu_;
  std::unique_ptr<platform::ui::ContextMenu> shown_;
};

TEST_F(ReportMenu, ItemsPerReference) {
  const std::string kBibleSubmenu =
      "  Execute WordLink\n"
      "  WordLink Options for Bible...\n"
      "  -\n"
      "  Speed Search All Resources\n"
      "  Search...\n"
      "  -\n"
      "  Open Parallel\n"
      "  -\n"
      "  Open KJV\n";
  const std::string kHead = "Copy\n-\nDisplay Information (disabled)\n";
  // Ends at "Search..." without a closing separator, because the fixture registers no verbs for
  // this type.
  const std::string kStrongsSubmenu =
      "  Execute WordLink\n"
      "  WordLink Options for Strong's Numbers...\n"
      "  -\n"
      "  Speed Search All Resources\n"
      "  Search...\n";
  struct Case {
    const char* command;
    std::string expected;
  } cases[] = {
      {"menu|source=window3", kHead},
      {"menu|ref=bible.1.1.1", kHead + "Selected Reference: Gen 1:1\n" + kBibleSubmenu},
      {"menu|ref=strongs+g.3056", kHead + "Selected Text: G3056\n" + kStrongsSubmenu},
      // "ref4" after a missing "ref3" is not read.
      {"menu|ref=bible.1.1.1|ref2=strongs+g.3056|ref4=bible.43.3.16",
       kHead + "Selected Reference: Gen 1:1\n" + kBibleSubmenu + "Selected Text: G3056\n" + kStrongsSubmenu},
      // Rich text renderings show as plain text; "text" is not "bible".
      {"menu|ref=text+en.grace", kHead +
                                     "Selected Text: grace\n  Execute WordLink\n  WordLink Options for Text...\n  -\n"
                                     "  Speed Search All Resources\n  Search...\n"},
  };
  // All rows run against one menu object, so an entry left over from the previous command would
  // appear in the next row's text.
  for (const Case& c : cases) EXPECT_EQ(c.expected, describe(c.command)) << c.command;
}

TEST_F(ReportMenu, VerbsChosenFromBothOrders) {
  bridge::WordLinkDataType many{"strongs", "", "", "Strong's Numbers", {}, {}};
  // Ten resource verbs exceed what the menu shows: R1 to R8 are expected, R9 and R10 are dropped.
  // G1 and G2 are added last yet expected first, and do not count towards the eight.
  for (int i = 1; i <= 10; ++i) many.defaultVerbs.push_back(Verb("R" + std::to_string(i), true));
  many.defaultVerbs.push_back(Verb("G1", false));
  many.defaultVerbs.push_back(Verb("G2", false));
  bridge::WordLinkDataType twice{"strongs", "", "", "Strong's Numbers", {}, {}};
  // R2 and G1 appear in both lists. The promoted R2 comes ahead of the default R1, and G1 is kept
  // once in its disabled promoted form. G2 is only a disabled default, so it disappears.
  twice.userPromotedVerbs = {Verb("R2", true), Verb("G1", false, false)};
  twice.defaultVerbs = {Verb("R1", true), Verb("R2", true), Verb("G1", false), Verb("G2", false, false)};
  struct Case {
    const char* name;
    bridge::WordLinkDataType type;
    std::vector<std::string> expected;
  } cases[] = {
      {"eight of ten resources, the others first",
       many,
       {"-", "-", "Open G1", "Open G2", "-", "Open R1", "Open R2", "Open R3", "Open R4", "Open R5", "Open R6",
        "Open R7", "Open R8"}},
      // The user's disabled verb stays; a disabled default one does not.
      {"each verb once, the user's first", twice, {"-", "-", "Open G1", "-", "Open R2", "Open R1"}},
  };
  for (const Case& c : cases) {
    // The key is the reference's own prefix, "strongs+g", not the usable name "strongs", because
    // the service looks up the text before the point.
    wordLink_["strongs+g"] = c.type;
    EXPECT_EQ(c.expected, verbTitles("menu|ref=strongs+g.3056")) << c.name;
  }
}

// The search text depends on the reference: a Bible passage is written with its type and quoted,
// several words are quoted, and a single word stands bare. "love of God" has only a "long"
// rendering in the fake, so its row also shows which style is used.
TEST_F(ReportMenu, EachActionsEffect) {
  struct Case {
    const char* path;
    std::vector<std::string> expected;
  } cases[] = {
      {"copy", {"copy"}},
      {"reference1/reference1.wordLink", {"run wordlink|ref=bible.43.3.16"}},
      {"reference1/reference1.options", {"preferences Vestamar Preference WordLink Toolbar Item / Bible"}},
      {"reference1/reference1.search", {"search Bible in \"John 3:16\""}},
      {"reference1/reference1.verb.KJV", {"run string wordlink|ref=bible.43.3.16|verb=KJV"}},
      {"reference2/reference2.search", {"search \"love of God\""}},
      {"reference3/reference3.search", {"search grace"}},
      {"reference1/reference1.searchAll", {"results window"}},
  };
  for (const Case& c : cases) {
    // Cleared before the menu is built, so the comparison also requires that building it records
    // no event.
    events_.clear();
    describe("menu|ref=bible.43.3.16|ref2=text+en.love of God|ref3=text+en.grace");
    EXPECT_TRUE(shown_->choose(c.path)) << c.path;
    EXPECT_EQ(c.expected, events_) << c.path;
  }
  // Display Information is answered by no one.
  EXPECT_FALSE(shown_->choose("displayInformation"));
}

TEST_F(ReportMenu, SearchAllRunsTheQueryInTheResultsWindow) {
  // Must exist before the action runs, or the logged query would be missed.
  vestamar::test::CapturedLog log(3);
  describe("menu|ref=bible.43.3.16");
  ASSERT_TRUE(shown_->choose("reference1/reference1.searchAll"));
  const std::string expected =
      "<qel-search-query><query type=\"vestamar\"><term type=\"reference\">bible.43.3.16</term></query>"
      "<range><resource resource-id=\"KJV\"/><resource resource-id=\"WEB\"/></range></qel-search-query>";
  // Comparing the whole vector checks the count too: exactly one query may be set.
  EXPECT_EQ(std::vector<std::string>{expected}, agent_.queries);
  EXPECT_EQ(1, agent_.starts);
  EXPECT_NE(std::string::npos,
            log.text().find("Report issuing query from performContextSelectedRefSearchAll: " + expected))
      << log.text();
}

TEST_F(ReportMenu, SearchAllWithoutAResultsWindowStartsNothing) {
  haveResults_ = false;
  describe("menu|ref=bible.43.3.16");
  // The choice still counts as handled when no window is available; only the search is left out.
  ASSERT_TRUE(shown_->choose("reference1/reference1.searchAll"));
  EXPECT_EQ(std::vector<std::string>{"results window"}, events_);
  EXPECT_TRUE(agent_.queries.empty());
  EXPECT_EQ(0, agent_.starts);
}

TEST(SearchAllQuery, TermsAndRangesParseAgain) {
  struct Case {
    const char* name;
    std::string reference;
    std::string usable;
    std::vector<std::string> ids;
    // Text types put the part after "+" into xml:lang and drop the prefix up to the first point,
    // so "text+el.λόγος.x" leaves "λόγος.x". Other types keep the full reference and are marked
    // type="reference".
    std::string term;   // the term element as written
    // An empty ID list still writes the element, as "<range/>". Quotes are escaped here because
    // the IDs are attribute values, while in the term's text they stay as they are.
    std::string range;  // the range element as written
  } cases[] = {
      {"a reference",
       "bible.43.3.16",
       "bible",
       {"KJV"},
       "<term type=\"reference\">bible.43.3.16</term>",
       "<range><resource resource-id=\"KJV\"/></range>"},
      {"a text: its language, the text after the first point",
       "text+el.λόγος.x",
       "text+el",
       {},
       "<term xml:lang=\"el\">λόγος.x</term>",
       "<range/>"},
      {"a text without language", "text.word", "text", {}, "<term>word</term>", "<range/>"},
      {"markup in the reference and the ID",
       "bible.1<2&\"3",
       "bible",
       {"A\"B<C"},
       "<term type=\"reference\">bible.1&lt;2&amp;\"3</term>",
       "<range><resource resource-id=\"A&quot;B&lt;C\"/></range>"},
      {"characters XML cannot hold",
       std::string("text+en.a\x01z"),
       "text+en",
       {std::string("I\x02")},
       "<term xml:lang=\"en\">a\xEF\xBF\xBDz</term>",
       "<range><resource resource-id=\"I&#xFFFD;\"/></range>"},
  };
  for (const Case& c : cases) {
    const XmlDom::XmlDocument document = SearchAllQuery(c.reference, c.usable, c.ids);
    const std::string xml = Text(document.GetDocumentElement().GetXml());
    EXPECT_EQ("<qel-search-query><query type=\"vestamar\">" + c.term + "</query>" + c.range + "</qel-search-query>",
              xml)
        << c.name;
    // Parsing the output again proves it well formed. XML 1.0 forbids characters such as U+0001
    // even as character references, so escaping alone would not do and U+FFFD is expected in their
    // place.
    const XmlDom::XmlDocument again = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
    ASSERT_FALSE(again.IsNull()) << c.name;
    EXPECT_EQ("qel-search-query", Text(again.GetDocumentElement().GetNodeName())) << c.name;
  }
}

}  // namespace report_context_menu_test
