// VSearchAgent: the front end's driver of one library search at a time over
// the engine's background searcher (KardoRes::CTarnwellSearcher). It starts
// the searcher and returns; the searcher's worker posts its notifications on
// the default centre with the agent's notification name of that search, and
// the agent receives them on the main thread, counts results and hits per
// resource and tells its delegate. Results are read from the searcher
// (results(), getResultData()).
//
// Each start gets a name of its own (the agent's number and the search's),
// and only the current search's notifications are heard: a late one of a
// destroyed searcher changes nothing.
//
// Made only through create() (pages hold agents by shared pointer). Main
// thread only; the event loop must outlive the agent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/searchui.h"
#include "platform/event_loop.h"
#include "platform/notification_center.h"
#include "platform/script_value.h"
#include "searchui/browsers/reference_browser.h"
#include "searchui/browsers/topic_browser.h"
#include "searchui/dialogs/basic_search.h"
#include "searchui/dialogs/bible_search.h"
#include "searchui/dialogs/morph_search.h"
#include "searchui/library/define_collections.h"
#include "searchui/library/my_library.h"

namespace KardoRes {
class CTarnwellSearcher;
class ResourceResults;
}  // namespace KardoRes

namespace searchui {

class VSearchAgent final : public SearchAgent,
                           public platform::ScriptHostObject,
                           public std::enable_shared_from_this<VSearchAgent> {
 public:
  // The reference beside a result of one resource: the resource's own
  // reference at a span (article, start and end offsets), empty for none.
  class ResultReferences {
   public:
    virtual ~ResultReferences() = default;
    virtual std::string referenceAt(std::uint32_t article, std::uint32_t start, std::uint32_t end) = 0;
  };

  // What the agent asks of the engine; each left empty takes the library's.
  struct Engine {
    // The searcher of one search, given its notification name.
    std::function<std::unique_ptr<KardoRes::CTarnwellSearcher>(const std::string& name)> searchers;
    // The references of a resource, opened once per use; null when it
    // cannot be opened.
    std::function<std::unique_ptr<ResultReferences>(const std::string& resourceID)> references;
  };

  static std::shared_ptr<VSearchAgent> create(platform::EventLoop& loop, SearchAgentDelegate* delegate,
                                              Engine engine = {});
  ~VSearchAgent() override;
  VSearchAgent(const VSearchAgent&) = delete;
  VSearchAgent& operator=(const VSearchAgent&) = delete;

  // SearchAgent
  void setQuery(const XmlDom::XmlElement& query) override;
  XmlDom::XmlElement query() const override { return query_; }
  void startSearch() override;
  void pauseSearch() override;
  void continueSearch() override;
  void stopSearch() override;
  void stopAndClearSearchResults() override;
  void runSynchronousSearch() override;
  std::int32_t status() const override { return status_; }
  void setStatus(std::int32_t status);
  void setDelegate(SearchAgentDelegate* delegate) override { delegate_ = delegate; }
  std::int64_t totalResultCount() const override { return totalResultCount_; }
  std::int64_t totalHitCount() const override { return totalHitCount_; }
  std::vector<std::string> getResultResources() const override;
  std::int32_t getResourceResultCount(const std::string& resourceID) override;
  std::vector<std::string> topicResultsForResourceID(const std::string& resourceID) override;
  XmlDom::XmlElement results(const XmlDom::XmlElement& templateRoot) override;
  std::vector<std::string> getResultData(const std::string& resourceID, const std::vector<std::string>& dataNames,
                                         std::int32_t start, std::int32_t count) override;
  std::string getTermColor(const std::string& term) override;
  std::shared_ptr<platform::ScriptHostObject> scriptObject() override { return shared_from_this(); }

  // ScriptHostObject
  const platform::ScriptClass& scriptClass() const override;

  // The name the current search's notifications carry; empty before the
  // first search.
  const std::string& notificationName() const { return searchName_; }
  // The object of the agent's "VSearchAgentResultDidChangeNotification".
  const std::string& agentName() const { return agentName_; }
  std::uint32_t hitHighlightOffset() const { return hitHighlightOffset_; }
  // The colour index of a term: its UTF-16 units up to the first NUL or
  // space hashed as h * 6 + unit, plus the offset, modulo `colours`; all
  // in wrapping 32-bit arithmetic.
  static std::uint32_t calculateHitColorIndex(const std::u16string& term, std::uint32_t colours, std::uint32_t offset);
  static const std::vector<std::string>& hitHighlightColors();

 private:
  struct Entry {
    std::int32_t resultCount = 0;
    std::int32_t hitCount = 0;
  };

  VSearchAgent(platform::EventLoop& loop, SearchAgentDelegate* delegate, Engine engine);

  // A searcher for a new search, observed under a name of its own.
  KardoRes::CTarnwellSearcher& makeSearcher();
  void onResultChanged(const platform::Notification& notification);
  void onProgress();
  // The completion callback on a later turn, 0.1 s later and after status 4
  // when `setFinished`.
  void scheduleFinish(bool setFinished);
  // The searcher's record of a resource, or the assertion that it has none.
  // The caller holds the results lock.
  const KardoRes::ResourceResults& recordOf(const std::string& resourceID) const;
  std::unique_ptr<ResultReferences> openReferences(const std::string& resourceID) const;
  // The references of the resource whose results are being read, kept open
  // from one read to the next (a page reads a few rows at a time, and each
  // opening reads the resource's indexes afresh); null when it cannot be
  // opened. One resource at a time; a new search closes it.
  ResultReferences* referencesOf(const std::string& resourceID);
  void fillResults(XmlDom::XmlElement placeholder, XmlDom::XmlElement resultTemplate, const std::string& resourceID);

  platform::EventLoop& loop_;
  SearchAgentDelegate* delegate_;
  Engine engine_;
  const std::string agentName_;
  std::uint64_t searchNumber_ = 0;
  std::string searchName_;

  std::int32_t status_ = 0;
  XmlDom::XmlElement query_;
  std::map<std::string, Entry> resourceToSearchMap_;
  std::int64_t totalResultCount_ = 0;
  std::int64_t totalHitCount_ = 0;
  std::uint32_t totalResources_ = 0;
  std::uint32_t resourcesSearched_ = 0;
  std::uint32_t hitHighlightOffset_ = 0;

  std::unique_ptr<KardoRes::CTarnwellSearcher> searcher_;
  std::optional<std::string> referencesResource_;
  std::unique_ptr<ResultReferences> references_;
  platform::NotificationToken resultChanged_;
  platform::NotificationToken progress_;
  platform::TimerId finishTimer_ = 0;
};

// The program's search windows as far as they are built: they make agents
// and the results grids of pages, and search without a dialog.
class VSearchWindows final : public SearchWindows {
 public:
  explicit VSearchWindows(platform::EventLoop& loop);
  ~VSearchWindows() override;
  std::shared_ptr<SearchAgent> makeSearchAgent(SearchAgentDelegate* delegate) override;
  std::shared_ptr<platform::ScriptHostObject> makeResultsGrid(const std::string& name) override;
  std::shared_ptr<platform::ScriptHostObject> makeAdvancedQueryParser() override;
  // A search gadget over the program's windows (search_gadget.cpp).
  bool searchResources(const std::string& text, const std::vector<std::string>& resourceIDs) override;

  // The dialogs' windows need the toolkit; without it they do not open.
  void setDialogServices(const BasicSearchServices& services) { dialogServices_.emplace(services); }
  bool openBasicSearch(const std::string& resourceID, const std::string& term) override;
  bool openBasicSearchForGroup(const std::vector<std::string>& resourceIDs, const std::string& groupName) override;
  // The dialog, made on first use; null without the dialog services.
  VBasicSearchController* basicSearch();
  bool openReferenceBrowser(const std::string& text) override;
  bool openTopicBrowser(const std::string& text) override;
  // The browsers, made on first use; null without the dialog services.
  VReferenceBrowserController* referenceBrowser();
  VTopicBrowserController* topicBrowser();
  bool openBibleSearch(const std::string& resourceID, const std::string& term) override;
  // Made on first use; null without the dialog services, the data types or
  // the Bible tools.
  VBibleSearchController* bibleSearch();
  // Also needs the registered morphology, data types and Bible tools.
  bool openMorphBibleSearch(const std::string& resourceID, const std::string& language,
                            const std::string& term) override;
  VMorphBibleSearchController* morphBibleSearch();
  // My Library and the define collections window over the registered
  // catalogue and collections, made on first use; null without the dialog
  // services, the catalogue or the store.
  VMyLibraryController* myLibrary();
  VDefineCollectionsController* defineCollections();
  bool openMyLibrary() override;
  bool openDefineCollections() override;
  frontend::WindowController* libraryWindowController(const std::string& type) override;

 private:
  platform::EventLoop& loop_;
  std::optional<BasicSearchServices> dialogServices_;
  std::unique_ptr<VBasicSearchController> basicSearch_;
  std::unique_ptr<VReferenceBrowserController> referenceBrowser_;
  std::unique_ptr<VTopicBrowserController> topicBrowser_;
  std::unique_ptr<VBibleSearchController> bibleSearch_;
  std::unique_ptr<VMorphBibleSearchController> morphBibleSearch_;
  std::unique_ptr<VMyLibraryController> myLibrary_;
  std::unique_ptr<VDefineCollectionsController> defineCollections_;
};

}  // namespace searchui
