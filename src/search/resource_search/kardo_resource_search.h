// "KardoRes.KardoResourceSearch": the search component of our resource
// format. A client sets a query document, starts the search, watches its
// state and counts and reads the results; the search itself runs on a
// thread of its own in a worker (kardo_resource_search_thread.h) that the
// object's driver makes. The worker reports through a callback that the
// object cuts off when it lets go of the worker, so a worker still finishing
// never reaches an object that went.
//
// Also "KardoRes.KardoResourceMetadata", a component with IUnknown only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/com/component.h"
#include "core/interfaces/search.h"

namespace KardoRes {

class CKardoResourceDriver;
class CKardoResourceSearch;
class CKardoResourceSearchThread;

// Relays the worker's events to the search object while it is attached.
// Attach, detach and every relay share a lock: once Detach returns no relay
// is under way.
class CKardoResourceSearchThreadCallback final
    : public Component<CKardoResourceSearchThreadCallback>,
      public IQelResourceSearchEvents {
 public:
  explicit CKardoResourceSearchThreadCallback(IQelResourceSearchEvents* target = nullptr);

  void Detach();
  IQelResourceSearchEvents* GetTarget();

  // Nothing while detached; a failure of the target answers E_GENERALFAILURE.
  HRESULT OnStateChange(std::int32_t state) override;
  HRESULT OnCountsChange(std::uint32_t resultCount, std::uint32_t hitCount) override;

 private:
  std::mutex mutex_;
  IQelResourceSearchEvents* target_ = nullptr;
};

// What the search object keeps of its current query. Counts and state are
// written by the worker's thread through the callback and read by the
// client's.
struct ResourceSearchControl {
  CKardoResourceDriver* driver = nullptr;
  std::shared_ptr<CKardoResourceSearchThread> thread;
  std::shared_ptr<CKardoResourceSearchThreadCallback> callback;
  std::atomic<std::uint32_t> resultCount{0};
  std::atomic<std::uint32_t> hitCount{0};
  CKardoResourceSearch* owner = nullptr;
  std::atomic<std::int32_t> state{kResourceSearchIdle};
};

class CKardoResourceSearch final
    : public Component<CKardoResourceSearch, IQelResourceSearch, IQelResourceSearchQuery, IQelResourceSearchResults,
                       IQelResourceSearchResultsEx>,
      public IQelResourceSearchEvents {
 public:
  // Starts `run` on a new thread that nobody joins; false when no thread
  // could be made. Tests replace the default.
  using ThreadStarter = bool (*)(std::shared_ptr<CKardoResourceSearchThread> worker);

  CKardoResourceSearch();
  ~CKardoResourceSearch() override;

  // The driver whose workers run this object's queries; set before SetQuery.
  void SetDriver(CKardoResourceDriver* driver) { control_.driver = driver; }
  CKardoResourceDriver* GetDriver() const { return control_.driver; }
  void SetThreadStarter(ThreadStarter starter) { threadStarter_ = starter; }
  // The worker of the current query; null without one.
  CKardoResourceSearchThread* GetWorker() const { return control_.thread.get(); }

  // IQelResourceSearch
  HRESULT GetState(std::int32_t* state) override;
  HRESULT Start() override;
  HRESULT Pause() override;
  HRESULT Continue() override;
  HRESULT Stop() override;
  HRESULT Reset() override;
  // IQelResourceSearchQuery
  HRESULT GetQuery(std::uint32_t flags, XmlDom::XmlElement** query) override;
  HRESULT SetQuery(const XmlDom::XmlElement* query) override;
  // IQelResourceSearchResults
  HRESULT GetCounts(std::uint32_t* resultCount, std::uint32_t* hitCount) override;
  HRESULT GetResults(XmlDom::XmlElement* element) override;
  // IQelResourceSearchResultsEx
  HRESULT GetResultResources(std::uint32_t* count, char16_t*** resourceIds) override;
  HRESULT GetResourceCounts(const char16_t* resourceId, std::uint32_t* resultCount, std::uint32_t* hitCount) override;
  HRESULT GetResultData(const char16_t* resourceId, std::uint32_t nameCount, const char16_t* const* names,
                        std::uint32_t first, std::uint32_t count, char16_t** values, std::uint32_t reserved) override;
  // IQelResourceSearchEvents, from the worker through the callback.
  HRESULT OnStateChange(std::int32_t state) override;
  HRESULT OnCountsChange(std::uint32_t resultCount, std::uint32_t hitCount) override;

 private:
  void ResetControl();

  ResourceSearchControl control_;
  ThreadStarter threadStarter_;
};

class CKardoResourceMetadata final : public Component<CKardoResourceMetadata> {};

}  // namespace KardoRes
