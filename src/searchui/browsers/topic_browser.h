// The topic browser (`VTopicBrowserController`): a floating panel that lists
// the topics beginning with the typed text across a chosen set of resources
// (a term-list search of their topic indexes, topics differing only in
// letter case merged), then the articles on the chosen topic. Resources that
// report the chosen topic while its article search runs are queued and
// searched once it completes. Choosing an article jumps to it. Main thread
// only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "searchui/browsers/browser_parts.h"

namespace searchui {

inline constexpr char kTopicBrowserKeepOpen[] = "TopicBrowserKeepOpen";
inline constexpr char kTopicBrowserCollection[] = "TopicBrowserCollection";
inline constexpr char kTopicBrowserAutosaveName[] = "TopicBrowserScreenAutosave";

class VTopicBrowserController final : public BrowserWindow, private SearchAgentDelegate {
 public:
  explicit VTopicBrowserController(BrowserServices services);
  ~VTopicBrowserController() override;
  VTopicBrowserController(const VTopicBrowserController&) = delete;
  VTopicBrowserController& operator=(const VTopicBrowserController&) = delete;

  // Registers "TopicBrowserKeepOpen" = YES.
  static void registerDefaults(platform::UserDefaults& defaults);

  void openTopicBrowserWindow();
  void setReferenceString(const std::string& text);
  void setCurrentSelectedCollection(const std::string& collection) { currentSelectedCollection_ = collection; }
  const std::string& currentSelectedCollection() const { return currentSelectedCollection_; }
  const std::vector<std::string>& topicResults() const { return topicResults_; }
  const std::vector<BrowserRow>& articleResults() const { return articleResults_; }
  // The resources that reported the topic (lower-cased), in report order.
  std::vector<std::string> resourcesForTopic(const std::string& topic) const;
  const std::vector<std::string>& queuedArticleSearches() const { return queuedArticleSearches_; }
  bool isSearchingTopics() const { return topicSearchAgent_ != nullptr; }
  bool isSearchingArticles() const { return articleSearchAgent_ != nullptr; }

  // The controls' actions.
  void collectionSelected();
  void searchFieldAction() { initiateTopicSearch(); }
  void startSearch() { initiateTopicSearch(); }
  void stopTopicSearch();
  void stopArticleSearch();
  void keepOpenToggled();
  void openTopicBrowserHelp();
  void topicCellClicked();
  void articleCellClicked();
  void populateCollectionPopup();
  std::vector<std::string> resourceIDsInCollection();
  void initiateTopicSearch();
  void triggerQueuedArticleSearch();

  // WindowController.
  platform::ui::Window* window() override { return panel_.get(); }
  void makeWindowKeyAndOrderFront() override { openTopicBrowserWindow(); }

 private:
  const platform::ui::Window& panelWindow() const override { return *panel_; }
  platform::ui::Window& panelWindow() override { return *panel_; }
  void searchAgentProgress(SearchAgent& agent, double fraction) override;
  void searchAgentResultsForResource(SearchAgent& agent, const std::string& resourceID, std::int32_t count,
                                     std::int32_t hitCount, std::int32_t totalHits) override;
  void searchAgentComplete(SearchAgent& agent) override;
  void topicsReported(SearchAgent& agent, const std::string& resourceID);
  void articlesReported(SearchAgent& agent, const std::string& resourceID);
  void runArticleSearch(const std::string& topic, std::vector<std::string> resourceIDs);
  void clearArticles();
  void clearTopics();
  void forgetChosenTopic();
  std::optional<std::string> selectedTopic() const;
  platform::ui::TableView* topics() const;
  platform::ui::TableView* articles() const;

  BrowserServices services_;
  std::unique_ptr<platform::ui::Window> panel_;
  platform::ui::Control* collectionPopup_ = nullptr;
  platform::ui::Control* searchField_ = nullptr;
  platform::ui::Control* topicTable_ = nullptr;
  platform::ui::Control* articleTable_ = nullptr;
  platform::ui::Control* topicProgress_ = nullptr;
  platform::ui::Control* articleProgress_ = nullptr;
  platform::ui::Control* topicStopButton_ = nullptr;
  platform::ui::Control* articleStopButton_ = nullptr;
  platform::ui::Control* keepOpenCheck_ = nullptr;
  platform::ui::Control* searchButton_ = nullptr;
  std::unique_ptr<CollectionChoices> collections_;
  std::string currentSelectedCollection_ = kAllCollection;
  bool singleResourceSelected_ = false;
  std::map<std::string, std::vector<std::string>> topicToResourceMap_;
  std::vector<std::string> topicResults_;
  std::vector<BrowserRow> articleResults_;
  std::vector<std::string> queuedArticleSearches_;
  std::optional<std::string> previousSelectedTopicTitle_;
  std::shared_ptr<SearchAgent> topicSearchAgent_;
  std::shared_ptr<SearchAgent> articleSearchAgent_;
  RowTable topicRows_;
  RowTable articleRows_;
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace searchui
