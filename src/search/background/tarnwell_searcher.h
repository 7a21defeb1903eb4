// CTarnwellSearcher: the background searcher behind the user's searches. It
// runs one "qel-search-query" over the resources its range names, one after
// another, on a worker thread of its own, through each resource's newer
// search index, and collects per resource what it finds. The front end's
// search agent makes one per search with an identifying text, sets its
// query, starts, pauses, continues or stops it, and follows it through the
// search notifications, whose object is that text:
//   - "SearchResultChanged" per resource with results (its own counts) or
//     term-list data (0 and 0), and once at the end with the totals and an
//     empty "ResourceID", also after a stop or a failure;
//   - "SearchResultProgress" after each resource that opened.
//
// States: 0 new, 2 running, 3 paused, 4 stopped or finished (final). The
// worker waits at the pause gate before each resource; a stop also ends the
// search inside the resource being searched. Pause, Continue and Stop are
// safe from any thread, a second Pause is harmless, and Stop returns once
// the worker has ended (unless it is called on the worker itself, from a
// notification's receiver).
//
// The collections grow while the worker runs: a reader holds LockResults()
// while it reads them, or reads after the last notification.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/xml/xml_dom.h"
#include "search/newindex/kardo_new_index_search.h"
#include "search/range/search_range_parser.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"

namespace KardoRes {

class CTarnwellSearcher : public CKardoNewIndexSearch, private CSearchRangeParserImpl {
 public:
  enum State : std::int32_t { kNew = 0, kRunning = 2, kPaused = 3, kStopped = 4 };

  // `searchId` (null for none) is the object of every notification.
  explicit CTarnwellSearcher(const char* searchId = nullptr);
  // Stops a search still going, waits for the worker and frees the results.
  ~CTarnwellSearcher() override;

  // Reads the range of the query element and keeps a copy of the query in
  // a document of its own, which only the search then touches. False for
  // null, and once the worker was started. Once per searcher: a second
  // query's range adds to the first.
  bool SetQuery(const XmlDom::XmlElement* query);
  // Starts the worker (state 2, or 3 when paused before). False when the
  // worker was started before, the searcher is in state 4, or no thread can
  // be made (then state 4).
  bool Start();
  // State 3; the worker stops at the gate before its next resource. False
  // once the search has ended.
  bool Pause();
  // Opens the gate again (state 2); false when it was not paused.
  bool Continue();
  // State 4: opens the gate, ends the search (inside the current resource
  // too) and waits for the worker. True when it was paused.
  bool Stop();
  // The search itself, on the worker or, for a synchronous search, on the
  // caller's thread after SetQuery. Always true.
  bool SearchResources();

  // Owned by the searcher; see LockResults while a search runs.
  SearchResults& GetSearchResults() { return results_; }
  TermListResults& GetTermListResults() { return termResults_; }
  // Keeps the worker from adding to the collections while held.
  [[nodiscard]] std::unique_lock<std::mutex> LockResults() const { return std::unique_lock<std::mutex>(resultsMutex_); }
  // Empties both collections, deleting their records.
  void ClearResults();

  // The two notifications, delivered immediately.
  void PostProgress();
  void PostResultChanged(const std::string& resourceId, std::int32_t hitCount, std::int32_t resultCount);

  std::int32_t GetState() const { return state_.load(); }
  const std::string& GetSearchId() const { return searchId_; }
  // The resources of the range, in search order.
  using CSearchRangeParserImpl::Resources;

 protected:
  // A stop ends the search of the current resource too.
  bool IsCancelled() override;

 private:
  // Waits while the searcher is paused.
  void PassGate();
  // Opens, searches and reports one resource; false when it did not open.
  bool SearchResource(const RangeEntry& entry);
  // Keeps what the resource's search found and announces it.
  void KeepResults(const std::string& identifier);
  void JoinWorker();
  void SetFinalState();

  XmlDom::XmlElement query_;
  SearchResults results_;
  TermListResults termResults_;
  mutable std::mutex resultsMutex_;

  std::atomic<std::int32_t> state_{kNew};
  // The pause gate: `paused_` and the state change under the mutex; the
  // worker waits on the condition.
  std::mutex gateMutex_;
  std::condition_variable gate_;
  bool paused_ = false;

  // Guards the worker's start and join, which any thread may ask for.
  std::mutex workerMutex_;
  std::thread worker_;
  bool started_ = false;

  std::string searchId_;
};

}  // namespace KardoRes
