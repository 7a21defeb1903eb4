// What the browser tests share: the collections tests' catalogue, its
// records with sort titles of their own, open resource windows that page, a
// recording command executor, WordLink's data types, a data type manager that
// reads a few references, and scripted agents that answer each resource from
// a table.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collections_fixture.h"
#include "core/xml/xml_dom.h"
#include "frontend/bridge.h"
#include "frontend/command_parameters.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "frontend/reswindow.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "reswindow/search_windows_fake.h"
#include "searchui/browsers/browser_parts.h"
#include "searchui/collections/collections.h"
#include "support/temp_home.h"

namespace browsers_testing {

// A resource window that only knows its reference.
class PagingWindow final : public reswindow::ResourceController {
 public:
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kResource; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}
  void setResourceType(int) override {}
  void setResourceID(const std::string&) override {}
  void loadUI() override {}
  void setResourceFilePath(const std::string&) override {}
  void setResourceTitle(const std::string&) override {}
  void setupResource() override {}
  const std::string& resourceID() const override { return id_; }
  // The link set is the same string as the resource ID, so both read SAMPLE:KJV.
  const std::string& linkSet() const override { return id_; }
  bool isReferenceTarget() const override { return true; }
  void reloadContentsPane() override {}
  // The navigation calls all report failure and leave the reference as it is. Moving the window in
  // a test means assigning the reference field.
  bool goToReference(const std::string&, const std::string&, const std::string&) override { return false; }
  bool goToPosition(const std::string&, const std::string&) override { return false; }
  bool goToSearchArticle(const std::string&, const std::string&, const std::string&) override { return false; }
  bool goToRelative(int, const std::string&, const std::string&) override { return false; }
  std::optional<std::string> referenceForCurrentPosition() override { return reference; }
  void showSubstituteView(const std::string&, const shell::VVestamarParameters&, bool) override {}
  void setStatusTextValue(const std::string&) override {}
  void showVisualCue(const std::string&, platform::ViewPoint) override {}

  // Empty until a test sets it, and then returned unchanged as the current position.
  std::optional<std::string> reference;

 private:
  std::string key_;
  std::string id_ = "SAMPLE:KJV";
};

// The list of open IDs and the map of windows are independent: neither is derived from the other,
// so a test that needs both must fill both. The map holds plain pointers and owns nothing, so the
// windows must stay alive as long as they can be looked up.
class OpenWindows final : public reswindow_testing::FakeAppController {
 public:
  std::vector<std::string> listOfOpenResourceIDs() override { return open; }
  // Uses find rather than the index operator, so an unknown key gives null and adds no entry to
  // the map.
  reswindow::ResourceController* resourceControllerForName(const std::string& key) override {
    const auto found = windows.find(key);
    return found == windows.end() ? nullptr : found->second;
  }
  std::vector<std::string> open;
  std::map<std::string, reswindow::ResourceController*> windows;
};

// Records commands instead of carrying them out, and reports success for each one. Tests read the
// list afterwards, for instance through JumpOf.
class Executor final : public shell::CommandExecutor {
 public:
  bool executeCommand(const shell::VVestamarParameters& command) override {
    commands.push_back(command);
    return true;
  }
  bool executeCommandString(std::string_view command) override {
    // The text is turned into parameters in place, so commands sent as strings and as objects end
    // up in one list in order of arrival.
    commands.emplace_back(command);
    return true;
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }
  std::vector<shell::VVestamarParameters> commands;
};

// Only sortedDataTypes has something to offer here; the lookups answer nothing and the default
// Bible cannot be set.
class WordLink final : public bridge::WordLinkHandler {
 public:
  std::optional<bridge::WordLinkDataType> dataTypeForReference(const std::string&) override { return std::nullopt; }
  std::optional<std::string> getExecuteCommandForReference(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::vector<shell::VVestamarParameters> wordLink(const std::string&, const shell::VVestamarParameters&, int,
                                                   const std::vector<std::string>&,
                                                   const std::shared_ptr<shell::JobCallback>&) override {
    return {};
  }
  // The order is the one written below, not alphabetical by title: Bible comes first and English
  // Text last. Tests that pick a type by its position depend on it.
  std::vector<bridge::WordLinkDataType> sortedDataTypes() override {
    std::vector<bridge::WordLinkDataType> types;
    for (const auto& [name, title] : std::vector<std::pair<std::string, std::string>>{{"bible", "Bible"},
                                                                                      {"strongs+g", "Strong's Greek"},
                                                                                      {"text+he", "Hebrew Text"},
                                                                                      {"text+en", "English Text"}}) {
      bridge::WordLinkDataType type;
      type.name = name;
      type.title = title;
      types.push_back(type);
    }
    return types;
  }
  std::optional<std::string> defaultBibleResourceID() override { return std::nullopt; }
  void setDefaultBibleResourceID(const std::string&) override {}
};

// Reads "John 3:16" and "John 4:1" as Bible references, "G25" as Strong's
// Greek, and any text as a text data type's reference; renders them back.
class DataTypes final : public bridge::DataTypeManager {
 public:
  // The second value is 100 for input that was understood and 0 otherwise. For example, "G25" as
  // strongs+g gives strongs+g.25 with 100, while "John 5:1" as bible is not in the table and comes
  // back unchanged with 0.
  bridge::ReferenceParse parse(const std::string& type, const std::string& input, const std::string&) override {
    static const std::map<std::string, std::string> kBible = {{"John 3:16", "bible.64.3.16"},
                                                              {"John 4:1", "bible.64.4.1"}};
    if (type == "bible" && kBible.contains(input)) return {kBible.at(input), 100};
    if (type == "strongs+g" && input == "G25") return {"strongs+g.25", 100};
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // With type text+en, the input "love" becomes text+en.love.
    if (type.rfind("text", 0) == 0) return {type + "." + input, 100};
    return {input, 0};
  }
  // Looks up the fixed references first, then handles text types; a reference that is neither
  // gives an empty string. John 3:16 is the one entry rendered with markup, so tests can see how a
  // browser treats it.
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    static const std::map<std::string, std::string> kShown = {
        {"bible.64.3.16", "<b>John 3:16</b>"}, {"bible.64.4.1", "John 4:1"}, {"strongs+g.25", "G25"}};
    if (kShown.contains(reference)) return kShown.at(reference);
    if (reference.rfind("text", 0) != 0) return {};
    // Rich text: markup characters of the text come escaped.
    std::string rich;
    // Cuts at the first dot only, so later dots stay in the text: text+en.a.b renders as a.b.
    for (const char c : reference.substr(reference.find('.') + 1))
      rich += c == '&' ? std::string("&amp;") : std::string(1, c);
    return rich;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string&) override { return true; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
};

// An agent whose answers come from the test: the result elements of each
// resource (XML text of "result" elements) and its topics.
class ScriptedAgent final : public searchui::SearchAgent {
 public:
  // A null root clears the stored query; otherwise its XML is kept as text, which RangeOf and
  // QueryValue can parse.
  void setQuery(const XmlDom::XmlElement& root) override { query = root.IsNull() ? "" : root.GetXml().chars(); }
  void startSearch() override {
    // Counts each call, even one made while a search is already running.
    ++starts;
    running = true;
  }
  void stopSearch() override {
    // Counts only stops that end a running search. Calling this twice in a row adds one, and
    // calling it after complete() adds none.
    if (running) ++stops;
    running = false;
  }
  // Gives 2 while running and 4 otherwise, which includes the time before the first start.
  std::int32_t status() const override { return running ? 2 : 4; }
  void setDelegate(searchui::SearchAgentDelegate* value) override { delegate = value; }
  std::int64_t totalResultCount() const override { return 0; }
  std::vector<std::string> topicResultsForResourceID(const std::string& resourceID) override {
    // The index operator adds an empty entry for a resource the test did not list, so the result
    // is an empty list rather than an error. Only this agent's copy of the table changes.
    return topics[resourceID];
  }
  // The shape's results child names the resource, and that resource's answer is wrapped in a fresh
  // document. A resource without an answer gives an empty results element.
  XmlDom::XmlElement results(const XmlDom::XmlElement& shape) override {
    const XmlDom::XmlElement results = shape.FindChildElement("results");
    const std::string resource = results.IsNull() ? "" : results.GetAttribute("resource").chars();
    // The answer is inserted as it stands, so it must be well-formed XML, such as two result
    // elements side by side.
    std::string xml = "<qel-search-results><results>" + answers[resource] + "</results></qel-search-results>";
    // Kept in a member so the document outlives this call, since the caller receives an element of
    // it. The next call replaces the document.
    document_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
    return document_.GetDocumentElement();
  }
  std::string getTermColor(const std::string&) override { return "#000000"; }

  // The agent's reports, as the real one sends them.
  void report(const std::string& resourceID) {
    // The three counts are 1 whatever the answer table holds, and the running state is not
    // checked. Without a delegate nothing happens.
    if (delegate != nullptr) delegate->searchAgentResultsForResource(*this, resourceID, 1, 1, 1);
  }
  void complete() {
    // Cleared before the delegate is told, so status() already gives 4 inside the callback. A
    // delegate that starts a new search there also keeps it running, because nothing resets the
    // flag afterwards.
    running = false;
    if (delegate != nullptr) delegate->searchAgentComplete(*this);
  }

  std::string query;
  int starts = 0;
  int stops = 0;
  bool running = false;
  searchui::SearchAgentDelegate* delegate = nullptr;
  // Keyed by resource ID and filled from the fixture when the agent is made. Later changes to the
  // fixture's table do not reach it; a test can edit this one directly.
  std::map<std::string, std::string> answers;
  std::map<std::string, std::vector<std::string>> topics;

 private:
  XmlDom::XmlDocument document_;
};

// The "resource-id" attributes of a query's range, in order.
std::vector<std::string> RangeOf(const std::string& queryXml);
// The attribute of the query's first element that the XPath finds; nothing
// when there is none.
std::optional<std::string> QueryValue(const std::string& queryXml, const char* xpath);

// Member order matters here. Each registration is declared after the object it refers to, so it is
// built later and destroyed earlier, and no registration outlives its object.
class BrowsersFixture {
 public:
  BrowsersFixture();
  ~BrowsersFixture();

  searchui::BrowserServices services();
  // The agents made so far, oldest first.
  ScriptedAgent& lastAgent() { return *agents.back(); }
  // The answers every new agent gives.
  std::map<std::string, std::string> answers;
  std::map<std::string, std::vector<std::string>> topics;

  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::NotificationCenter center;
  // Needs home declared above it, because the path is taken from home.root() during
  // initialisation.
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  collections_testing::FakeCatalogue catalogue;
  frontend::Registration<shell::ResourceManager> catalogueRegistered{catalogue};
  OpenWindows windows;
  frontend::Registration<shell::AppController> windowsRegistered{windows};
  Executor executor;
  frontend::Registration<shell::CommandExecutor> executorRegistered{executor};
  WordLink wordLink;
  frontend::Registration<bridge::WordLinkHandler> wordLinkRegistered{wordLink};
  DataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered{dataTypes};
  // Held by pointer so that it can be created in the constructor body, after the catalogue has its
  // entries.
  std::unique_ptr<searchui::VCollections> collections;
  // Declared after the collections so that it is destroyed before them.
  std::unique_ptr<frontend::Registration<searchui::Collections>> collectionsRegistered;
  // Shares ownership with the browser, so a test can still inspect an agent the browser has
  // dropped. It is empty until makeAgent runs, and lastAgent() must not be called before then.
  std::vector<std::shared_ptr<ScriptedAgent>> agents;
};

// A row's jump as the executor got it: "res art hit".
std::string JumpOf(const shell::VVestamarParameters& command);

}  // namespace browsers_testing
