// The home page over the fake toolkit and its fake web view, with fakes of
// its neighbours: a data type manager that knows a few passages, pericope
// sets answering a given list, search agents the test drives, the command
// executor, the link sets, the preferences and the news feeds. The window
// runs a recording page: every call the window makes into it is kept in
// `calls` as "Name|argument|argument".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bridge/script_windows.h"
#include "core/xml/xml_dom.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "platform/web/page_host.h"
#include "reports/home_page/home_page.h"
#include "reports/recording_page.h"
#include "support/temp_home.h"

namespace vestamar::test {

using platform::ScriptHostObject;
using platform::ScriptValue;

// Passages by what the user types; anything else does not parse.
class HomeDataTypes final : public bridge::DataTypeManager {
 public:
  // Only an exact match with a typed text in `kPassages` counts: "John 3:16" gives "bible.43.3.16"
  // with 100, while "john 3:16" comes back unchanged with 0. The two other arguments play no part.
  bridge::ReferenceParse parse(const std::string&, const std::string& input, const std::string&) override {
    for (const auto& [typed, reference] : kPassages)
      if (input == typed) return {reference, 100};
    return {input, 0};
  }
  // The reverse lookup in the same table, so a known passage survives a parse and a render
  // unchanged. A reference outside the table is returned as it came, not as an empty string.
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    for (const auto& [typed, known] : kPassages)
      if (known == reference) return typed;
    return reference;
  }
  // Answers 0 for whatever pair it gets, so a test cannot tell two passages apart through it.
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string&) override { return true; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }

  // One table serves both directions and is scanned from the front. A new pair needs a typed text
  // and a reference not yet listed, or the earlier pair answers for it.
  static inline const std::vector<std::pair<std::string, std::string>> kPassages = {
      {"John 3:16", "bible.43.3.16"}, {"Matthew 14:13-21", "bible.40.14.13-40.14.21"}};
};

// One section as the pericope sets answer it (`VPericope`).
class HomePericope final : public ScriptHostObject {
 public:
  HomePericope(std::string title, std::string reference) : title(std::move(title)), reference(std::move(reference)) {}
  // Both tables are function-local statics, built once and shared by the instances, so the
  // returned reference stays valid after the call. The getters cast `self` without a check and
  // rely on being reached through this class only.
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptProperty kProperties[] = {
        {"Title", [](ScriptHostObject& self) { return ScriptValue::string(static_cast<HomePericope&>(self).title); }},
        {"Reference",
         [](ScriptHostObject& self) { return ScriptValue::string(static_cast<HomePericope&>(self).reference); }},
        {"PericopeSetName", [](ScriptHostObject&) { return ScriptValue::string("Gospels"); }},
        {"PericopeSetIndex", [](ScriptHostObject&) { return ScriptValue::number(1); }},
    };
    static const platform::ScriptClass kClass{"HomePericope", {}, kProperties};
    return kClass;
  }
  std::string title;
  std::string reference;
};

// The list a page or window walks with `Count` and `Item`. It shares ownership of its sections, so
// one taken from it stays alive after the list is gone.
class HomePericopeList final : public ScriptHostObject {
 public:
  explicit HomePericopeList(std::vector<std::shared_ptr<HomePericope>> items) : items(std::move(items)) {}
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptMethod kMethods[] = {
        {"Item", 1,
         [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
           const auto& items = static_cast<HomePericopeList&>(self).items;
           // Script numbers arrive as doubles and the index starts at zero: with two sections, 0
           // and 1 give a section and 2 gives null.
           const auto index = static_cast<std::size_t>(arguments[0].asNumber());
           return index < items.size() ? ScriptValue::hostObject(items[index]) : ScriptValue::null();
         }},
    };
    static const platform::ScriptProperty kProperties[] = {
        {"Count",
         [](ScriptHostObject& self) {
           return ScriptValue::number(static_cast<double>(static_cast<HomePericopeList&>(self).items.size()));
         }},
    };
    static const platform::ScriptClass kClass{"HomePericopeList", kMethods, kProperties};
    return kClass;
  }
  std::vector<std::shared_ptr<HomePericope>> items;
};

// Answers `sections` to either question and records which was asked.
class HomePericopeSets final : public bridge::PericopeSets {
 public:
  std::shared_ptr<ScriptHostObject> matchTitleInAllSets(const std::string& title, std::int32_t maxResults,
                                                        std::int32_t minimumScore, const std::string& type) override {
    // The question is noted before the answer, with its fields in argument order. A title search
    // for "Feeding" with 10, 50 and type "x" is kept as "title|Feeding|10|50|x".
    asked.push_back("title|" + title + "|" + std::to_string(maxResults) + "|" + std::to_string(minimumScore) + "|" +
                    type);
    return list();
  }
  std::shared_ptr<ScriptHostObject> findReferenceInAllSets(const std::string& reference, std::int32_t maxResults,
                                                           const std::string& type) override {
    // A reference question has no minimum score, so its record holds four fields where a title
    // question holds five.
    asked.push_back("reference|" + reference + "|" + std::to_string(maxResults) + "|" + type);
    return list();
  }
  // Builds new objects from `sections` at each call. Changing `sections` later affects the next
  // answer but not a list already handed out.
  std::shared_ptr<ScriptHostObject> list() {
    std::vector<std::shared_ptr<HomePericope>> items;
    for (const auto& [title, reference] : sections) items.push_back(std::make_shared<HomePericope>(title, reference));
    return std::make_shared<HomePericopeList>(std::move(items));
  }
  // Pairs of title and reference, in the order the list will show them. Left empty, both questions
  // get a list whose `Count` is 0, not a null.
  std::vector<std::pair<std::string, std::string>> sections;
  std::vector<std::string> asked;
};

// A search the test drives: results per resource as (article, title).
class HomeAgent final : public searchui::SearchAgent {
 public:
  // Keeps the query as text, so a test can compare it without holding on to the caller's element.
  // A null serialisation is kept as an empty string.
  void setQuery(const XmlDom::XmlElement& query) override {
    XmlDom::XmlString xml = query.GetXml();
    queryXml = xml.IsNull() ? std::string() : xml.chars();
  }
  // Only counts and changes the status. No results are announced from here; the test fills `found`
  // and calls `delegate` itself when the search should progress.
  void startSearch() override {
    ++started;
    status_ = 2;
  }
  void stopSearch() override {
    // A stop counts only in status 2 or 3. After one start, the first stop sets 4 and makes
    // `stopped` 1; a second stop changes nothing, nor does a stop before any start.
    if (status_ != 2 && status_ != 3) return;
    ++stopped;
    status_ = 4;
  }
  std::int32_t status() const override { return status_; }
  void setDelegate(searchui::SearchAgentDelegate* d) override { delegate = d; }
  // Stays 0 even when `found` has entries, so code that reads the total does not see them.
  std::int64_t totalResultCount() const override { return 0; }
  // Reads which resource is wanted from the `results` child of `shape`, then builds and parses a
  // small document with that resource's entries in their stored order.
  XmlDom::XmlElement results(const XmlDom::XmlElement& shape) override {
    XmlDom::XmlElement asked = shape.SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>("results"));
    XmlDom::XmlString id = asked.GetAttribute(reinterpret_cast<const XmlDom::XChar*>("resource"));
    const std::string resource = id.IsNull() ? std::string() : id.chars();
    std::string xml = "<qel-search-results><results resource='" + resource + "'>";
    // Indexing adds an empty entry for an unknown resource, which yields a `results` element
    // without children. Articles and titles are inserted as they are, so a test must supply text
    // that is already valid inside XML.
    for (const auto& [article, title] : found[resource])
      xml += "<result article='" + article + "'><title>" + title + "</title></result>";
    xml += "</results></qel-search-results>";
    // The document is stored in the agent, so it outlives this call along with the element
    // returned from it.
    documents.push_back(XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0));
    return documents.back().GetDocumentElement();
  }
  std::string getTermColor(const std::string&) override { return "#000000"; }

  // 0 until the first start, 2 after a start and 4 after a counted stop. No method here sets 3, so
  // a test that wants it assigns it directly.
  std::int32_t status_ = 0;
  int started = 0;
  int stopped = 0;
  std::string queryXml;
  // Not owned. It is set either by `setDelegate` or directly when the world makes the agent, and
  // must be valid whenever a test calls through it.
  searchui::SearchAgentDelegate* delegate = nullptr;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> found;
  std::vector<XmlDom::XmlDocument> documents;
};

// Feed 0 reads the `first` strings and any other number reads the `second` ones, for the news and
// the latest news alike.
class HomeNews final : public shell::NewsFeeds {
 public:
  std::string news(int feed) override { return feed == 0 ? first : second; }
  std::string latestNews(int feed) override { return feed == 0 ? firstLatest : secondLatest; }
  void removeLatestNewsItem(const std::string& identifier) override {
    removed.push_back(identifier);
    // Clears the first feed's latest news whatever the identifier is; the second feed's stays. The
    // identifier itself can be checked in `removed`.
    firstLatest.clear();
  }
  std::string first, second, firstLatest, secondLatest;
  std::vector<std::string> removed;
};

// A page that records every call of the window, as "Name|arg|arg".
inline constexpr char kHomeRecordingPage[] = R"(
var calls = [];
var option = 'passage';
function record(name, args) {
  calls.push([name].concat(Array.prototype.slice.call(args).map(String)).join('|'));
}
function HidePreferredBibleSelector() { record('HidePreferredBibleSelector', arguments); }
function GetActivePassageStudyOption() { return option; }
function SetPassageStudyTextField() { record('SetPassageStudyTextField', arguments); }
function TopicSearchResultsFound() { record('TopicSearchResultsFound', arguments); }
function AddTopicSearchResult() { record('AddTopicSearchResult', arguments); }
function OnClearTopicResults() { record('OnClearTopicResults', arguments); }
function PericopeSearchResultsFoundBegin() { record('PericopeSearchResultsFoundBegin', arguments); }
function AddPericopeSearchResult() { record('AddPericopeSearchResult', arguments); }
function PericopeSearchResultsFoundFinished() { record('PericopeSearchResultsFoundFinished', arguments); }
var Kit = { setMarkup: function () { record('setMarkup', arguments); return true; } };
)";

using RecordedHomePage = RecordingPage<reports::VHomePage, kHomeRecordingPage>;

// Holds the fakes and opens home page windows wired to them. The service callbacks capture `this`,
// so the world must stay in place and outlive the windows it opens. A test sets the fields, opens
// a window, acts on it, then compares the recorded lists.
class HomePageWorld {
 public:
  using Home = reports::VHomePage;

  std::shared_ptr<RecordedHomePage> open() {
    reports::ReportServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = &notifications;
    services.executeCommandString = [this](const std::string& command) { commands.push_back(command); };
    services.setBookmark = [this](int tag, const std::string& title, const std::string& command) {
      // Bookmarks and favourites share one list, so a test also sees their order relative to each
      // other. Tag 2 is kept as "bookmark 2|title|command".
      places.push_back("bookmark " + std::to_string(tag) + "|" + title + "|" + command);
    };
    services.addFavorite = [this](const std::string& title, const std::string& command) {
      places.push_back("favourite|" + title + "|" + command);
    };
    // These callbacks read the world's fields when called, not when the window opens, so a test
    // may change `preferred`, `installed` or `withNews` while a window is open.
    reports::HomePageServices home;
    home.defaults = &defaults;
    home.dataTypes = [this] { return &types; };
    home.pericopeSets = [this] { return &pericopes; };
    home.preferredBible = [this] { return preferred; };
    // Derived from `installed`, so it cannot disagree with the list `installedResources` gives.
    home.isInstalled = [this](const std::string& id) {
      for (const auto& resource : installed)
        if (resource.id == id) return true;
      return false;
    };
    home.installedResources = [this] { return installed; };
    home.resourceTitle = [](const std::string& id) { return "Title of " + id; };
    // Each agent is also kept in `agents`, in order of creation, so a test can drive it and still
    // read its counts after the window lets go of it.
    home.makeSearchAgent = [this](searchui::SearchAgentDelegate* delegate) {
      auto agent = std::make_shared<HomeAgent>();
      agent->delegate = delegate;
      agents.push_back(agent);
      return agent;
    };
    // One agent belonging to the world, lent by plain pointer; it does not appear in `agents`.
    home.libraryResultsAgent = [this]() -> searchui::SearchAgent* { return &libraryAgent; };
    home.linkIntoSetA = [this](const std::string& commentary, const std::string& bible) {
      links.push_back(commentary + "|" + bible);
    };
    home.openPreferences = [this](const std::string& pane) { panes.push_back(pane); };
    home.newsFeeds = [this]() -> shell::NewsFeeds* { return withNews ? &news : nullptr; };
    auto window = std::make_shared<RecordedHomePage>(
        services, home, std::make_shared<bridge::VReport>(Home::kReportName, Home::kPagePath),
        shell::VVestamarParameters("report|name=HomePageWYQ"), 2);
    // The count goes up first, so the keys run "home1", "home2" and no two windows of one world
    // share a key.
    window->setWindowKey("home" + std::to_string(++windows));
    window->loadPage();
    opened.push_back(window);
    return window;
  }
  // What the window told the page, in order.
  std::vector<std::string> calls(Home& window) {
    // The calls cross as one string joined by line breaks and are split again below. An argument
    // that itself contains a line break therefore shows up as two entries.
    const platform::ScriptResult answer = window.webView()->scriptEngine()->evaluate("calls.join('\\n')", "t.js");
    std::vector<std::string> lines;
    // A failed script or an answer that is no text gives an empty list, the same as a page that
    // was told nothing.
    if (answer.failed() || !answer.value().isString()) return lines;
    const std::string& text = answer.value().asString();
    std::size_t start = 0;
    // For "A|x\nB" the first pass takes "A|x" and the second finds no further break, takes "B" and
    // ends. Empty text yields no entry at all.
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }
  // Replaces the page's array, so the next `calls` shows only what came after this point.
  void forgetCalls(Home& window) { window.webView()->scriptEngine()->evaluate("calls = [];", "t.js"); }
  platform::ScriptResult run(Home& window, const std::string& script) {
    return window.webView()->scriptEngine()->evaluate(script, "t.js");
  }
  // Nothing here calls this on destruction; a test does so itself. Windows already closed are
  // skipped, so it may follow a test that closed its own.
  void closeAll() {
    for (auto& window : opened)
      if (window->window() != nullptr && !window->window()->isClosed()) window->window()->close();
    opened.clear();
    // One turn of the loop after the references are dropped lets work queued by closing run while
    // the fakes still exist.
    toolkit.fakeLoop().turn();
  }

  // Must stay ahead of `defaults`, whose initialiser takes its path from here; members are built
  // in declaration order.
  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter notifications;
  HomeDataTypes types;
  HomePericopeSets pericopes;
  HomeAgent libraryAgent;
  HomeNews news;
  bool withNews = false;
  std::optional<std::string> preferred = std::string("SAMPLE:KJV");
  std::vector<reports::HomePageResource> installed;
  std::vector<std::shared_ptr<HomeAgent>> agents;
  std::vector<std::string> commands;
  std::vector<std::string> places;
  std::vector<std::string> links;
  std::vector<std::string> panes;
  // Declared after the fakes, so on destruction these references go before the toolkit and
  // services the windows point to.
  std::vector<std::shared_ptr<RecordedHomePage>> opened;
  int windows = 0;
};

}  // namespace vestamar::test
