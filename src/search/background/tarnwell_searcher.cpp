#include "search/background/tarnwell_searcher.h"

#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "core/interfaces/librarian.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "core/util/describe_thrown.h"
#include "core/xml/xml_import.h"
#include "files/io/exceptions.h"
#include "library/common_components.h"
#include "library/systemcache/installed_resources.h"
#include "platform/notification_center.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"
#include "search/notifications/search_notifications.h"
#include "search/options/resource_search_options.h"
#include "search/resource_search/data_type_manager_provider.h"
#include "search/results/resource_results.h"
#include "search/state/kardo_search_resource.h"
#include "search/state/kardo_search_state.h"

namespace KardoRes {
namespace {

constexpr char kLogCategory[] = "TarnwellSearcher";

std::string Utf8Of(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// The file of an installed resource, for an error line; empty when unknown.
std::string PathOf(const unicode::ustring& identifier) {
  return UnicodeRangeToUTF8(SystemCache::ResourcePathForID(identifier.view()));
}

// A copy of the element as the root of a new document.
XmlDom::XmlElement CopyIntoOwnDocument(const XmlDom::XmlElement& element) {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  if (document.IsNull()) throw std::bad_alloc();
  document.AppendChild(XmlDom::ImportNode(document, element, true));
  return document.GetDocumentElement();
}

// Detaches the search state from the searcher when a resource is done, also
// when its search threw.
class StateInUse {
 public:
  StateInUse(CKardoNewIndexSearch& search, CKardoSearchState& state) : search_(search) {
    search_.SetSearchState(&state);
  }
  ~StateInUse() { search_.SetSearchState(nullptr); }
  StateInUse(const StateInUse&) = delete;
  StateInUse& operator=(const StateInUse&) = delete;

 private:
  CKardoNewIndexSearch& search_;
};

}  // namespace

CTarnwellSearcher::CTarnwellSearcher(const char* searchId) : searchId_(searchId != nullptr ? searchId : "") {}

CTarnwellSearcher::~CTarnwellSearcher() {
  const std::int32_t state = state_.load();
  if (state != kNew && state != kStopped) Stop();
  // A worker that finished by itself is joined here.
  JoinWorker();
  ClearResults();
}

bool CTarnwellSearcher::SetQuery(const XmlDom::XmlElement* query) {
  if (query == nullptr) return false;
  {
    // The worker reads the range and the query without a lock.
    std::lock_guard<std::mutex> lock(workerMutex_);
    if (started_) return false;
  }
  ParseRange(*query);
  query_ = query->IsNull() ? XmlDom::XmlElement() : CopyIntoOwnDocument(*query);
  return true;
}

bool CTarnwellSearcher::Start() {
  std::lock_guard<std::mutex> workerLock(workerMutex_);
  {
    std::lock_guard<std::mutex> gateLock(gateMutex_);
    if (started_ || state_.load() == kStopped) return false;
    state_.store(paused_ ? kPaused : kRunning);
  }
  try {
    worker_ = std::thread([this] { SearchResources(); });
  } catch (const std::system_error&) {
    SetFinalState();
    return false;
  }
  started_ = true;
  return true;
}

bool CTarnwellSearcher::Pause() {
  std::lock_guard<std::mutex> lock(gateMutex_);
  if (state_.load() == kStopped) return false;
  paused_ = true;
  state_.store(kPaused);
  return true;
}

bool CTarnwellSearcher::Continue() {
  {
    std::lock_guard<std::mutex> lock(gateMutex_);
    if (!paused_) return false;
    paused_ = false;
    if (state_.load() == kPaused) state_.store(kRunning);
  }
  gate_.notify_all();
  return true;
}

bool CTarnwellSearcher::Stop() {
  bool released = false;
  {
    std::lock_guard<std::mutex> lock(gateMutex_);
    released = paused_;
    paused_ = false;
    state_.store(kStopped);
  }
  gate_.notify_all();
  JoinWorker();
  return released;
}

void CTarnwellSearcher::JoinWorker() {
  std::lock_guard<std::mutex> lock(workerMutex_);
  // The worker cannot wait for itself: a receiver of its notifications that
  // stops the search leaves the join to a later call.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void CTarnwellSearcher::SetFinalState() {
  std::lock_guard<std::mutex> lock(gateMutex_);
  state_.store(kStopped);
}

void CTarnwellSearcher::PassGate() {
  std::unique_lock<std::mutex> lock(gateMutex_);
  gate_.wait(lock, [this] { return !paused_ || state_.load() == kStopped; });
}

bool CTarnwellSearcher::IsCancelled() { return state_.load() == kStopped || CKardoNewIndexSearch::IsCancelled(); }

bool CTarnwellSearcher::SearchResources() {
  {
    // A searcher stopped before its worker got here stays stopped.
    std::lock_guard<std::mutex> lock(gateMutex_);
    if (state_.load() != kStopped) state_.store(paused_ ? kPaused : kRunning);
  }
  // The range list changes only through SetQuery, before the search.
  for (const RangeEntry& entry : Resources()) {
    PassGate();
    if (state_.load() == kStopped) break;
    bool opened = false;
    try {
      opened = SearchResource(entry);
    } catch (const io::SystemError& error) {
      LOGLIB_EVENT(kLogCategory, "error: [" << Utf8Of(entry.identifier) << ": " << PathOf(entry.identifier) << "] "
                                            << error.systemText());
    } catch (...) {
      // Anything else that fails while opening or reading a resource skips
      // it like a resource that does not open.
      const std::string reason = util::DescribeCurrentException();
      LOGLIB_EVENT(kLogCategory,
                   "error: [" << Utf8Of(entry.identifier) << ": " << PathOf(entry.identifier) << "] " << reason);
    }
    if (opened) PostProgress();
  }
  SetFinalState();
  std::int32_t hits = 0;
  std::int32_t found = 0;
  {
    const std::unique_lock<std::mutex> lock = LockResults();
    hits = static_cast<std::int32_t>(results_.GetHitCount());
    found = static_cast<std::int32_t>(results_.GetResultCount());
  }
  PostResultChanged(std::string(), hits, found);
  return true;
}

bool CTarnwellSearcher::SearchResource(const RangeEntry& entry) {
  const std::string identifier = Utf8Of(entry.identifier);
  // A driver of its own, so that the resource is opened afresh and closed
  // with it. The librarian's locations find the file; asking for it also
  // makes sure the shared components are set up.
  CKardoResourceDriver driver;
  if (IQelLibrarian* librarian = GetLibrarian()) driver.SetParent(static_cast<IUnknown*>(librarian));
  if (IUnknown* usable = GetUsableDataTypesImpl()) driver.SetServiceProvider(usable);
  // The range's references are compared through the run's data type
  // manager; without one, a reference range would match nothing.
  CDataTypeManagerProvider provider(driver);
  CKardoSearchState state;
  state.SetIdentifier(entry.identifier.c_str());
  state.SetProvider(&provider);
  void* opened = nullptr;
  driver.OpenResourceByID(entry.identifier.c_str(), IID_IUnknown, &opened);
  auto* resource = dynamic_cast<CKardoResource*>(static_cast<IUnknown*>(opened));
  if (resource == nullptr) return false;

  CKardoSearchResource searchResource(*resource);
  state.SetResource(&searchResource);
  ResourceSearchOptions options;
  options.Read(query_);
  state.SetOptions(&options);
  for (const ReferenceList& list : entry.referenceLists) state.AddRange(list);
  state.SetAppliesToResults(entry.applyToResults != 0);
  // A range that names nothing this resource holds leaves it unsearched
  // rather than searched whole.
  const bool inRange = state.Prepare();

  const StateInUse inUse(*this, state);
  if (options.Test(ResourceSearchOptions::kDocumentLevel)) SetLevel(options.documentLevel);
  // A resource without a readable search index is not searched.
  if (inRange && Search(&query_, &options.queryOptions)) KeepResults(identifier);
  return true;
}

void CTarnwellSearcher::KeepResults(const std::string& identifier) {
  std::unique_ptr<ResourceResults> found = TakeResults();
  std::unique_ptr<TermListResourceData> terms = TakeTermList();
  std::int32_t hits = 0;
  std::int32_t count = 0;
  bool keptResults = false;
  bool keptTerms = false;
  {
    const std::unique_lock<std::mutex> lock = LockResults();
    if (found != nullptr && found->GetResultCount() > 0) {
      hits = static_cast<std::int32_t>(found->GetHitCount());
      count = static_cast<std::int32_t>(found->GetResultCount());
      results_.Add(std::move(found));
      keptResults = true;
    }
    if (terms != nullptr && terms->TermCount() > 0) {
      termResults_.Add(std::move(terms));
      keptTerms = true;
    }
  }
  if (keptResults) PostResultChanged(identifier, hits, count);
  if (keptTerms) PostResultChanged(identifier, 0, 0);
}

void CTarnwellSearcher::ClearResults() {
  const std::unique_lock<std::mutex> lock = LockResults();
  results_.Clear();
  termResults_.Clear();
}

void CTarnwellSearcher::PostProgress() {
  PostSearchResultProgress(platform::NotificationCenter::defaultCenter(), searchId_);
}

void CTarnwellSearcher::PostResultChanged(const std::string& resourceId, std::int32_t hitCount,
                                          std::int32_t resultCount) {
  PostSearchResultChanged(platform::NotificationCenter::defaultCenter(), searchId_, resultCount, hitCount,
                          UTF8ToUString(resourceId.data(), resourceId.size()), true);
}

}  // namespace KardoRes
