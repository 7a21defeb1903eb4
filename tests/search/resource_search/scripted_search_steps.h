// Steps for the resource search worker that search nothing real: each
// resource of a script gives a number of results (each with hits) or of
// terms, may fail to open or throw, and may hold the worker's thread at a
// blocking point until the test lets it go.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "search/resource_search/kardo_resource_search_thread.h"
#include "search/resource_search/resource_search_steps.h"
#include "search/results/resource_results.h"
#include "search/results/term_list_results.h"
#include "search/state/kardo_search_state.h"

namespace KardoRes::testing {

// A place where one thread waits until another releases it.
class BlockingPoint {
 public:
  void Arrive() {
    std::unique_lock lock(mutex_);
    arrived_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
  }
  // False when nobody arrived within the time.
  bool WaitArrived(std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return arrived_; });
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool arrived_ = false;
  bool released_ = false;
};

struct ScriptedResource {
  std::uint32_t results = 0;
  std::uint32_t hitsPerResult = 1;
  std::uint32_t terms = 0;
  bool opens = true;
  bool throws = false;
  // When set, opening this resource waits here.
  std::shared_ptr<BlockingPoint> block = nullptr;
};

// What the steps saw, shared with the test (the steps belong to the run).
struct StepsRecord {
  std::mutex mutex;
  std::vector<std::string> opened;
  std::vector<std::string> closed;
  std::map<std::string, ScriptedResource> script;
  bool termListMode = false;

  std::vector<std::string> Opened() {
    const std::lock_guard lock(mutex);
    return opened;
  }
};

inline std::string Narrow(const unicode::ustring& text) {
  return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size());
}

class ScriptedSearchSteps final : public IResourceSearchSteps {
 public:
  explicit ScriptedSearchSteps(std::shared_ptr<StepsRecord> record) : record_(std::move(record)) {}

  bool Open(CKardoSearchState& state) override {
    const std::string id = Narrow(state.GetIdentifier());
    ScriptedResource entry = Entry(id);
    if (entry.block != nullptr) entry.block->Arrive();
    const std::lock_guard lock(record_->mutex);
    record_->opened.push_back(id);
    return entry.opens;
  }

  bool Search(CKardoSearchState& state, const ResourceSearchRun&, std::unique_ptr<ResourceResults>& results,
              std::unique_ptr<TermListResourceData>& terms) override {
    const ScriptedResource entry = Entry(Narrow(state.GetIdentifier()));
    if (entry.throws) throw std::runtime_error("scripted failure");
    results = std::make_unique<ResourceResults>(state.GetIdentifier());
    for (std::uint32_t r = 0; r < entry.results; ++r) {
      SearchResult& result = results->GetResult(r + 1, 0);
      for (std::uint32_t h = 0; h < entry.hitsPerResult; ++h) result.AddHit(0, h * 10, 3, "t");
    }
    results->Finish();
    if (entry.terms > 0) {
      terms = std::make_unique<TermListResourceData>(state.GetIdentifier().c_str());
      for (std::uint32_t t = 0; t < entry.terms; ++t) terms->AddTerm(UTF8ToUString(("term" + std::to_string(t)).c_str(), 5 + std::to_string(t).size()), 2);
      terms->Finish();
    }
    return true;
  }

  void Close(CKardoSearchState& state) override {
    const std::lock_guard lock(record_->mutex);
    record_->closed.push_back(Narrow(state.GetIdentifier()));
  }

  bool TermListMode() const override {
    const std::lock_guard lock(record_->mutex);
    return record_->termListMode;
  }

 private:
  ScriptedResource Entry(const std::string& id) {
    const std::lock_guard lock(record_->mutex);
    const auto found = record_->script.find(id);
    return found != record_->script.end() ? found->second : ScriptedResource{};
  }

  std::shared_ptr<StepsRecord> record_;
};

inline CKardoResourceSearchThread::StepsFactory ScriptedSteps(std::shared_ptr<StepsRecord> record) {
  return [record](CKardoResourceSearchThread&) { return std::make_unique<ScriptedSearchSteps>(record); };
}

}  // namespace KardoRes::testing
