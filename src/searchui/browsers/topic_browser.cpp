/*
 * Runs two chained searches behind one panel: typed text yields topics, and a chosen topic yields
 * articles. The panel is the delegate of both agents and tells them apart by address, so an agent
 * that has been dropped from its member can no longer touch the lists. Topic reports fill a
 * lower-cased map from topic to resources, which feeds the article search; resources that report
 * late go through a queue. Each path that starts over stops the agents before it clears the lists.
 * The row tables read the result vectors live, so a change to a vector is followed by a reload.
 */
#include "searchui/browsers/topic_browser.h"

#include <algorithm>
#include <utility>

#include "core/log/log.h"
#include "frontend/shell.h"
#include "platform/property_list.h"
#include "platform/ui/layout.h"
#include "platform/ui/table_view.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "searchui/dialogs/morph_query.h"

namespace searchui {
namespace {

using platform::ui::Layout;

constexpr char kTopicBrowserFacility[] = "TopicBrowser";

// Strips spaces, tabs and line ends at both ends; text of nothing else gives an empty string. For
// "  ark " the start is 2 and the last kept character is at 4, so 4 - 2 + 1 = 3 characters are
// taken.
std::string Trimmed(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// Strict ordering for the sort of the topic list, where "ark" and "ARK" count as equal.
bool LessIgnoringCase(const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) < 0; }

}  // namespace

void VTopicBrowserController::registerDefaults(platform::UserDefaults& defaults) {
  defaults.registerDefaults({{kTopicBrowserKeepOpen, true}});
}

VTopicBrowserController::VTopicBrowserController(BrowserServices services)
    : BrowserWindow("TopicBrowser", "dialog-bar|name=GoToTopic"),
      services_(services),
      topicRows_([this] { return topicResults_.size(); },
                 [this](std::size_t row) -> const std::string& { return topicResults_[row]; }),
      articleRows_([this] { return articleResults_.size(); },
                   [this](std::size_t row) -> const std::string& { return articleResults_[row].hitTitle; }) {
  // Comes before the keep-open box is read from the defaults further down, so a first run finds
  // the registered value.
  registerDefaults(services_.defaults);
  panel_ = MakeBrowserPanel(services_, "topicBrowserPanel", "Topic Browser", 440, 460, kTopicBrowserAutosaveName);
  Layout content = Layout::box(
      "topicBrowserContent", true,
      {Layout::box("setRow", false,
                   {Layout::label("collectionLabel", "Search in:"), Layout::popUpButton("collectionPopup")}),
       Layout::box("searchRow", false, {Layout::textField("searchField"), Layout::button("searchButton", "Search")}),
       Layout::table("topicTable", {RowColumn("topics", "Topics")}),
       Layout::box("topicProgressRow", false,
                   {Layout::progress("topicProgress"), Layout::button("topicStopButton", "Stop")}),
       Layout::table("articleTable", {RowColumn("articles", "Articles")}),
       Layout::box("articleProgressRow", false,
                   {Layout::progress("articleProgress"), Layout::button("articleStopButton", "Stop")}),
       Layout::box("optionRow", false,
                   {Layout::checkBox("keepOpenCheck", "Keep open"), Layout::button("helpButton", "Help")})});
  content.padding = 10;
  panel_->setContent(content);
  collectionPopup_ = panel_->control("collectionPopup");
  searchField_ = panel_->control("searchField");
  topicTable_ = panel_->control("topicTable");
  articleTable_ = panel_->control("articleTable");
  topicProgress_ = panel_->control("topicProgress");
  articleProgress_ = panel_->control("articleProgress");
  topicStopButton_ = panel_->control("topicStopButton");
  articleStopButton_ = panel_->control("articleStopButton");
  keepOpenCheck_ = panel_->control("keepOpenCheck");
  searchButton_ = panel_->control("searchButton");
  // Needs the popup control, and populateCollectionPopup needs this object, so it is made between
  // the two.
  collections_ = std::make_unique<CollectionChoices>(*collectionPopup_);

  collectionPopup_->onAction = [this] { collectionSelected(); };
  // Only Return is handled here; false tells the field that another command was not taken.
  searchField_->onCommand = [this](std::string_view command) {
    if (command != "insertNewline") return false;
    searchFieldAction();
    return true;
  };
  searchButton_->onClick = [this] { startSearch(); };
  topicStopButton_->onClick = [this] { stopTopicSearch(); };
  articleStopButton_->onClick = [this] { stopArticleSearch(); };
  keepOpenCheck_->onToggled = [this] { keepOpenToggled(); };
  panel_->control("helpButton")->onClick = [this] { openTopicBrowserHelp(); };
  if (platform::ui::TableView* table = topics()) {
    table->setDataSource(&topicRows_);
    table->onSelectionChanged = [this] { topicCellClicked(); };
  }
  if (platform::ui::TableView* table = articles()) {
    table->setDataSource(&articleRows_);
    table->onSelectionChanged = [this] { articleCellClicked(); };
  }
  // Cancelling only hides the panel: searches that are running go on, and the lists are kept for
  // the next opening.
  panel_->onCancel = [this] { panel_->hide(); };

  populateCollectionPopup();
  keepOpenCheck_->setChecked(services_.defaults.boolValue(kTopicBrowserKeepOpen, true));
  // Both notifications rebuild the popup. Delivery is on the posting thread and the handler
  // touches controls, so they have to be posted on the main thread.
  const auto observe = [this](const char* name) {
    observers_.push_back(
        services_.notifications.addObserver(name, std::nullopt, platform::NotificationDelivery::PostingThread,
                                            [this](const platform::Notification&) { populateCollectionPopup(); }));
  };
  observe(kCollectionsChangedNotification);
  observe(shell::kListOfOpenResourcesHasChangedNotification);

  searchButton_->makeDefaultButton();
  for (platform::ui::Control* control : {topicProgress_, topicStopButton_, articleProgress_, articleStopButton_})
    control->setHidden(true);
}

// The panel is declared before the row tables and result vectors, so it is destroyed after them.
// Its tables must therefore let go of their data sources and callbacks here. Stopping the searches
// also hides controls, which needs the panel alive.
VTopicBrowserController::~VTopicBrowserController() {
  observers_.clear();
  stopTopicSearch();
  stopArticleSearch();
  for (platform::ui::TableView* table : {topics(), articles()}) {
    if (table == nullptr) continue;
    table->onSelectionChanged = nullptr;
    table->setDataSource(nullptr);
  }
}

// Null when the control has no table view; callers check before use.
platform::ui::TableView* VTopicBrowserController::topics() const { return topicTable_->tableView(); }
platform::ui::TableView* VTopicBrowserController::articles() const { return articleTable_->tableView(); }

void VTopicBrowserController::openTopicBrowserWindow() {
  panel_->makeKeyAndOrderFront();
  searchField_->grabFocus();
}

void VTopicBrowserController::setReferenceString(const std::string& text) { searchField_->setText(text); }

// Lower-cases the topic to match the map's keys, so any spelling of it finds the same entry. An
// unknown topic gives an empty list.
std::vector<std::string> VTopicBrowserController::resourcesForTopic(const std::string& topic) const {
  const auto found = topicToResourceMap_.find(LowerCased(topic));
  return found == topicToResourceMap_.end() ? std::vector<std::string>() : found->second;
}

// Selects from the stored choice, not from the current member, and takes over whatever the refill
// settled on. Lists and running searches are left alone.
void VTopicBrowserController::populateCollectionPopup() {
  const std::string stored = services_.defaults.textValue(kTopicBrowserCollection);
  currentSelectedCollection_ = collections_->fill(stored.empty() ? std::nullopt : std::optional<std::string>(stored));
  const CollectionChoices::Entry* entry = collections_->selected();
  singleResourceSelected_ = entry != nullptr && entry->kind == CollectionChoices::Kind::kResource;
}

void VTopicBrowserController::collectionSelected() {
  if (collections_->selectedIndex() < 0) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kTopicBrowserFacility, "No collection is selected in Topic Browser");
    return;
  }
  // Cleared first, so an entry that can't be found does not leave the flag of the previous choice
  // behind.
  singleResourceSelected_ = false;
  const CollectionChoices::Entry* entry = collections_->selected();
  if (entry == nullptr) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kTopicBrowserFacility, "Topic Browser: no collection at index %d",
                 collections_->selectedIndex());
    return;
  }
  singleResourceSelected_ = entry->kind == CollectionChoices::Kind::kResource;
  currentSelectedCollection_ = CollectionChoices::collectionString(*entry);
  // Stored at once, because the next refill of the popup reads the choice back from the defaults.
  services_.defaults.set(kTopicBrowserCollection, currentSelectedCollection_);
  services_.defaults.save();
  // Each search is stopped before its list is cleared; otherwise a report still under way could
  // add rows of the old collection.
  stopArticleSearch();
  clearArticles();
  stopTopicSearch();
  clearTopics();
  // The lists are new: a topic chosen before is not chosen any more.
  forgetChosenTopic();
}

std::vector<std::string> VTopicBrowserController::resourceIDsInCollection() {
  return collections_->resourceIDs(currentSelectedCollection_);
}

void VTopicBrowserController::clearArticles() {
  articleResults_.clear();
  if (platform::ui::TableView* table = articles()) table->reloadData();
}

// List and map go together: topicsReported lists a topic only when the map lacks it, so a leftover
// key would keep that topic out of the new list.
void VTopicBrowserController::clearTopics() {
  topicResults_.clear();
  topicToResourceMap_.clear();
  if (platform::ui::TableView* table = topics()) table->reloadData();
}

// The queue holds resources for the chosen topic only, so it can't outlive the choice.
void VTopicBrowserController::forgetChosenTopic() {
  previousSelectedTopicTitle_.reset();
  queuedArticleSearches_.clear();
}

// Starts over even when the field is blank: both lists end up empty and no search runs.
void VTopicBrowserController::initiateTopicSearch() {
  stopArticleSearch();
  clearArticles();
  stopTopicSearch();
  clearTopics();
  forgetChosenTopic();
  const std::string text = Trimmed(searchField_->text());
  if (text.empty()) return;
  topicSearchAgent_ = MakeAgent(services_, this);
  if (topicSearchAgent_ == nullptr) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kTopicBrowserFacility, "Topic Browser: no search agent");
    return;
  }
  // The asterisk makes the typed text a prefix, so "ark" is sent as "ark*". It is added before the
  // text is prepared for XML.
  const std::string query = "<qel-search-query><query type='vestamar'><term type='topic'>" +
                            PrepareTextForXml(text + "*") + "</term></query><range>" +
                            ResourceRange(resourceIDsInCollection()) +
                            "</range><options><term-list /></options></qel-search-query>";
  const XmlDom::XmlElement root = LoadQuery(query, kTopicBrowserFacility);
  // The agent already sits in its member, so it is dropped again here; otherwise isSearchingTopics
  // would stay true with nothing running.
  if (root.IsNull()) {
    stopTopicSearch();
    return;
  }
  // The row is set up before the start, so a completion that arrives during startSearch still
  // hides it last.
  topicProgress_->setFraction(0);
  topicProgress_->setHidden(false);
  topicStopButton_->setHidden(false);
  topicSearchAgent_->setQuery(root);
  topicSearchAgent_->startSearch();
}

// Leaves the article list as it is, so a queued run adds to the rows already found; a caller that
// changes topic clears them first. The topic may be a reference to the remembered title, which
// stopping a search does not reset.
void VTopicBrowserController::runArticleSearch(const std::string& topic, std::vector<std::string> resourceIDs) {
  if (articleSearchAgent_ != nullptr) stopArticleSearch();
  articleSearchAgent_ = MakeAgent(services_, this);
  if (articleSearchAgent_ == nullptr) return;
  // Unlike the topic query, this one sends the whole topic without an asterisk and asks for no
  // term list.
  const std::string query = "<qel-search-query><query type='vestamar'><term type='topic'>" + PrepareTextForXml(topic) +
                            "</term></query><range>" + ResourceRange(std::move(resourceIDs)) +
                            "</range></qel-search-query>";
  const XmlDom::XmlElement root = LoadQuery(query, kTopicBrowserFacility);
  if (root.IsNull()) {
    stopArticleSearch();
    return;
  }
  articleProgress_->setFraction(0);
  articleProgress_->setHidden(false);
  articleStopButton_->setHidden(false);
  articleSearchAgent_->setQuery(root);
  articleSearchAgent_->startSearch();
}

std::optional<std::string> VTopicBrowserController::selectedTopic() const {
  platform::ui::TableView* table = topics();
  const int row = table != nullptr ? table->selectedRow() : -1;
  // A row number may be negative with no selection, or lie past the end of a list that has since
  // shrunk; both count as no topic.
  if (row < 0 || static_cast<std::size_t>(row) >= topicResults_.size()) return std::nullopt;
  return topicResults_[static_cast<std::size_t>(row)];
}

void VTopicBrowserController::topicCellClicked() {
  const std::optional<std::string> topic = selectedTopic();
  if (!topic) return;
  const std::string key = LowerCased(*topic);
  // Selecting the row of the topic already chosen ends here. This lets topicsReported move the
  // selection after a sort without restarting the article search.
  if (previousSelectedTopicTitle_ == key) return;
  previousSelectedTopicTitle_ = key;
  // Resources queued for the topic chosen before are that topic's.
  queuedArticleSearches_.clear();
  stopArticleSearch();
  clearArticles();
  // These are the resources known so far; those that report the topic later reach the article
  // search through the queue.
  std::vector<std::string> resources = resourcesForTopic(key);
  runArticleSearch(key, std::move(resources));
}

// Needs both a selected row and a remembered topic; without them the queue is kept for a later
// call.
void VTopicBrowserController::triggerQueuedArticleSearch() {
  if (queuedArticleSearches_.empty() || !selectedTopic() || !previousSelectedTopicTitle_) return;
  // Emptied before the search starts, so resources that report during it form a fresh queue.
  std::vector<std::string> queued = std::exchange(queuedArticleSearches_, {});
  runArticleSearch(*previousSelectedTopicTitle_, std::move(queued));
}

void VTopicBrowserController::stopTopicSearch() {
  // Moving the agent out empties the member first, so a call arriving while it stops matches no
  // search. The local pointer keeps it alive until stopSearch returns.
  if (std::shared_ptr<SearchAgent> agent = std::move(topicSearchAgent_)) {
    agent->setDelegate(nullptr);
    agent->stopSearch();
  }
  topicProgress_->setHidden(true);
  topicStopButton_->setHidden(true);
}

// Leaves the queue alone; the paths that change the topic clear it themselves.
void VTopicBrowserController::stopArticleSearch() {
  if (std::shared_ptr<SearchAgent> agent = std::move(articleSearchAgent_)) {
    agent->setDelegate(nullptr);
    agent->stopSearch();
  }
  articleProgress_->setHidden(true);
  articleStopButton_->setHidden(true);
}

// An agent that was stopped or replaced matches neither member, and its report is dropped.
void VTopicBrowserController::searchAgentProgress(SearchAgent& agent, double fraction) {
  if (&agent == topicSearchAgent_.get()) topicProgress_->setFraction(fraction);
  if (&agent == articleSearchAgent_.get()) articleProgress_->setFraction(fraction);
}

void VTopicBrowserController::searchAgentResultsForResource(SearchAgent& agent, const std::string& resourceID,
                                                            std::int32_t, std::int32_t, std::int32_t) {
  if (&agent == topicSearchAgent_.get()) topicsReported(agent, resourceID);
  if (&agent == articleSearchAgent_.get()) articlesReported(agent, resourceID);
}

// Merges topics by lower-cased key and shows the first spelling seen. If A reports "Ark" and then
// B reports "ARK", the list holds one "Ark" and the map has ark with A and B.
void VTopicBrowserController::topicsReported(SearchAgent& agent, const std::string& resourceID) {
  bool added = false;
  for (const std::string& topic : agent.topicResultsForResourceID(resourceID)) {
    const std::string key = LowerCased(topic);
    auto found = topicToResourceMap_.find(key);
    if (found != topicToResourceMap_.end()) {
      std::vector<std::string>& resources = found->second;
      // A resource counts once per topic, even when it reports two spellings of it, so it is never
      // queued twice.
      if (std::find(resources.begin(), resources.end(), resourceID) != resources.end()) continue;
      resources.push_back(resourceID);
      if (previousSelectedTopicTitle_ == key) {
        queuedArticleSearches_.push_back(resourceID);
        // With no article search running, no completion would come to empty the queue, so it is
        // run now. Resources that follow then find an agent and wait.
        if (articleSearchAgent_ == nullptr) triggerQueuedArticleSearch();
      }
      continue;
    }
    topicToResourceMap_.emplace(key, std::vector<std::string>{resourceID});
    topicResults_.push_back(topic);
    added = true;
  }
  if (!added) return;
  std::stable_sort(topicResults_.begin(), topicResults_.end(), LessIgnoringCase);
  platform::ui::TableView* table = topics();
  if (table == nullptr) return;
  table->reloadData();
  // The chosen topic keeps its selection when new topics sort before it.
  if (previousSelectedTopicTitle_) {
    for (std::size_t i = 0; i < topicResults_.size(); ++i) {
      if (LowerCased(topicResults_[i]) != *previousSelectedTopicTitle_) continue;
      if (table->selectedRow() != static_cast<int>(i)) table->selectRow(static_cast<int>(i));
      break;
    }
  }
}

void VTopicBrowserController::articlesReported(SearchAgent& agent, const std::string& resourceID) {
  const std::string shape =
      "<qel-search-results><results count='' total-count=''><result index='' resource='' article=''><title/>"
      "</result></results></qel-search-results>";
  const XmlDom::XmlElement templateRoot = LoadDocument(shape, kTopicBrowserFacility);
  if (templateRoot.IsNull()) return;
  // Set through the document, not pasted into the text above, so the ID needs no escaping.
  templateRoot.FindChildElement("results").SetAttribute(reinterpret_cast<const XmlDom::XChar*>("resource"),
                                                        reinterpret_cast<const XmlDom::XChar*>(resourceID.c_str()));
  // Rows are appended, so the list grows in the order the resources report.
  for (BrowserRow& row : RowsFromResults(agent.results(templateRoot), resourceID, !singleResourceSelected_))
    articleResults_.push_back(std::move(row));
  if (platform::ui::TableView* table = articles()) table->reloadData();
}

void VTopicBrowserController::searchAgentComplete(SearchAgent& agent) {
  if (&agent == topicSearchAgent_.get()) {
    topicProgress_->setHidden(true);
    topicStopButton_->setHidden(true);
    // The member is emptied before the queue is run, so the next article search finds no agent to
    // stop. The local pointer keeps the finished agent alive while its own callback is still
    // running.
    std::shared_ptr<SearchAgent> done = std::move(topicSearchAgent_);
    done->setDelegate(nullptr);
  } else if (&agent == articleSearchAgent_.get()) {
    articleProgress_->setHidden(true);
    articleStopButton_->setHidden(true);
    std::shared_ptr<SearchAgent> done = std::move(articleSearchAgent_);
    done->setDelegate(nullptr);
    triggerQueuedArticleSearch();
  }
}

void VTopicBrowserController::articleCellClicked() {
  platform::ui::TableView* table = articles();
  const int row = table != nullptr ? table->selectedRow() : -1;
  if (row < 0 || static_cast<std::size_t>(row) >= articleResults_.size()) return;
  // Copied, so the row stays valid even if the jump leads to a change of the list.
  const BrowserRow chosen = articleResults_[static_cast<std::size_t>(row)];
  RunJump(chosen);
  if (!keepOpenCheck_->isChecked()) panel_->hide();
}

void VTopicBrowserController::keepOpenToggled() {
  services_.defaults.set(kTopicBrowserKeepOpen, keepOpenCheck_->isChecked());
  services_.defaults.save();
}

void VTopicBrowserController::openTopicBrowserHelp() { OpenHelp(services_, "TopicBrowser", kTopicBrowserFacility); }

}  // namespace searchui
