/*
 * Serves clients a search object that keeps no results of its own: SetQuery has the driver make a
 * worker, Start hands it to a detached thread, and the read methods forward to it. The worker's
 * events come back through the callback to OnStateChange and OnCountsChange, which store them in
 * atomics that GetState and GetCounts read without asking the worker. SetQuery has to come before
 * Start, since without a worker the control calls do nothing. SetQuery, Reset and the destructor
 * all pass through ResetControl, which cuts the callback before it lets the worker go.
 */
#include "search/resource_search/kardo_resource_search.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/interfaces/librarian.h"
#include "core/log/loglib.h"
#include "core/xml/xml_dom.h"
#include "library/common_components.h"
#include "resource/driver/kardo_resource_driver.h"
#include "search/resource_search/kardo_resource_search_thread.h"

namespace KardoRes {
namespace {

const ClassRegistration<CKardoResourceSearch> kRegisterKardoResourceSearch(CLSID_KardoRes_KardoResourceSearch);
const ClassRegistration<CKardoResourceMetadata> kRegisterKardoResourceMetadata(CLSID_KardoRes_KardoResourceMetadata);

// How long letting go of a search waits for its ended run's last steps.
constexpr std::chrono::seconds kEndedRunTail{5};

// The thread holds the worker while it runs, so a worker let go meanwhile
// lives until its run ends.
bool StartDetachedThread(std::shared_ptr<CKardoResourceSearchThread> worker) {
  // The std::thread constructor throws std::system_error when it can make no thread. That becomes
  // false, so Start can put the worker into its ended state.
  try {
    std::thread([held = std::move(worker)] { held->Run(); }).detach();
    return true;
  } catch (const std::system_error& error) {
    LOGLIB_EVENT("KardoRes", "Thread creation failed with " << error.code().value() << " error value.");
    return false;
  }
}

// The library's own resource driver, for an object made without one.
CKardoResourceDriver* LibraryDriver() {
  IQelLibrarian* librarian = GetLibrarian();
  if (librarian == nullptr) return nullptr;
  void* out = nullptr;
  if (librarian->GetResourceDriver(u"KardoRes.KardoResourceDriver", IID_IQelResourceDriver, &out) != S_OK) {
    return nullptr;
  }
  // The void pointer goes back to the interface type that was asked for before dynamic_cast looks
  // at the real object. A driver of another class gives null, which SetQuery answers with
  // E_UNEXPECTED.
  return dynamic_cast<CKardoResourceDriver*>(static_cast<IQelResourceDriver*>(out));
}

}  // namespace

// ---- the callback -----------------------------------------------------------

CKardoResourceSearchThreadCallback::CKardoResourceSearchThreadCallback(IQelResourceSearchEvents* target)
    : target_(target) {}

// Waits for a relay that is inside the target. A target must therefore not call this from its own
// event method, as the thread would block on a mutex it already holds.
void CKardoResourceSearchThreadCallback::Detach() {
  const std::lock_guard lock(mutex_);
  target_ = nullptr;
}

IQelResourceSearchEvents* CKardoResourceSearchThreadCallback::GetTarget() {
  const std::lock_guard lock(mutex_);
  return target_;
}

HRESULT CKardoResourceSearchThreadCallback::OnStateChange(std::int32_t state) {
  return MethodFrame<E_GENERALFAILURE>([&] {
    // The lock is held through the call on the target, not just while the pointer is read.
    // Otherwise the owner could detach and be destroyed between the two.
    const std::lock_guard lock(mutex_);
    if (target_ != nullptr) ThrowIfFailed(target_->OnStateChange(state));
  });
}

HRESULT CKardoResourceSearchThreadCallback::OnCountsChange(std::uint32_t resultCount, std::uint32_t hitCount) {
  return MethodFrame<E_GENERALFAILURE>([&] {
    const std::lock_guard lock(mutex_);
    if (target_ != nullptr) ThrowIfFailed(target_->OnCountsChange(resultCount, hitCount));
  });
}

// ---- the search object ------------------------------------------------------

CKardoResourceSearch::CKardoResourceSearch() : threadStarter_(&StartDetachedThread) { control_.owner = this; }

// A worker still running reports into nothing from here on.
CKardoResourceSearch::~CKardoResourceSearch() { ResetControl(); }

// The callback goes first and the counts and state are cleared last. In another order a late
// report from the worker could overwrite the cleared values.
void CKardoResourceSearch::ResetControl() {
  if (control_.callback != nullptr) {
    control_.callback->Detach();
    control_.callback.reset();
  }
  if (control_.thread != nullptr) {
    // A run that has ended still reports its end (to nobody now) and posts
    // it, then lets go of its resources: that short tail is waited for, so
    // nothing it touches goes while it runs (the owner's, or the process's
    // at exit). A run still searching is only told to stop.
    const bool ended = control_.thread->IsStarted() && control_.thread->GetState() == kWorkerEnded;
    // The ended flag is read before this call because Detach moves a running worker to
    // kWorkerEnded itself. Read afterwards, a run still in the middle of a resource would look
    // ended and hold the caller for up to five seconds.
    control_.thread->Detach();
    if (ended) control_.thread->WaitForRunEnd(kEndedRunTail);
    control_.thread.reset();
  }
  control_.resultCount.store(0);
  control_.hitCount.store(0);
  control_.state.store(kResourceSearchIdle);
}

// Answers the last state stored here, not the worker's own. A pause is not reported through the
// callback, so it does not show.
HRESULT CKardoResourceSearch::GetState(std::int32_t* state) {
  return MethodFrame([&] {
    InitOutSigned(state);
    *state = control_.state.load();
  });
}

HRESULT CKardoResourceSearch::Start() {
  return MethodFrame([&]() -> HRESULT {
    const std::shared_ptr<CKardoResourceSearchThread> worker = control_.thread;
    if (worker == nullptr) return S_OK;
    // Marked started before its thread runs, so the run finds state 1 (or a
    // stop that came first). A worker runs once: a second Start starts
    // nothing.
    if (!worker->Start()) return S_OK;
    if (threadStarter_(worker)) return S_OK;
    // No Run will ever set the end flag for this worker. Without this mark a later ResetControl
    // would find it started and ended and wait the full five seconds.
    worker->MarkNoRunWillCome();
    worker->Stop();
    // Stored directly, because the end is otherwise reported only by Run, which never happens
    // here.
    control_.state.store(kResourceSearchFinished);
    return E_FAIL;
  });
}

HRESULT CKardoResourceSearch::Pause() {
  return MethodFrame([&] {
    if (control_.thread != nullptr) control_.thread->Pause();
  });
}

HRESULT CKardoResourceSearch::Continue() {
  return MethodFrame([&] {
    if (control_.thread != nullptr) control_.thread->Continue();
  });
}

HRESULT CKardoResourceSearch::Stop() {
  return MethodFrame([&] {
    if (control_.thread != nullptr) control_.thread->Stop();
  });
}

// The driver stays set, so a new SetQuery can follow at once.
HRESULT CKardoResourceSearch::Reset() {
  return MethodFrame([&] { ResetControl(); });
}

HRESULT CKardoResourceSearch::GetQuery(std::uint32_t /*flags*/, XmlDom::XmlElement** query) {
  return MethodFrame([&] {
    InitOutPointer(query);
    // The element comes from a fresh parse of the stored query text, and release passes its
    // ownership to the caller.
    if (control_.thread != nullptr) *query = control_.thread->GetQueryElement().release();
  });
}

HRESULT CKardoResourceSearch::SetQuery(const XmlDom::XmlElement* query) {
  return MethodFrame([&] {
    // Done before anything can fail, so a failed SetQuery does not leave the previous query in
    // place.
    ResetControl();
    // A driver given through SetDriver wins. The library's is looked up only when none is set, and
    // then serves later queries too.
    if (control_.driver == nullptr) control_.driver = LibraryDriver();
    if (control_.driver == nullptr) ThrowResult(E_UNEXPECTED);
    auto callback = std::make_shared<CKardoResourceSearchThreadCallback>(static_cast<IQelResourceSearchEvents*>(this));
    control_.callback = callback;
    std::unique_ptr<IUnknown> made = control_.driver->CreateSearchThread();
    auto* worker = dynamic_cast<CKardoResourceSearchThread*>(made.get());
    if (worker == nullptr) ThrowResult(E_UNEXPECTED);
    // Released only after the cast has succeeded, so an object of the wrong class is still freed
    // by its unique_ptr.
    made.release();
    control_.thread = std::shared_ptr<CKardoResourceSearchThread>(worker);
    worker->SetEventSink(callback);
    worker->SetQuery(query != nullptr ? *query : XmlDom::XmlElement());
    // Takes the same path as the worker's events and ends in this object's own OnStateChange.
    ThrowIfFailed(callback->OnStateChange(kResourceSearchQuerySet));
  });
}

HRESULT CKardoResourceSearch::GetCounts(std::uint32_t* resultCount, std::uint32_t* hitCount) {
  return MethodFrame([&] {
    InitOutValue(resultCount);
    InitOutValue(hitCount);
    *resultCount = control_.resultCount.load();
    *hitCount = control_.hitCount.load();
  });
}

HRESULT CKardoResourceSearch::GetResults(XmlDom::XmlElement* element) {
  return MethodFrame([&]() -> HRESULT {
    if (control_.thread == nullptr) return S_FALSE;
    // A null element is accepted: the call then only tells whether there is a worker, S_OK or
    // S_FALSE.
    if (element != nullptr) control_.thread->FillResults(*element);
    return S_OK;
  });
}

HRESULT CKardoResourceSearch::GetResultResources(std::uint32_t* count, char16_t*** resourceIds) {
  return MethodFrame([&]() -> HRESULT {
    ClearOutParams(resourceIds, count);
    if (control_.thread == nullptr) return S_FALSE;
    control_.thread->ListResultResources(*count, *resourceIds);
    return S_OK;
  });
}

HRESULT CKardoResourceSearch::GetResourceCounts(const char16_t* resourceId, std::uint32_t* resultCount,
                                                std::uint32_t* hitCount) {
  return MethodFrame([&]() -> HRESULT {
    InitOutValue(resultCount);
    InitOutValue(hitCount);
    CheckArgument(resourceId != nullptr && resourceId[0] != u'\0');
    if (control_.thread == nullptr) return S_FALSE;
    control_.thread->GetResourceCounts(resourceId, *resultCount, *hitCount);
    return S_OK;
  });
}

HRESULT CKardoResourceSearch::GetResultData(const char16_t* resourceId, std::uint32_t nameCount,
                                            const char16_t* const* names, std::uint32_t first, std::uint32_t count,
                                            char16_t** values, std::uint32_t /*reserved*/) {
  return MethodFrame([&]() -> HRESULT {
    // Asked before the arguments are checked, so without a query even bad arguments answer
    // S_FALSE. GetResourceCounts checks its identifier first.
    if (control_.thread == nullptr) return S_FALSE;
    CheckArgument(resourceId != nullptr);
    CheckArgument(nameCount == 0 || names != nullptr);
    // Null values pass only when nothing is to be written, for example two names with a count of
    // 0.
    CheckArgument(count == 0 || nameCount == 0 || values != nullptr);
    control_.thread->GetResultData(resourceId, nameCount, names, first, count, values);
    return S_OK;
  });
}

// Runs on the worker's thread with the callback's lock held, so it must stay short and must not
// lead to ResetControl.
HRESULT CKardoResourceSearch::OnStateChange(std::int32_t state) {
  control_.state.store(state);
  return S_OK;
}

// Both counts are kept whenever either changed.
HRESULT CKardoResourceSearch::OnCountsChange(std::uint32_t resultCount, std::uint32_t hitCount) {
  control_.resultCount.store(resultCount);
  control_.hitCount.store(hitCount);
  return S_OK;
}

}  // namespace KardoRes
