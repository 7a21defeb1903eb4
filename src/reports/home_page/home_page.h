// VHomePage: the window the program starts on ("Vestamar"). Its page
// (HomePage/HomePage.html) folds four sections and drives everything through
// one root, `window.HomePage`: passage, word and topic study, the topic
// search in the library, the pericope look-up, the preferred Bible, web
// links, news items and commands. The page gets no `external`, no
// `Application` and no ActiveXObject: it holds no more than it needs.
//
//   auto page = std::make_shared<VHomePage>(services, homeServices, report, parameters, 2);
//   page->loadPage();
//
// Calls into the page go by name, their arguments values (never spliced
// script): HidePreferredBibleSelector, GetActivePassageStudyOption,
// SetPassageStudyTextField, TopicSearchResultsFound, AddTopicSearchResult,
// OnClearTopicResults, PericopeSearchResultsFoundBegin,
// AddPericopeSearchResult, PericopeSearchResultsFoundFinished, and the kit's
// Kit.setMarkup for the news. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/searchui.h"
#include "reports/html_window_controller.h"

namespace bridge {
class DataTypeManager;
class PericopeSets;
}  // namespace bridge
namespace platform {
class UserDefaults;
}
namespace shell {
class NewsFeeds;
}

namespace reports {

// An installed resource as the topic study picks its dictionaries.
struct HomePageResource {
  std::string id;
  std::vector<std::string> subjects;  // display texts
};

// What the home page asks beyond a report window's neighbours. Empty
// functions answer nothing.
struct HomePageServices {
  // Where the switches and the last passage option are kept (written).
  platform::UserDefaults* defaults = nullptr;
  std::function<bridge::DataTypeManager*()> dataTypes;
  std::function<bridge::PericopeSets*()> pericopeSets;
  // WordLink's preferred Bible.
  std::function<std::optional<std::string>()> preferredBible;
  std::function<bool(const std::string& resourceID)> isInstalled;
  std::function<std::vector<HomePageResource>()> installedResources;
  std::function<std::string(const std::string& resourceID)> resourceTitle;
  std::function<std::shared_ptr<searchui::SearchAgent>(searchui::SearchAgentDelegate* delegate)> makeSearchAgent;
  // The agent of the results window a library-wide search runs in (the
  // search target made ready, else a new standard results report); null
  // when there is none.
  std::function<searchui::SearchAgent*()> libraryResultsAgent;
  // Joins the open windows of both resources to link set A, the
  // commentary first; nothing unless both are open.
  std::function<void(const std::string& commentary, const std::string& bible)> linkIntoSetA;
  std::function<void(const std::string& pane)> openPreferences;
  std::function<shell::NewsFeeds*()> newsFeeds;
};

class VHomePage : public VHTMLWindowController, public searchui::SearchAgentDelegate {
 public:
  static constexpr const char* kReportName = "HomePageWYQ";
  static constexpr const char* kPagePath = "HomePage/HomePage.html";
  static constexpr const char* kCaption = "Vestamar";
  // Its own window id: tools that look for a report's window by id never
  // take the home page, open beside it from the start, for it.
  static constexpr const char* kHomeWindowId = "homePageWindow";
  static constexpr const char* kFacility = "HomePage";
  static constexpr const char* kLinkCommand = "dialog-bar|name=HomePage";
  static constexpr const char* kFallbackBible = "HVR:1.0.710";
  static constexpr const char* kDictionarySubject = "Bible--Dictionaries";
  static constexpr const char* kPassageOptionKey = "HomePagePassageStudySelection";
  static constexpr const char* kNoNews = "<div style='margin-top: 16px'>No news items available.</div>";
  static constexpr const char* kGeneralPane = "Vestamar Preference General Toolbar Item";
  static constexpr int kMaxPericopeEntries = 10;

  // A folding section: its element and its user default.
  struct Section {
    const char* id;
    const char* key;
  };
  static const std::vector<Section>& Sections();
  static const std::vector<std::string>& TopicalResources();
  static const std::vector<std::string>& ExcludedDictionaries();
  // The news insertion points, in the order of the feeds' markup.
  static const std::vector<std::string>& NewsInsertionPoints();
  // The defaults a new user starts with.
  static void RegisterDefaults(platform::UserDefaults& defaults);

  VHomePage(ReportServices services, HomePageServices home, std::shared_ptr<bridge::Report> report,
            shell::VVestamarParameters parameters, int windowType);
  ~VHomePage() override;

  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kHomePage; }
  bool isLoaded() const { return isLoaded_; }
  bool isPreferredBibleSelectionSectionHidden() const { return selectorHidden_; }
  searchui::SearchAgent* topicSearchAgent() const { return topicAgent_.get(); }

  // --- The base's overrides ---
  frontend::WorkspaceProperties getWorkspaceProperties() const override;
  void setAsBookmark(int tag) override;
  void addToFavorites() override;
  bool validateMenuItem(platform::ui::MenuEntry& item) const override;
  void windowWillClose() override;

  // --- `window.HomePage` ---
  bool getToggleState(const std::string& sectionID) const;
  void setToggle(const std::string& sectionID, const std::string& displayState);
  void hideLatestNewsItem(const std::string& itemID);
  void openURLInBrowser(const std::string& address);
  void executePassageStudy(const std::string& passage);
  std::string getLastPassageStudyOption() const;
  void executeWordStudy(const std::string& word);
  void executeTopicStudy(const std::string& topic);
  void executeCommand(const std::string& command);
  std::string getPreferredBible() const;
  void selectPreferredBible();
  void lookUpPericopes(const std::string& text);
  std::string renderReference(const std::string& text) const;
  void searchTopicInLibrary(const std::string& topic);
  void stopTopicSearch();

  // --- Neighbours ---
  void insertNewsFeeds();
  void preferredBibleSelectionMade();

  // --- The topic agent's delegate ---
  void searchAgentResultsForResource(searchui::SearchAgent& agent, const std::string& resourceID, std::int32_t count,
                                     std::int32_t hitCount, std::int32_t totalHits) override;
  void searchAgentComplete(searchui::SearchAgent& agent) override;

  // The query document of a topic search in the library, built as a tree:
  // the topic stays text whatever it holds.
  static std::string LibraryTopicQuery(const std::string& topic, std::vector<std::string> resourceIDs);
  // The query of the topic study over the resources, built the same way.
  static std::string TopicStudyQuery(const std::string& topic, const std::vector<std::string>& resourceIDs);

 protected:
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override;

 private:
  class Script;
  void pageLoaded();
  void log(int level, const std::string& text) const;
  void run(const std::string& command);
  std::optional<std::string> preferredBible() const;
  bool installed(const std::string& resourceID) const;
  bridge::DataTypeManager* dataTypes() const;
  std::vector<std::string> topicStudyResources() const;
  void dropTopicAgent();

  HomePageServices home_;
  bool isLoaded_ = false;
  bool selectorHidden_ = false;
  std::shared_ptr<searchui::SearchAgent> topicAgent_;
  bool topicsFound_ = false;
  std::shared_ptr<Script> script_;
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace reports
