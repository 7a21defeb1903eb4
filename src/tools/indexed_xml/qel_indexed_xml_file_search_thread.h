// The worker of a package search: a searcher over the package's "index.dat"
// that runs one query on a thread of its own or on the caller's, keeps the
// matching documents with their hits, and tells its events sink when it
// begins (2) and ends (4).
//
// The state is the only value both threads touch while a run is under way;
// the results are read after it has become 4 and the thread was joined. A
// run passes a gate after opening the index and again before the query: a
// stop takes effect there (a query already running completes first).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/interfaces/indexed_xml.h"
#include "core/unicode/ustring.h"
#include "searchindex/query/query_result.h"
#include "searchindex/searcher.h"

class IQelServiceProvider;
class IUnknown;

namespace LibraryTools {

// Where a run waits while a test holds it; opened by Stop.
class CSearchGate {
 public:
  // Makes runs wait at gate `number` (1 or 2) until Open; 0 holds none.
  void Hold(int number);
  // Waits at gate `number` while it is held there.
  void Pass(int number);
  // Lets every waiting and later run through.
  void Open();
  // Blocks until a run waits at the held gate.
  void WaitUntilWaiting();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int held_ = 0;
  bool waiting_ = false;
};

class CQelIndexedXmlFileSearchThread final : public SearchUtil::CSearcher {
 public:
  CQelIndexedXmlFileSearchThread();
  ~CQelIndexedXmlFileSearchThread() override;

  void SetFileManager(IUnknown* fileManager) { fileManager_ = fileManager; }
  // Keeps the provider and asks it for the events sink
  // ("IndexedXmlFileSearch-Events").
  void SetServiceProvider(IQelServiceProvider* provider);
  void SetPath(unicode::ustring path) { path_ = std::move(path); }
  void SetMaxOffset(std::uint32_t multiplier) { multiplier_ = multiplier; }

  // Takes the query element from the provider ("IndexedXmlFileSearch-Query")
  // as XML text, on the caller's thread before a run: the run reads only
  // this copy, so the caller may change or drop its document once Start
  // has returned.
  void CopyQuery();

  // State 2, notification 2, then a new joinable thread that runs Run.
  // False (state 4, no thread) when the thread cannot be made.
  bool StartThread();
  // One run. Answers true when the query ran, false when a stop came first.
  // A run that fails ends with state 4 and the end notification, then
  // throws; `rethrow` false keeps the failure on this thread.
  bool Run(bool rethrow = true);
  // State 4, the gate opened, the thread joined when there is one, and the
  // end notification unless the run gave it already. True.
  bool Stop();
  // Stops a run that has not ended, joins any thread, clears the results.
  void Reset();

  std::int32_t GetStatus() const { return state_.load(); }
  // Nothing while a run is under way: the results belong to its thread.
  std::uint32_t GetResultCount() const { return done_ ? static_cast<std::uint32_t>(results_.size()) : 0; }
  // Fills up to `count` records from result `start`; answers how many.
  std::uint32_t GetResults(std::uint32_t start, std::uint32_t count, ResultRecord* records) const;

  CSearchGate& Gate() { return gate_; }

 protected:
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t score) override;
  bool IsCancelled() override { return false; }

 private:
  bool RunBody();
  // State 4, results released to readers, the end notification.
  void Finish();
  // The end notification, given once per run.
  void NotifyEnd();
  void Join();

  std::uint32_t multiplier_ = 0;
  std::vector<SearchUtil::CQueryResult> results_;
  std::atomic<std::int32_t> state_{kIndexedXmlSearchMade};
  std::atomic<bool> endNotified_{false};
  // Set when no thread writes the results any more.
  std::atomic<bool> done_{true};
  IUnknown* fileManager_ = nullptr;
  unicode::ustring path_;
  std::string queryXml_;
  IQelServiceProvider* provider_ = nullptr;
  IQelIndexedXmlFileSearchEvents* events_ = nullptr;
  std::thread thread_;
  CSearchGate gate_;
};

// A hit position of the index split by the package's multiplier; a
// multiplier of 0 gives node 0 with the position as offset.
HitTriple SplitHit(std::uint32_t position, std::uint32_t length, std::uint32_t multiplier);

}  // namespace LibraryTools
