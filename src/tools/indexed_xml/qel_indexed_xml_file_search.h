// "LibraryTools.QelIndexedXmlFileSearch": one query over a package's
// "index.dat", run by a worker on a thread of its own (Start(true)) or on the
// caller's (Start(false), as pages start it). A callback made by each Start
// carries the worker's notifications back and hands it the query, which
// the worker copies before Start returns (the caller may then change or drop
// its document); the search releases the callback on the end notification.
// Results stay readable until the next Start or the search's destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/com/advise_impl.h"
#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/interfaces/indexed_xml.h"
#include "core/unicode/ustring.h"

namespace LibraryTools {

class CQelIndexedXmlFileSearchThread;
class CQelIndexedXmlFileSearchThreadCallback;

class CQelIndexedXmlFileSearch final
    : public Component<CQelIndexedXmlFileSearch, DIQelIndexedXmlFileSearch2, DIQelIndexedXmlFileSearch,
                       IQelIndexedXmlFileSearch, IQelIndexedXmlFileSearchCallbacks, IQelIndexedXmlFileSearchEvents,
                       IQelServiceProvider, IQelAdvise, IQelHasParent, IQelHasApplication>,
      public NotProvidedSlots<CLSID_LibraryTools_QelIndexedXmlFileSearch, IQelIndexedXmlFileSearchCallbacks>,
      public IQelAdviseImpl,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  CQelIndexedXmlFileSearch();
  ~CQelIndexedXmlFileSearch() override;

  // Set by the package that makes the search: `owner` is the package's
  // entry object, whose services ("FileManager") a run uses.
  void Attach(IUnknown* package, IQelServiceProvider* owner, unicode::ustring path);

  // IQelIndexedXmlFileSearch
  HRESULT GetStatus(std::int32_t* state) override;
  HRESULT GetQuery(InterfaceId iid, void** query) override;
  HRESULT SetQuery(XmlDom::XmlElement* query) override;
  HRESULT GetResults(std::uint32_t start, std::uint32_t count, ResultRecord* records,
                     std::uint32_t* written) override;
  HRESULT GetResultCount(std::uint32_t* count) override;
  HRESULT Start(bool asynchronous) override;
  HRESULT Stop() override;

  // IQelIndexedXmlFileSearchEvents: 4 releases the callback.
  HRESULT OnStatusChanged(std::int32_t state) override;

  // "IndexedXmlFileSearch-Events", "IndexedXmlFileSearch-Query", else the
  // package owner's services.
  HRESULT QueryService(const char16_t* name, InterfaceId iid, void** out) override;

  // IQelAdvise: a search takes no event sinks (-1).
  HRESULT Advise(InterfaceId eventInterface, IUnknown* sink, std::uint32_t* cookie) override;
  HRESULT Unadvise(InterfaceId eventInterface, std::uint32_t cookie) override;

  // DIQelIndexedXmlFileSearch(2)
  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Status(std::int32_t* state) override;
  HRESULT Query(void** query) override;
  HRESULT PutQuery(XmlDom::XmlElement* query) override;
  HRESULT Results(void** results) override;
  HRESULT StartScript(bool asynchronous) override;
  HRESULT StopScript() override;
  HRESULT Reserved1(void* argument) override;
  HRESULT Reserved2(void* argument) override;

  // Tests: the next runs wait at gate `number` (1 after opening the index,
  // 2 before the query) until Stop; WaitForHeldRun blocks until one does.
  void HoldRunsAtGate(int number) { holdAtGate_ = number; }
  void WaitForHeldRun();
  void ReleaseHeldRun();
  bool HasCallback();
  // The states notified since the last Start, in order.
  std::vector<std::int32_t> Notifications();

 private:
  // Stops and joins the previous run, releases its callback and worker.
  void DiscardRun();
  void ReleaseCallback();
  // The package's "indexed-nodes/@max-offset" as atoi reads it.
  std::uint32_t ReadMultiplier();

  std::unique_ptr<CQelIndexedXmlFileSearchThread> worker_;
  XmlDom::XmlElement* query_ = nullptr;
  std::mutex callbackMutex_;
  std::unique_ptr<CQelIndexedXmlFileSearchThreadCallback> callback_;
  unicode::ustring path_;
  IQelServiceProvider* owner_ = nullptr;
  int holdAtGate_ = 0;
  std::vector<std::int32_t> notified_;  // guarded by callbackMutex_
};

// The link from a worker back to its search; unlinked by the search when it
// releases it.
class CQelIndexedXmlFileSearchThreadCallback final
    : public Component<CQelIndexedXmlFileSearchThreadCallback, IQelIndexedXmlFileSearchEvents, IQelServiceProvider> {
 public:
  explicit CQelIndexedXmlFileSearchThreadCallback(CQelIndexedXmlFileSearch* search = nullptr);
  ~CQelIndexedXmlFileSearchThreadCallback() override;

  void Unlink() { search_ = nullptr; }

  HRESULT OnStatusChanged(std::int32_t state) override;
  HRESULT QueryService(const char16_t* name, InterfaceId iid, void** out) override;

 private:
  CQelIndexedXmlFileSearch* search_;
};

// A script object with no behaviour on this platform.
class CQelIndexedXmlFileSearchEventsBridge final
    : public Component<CQelIndexedXmlFileSearchEventsBridge, DIQelIndexedXmlFileSearchEventsBridge>,
      public NotProvidedSlots<CLSID_LibraryTools_QelIndexedXmlFileSearchEventsBridge,
                              DIQelIndexedXmlFileSearchEventsBridge> {};

}  // namespace LibraryTools
