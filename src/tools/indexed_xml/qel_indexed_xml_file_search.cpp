/*
 * Runs one query over an indexed package by setting up a worker for each Start, feeding it the
 * path, query, file manager and offset multiplier, and answering status and result calls from it.
 * The worker talks back through a callback object: its notifications and service requests go
 * through that object to the search. The caller's thread owns the worker pointer, while the
 * callback and the list of notified states are shared with the worker's thread under
 * callbackMutex_. A search must be attached to its package before Start, and its query set before
 * Start copies it.
 */
#include "tools/indexed_xml/qel_indexed_xml_file_search.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/utility.h"
#include "core/log/log.h"
#include "core/log/loglib.h"
#include "core/xml/xml_dom.h"
#include "tools/indexed_xml/indexed_xml_util.h"
#include "tools/indexed_xml/qel_indexed_xml.h"
#include "tools/indexed_xml/qel_indexed_xml_file_search_results.h"
#include "tools/indexed_xml/qel_indexed_xml_file_search_thread.h"

namespace LibraryTools {

using indexed_xml::Guarded;
using indexed_xml::HandOut;
using indexed_xml::SetParentOf;
using indexed_xml::ToUtf8;

namespace {

const ClassRegistration<CQelIndexedXmlFileSearch> kRegisterSearch(CLSID_LibraryTools_QelIndexedXmlFileSearch);
const ClassRegistration<CQelIndexedXmlFileSearchEventsBridge> kRegisterBridge(
    CLSID_LibraryTools_QelIndexedXmlFileSearchEventsBridge);
// A default-constructed callback has no search, so it answers S_OK, drops notifications and hands
// out null.
const ClassRegistration<CQelIndexedXmlFileSearchThreadCallback> kRegisterCallback(
    CLSID_LibraryTools_QelIndexedXmlFileSearchThreadCallback);

// What C's atoi gives, without its undefined overflow: leading blanks, a
// sign and decimal digits; none gives 0.
std::uint32_t AtoiValue(const char* text) {
  if (text == nullptr) return 0;
  errno = 0;
  long value = std::strtol(text, nullptr, 10);
  // Clamping comes before the narrowing cast: "3000000000" gives 2147483647. A negative value
  // wraps on the way to unsigned, so "-1" gives 4294967295.
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<std::uint32_t>(static_cast<int>(value));
}

}  // namespace

// ---- the search --------------------------------------------------------------

CQelIndexedXmlFileSearch::CQelIndexedXmlFileSearch() = default;

// The run must be over before the members go, because a worker still running would notify this
// object and lock its mutex.
CQelIndexedXmlFileSearch::~CQelIndexedXmlFileSearch() { DiscardRun(); }

// A null package leaves the parent unset, and a later Start then fails with E_FAIL in
// ReadMultiplier. The owner is kept as a plain pointer and has to outlive the search's use of it.
void CQelIndexedXmlFileSearch::Attach(IUnknown* package, IQelServiceProvider* owner, unicode::ustring path) {
  if (package != nullptr) SetParent(package);
  owner_ = owner;
  path_ = std::move(path);
}

// Unlinks before destroying, under the lock that QueryService holds while it uses the callback. It
// locks callbackMutex_ itself, so a caller must not already hold that non-recursive mutex. A
// second call finds nothing and returns.
void CQelIndexedXmlFileSearch::ReleaseCallback() {
  const std::lock_guard lock(callbackMutex_);
  if (!callback_) return;
  callback_->Unlink();
  callback_.reset();
}

bool CQelIndexedXmlFileSearch::HasCallback() {
  const std::lock_guard lock(callbackMutex_);
  return callback_ != nullptr;
}

void CQelIndexedXmlFileSearch::DiscardRun() {
  // callbackMutex_ is not held here: the worker may need it for a last notification, and joining
  // with it locked would deadlock. The callback goes after the join because the worker holds a
  // plain pointer to it.
  if (worker_) worker_->Reset();  // stops a run under way and joins its thread
  ReleaseCallback();
  worker_.reset();
}

void CQelIndexedXmlFileSearch::WaitForHeldRun() {
  if (worker_) worker_->Gate().WaitUntilWaiting();
}

void CQelIndexedXmlFileSearch::ReleaseHeldRun() {
  if (worker_) worker_->Gate().Open();
}

std::vector<std::int32_t> CQelIndexedXmlFileSearch::Notifications() {
  const std::lock_guard lock(callbackMutex_);
  return notified_;
}

// The parent must be the package object itself, as the cast tests. A package without a metadata
// element or without the attribute gives 0 and the run goes on; a missing or closed package
// throws.
std::uint32_t CQelIndexedXmlFileSearch::ReadMultiplier() {
  auto* package = dynamic_cast<CQelIndexedXmlFile*>(IQelHasParentImpl::Parent());
  // A closed package has no metadata to read: nothing is read then.
  if (package == nullptr || package->IsClosed()) ThrowResult(E_FAIL);
  void* answer = nullptr;
  const HRESULT hr = package->GetMetadataElement(IID_IUnknown, &answer);
  // Takes ownership before the result is checked, so the element is freed on every path out,
  // throws included.
  const std::unique_ptr<XmlDom::XmlElement> metadata(static_cast<XmlDom::XmlElement*>(answer));
  ThrowIfFailed(hr);
  if (!metadata) ThrowResult(E_FAIL);
  if (metadata->IsNull()) return 0;
  const XmlDom::XmlNode attribute =
      metadata->SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>("indexed-nodes/@max-offset"));
  if (attribute.IsNull()) return 0;
  return AtoiValue(attribute.GetNodeValue().chars());
}

// The state is 0 when there is no worker: before the first Start, or after a Start that threw
// before storing one.
HRESULT CQelIndexedXmlFileSearch::GetStatus(std::int32_t* state) {
  return Guarded(state, [&] { *state = worker_ ? worker_->GetStatus() : 0; });
}

HRESULT CQelIndexedXmlFileSearch::GetQuery(InterfaceId, void** query) {
  return Guarded(query, [&] { *query = query_; });
}

// Keeps the caller's pointer without copying or owning it. The element must be alive whenever
// Start runs, and GetQuery hands back this same pointer.
HRESULT CQelIndexedXmlFileSearch::SetQuery(XmlDom::XmlElement* query) {
  query_ = query;
  return S_OK;
}

HRESULT CQelIndexedXmlFileSearch::GetResults(std::uint32_t start, std::uint32_t count, ResultRecord* records,
                                             std::uint32_t* written) {
  return Guarded(written, [&] {
    // A null buffer is accepted when no records are asked for.
    if (records == nullptr && count != 0) ThrowResult(E_POINTER);
    if (worker_) *written = worker_->GetResults(start, count, records);
  });
}

HRESULT CQelIndexedXmlFileSearch::GetResultCount(std::uint32_t* count) {
  return Guarded(count, [&] { *count = worker_ ? worker_->GetResultCount() : 0; });
}

HRESULT CQelIndexedXmlFileSearch::Start(bool asynchronous) {
  return MethodFrame([&]() -> HRESULT {
    // Earlier results are lost from here on, even if this Start then fails. Joining first also
    // keeps the old run from adding states to the list cleared below.
    DiscardRun();
    // Read before the callback is made, so a closed package fails the call without leaving a new
    // callback behind.
    const std::uint32_t multiplier = ReadMultiplier();

    if (LogLevelEnabled(kLogDebug))
      LogMessage(kLogDebug, "IndexedXmlFileSearch",
                 "Creating and initializing indexed XML file search thread callback object.\n");
    {
      const std::lock_guard lock(callbackMutex_);
      notified_.clear();
      callback_ = std::make_unique<CQelIndexedXmlFileSearchThreadCallback>(this);
    }

    auto worker = std::make_unique<CQelIndexedXmlFileSearchThread>();
    if (LogLevelEnabled(kLogInfo))
      LogMessage(kLogInfo, "IndexedXmlFileSearch", "Creating thread object for indexed XML file search.");
    if (owner_ == nullptr) ThrowResult(E_FAIL);
    void* fileManager = nullptr;
    ThrowIfFailed(owner_->QueryService(u"FileManager", IID_IQelFileManager, &fileManager));
    worker->SetFileManager(static_cast<IQelFileManager*>(fileManager));
    IQelServiceProvider* provider = nullptr;
    {
      const std::lock_guard lock(callbackMutex_);
      provider = callback_.get();
    }
    // The provider must be set before CopyQuery, since the worker asks it for the query. The copy
    // is made on the caller's thread, before any run begins.
    worker->SetServiceProvider(provider);
    worker->CopyQuery();
    worker->SetPath(path_);
    worker->SetMaxOffset(multiplier);
    if (holdAtGate_ != 0) worker->Gate().Hold(holdAtGate_);
    // Stored once fully set up, so a throw above leaves no half-prepared worker. It also has to be
    // in place before the run begins, or Stop and GetStatus could not reach a run under way.
    worker_ = std::move(worker);

    const bool begun = asynchronous ? worker_->StartThread() : worker_->Run();
    return begun ? S_OK : S_FALSE;
  });
}

// The worker is kept after stopping, so its results can still be read. Without one there is
// nothing to stop and the answer is S_FALSE.
HRESULT CQelIndexedXmlFileSearch::Stop() {
  if (!worker_) return S_FALSE;
  return MethodFrame([&] { worker_->Stop(); });
}

// In an asynchronous run this arrives on the worker's thread. The state is recorded before the
// callback is released, so once HasCallback turns false, Notifications already includes the end
// state. The inner scope drops the lock that ReleaseCallback takes again.
HRESULT CQelIndexedXmlFileSearch::OnStatusChanged(std::int32_t state) {
  {
    const std::lock_guard lock(callbackMutex_);
    notified_.push_back(state);
  }
  if (state == kIndexedXmlSearchEnded) ReleaseCallback();
  return S_OK;
}

HRESULT CQelIndexedXmlFileSearch::QueryService(const char16_t* name, InterfaceId iid, void** out) {
  return Guarded(out, [&]() -> HRESULT {
    const unicode::ustring wanted(name != nullptr ? name : u"");
    if (wanted == unicode::ustring(u"IndexedXmlFileSearch-Events")) {
      // Held across QueryInterface so that an end notification on the other thread cannot destroy
      // the callback meanwhile. With no callback the answer is still S_OK, with no object.
      const std::lock_guard lock(callbackMutex_);
      if (callback_) ThrowIfFailed(callback_->QueryInterface(iid, out));
      return S_OK;
    }
    if (wanted == unicode::ustring(u"IndexedXmlFileSearch-Query")) {
      *out = query_;
      return S_OK;
    }
    // Other names climb two levels, from the search to its package and from there to the package's
    // own parent, which is asked for the service.
    void* package = nullptr;
    ThrowIfFailed(GetParent(IID_IQelHasParent, &package));
    if (package == nullptr) ThrowResult(E_FAIL);
    void* owner = nullptr;
    ThrowIfFailed(static_cast<IQelHasParent*>(package)->GetParent(IID_IQelServiceProvider, &owner));
    if (owner == nullptr) ThrowResult(E_FAIL);
    ThrowIfFailed(static_cast<IQelServiceProvider*>(owner)->QueryService(name, iid, out));
    // An unknown name is no failure: the entry object answers it with S_FALSE and null, which
    // passes the check above, so the pointer decides.
    if (*out != nullptr) return S_OK;
    LOGLIB_EVENT("IndexedXmlFileSearch", "IndexedXmlFileSearch Service " << ToUtf8(name) << " not supported. ");
    return S_FALSE;
  });
}

HRESULT CQelIndexedXmlFileSearch::Advise(InterfaceId, IUnknown*, std::uint32_t* cookie) {
  if (cookie != nullptr) *cookie = 0;
  return E_NOTPROVIDED;
}

HRESULT CQelIndexedXmlFileSearch::Unadvise(InterfaceId, std::uint32_t) { return E_NOTPROVIDED; }

HRESULT CQelIndexedXmlFileSearch::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelIndexedXmlFileSearch::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelIndexedXmlFileSearch::Status(std::int32_t* state) { return GetStatus(state); }
HRESULT CQelIndexedXmlFileSearch::Query(void** query) { return GetQuery(IID_IUnknown, query); }
HRESULT CQelIndexedXmlFileSearch::PutQuery(XmlDom::XmlElement* query) { return SetQuery(query); }

// Each call makes a new results object with this search as its parent.
HRESULT CQelIndexedXmlFileSearch::Results(void** results) {
  IUnknown* self = this;
  return Guarded(results, [&, self] {
    auto made = std::make_unique<CQelIndexedXmlFileSearchResults>();
    SetParentOf(*made, self);
    *results = HandOut(std::unique_ptr<IUnknown>(static_cast<DIQelIndexedXmlFileSearchResults*>(made.release())),
                       IID_DIQelIndexedXmlFileSearchResults);
  });
}

HRESULT CQelIndexedXmlFileSearch::StartScript(bool asynchronous) { return Start(asynchronous); }
HRESULT CQelIndexedXmlFileSearch::StopScript() { return Stop(); }
HRESULT CQelIndexedXmlFileSearch::Reserved1(void*) { return E_FAIL; }
HRESULT CQelIndexedXmlFileSearch::Reserved2(void*) { return E_FAIL; }

// ---- the callback ------------------------------------------------------------

CQelIndexedXmlFileSearchThreadCallback::CQelIndexedXmlFileSearchThreadCallback(CQelIndexedXmlFileSearch* search)
    : search_(search) {
  if (LogLevelEnabled(kLogDebug))
    LogMessage(kLogDebug, "IndexedXml", "Constructing indexed XML file search thread callback.");
}

CQelIndexedXmlFileSearchThreadCallback::~CQelIndexedXmlFileSearchThreadCallback() {
  if (LogLevelEnabled(kLogDebug))
    LogMessage(kLogDebug, "IndexedXml", "Destructing indexed XML file search thread callback.");
}

HRESULT CQelIndexedXmlFileSearchThreadCallback::OnStatusChanged(std::int32_t state) {
  // The search may release this callback here: nothing of it is used after.
  CQelIndexedXmlFileSearch* search = search_;
  // Once unlinked, the state is dropped and the worker still sees success.
  return search != nullptr ? search->OnStatusChanged(state) : S_OK;
}

HRESULT CQelIndexedXmlFileSearchThreadCallback::QueryService(const char16_t* name, InterfaceId iid, void** out) {
  if (out == nullptr) return E_FAIL;
  *out = nullptr;
  // An unlinked callback answers S_OK with a null pointer, so a caller has to test the pointer as
  // well as the result.
  return search_ != nullptr ? search_->QueryService(name, iid, out) : S_OK;
}

}  // namespace LibraryTools
