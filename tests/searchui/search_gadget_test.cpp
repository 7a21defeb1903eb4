// The search gadget over fakes of the application delegate, the executor and
// the results windows: which window runs the search, and what its agent is
// given.
#include "searchui/search_gadget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "frontend/reports.h"
#include "frontend/results_window_double.h"
#include "frontend/searchui.h"
#include "frontend/window_controller.h"
#include "query_translation_fixture.h"

namespace search_gadget_test {

// A null XML string reads as empty text, so a value the query lacks adds nothing to the recorded
// line and chars() is not called on it.
std::string Chars(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

// Turns each call that matters into one line of an event list it shares with the test and the
// other windows, so the order of calls across windows can be compared. The list is held by
// reference and must outlive the agent. The name at the start of each line tells which window's
// agent was called.
class RecordingAgent final : public searchui::SearchAgent {
 public:
  explicit RecordingAgent(std::vector<std::string>& events, std::string name) : events_(events), name_(name) {}
  // Flattens the query to a single line that a case can spell out: the text "love" over KJV, given
  // to the agent "target", becomes: target query "love" [love] KJV.
  void setQuery(const XmlDom::XmlElement& query) override {
    // What the searcher reads of it: the typed text, the terms (with their
    // language) and the range.
    std::string seen = name_ + " query \"" + Chars(query.FindChildElement("original-query").GetRawText()) + "\"";
    XmlDom::XmlNodeList terms = query.SelectNodes("query//term");
    // NextNode answers a null node after the last match, which ends the loop; a query without
    // terms records no brackets.
    for (XmlDom::XmlNode node = terms.NextNode(); !node.IsNull(); node = terms.NextNode()) {
      const XmlDom::XmlElement term(node);
      seen += " [" + Chars(term.GetRawText());
      // The language may stand on the term or an element around it.
      const XmlDom::XmlNode tagged = term.SelectSingleNode("ancestor-or-self::*[@xml:lang][1]/@xml:lang");
      // The ancestor-or-self axis counts outwards from the term, so [1] takes the nearest element
      // that carries a language. Without one the node is null and the term is recorded bare, as
      // [light] and not with an "@" part as in [אור@he].
      const std::string language = tagged.IsNull() ? std::string() : Chars(tagged.GetNodeValue());
      if (!language.empty()) seen += "@" + language;
      seen += "]";
    }
    // The IDs are recorded in the order they stand in the range, which lets a case check how the
    // gadget sorted its targets.
    XmlDom::XmlNodeList resources = query.SelectNodes("range/resource");
    for (XmlDom::XmlNode node = resources.NextNode(); !node.IsNull(); node = resources.NextNode())
      seen += " " + Chars(XmlDom::XmlElement(node).GetAttribute("resource-id"));
    events_.push_back(seen);
  }
  void startSearch() override { events_.push_back(name_ + " start"); }
  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }

 private:
  std::vector<std::string>& events_;
  std::string name_;
};

// A window that is not a results window.
class ResourceWindow final : public frontend::WindowController {
 public:
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kResource; }
  void setWindowKey(const std::string&) override {}
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}

 private:
  std::string key_ = "resource";
};

// A results window whose reloads and searches are recorded under its key.
struct RecordedResults {
  // The key serves as the window's key and as the agent's name, so reloads and searches of one
  // window begin with the same word.
  RecordedResults(std::vector<std::string>& events, const std::string& key) : agent(events, key), window(&agent, key) {
    // The key is copied into the callback because the parameter may refer to a temporary that is
    // gone once the constructor returns; the event list outlives the callback and is taken by
    // reference.
    window.onReload = [&events, key] { events.push_back(key + " reload"); };
  }
  // Declared before the window, so that it is already constructed when the window's constructor
  // receives it and is destroyed after the window.
  RecordingAgent agent;
  vestamar::test::ResultsWindowDouble window;
};

// What the fake report command leaves in front: nothing, a results window, or a window of another
// kind.
enum class Front { kNone, kResults, kOther };

// One run of the gadget. The first target goes in through addSearchTarget and the others through
// addSearchTargets; `events` is the whole expected record in order, so an extra call fails a case
// as much as a lacking one.
struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> targets;
  bool searchTarget;  // a results window holds the search target
  Front front;        // what is in front after the report command
  std::vector<std::string> events;
};

class SearchGadget : public ::testing::TestWithParam<Case> {
 protected:
  vestamar::test::AliasDataTypes dataTypes_;
  // Built from dataTypes_ and therefore declared after it: members are destroyed in reverse order,
  // so the registration goes before the object it was given.
  frontend::Registration<bridge::DataTypeManager> registered_{dataTypes_};
};

// Both results windows write to the same event list, so a case shows which of them was used as
// well as what was asked of it.
TEST_P(SearchGadget, FindsTheWindowAndRunsTheQuery) {
  const Case& c = GetParam();
  std::vector<std::string> events;
  RecordedResults target(events, "target");
  RecordedResults opened(events, "opened");
  ResourceWindow resource;
  // Stays null until the report command runs, so a results window in front can only come from that
  // command.
  frontend::WindowController* front = nullptr;

  reports::ResultsWindowFinder finder;
  finder.searchTarget = [&]() -> frontend::WindowController* { return c.searchTarget ? &target.window : nullptr; };
  finder.frontWindowController = [&] { return front; };
  // Stands in for opening a report: it records the command and changes the front window before it
  // returns, as the gadget looks for the new window afterwards.
  finder.executeCommandString = [&](const std::string& command) {
    events.push_back("run " + command);
    if (c.front == Front::kResults) front = &opened.window;
    if (c.front == Front::kOther) front = &resource;
  };
  searchui::VSearchGadget gadget(finder);
  gadget.addSearchTarget(c.targets.empty() ? std::string() : c.targets.front());
  // The size check keeps begin() + 1 inside the list. For {"C", "a", "B"}, C is added singly and a
  // and B together, and all three must end up in one sorted range.
  if (c.targets.size() > 1) gadget.addSearchTargets({c.targets.begin() + 1, c.targets.end()});
  gadget.setSearchString(c.text);
  gadget.start();
  EXPECT_EQ(c.events, events);
}

// The record of asking for a new results window. It appears just in cases without a search target,
// and not even there when the text is empty.
const std::string kOpen = "run report|name=SearchResultsStandard";

// In the last case the reload is recorded although the text does not translate: the window is
// reloaded before the query is built, and only the query and the start are left out. The case
// names become part of the test names, so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchGadget,
    ::testing::Values(
        Case{"EmptyTextOpensNothing", "", {"KJV"}, false, Front::kResults, {}},
        Case{"TargetWindowReloadsAndSearches",
             "love",
             {"KJV"},
             true,
             Front::kResults,
             {"target reload", "target query \"love\" [love] KJV", "target start"}},
        Case{"WithoutTargetANewWindowSearches",
             "love",
             {"KJV"},
             false,
             Front::kResults,
             {kOpen, "opened query \"love\" [love] KJV", "opened start"}},
        Case{"FrontWindowNotResultsStartsNothing", "love", {"KJV"}, false, Front::kOther, {kOpen}},
        Case{"NoFrontWindowStartsNothing", "love", {"KJV"}, false, Front::kNone, {kOpen}},
        Case{"TargetsSortedIgnoringCase",
             "love",
             {"C", "a", "B"},
             true,
             Front::kNone,
             {"target reload", "target query \"love\" [love] a B C", "target start"}},
        // A question mark ending a longer term and every colon of the term
        // text become blanks; a lone question mark stays.
        Case{"QuestionMarksAndColons",
             "lov? AND ? AND \"a:b\"",
             {"KJV"},
             true,
             Front::kNone,
             {"target reload", "target query \"lov? AND ? AND \"a:b\"\" [lov ] [?] [a b] KJV", "target start"}},
        Case{"LanguageTaggedQueryReachesTheAgent",
             "{he}אור{/} AND light",
             {"WLC"},
             true,
             Front::kNone,
             {"target reload", "target query \"{he}אור{/} AND light\" [אור@he] [light] WLC", "target start"}},
        Case{"QuoteInAnIdIsKept",
             "love",
             {"VM:\"x\"", "KJV"},
             true,
             Front::kNone,
             {"target reload", "target query \"love\" [love] KJV VM:\"x\"", "target start"}},
        Case{"TextThatDoesNotTranslateStartsNothing", "love AND", {"KJV"}, true, Front::kNone, {"target reload"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace search_gadget_test
