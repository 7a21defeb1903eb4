/*
 * Runs a query over a package's index and keeps the matches for later reading. StartThread or a
 * direct Run leads to RunBody, which opens the index, parses the copied query text and calls
 * Search, whose matches arrive through OnResult. Finish then opens the results to readers and
 * reports the end, and GetResults copies them out as records. Path, file manager, query text and
 * events sink must be in place before a run, because it reads them without a lock. Stop and Reset
 * reach a run through the atomic state and the gate.
 */
#include "tools/indexed_xml/qel_indexed_xml_file_search_thread.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/progids.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/datatypes.h"
#include "core/xml/xml_dom.h"
#include "files/dtp/data_type_file.h"
#include "searchindex/data_type_links.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "tools/indexed_xml/indexed_xml_util.h"

namespace LibraryTools {

namespace {

// Makes the run's own data type manager over the shared file manager on the
// first request and owns it until the run ends.
class CDataTypeManagerProvider final : public Component<CDataTypeManagerProvider>,
                                       public IQelDataTypeManagerProvider {
 public:
  explicit CDataTypeManagerProvider(IUnknown* fileManager) : fileManager_(fileManager) {}

  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override {
    return indexed_xml::Guarded(out, [&] {
      if (!manager_) {
        std::unique_ptr<IUnknown> made(
            CreateObjectByName(GetClassRegistry(), CLSID_DataTypeManager_QelDataTypeManager));
        if (!made) ThrowResult(E_FAIL);
        auto* consumer = InterfaceCast<IQelFileManagerConsumer>(made.get());
        if (consumer == nullptr) ThrowResult(E_NOINTERFACE);
        ThrowIfFailed(consumer->SetFileManager(fileManager_));
        fileManager_ = nullptr;
        if (InterfaceCast<IQelDataTypeManager>(made.get()) == nullptr) ThrowResult(E_NOINTERFACE);
        // Kept only once every step has succeeded, so a half-prepared manager is destroyed with
        // `made` and is not handed out.
        manager_ = std::move(made);
      }
      // The interface given out still belongs to manager_, so it must not be used after the
      // provider is destroyed at the end of RunBody.
      ThrowIfFailed(manager_->QueryInterface(iid, out));
    });
  }

 private:
  IUnknown* fileManager_;
  std::unique_ptr<IUnknown> manager_;
};

// What the index manager's link holds: the provider's data type manager,
// made only when the index first asks for one of its interfaces.
class CDataTypeManagerAdapter final : public IUnknown {
 public:
  explicit CDataTypeManagerAdapter(IQelDataTypeManagerProvider& provider) : provider_(provider) {}

  HRESULT QueryInterface(InterfaceId iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Answered here so that a plain identity request does not create the manager. Any other
    // interface goes to the provider, which makes it on first need.
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(this);
      return S_OK;
    }
    return provider_.QueryDataTypeManager(iid, out);
  }

 private:
  IQelDataTypeManagerProvider& provider_;
};

}  // namespace

// ---- the gate --------------------------------------------------------------

void CSearchGate::Hold(int number) {
  const std::lock_guard lock(mutex_);
  held_ = number;
  // Cleared so that a following WaitUntilWaiting waits for a new arrival and not for one already
  // over.
  waiting_ = false;
}

void CSearchGate::Pass(int number) {
  std::unique_lock lock(mutex_);
  // Only the held gate stops a run: with held_ at 2, Pass(1) returns at once and Pass(2) waits
  // until Open sets held_ to 0.
  if (held_ != number) return;
  waiting_ = true;
  changed_.notify_all();
  // The wait gives up the mutex while it sleeps, which is what lets Open get in to change held_.
  changed_.wait(lock, [&] { return held_ != number; });
  waiting_ = false;
}

void CSearchGate::Open() {
  const std::lock_guard lock(mutex_);
  held_ = 0;
  changed_.notify_all();
}

void CSearchGate::WaitUntilWaiting() {
  std::unique_lock lock(mutex_);
  // An open gate ends the wait too, or a caller would hang when nothing is held.
  changed_.wait(lock, [&] { return waiting_ || held_ == 0; });
}

// ---- the worker ------------------------------------------------------------

HitTriple SplitHit(std::uint32_t position, std::uint32_t length, std::uint32_t multiplier) {
  // With a multiplier of 1000, position 2500 becomes node 2, offset 500. The test for 0 also keeps
  // the division from a zero divisor.
  if (multiplier == 0) return {0, position, length};
  return {position / multiplier, position % multiplier, length};
}

CQelIndexedXmlFileSearchThread::CQelIndexedXmlFileSearchThread() = default;

CQelIndexedXmlFileSearchThread::~CQelIndexedXmlFileSearchThread() { Reset(); }

void CQelIndexedXmlFileSearchThread::SetServiceProvider(IQelServiceProvider* provider) {
  provider_ = provider;
  // Dropped before the new provider is asked, so a failed query leaves no sink from the old one.
  events_ = nullptr;
  if (provider_ == nullptr) return;
  void* sink = nullptr;
  ThrowIfFailed(provider_->QueryService(u"IndexedXmlFileSearch-Events", IID_IQelIndexedXmlFileSearchEvents, &sink));
  events_ = static_cast<IQelIndexedXmlFileSearchEvents*>(sink);
}

void CQelIndexedXmlFileSearchThread::CopyQuery() {
  queryXml_.clear();
  void* query = nullptr;
  if (provider_ != nullptr) ThrowIfFailed(provider_->QueryService(u"IndexedXmlFileSearch-Query", IID_IUnknown, &query));
  if (query == nullptr) return;
  // The provider must answer this service with a pointer to an XmlElement, although it is asked
  // for under IID_IUnknown, because the void pointer is cast straight to that type.
  const XmlDom::XmlString xml = static_cast<XmlDom::XmlElement*>(query)->GetXml();
  if (!xml.IsEmpty()) queryXml_ = xml.chars();
  // Parsing counts in int: a longer query is no query.
  if (queryXml_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) queryXml_.clear();
}

bool CQelIndexedXmlFileSearchThread::StartThread() {
  state_ = kIndexedXmlSearchRunning;
  endNotified_ = false;
  done_ = false;
  // Told before the thread exists: a quick run could otherwise end, and
  // release the sink, before this notification went out.
  if (events_ != nullptr) events_->OnStatusChanged(kIndexedXmlSearchRunning);
  try {
    // An exception that left the thread function would end the process through std::terminate,
    // hence Run(false). An earlier thread must have been joined by now, as assigning over a
    // joinable std::thread terminates as well.
    thread_ = std::thread([this] { Run(false); });
  } catch (const std::system_error&) {
    state_ = kIndexedXmlSearchEnded;
    NotifyEnd();
    return false;
  }
  return true;
}

bool CQelIndexedXmlFileSearchThread::Run(bool rethrow) {
  bool ran = false;
  try {
    ran = RunBody();
  } catch (...) {
    // Matches found before the failure are dropped before Finish sets done_, so readers do not see
    // a partial list.
    results_.clear();
    Finish();
    if (rethrow) throw;
    return false;
  }
  Finish();
  return ran;
}

void CQelIndexedXmlFileSearchThread::Finish() {
  state_ = kIndexedXmlSearchEnded;
  // Set before the notification, so a sink that asks for results from inside OnStatusChanged
  // already gets them.
  done_ = true;
  NotifyEnd();
}

bool CQelIndexedXmlFileSearchThread::RunBody() {
  // A Run on the caller's own thread has not been through StartThread, so the run is marked and
  // announced here.
  if (state_ != kIndexedXmlSearchRunning) {
    state_ = kIndexedXmlSearchRunning;
    endNotified_ = false;
    done_ = false;
    if (events_ != nullptr) events_->OnStatusChanged(kIndexedXmlSearchRunning);
  }
  // Locals are destroyed in reverse order, and this order relies on it: the index manager goes
  // before the adapter it links to, and the adapter before this provider.
  CDataTypeManagerProvider provider(fileManager_);

  DataTypeFile package(indexed_xml::ToUtf8(path_.c_str()).c_str());
  SearchUtil::CIndexFile index(package.findEntry("index.dat"));
  gate_.Pass(1);
  // A stop made while the index was being opened, or while the run waited at the gate, takes
  // effect here. Run still calls Finish afterwards.
  if (state_ == kIndexedXmlSearchEnded) return false;

  CDataTypeManagerAdapter adapter(provider);
  SearchUtil::CIndexManager manager(0);
  manager.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&adapter));
  manager.Attach(index);
  if (!manager.ReadHeader()) ThrowResult(E_FAIL);

  // The run's own document, from the text CopyQuery took.
  XmlDom::XmlDocument copy;
  XmlDom::XmlElement root;
  if (!queryXml_.empty()) {
    copy = XmlDom::ParseXmlMemory(queryXml_.data(), static_cast<int>(queryXml_.size()), 0);
    if (!copy.IsNull()) root = copy.GetDocumentElement();
  }
  gate_.Pass(2);
  if (state_ == kIndexedXmlSearchEnded) return false;

  SearchUtil::CSearchRequest request;
  request.manager = &manager;
  if (!root.IsNull()) request.query = &root;
  // A query that does not parse ends the run like one without results.
  Search(request);
  return true;
}

bool CQelIndexedXmlFileSearchThread::OnResult(const SearchUtil::CQueryResult& result, std::int32_t) {
  // Needs no lock: done_ is false during a run, which keeps GetResults and GetResultCount away
  // from the vector.
  results_.push_back(result);
  return true;
}

void CQelIndexedXmlFileSearchThread::NotifyEnd() {
  // Stop and the run's own Finish can get here at the same time. The exchange tests and sets in
  // one step, so just one of them goes on to the sink.
  if (endNotified_.exchange(true)) return;
  // The sink may release itself on this notification: never used again.
  IQelIndexedXmlFileSearchEvents* events = events_;
  events_ = nullptr;
  if (events != nullptr) events->OnStatusChanged(kIndexedXmlSearchEnded);
}

void CQelIndexedXmlFileSearchThread::Join() {
  // A thread cannot join itself, which is what a sink calling Stop from a notification sent by the
  // worker would ask for. The thread then stays joinable for a later call from another thread.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool CQelIndexedXmlFileSearchThread::Stop() {
  // The state has to change before the gate opens, so that a released run finds it ended at its
  // next test. done_ waits for the join, because until then the run may still add results.
  state_ = kIndexedXmlSearchEnded;
  gate_.Open();
  Join();
  done_ = true;
  NotifyEnd();
  return true;
}

void CQelIndexedXmlFileSearchThread::Reset() {
  const std::int32_t state = state_.load();
  if (state != kIndexedXmlSearchMade && state != kIndexedXmlSearchEnded) {
    Stop();
  } else {
    // A run that ended by itself leaves a joinable thread behind, and destroying such a
    // std::thread would terminate the process, so this branch joins too.
    gate_.Open();
    Join();
  }
  results_.clear();
  done_ = true;
}

std::uint32_t CQelIndexedXmlFileSearchThread::GetResults(std::uint32_t start, std::uint32_t count,
                                                         ResultRecord* records) const {
  if (!done_ || start >= results_.size()) return 0;
  // With 5 results, start 3 and count 10 this gives 2. The test above has ruled out a start past
  // the end, so the subtraction cannot wrap.
  const std::uint32_t n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(results_.size()) - start);
  for (std::uint32_t i = 0; i < n; ++i) {
    const SearchUtil::CQueryResult& result = results_[start + i];
    ResultRecord& record = records[i];
    record.document = result.document;
    record.hitCount = static_cast<std::uint32_t>(result.hits.size());
    record.hits = nullptr;
    // Skipping empty lists avoids malloc(0), which may return null and would then pass for a
    // failed allocation. Arrays made here belong to the caller, who releases them with free.
    if (!result.hits.empty()) {
      record.hits = static_cast<HitTriple*>(std::malloc(result.hits.size() * sizeof(HitTriple)));
      if (record.hits == nullptr) {
        // Free what this call made, so a failure hands out nothing.
        for (std::uint32_t j = 0; j < i; ++j) {
          std::free(records[j].hits);
          records[j].hits = nullptr;
        }
        throw std::bad_alloc();
      }
      for (std::size_t h = 0; h < result.hits.size(); ++h)
        record.hits[h] = SplitHit(result.hits[h].position, result.hits[h].length, multiplier_);
    }
  }
  return n;
}

}  // namespace LibraryTools
