#include "searchui/agent/search_agent.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/unicode/utf8.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "platform/folders.h"
#include "search/background/tarnwell_searcher.h"
#include "search/notifications/search_notifications.h"
#include "search/results/term_list_results.h"
#include "searchui/agent/search_agent_log.h"
#include "searchui/grids/search_results_grids.h"
#include "searchui/query/advanced_query_parser_object.h"

namespace searchui {
namespace {

constexpr std::chrono::milliseconds kFinishDelay{100};

// Never an address: a later agent must not inherit a dead one's name.
std::string NextAgentName() {
  static std::atomic<std::uint64_t> counter{0};
  return "VSearchAgent-" + std::to_string(++counter);
}

std::string TextOf(const platform::NotificationUserInfo& info, const char* key) {
  const auto found = info.find(key);
  if (found == info.end()) return {};
  if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
  return std::to_string(std::get<std::int32_t>(found->second));
}

std::int32_t IntegerOf(const platform::NotificationUserInfo& info, const char* key) {
  const auto found = info.find(key);
  if (found == info.end()) return 0;
  if (const auto* number = std::get_if<std::int32_t>(&found->second)) return *number;
  return std::atoi(std::get<std::string>(found->second).c_str());
}

bool LessIgnoringCase(const std::string& left, const std::string& right) {
  const auto lower = [](unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); };
  const bool less = std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                                 [&](char a, char b) { return lower(a) < lower(b); });
  if (less) return true;
  const bool greater = std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end(),
                                                    [&](char a, char b) { return lower(a) < lower(b); });
  return !greater && left < right;
}

}  // namespace

std::shared_ptr<VSearchAgent> VSearchAgent::create(platform::EventLoop& loop, SearchAgentDelegate* delegate,
                                                   Engine engine) {
  return std::shared_ptr<VSearchAgent>(new VSearchAgent(loop, delegate, std::move(engine)));
}

VSearchAgent::VSearchAgent(platform::EventLoop& loop, SearchAgentDelegate* delegate, Engine engine)
    : loop_(loop), delegate_(delegate), engine_(std::move(engine)), agentName_(NextAgentName()) {}

VSearchAgent::~VSearchAgent() {
  if (finishTimer_ != 0) loop_.cancel(finishTimer_);
  resultChanged_.remove();
  progress_.remove();
  searcher_.reset();  // stops a search still going and waits for its worker
}

const std::vector<std::string>& VSearchAgent::hitHighlightColors() {
  static const std::vector<std::string> colours = {"#B3E2CD", "#FDCDAC", "#CBD5E8", "#F4CAE4",
                                                   "#E6F5C9", "#FFF2AE", "#F1E2CC"};
  return colours;
}

void VSearchAgent::setQuery(const XmlDom::XmlElement& query) {
  stopAndClearSearchResults();
  if (!query.IsNull() && query.GetNodeName() == "qel-search-query") {
    query_ = query;
    return;
  }
  ConsoleLine("VSearchAgent setQuery: was passed invalid XML. We may want to attempt to recover from this.");
}

void VSearchAgent::setStatus(std::int32_t status) {
  status_ = status;
  if (delegate_ != nullptr) delegate_->searchAgentDidChangeStatus(*this, status);
}

void VSearchAgent::startSearch() {
  hitHighlightOffset_ = static_cast<std::uint32_t>(std::rand());
  stopAndClearSearchResults();
  setStatus(1);
  if (query_.IsNull()) {
    ConsoleLine("VSearchAgent -start could not spawn thread because no query xml was provided");
    return;
  }
  totalResources_ = query_.SelectNodes("//resource").GetLength();
  resourcesSearched_ = 0;
  KardoRes::CTarnwellSearcher& searcher = makeSearcher();
  searcher.SetQuery(&query_);
  if (!searcher.Start()) {
    // Nothing will ever report: the search ends here, as after a stop.
    ConsoleLine("VSearchAgent -start could not start the search thread");
    setStatus(4);
    scheduleFinish(false);
    return;
  }
  setStatus(2);
}

void VSearchAgent::runSynchronousSearch() {
  if (query_.IsNull()) {
    ConsoleLine("VSearchAgent -runSynchronousSearch could not execute because no query xml was provided");
    return;
  }
  KardoRes::CTarnwellSearcher& searcher = makeSearcher();
  searcher.SetQuery(&query_);
  searcher.SearchResources();
}

KardoRes::CTarnwellSearcher& VSearchAgent::makeSearcher() {
  resultChanged_.remove();
  progress_.remove();
  searcher_.reset();
  searchName_ = agentName_ + "." + std::to_string(++searchNumber_);
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  resultChanged_ = center.addObserver(KardoRes::kSearchResultChangedNotification, searchName_,
                                      platform::NotificationDelivery::MainThread,
                                      [this](const platform::Notification& notification) {
                                        const std::shared_ptr<VSearchAgent> held = shared_from_this();
                                        onResultChanged(notification);
                                      });
  progress_ = center.addObserver(KardoRes::kSearchResultProgressNotification, searchName_,
                                 platform::NotificationDelivery::MainThread, [this](const platform::Notification&) {
                                   const std::shared_ptr<VSearchAgent> held = shared_from_this();
                                   onProgress();
                                 });
  if (engine_.searchers) searcher_ = engine_.searchers(searchName_);
  if (searcher_ == nullptr) searcher_ = std::make_unique<KardoRes::CTarnwellSearcher>(searchName_.c_str());
  return *searcher_;
}

void VSearchAgent::pauseSearch() {
  if (status_ != 2) FailAssertion("", "-[VSearchAgent pauseSearch]");
  if (searcher_ != nullptr) searcher_->Pause();
  setStatus(3);
}

void VSearchAgent::continueSearch() {
  if (status_ != 3) FailAssertion("", "-[VSearchAgent continueSearch]");
  if (searcher_ != nullptr) searcher_->Continue();
  setStatus(2);
}

void VSearchAgent::stopSearch() {
  if ((status_ != 2 && status_ != 3) || searcher_ == nullptr) return;
  searcher_->Stop();
  setStatus(4);
}

void VSearchAgent::stopAndClearSearchResults() {
  // A finish still due belongs to the search that goes now.
  if (finishTimer_ != 0) loop_.cancel(finishTimer_);
  finishTimer_ = 0;
  resultChanged_.remove();
  progress_.remove();
  searcher_.reset();
  references_.reset();
  referencesResource_.reset();
  resourceToSearchMap_.clear();
  totalResultCount_ = 0;
  totalHitCount_ = 0;
}

void VSearchAgent::onResultChanged(const platform::Notification& notification) {
  const std::string resourceID = TextOf(notification.userInfo, KardoRes::kResourceIdKey);
  if (resourceID.empty()) {
    scheduleFinish(true);
  } else {
    const std::int32_t count = IntegerOf(notification.userInfo, KardoRes::kResultCountKey);
    const std::int32_t hits = IntegerOf(notification.userInfo, KardoRes::kHitCountKey);
    ConsoleLine(" resultCount = " + std::to_string(count));
    ConsoleLine(" hitCount = " + std::to_string(hits));
    const bool known = resourceToSearchMap_.count(resourceID) != 0;
    if (count != 0) {
      if (known) {
        totalResultCount_ = count;
        totalHitCount_ = hits;
      } else {
        totalResultCount_ += count;
        totalHitCount_ += hits;
      }
    }
    if (known) {
      ConsoleLine("ERROR: Already have results for resourceID: " + resourceID);
      resourceToSearchMap_.clear();
    }
    resourceToSearchMap_[resourceID] = Entry{count, hits};
    if (delegate_ != nullptr) {
      delegate_->searchAgentResultsForResource(*this, resourceID, count, hits,
                                               static_cast<std::int32_t>(totalHitCount_));
    }
  }
  platform::NotificationCenter::defaultCenter().post(
      {.name = kSearchAgentResultDidChangeNotification, .object = agentName_});
}

void VSearchAgent::onProgress() {
  ++resourcesSearched_;
  if (delegate_ == nullptr) return;
  const double fraction =
      totalResources_ != 0 ? static_cast<double>(resourcesSearched_) / static_cast<double>(totalResources_) : 1.0;
  delegate_->searchAgentProgress(*this, fraction);
}

void VSearchAgent::scheduleFinish(bool setFinished) {
  if (finishTimer_ != 0) loop_.cancel(finishTimer_);
  const std::weak_ptr<VSearchAgent> weak = weak_from_this();
  finishTimer_ = loop_.after(setFinished ? kFinishDelay : std::chrono::milliseconds(0), [weak, setFinished] {
    const std::shared_ptr<VSearchAgent> agent = weak.lock();
    if (agent == nullptr) return;
    agent->finishTimer_ = 0;
    if (setFinished) agent->setStatus(4);
    if (agent->delegate_ != nullptr) agent->delegate_->searchAgentComplete(*agent);
  });
}

std::vector<std::string> VSearchAgent::getResultResources() const {
  std::vector<std::string> resources;
  resources.reserve(resourceToSearchMap_.size());
  for (const auto& [resourceID, entry] : resourceToSearchMap_) resources.push_back(resourceID);
  std::sort(resources.begin(), resources.end(), LessIgnoringCase);
  return resources;
}

std::int32_t VSearchAgent::getResourceResultCount(const std::string& resourceID) {
  const auto found = resourceToSearchMap_.find(resourceID);
  return found != resourceToSearchMap_.end() ? found->second.resultCount : 0;
}

std::vector<std::string> VSearchAgent::topicResultsForResourceID(const std::string& resourceID) {
  std::vector<std::string> topics;
  if (searcher_ == nullptr) return topics;
  const std::unique_lock<std::mutex> lock = searcher_->LockResults();
  const KardoRes::TermListResourceData* data =
      searcher_->GetTermListResults().Find(UTF8ToUString(resourceID.data(), resourceID.size()));
  if (data == nullptr) return topics;
  for (std::uint32_t i = 0; i < data->TermCount(); ++i) topics.push_back(UnicodeRangeToUTF8(data->TermText(i).view()));
  return topics;
}

std::uint32_t VSearchAgent::calculateHitColorIndex(const std::u16string& term, std::uint32_t colours,
                                                   std::uint32_t offset) {
  std::uint32_t hash = 0;
  for (const char16_t unit : term) {
    if (unit == 0 || unit == u' ') break;
    hash = hash * 6 + unit;
  }
  return colours == 0 ? 0 : (hash + offset) % colours;
}

std::string VSearchAgent::getTermColor(const std::string& term) {
  const unicode::ustring wide = UTF8ToUString(term.data(), term.size());
  const std::vector<std::string>& colours = hitHighlightColors();
  return colours[calculateHitColorIndex(std::u16string(wide.view()), static_cast<std::uint32_t>(colours.size()),
                                        hitHighlightOffset_)];
}

VSearchWindows::VSearchWindows(platform::EventLoop& loop) : loop_(loop) {}

VSearchWindows::~VSearchWindows() = default;

VBasicSearchController* VSearchWindows::basicSearch() {
  if (!basicSearch_ && dialogServices_) basicSearch_ = std::make_unique<VBasicSearchController>(*dialogServices_);
  return basicSearch_.get();
}

namespace {

std::optional<LibraryWindowServices> LibraryServices(const std::optional<BasicSearchServices>& dialog) {
  if (!dialog || !frontend::isRegistered<shell::ResourceManager>() || !frontend::isRegistered<Collections>())
    return std::nullopt;
  return LibraryWindowServices{dialog->toolkit,
                               dialog->defaults,
                               dialog->notifications,
                               frontend::implementation<shell::ResourceManager>(),
                               frontend::implementation<Collections>(),
                               platform::Folders::systemData() / "MyLibrary",
                               dialog->help};
}

}  // namespace

VMyLibraryController* VSearchWindows::myLibrary() {
  if (!myLibrary_) {
    if (const auto services = LibraryServices(dialogServices_))
      myLibrary_ = std::make_unique<VMyLibraryController>(*services);
  }
  return myLibrary_.get();
}

VDefineCollectionsController* VSearchWindows::defineCollections() {
  if (!defineCollections_) {
    if (const auto services = LibraryServices(dialogServices_))
      defineCollections_ = std::make_unique<VDefineCollectionsController>(*services);
  }
  return defineCollections_.get();
}

bool VSearchWindows::openMyLibrary() {
  VMyLibraryController* window = myLibrary();
  if (window != nullptr) window->displayWindow();
  return window != nullptr;
}

bool VSearchWindows::openDefineCollections() {
  VDefineCollectionsController* window = defineCollections();
  if (window != nullptr) window->displayWindow();
  return window != nullptr;
}

frontend::WindowController* VSearchWindows::libraryWindowController(const std::string& type) {
  if (type == "MyLibrary") return myLibrary_.get();
  if (type == "ReferenceBrowser") return referenceBrowser_.get();
  if (type == "TopicBrowser") return topicBrowser_.get();
  return nullptr;
}

bool VSearchWindows::openBasicSearch(const std::string& resourceID, const std::string& term) {
  VBasicSearchController* dialog = basicSearch();
  if (dialog == nullptr) return false;
  if (!resourceID.empty()) dialog->setTargetResource(resourceID);
  if (!term.empty()) dialog->setTerm(term);
  dialog->displayDialog();
  return true;
}

bool VSearchWindows::openBasicSearchForGroup(const std::vector<std::string>& resourceIDs,
                                             const std::string& groupName) {
  VBasicSearchController* dialog = basicSearch();
  if (dialog == nullptr) return false;
  dialog->setSpecialResourceTarget(resourceIDs, groupName);
  dialog->displayDialog();
  return true;
}

VReferenceBrowserController* VSearchWindows::referenceBrowser() {
  if (!referenceBrowser_ && dialogServices_)
    referenceBrowser_ = std::make_unique<VReferenceBrowserController>(BrowserServices{
        dialogServices_->toolkit, dialogServices_->defaults, dialogServices_->notifications, dialogServices_->help});
  return referenceBrowser_.get();
}

VTopicBrowserController* VSearchWindows::topicBrowser() {
  if (!topicBrowser_ && dialogServices_)
    topicBrowser_ = std::make_unique<VTopicBrowserController>(BrowserServices{
        dialogServices_->toolkit, dialogServices_->defaults, dialogServices_->notifications, dialogServices_->help});
  return topicBrowser_.get();
}

bool VSearchWindows::openReferenceBrowser(const std::string& text) {
  VReferenceBrowserController* browser = referenceBrowser();
  if (browser == nullptr) return false;
  browser->openReferenceBrowserWindow();
  if (!text.empty()) browser->setReferenceString(text);
  return true;
}

bool VSearchWindows::openTopicBrowser(const std::string& text) {
  VTopicBrowserController* browser = topicBrowser();
  if (browser == nullptr) return false;
  browser->openTopicBrowserWindow();
  if (!text.empty()) browser->setReferenceString(text);
  return true;
}

VBibleSearchController* VSearchWindows::bibleSearch() {
  if (!bibleSearch_ && dialogServices_ && frontend::isRegistered<bridge::DataTypeManager>() &&
      frontend::isRegistered<bridge::BibleTools>()) {
    bibleSearch_ = std::make_unique<VBibleSearchController>(
        BibleSearchServices{*dialogServices_, frontend::implementation<bridge::DataTypeManager>(),
                            frontend::implementation<bridge::BibleTools>()});
  }
  return bibleSearch_.get();
}

bool VSearchWindows::openBibleSearch(const std::string& resourceID, const std::string& term) {
  VBibleSearchController* dialog = bibleSearch();
  if (dialog == nullptr) return false;
  if (!resourceID.empty()) dialog->setTargetResource(resourceID);
  if (!term.empty()) dialog->setTerm(term);
  dialog->displayDialog();
  return true;
}

VMorphBibleSearchController* VSearchWindows::morphBibleSearch() {
  if (!morphBibleSearch_ && dialogServices_ && frontend::isRegistered<bridge::MorphUtil>() &&
      frontend::isRegistered<bridge::DataTypeManager>() && frontend::isRegistered<bridge::BibleTools>()) {
    morphBibleSearch_ = std::make_unique<VMorphBibleSearchController>(MorphSearchServices{
        dialogServices_->toolkit, dialogServices_->defaults, dialogServices_->notifications,
        frontend::implementation<bridge::MorphUtil>(), frontend::implementation<bridge::DataTypeManager>(),
        frontend::implementation<bridge::BibleTools>(), dialogServices_->help,
        [this](SearchAgentDelegate* delegate) { return makeSearchAgent(delegate); }});
  }
  return morphBibleSearch_.get();
}

bool VSearchWindows::openMorphBibleSearch(const std::string& resourceID, const std::string& language,
                                          const std::string& term) {
  VMorphBibleSearchController* dialog = morphBibleSearch();
  if (dialog == nullptr) return false;
  if (!resourceID.empty()) {
    dialog->setTargetResource(resourceID);
  } else if (!language.empty()) {
    dialog->setMorphLanguage(language);
  }
  if (!term.empty()) dialog->setTerm(term);
  dialog->displayDialog();
  return true;
}

std::shared_ptr<SearchAgent> VSearchWindows::makeSearchAgent(SearchAgentDelegate* delegate) {
  return VSearchAgent::create(loop_, delegate);
}

std::shared_ptr<platform::ScriptHostObject> VSearchWindows::makeResultsGrid(const std::string& name) {
  return MakeResultsGrid(name);
}

std::shared_ptr<platform::ScriptHostObject> VSearchWindows::makeAdvancedQueryParser() {
  return std::make_shared<VAdvancedQueryParser>();
}

}  // namespace searchui
