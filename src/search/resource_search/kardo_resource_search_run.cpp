// The run of the resource search worker: each resource of the range in
// turn, the running totals after each one that gave something, and the end.
#include <exception>
#include <string>
#include <thread>

#include "core/com/check.h"
#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "platform/notification_center.h"
#include "search/notifications/search_notifications.h"
#include "search/resource_search/driver_search_steps.h"
#include "search/resource_search/kardo_resource_search_thread.h"
#include "search/state/kardo_search_state.h"

namespace KardoRes {

// Belongs to one call of Run. The sink is a shared copy, so a sink set on the worker later does
// not change where this run reports.
struct CKardoResourceSearchThread::RunState {
  std::unique_ptr<IResourceSearchSteps> steps;
  std::shared_ptr<IQelResourceSearchEvents> sink;
  ResourceSearchRun run;
  // The run's own copy of the query document; it lives on this thread.
  XmlDom::XmlDocument document;
};

void CKardoResourceSearchThread::Run() {
  RunState run;
  std::vector<std::unique_ptr<CKardoSearchState>> states;
  std::string xml;
  {
    const std::lock_guard lock(data_);
    // Detach may have marked the worker but not yet taken the lock. Once running_ is true it no
    // longer clears, so the clearing happens here and the run finds no resources.
    if (abandoned_.load()) ClearSearchDataLocked();
    running_.store(true);
    // Lets WaitForRunEnd recognise a call made from the run itself.
    runThread_ = std::this_thread::get_id();
    run.sink = eventSink_;
    states = TakeSearchStatesLocked();
    xml = queryXml_;
  }
  // A stop, or a let-go, that came before this step is kept.
  if (!Move(kWorkerStarted, kWorkerRunning) && state_.load() != kWorkerPaused) End();
  // With nothing to search the run skips to its end, which is still reported.
  if (states.empty()) End();

  try {
    if (!states.empty() && state_.load() != kWorkerEnded) {
      if (!xml.empty()) {
        run.document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
        if (!run.document.IsNull()) {
          run.run.document = run.document.GetDocumentElement();
          run.run.query = SelectQueryElement(run.run.document);
        }
      }
      run.run.options = options_.get();
      run.steps = stepsFactory_ ? stepsFactory_(*this) : MakeDriverSearchSteps(librarian_);
      RunResources(states, run);
    }
  } catch (...) {
    // A failed report or resource ends the run as if it had finished.
    const std::string reason = util::DescribeCurrentException();
    LogMessage(kLogError, "KardoRes", "The resource search ended early: %s", reason.c_str());
  }
  // After a normal finish the state is not yet ended. It has to be before the report, because
  // ResetControl waits for the tail only when it sees kWorkerEnded.
  End();
  try {
    ReportEnd(run.sink.get());
  } catch (...) {
    const std::string reason = util::DescribeCurrentException();
    LogMessage(kLogError, "KardoRes", "The resource search could not report its end: %s", reason.c_str());
  }
  // States and steps go before the end flag is set, since a waiter may tear down what they use as
  // soon as it wakes.
  states.clear();
  run.steps.reset();
  {
    const std::lock_guard lock(data_);
    running_.store(false);
    runEnded_ = true;
  }
  runEndedChanged_.notify_all();
}

bool CKardoResourceSearchThread::WaitForRunEnd(std::chrono::milliseconds limit) {
  std::unique_lock lock(data_);
  // The run's own thread would wait for itself until the limit ran out.
  if (runThread_ == std::this_thread::get_id()) return false;
  return runEndedChanged_.wait_for(lock, limit, [&] { return runEnded_; });
}

void CKardoResourceSearchThread::MarkNoRunWillCome() {
  {
    const std::lock_guard lock(data_);
    runEnded_ = true;
  }
  runEndedChanged_.notify_all();
}

// Asked before each resource, so a pause or stop seen here takes hold between two resources. A
// stop also wakes a paused run, which then gets false.
bool CKardoResourceSearchThread::PassGate() {
  std::unique_lock lock(gate_);
  gateChanged_.wait(lock, [&] { return state_.load() != kWorkerPaused; });
  return state_.load() != kWorkerEnded;
}

void CKardoResourceSearchThread::RunResources(std::vector<std::unique_ptr<CKardoSearchState>>& states,
                                              RunState& run) {
  for (const std::unique_ptr<CKardoSearchState>& state : states) {
    if (!PassGate()) break;
    // A resource that does not open is passed over without ending the run, and Close is not called
    // for it.
    if (!run.steps->Open(*state)) continue;
    state->SetOptions(run.run.options);
    std::unique_ptr<ResourceResults> results;
    std::unique_ptr<TermListResourceData> terms;
    bool kept = false;
    try {
      kept = run.steps->Search(*state, run.run, results, terms);
      if (run.steps->TermListMode()) {
        // Set before the totals are read below, because the mode decides whether terms or results
        // are counted.
        const std::lock_guard lock(data_);
        termListMode_ = true;
      }
      kept = kept && KeepResourceResults(results, terms);
    } catch (...) {
      // Covers the throwing path, so an opened resource is closed here or after the block, but not
      // twice.
      run.steps->Close(*state);
      throw;
    }
    run.steps->Close(*state);
    if (!kept) continue;
    // These are totals so far: resources giving 3, 0 and 2 results lead to reports of 3 and then
    // 5, with none for the second.
    const std::uint32_t resultCount = GetResultCount();
    const std::uint32_t hitCount = GetHitCount();
    if (run.sink != nullptr) ThrowIfFailed(run.sink->OnCountsChange(resultCount, hitCount));
    PostSearchResultChanged(platform::NotificationCenter::defaultCenter(), searchName_,
                            static_cast<std::int32_t>(resultCount), static_cast<std::int32_t>(hitCount),
                            state->GetIdentifier(), false);
  }
}

void CKardoResourceSearchThread::ReportEnd(IQelResourceSearchEvents* sink) {
  if (sink == nullptr) return;
  // The answer is not checked, so a failing sink does not hold back the notification. That one
  // carries an empty identifier, where those sent per resource name theirs.
  sink->OnStateChange(kWorkerEnded);
  PostSearchResultChanged(platform::NotificationCenter::defaultCenter(), searchName_,
                          static_cast<std::int32_t>(GetResultCount()), static_cast<std::int32_t>(GetHitCount()),
                          unicode::ustring(), false);
}

}  // namespace KardoRes
