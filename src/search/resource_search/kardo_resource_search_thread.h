// "KardoRes.KardoResourceSearchThread": the worker behind a resource search
// object. It holds one query, a search state per resource of the query's
// range and the results gathered so far; Run, on a thread of the search
// object's, searches the resources in turn, reports running totals to its
// event sink and posts "SearchResultChanged".
//
// States: 0 idle, 1 started, 2 running, 3 paused, 4 stopped or finished.
// They change only by compare-and-swap, so a Stop before the run's first
// step is kept; a paused run waits before its next resource until Continue
// or Stop. The control operations may be called from any thread. The
// worker is shared: the search object, and the thread while it runs, each
// hold it, so a worker the object let go (Detach) is freed when its run
// ends. Results are guarded by a lock of their own and read after the run.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/search.h"
#include "core/xml/xml_dom.h"
#include "resource/driver/search_thread_links.h"
#include "search/options/resource_search_options.h"
#include "search/range/search_range_parser.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"
#include "search/resource_search/resource_search_steps.h"

namespace KardoRes {

inline constexpr std::int32_t kWorkerIdle = 0;
inline constexpr std::int32_t kWorkerStarted = 1;
inline constexpr std::int32_t kWorkerRunning = 2;
inline constexpr std::int32_t kWorkerPaused = 3;
inline constexpr std::int32_t kWorkerEnded = 4;

class CKardoResourceSearchThread final : public Component<CKardoResourceSearchThread>,
                                         public ISearchThreadLinks,
                                         private CSearchRangeParserImpl {
 public:
  // Makes the steps of one run; the default opens resources through a new
  // driver handed to the librarian.
  using StepsFactory = std::function<std::unique_ptr<IResourceSearchSteps>(CKardoResourceSearchThread&)>;

  CKardoResourceSearchThread();
  ~CKardoResourceSearchThread() override;

  void LinkToDriver(CKardoResourceDriver* driver, IQelLibrarian* librarian) override;
  CKardoResourceDriver* GetDriverLink() const { return driver_; }
  IQelLibrarian* GetLibrarian() const { return librarian_; }
  void SetStepsFactory(StepsFactory factory) { stepsFactory_ = std::move(factory); }

  // The sink of the run's reports; set before Start.
  void SetEventSink(std::shared_ptr<IQelResourceSearchEvents> sink);

  // Control. Each answers whether it applied, as the search object drops it.
  bool Start();
  bool Pause();
  bool Continue();
  bool Stop();
  // Stops a run and lets go of the worker's data at once when no run holds it.
  void Detach();

  // Reads the query's options and range and finds its query element. The
  // element (or a document holding it) is read during the call only.
  void SetQuery(const XmlDom::XmlElement& query);
  // A new handle on a copy of the query element; null without one.
  std::unique_ptr<XmlDom::XmlElement> GetQueryElement() const;
  bool HasQuery() const;

  // One resource of the query's range, with the reference lists in force
  // (the range reader calls it per mention): true for a new resource. A
  // resource named again is searched once, within the union of its lists,
  // or whole when either mention names no list.
  bool AddResource(const char16_t* identifier, const ReferenceStack* stack) override;

  // The run, on the worker's thread. Never throws: a failure ends the run as
  // if it had finished.
  void Run();
  // Waits, at most `limit`, until a started run has returned from Run (or
  // will never run); at once, false, on the run's own thread. True when it
  // has: nothing of the run touches anything outside the worker any more.
  bool WaitForRunEnd(std::chrono::milliseconds limit);
  // A started worker no thread will run (its thread could not be made).
  void MarkNoRunWillCome();

  std::int32_t GetState() const { return state_.load(); }
  bool IsStarted() const { return started_.load(); }
  bool IsRunning() const { return running_.load(); }
  bool IsAbandoned() const { return abandoned_.load(); }
  bool IsTermListMode() const;
  std::uint32_t GetResultCount() const;
  std::uint32_t GetHitCount() const;
  const ResourceSearchOptions& GetOptions() const { return *options_; }
  // The identifiers of the range's resources, in range order.
  std::vector<unicode::ustring> ResourceIdentifiers() const;
  // The reference lists of a resource; empty for the whole resource.
  std::vector<ReferenceList> ResourceRanges(const unicode::ustring& identifier) const;

  // The reads of the results, each through a results reporter bound to the
  // worker's driver (search_results_reporter.h).
  // Fills the "results" children of the element ("terms" for term lists).
  void FillResults(const XmlDom::XmlElement& element);
  void ListResultResources(std::uint32_t& count, char16_t**& resourceIds);
  void GetResourceCounts(const char16_t* resourceId, std::uint32_t& resultCount, std::uint32_t& hitCount);
  void GetResultData(const char16_t* resourceId, std::uint32_t nameCount, const char16_t* const* names,
                     std::uint32_t first, std::uint32_t count, char16_t** values);

  // Runs `read` over the kept results under the worker's lock.
  void ReadResults(const std::function<void(const SearchResults&, const TermListResults&, bool)>& read) const;

 private:
  struct RunState;

  void ClearSearchData();
  void ClearSearchDataLocked();
  void ExtractQueryInfo(const XmlDom::XmlElement& query);
  // Moves the state from `from` to `to`; false when it was not `from`.
  bool Move(std::int32_t from, std::int32_t to);
  void End();
  // Waits while paused; false when the run is to stop.
  bool PassGate();
  void RunResources(std::vector<std::unique_ptr<CKardoSearchState>>& states, RunState& run);
  // The search states of the range, taken over from the range reader.
  std::vector<std::unique_ptr<CKardoSearchState>> TakeSearchStatesLocked();
  bool KeepResourceResults(std::unique_ptr<ResourceResults>& results, std::unique_ptr<TermListResourceData>& terms);
  void ReportEnd(IQelResourceSearchEvents* sink);
  std::uint32_t ResultCountLocked() const;
  std::uint32_t HitCountLocked() const;

  std::atomic<std::int32_t> state_{kWorkerIdle};
  std::atomic<bool> started_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> abandoned_{false};

  CKardoResourceDriver* driver_ = nullptr;
  IQelLibrarian* librarian_ = nullptr;
  StepsFactory stepsFactory_;
  std::shared_ptr<IQelResourceSearchEvents> eventSink_;

  // Guards everything below it.
  mutable std::mutex data_;
  // The query document as it was given, serialised: each thread parses its
  // own copy, since a document belongs to one thread at a time.
  std::string queryXml_;
  bool hasQueryElement_ = false;
  SearchResults indexResults_;
  TermListResults termResults_;
  bool termListMode_ = false;
  std::unique_ptr<ResourceSearchOptions> options_;
  // Posted as the object of every notification; nothing names a search.
  std::string searchName_;

  // Set when Run has returned (or no run will come), and the thread of the
  // run; guarded by data_.
  bool runEnded_ = false;
  std::thread::id runThread_;
  std::condition_variable runEndedChanged_;

  // The pause gate: a paused run waits on it.
  std::mutex gate_;
  std::condition_variable gateChanged_;
};

// The query element of a query document: a 'vestamar' or 'qel-xml' query,
// else an 'hvr-string' one; null when there is none.
XmlDom::XmlElement SelectQueryElement(const XmlDom::XmlElement& root);

}  // namespace KardoRes
