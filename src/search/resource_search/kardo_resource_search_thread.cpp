/*
 * Holds one query's life in a worker: its state, query text, range and results, shared between the
 * client's thread and the run. State changes go through Move, a compare-and-exchange that also
 * wakes a run paused at the gate, while the query text, range and results are guarded by data_.
 * SetQuery fills the worker, Start allows one run, the run takes the range entries away and hands
 * finished results to KeepResourceResults. The query is kept as text, so the run and
 * GetQueryElement each parse a copy of their own instead of sharing a document between threads.
 */
#include "search/resource_search/kardo_resource_search_thread.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "search/state/kardo_search_state.h"

namespace KardoRes {
namespace {

// The path is relative, so it matches only direct children of the element it is asked on.
constexpr char kQueryPath[] = "query[@type='vestamar' or @type='qel-xml']";
constexpr char kTextQueryPath[] = "query[@type = 'hvr-string']";

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// The "qel-search-query" element: the one given, or the child of that name
// of an element that holds it.
XmlDom::XmlElement QueryRoot(const XmlDom::XmlElement& given) {
  if (given.IsNull()) return given;
  const XmlDom::XmlString name = given.GetTagName();
  if (!name.IsNull() && std::strcmp(name.chars(), "qel-search-query") == 0) return given;
  // An element without such a child is used as it stands.
  const XmlDom::XmlElement held = given.FindChildElement(X("qel-search-query"));
  return held.IsNull() ? given : held;
}

}  // namespace

// The first path wins wherever its match stands: with an hvr-string query followed by a qel-xml
// one, the qel-xml query is taken. A null element means that neither path matched.
XmlDom::XmlElement SelectQueryElement(const XmlDom::XmlElement& root) {
  if (root.IsNull()) return root;
  XmlDom::XmlNode found = root.SelectSingleNode(X(kQueryPath));
  if (found.IsNull()) found = root.SelectSingleNode(X(kTextQueryPath));
  return found.IsNull() ? XmlDom::XmlElement() : XmlDom::XmlElement(found);
}

CKardoResourceSearchThread::CKardoResourceSearchThread() : options_(std::make_unique<ResourceSearchOptions>()) {}

CKardoResourceSearchThread::~CKardoResourceSearchThread() = default;

// Takes no lock, and Run reads the librarian without one, so this has to be called before the
// worker starts.
void CKardoResourceSearchThread::LinkToDriver(CKardoResourceDriver* driver, IQelLibrarian* librarian) {
  driver_ = driver;
  librarian_ = librarian;
}

void CKardoResourceSearchThread::SetEventSink(std::shared_ptr<IQelResourceSearchEvents> sink) {
  const std::lock_guard lock(data_);
  eventSink_ = std::move(sink);
}

// Changes the state only if it is still the expected one. False means another thread was quicker,
// and the caller has to read the state again before it decides.
bool CKardoResourceSearchThread::Move(std::int32_t from, std::int32_t to) {
  std::int32_t expected = from;
  if (!state_.compare_exchange_strong(expected, to)) return false;
  // Taking the gate's lock after the change means a run about to wait sees
  // the new state or is already waiting when it is woken.
  { const std::lock_guard lock(gate_); }
  gateChanged_.notify_all();
  return true;
}

// Repeats until the state is ended, whoever else changes it meanwhile. Unlike Stop it also ends a
// worker that was never started.
void CKardoResourceSearchThread::End() {
  std::int32_t current = state_.load();
  while (current != kWorkerEnded && !Move(current, kWorkerEnded)) current = state_.load();
}

bool CKardoResourceSearchThread::Start() {
  bool expected = false;
  // The flag, not the state, keeps a worker to one run: after Start and Stop, a second Start finds
  // the flag set and returns false.
  if (!started_.compare_exchange_strong(expected, true)) return false;
  Move(kWorkerIdle, kWorkerStarted);
  return true;
}

bool CKardoResourceSearchThread::Pause() {
  if (!started_.load()) return false;
  // The run may go from started to running between the load and the Move, so a lost exchange is
  // tried again. A pause that lands before the run's first step is kept: Run sees kWorkerPaused,
  // does not end, and waits at the gate.
  for (;;) {
    const std::int32_t current = state_.load();
    if (current == kWorkerIdle || current == kWorkerEnded || current == kWorkerPaused) return true;
    if (Move(current, kWorkerPaused)) return true;
  }
}

bool CKardoResourceSearchThread::Continue() {
  if (!started_.load()) return false;
  // Has an effect only on a paused worker. The result says that the worker was started, not that
  // it was paused.
  Move(kWorkerPaused, kWorkerRunning);
  return true;
}

bool CKardoResourceSearchThread::Stop() {
  if (!started_.load()) return false;
  for (;;) {
    const std::int32_t current = state_.load();
    if (current == kWorkerIdle || current == kWorkerEnded) return true;
    // Also ends a paused worker, since Move wakes the gate and PassGate then answers false.
    if (Move(current, kWorkerEnded)) return true;
  }
}

void CKardoResourceSearchThread::Detach() {
  // Set first, so that the clearing below, or a run just beginning, sees it and does not put an
  // ended state back to idle.
  abandoned_.store(true);
  if (started_.load()) {
    const std::int32_t current = state_.load();
    if (current != kWorkerIdle && current != kWorkerEnded) End();
  }
  const std::lock_guard lock(data_);
  // A run keeps its data until it ends.
  if (!running_.load()) ClearSearchDataLocked();
}

void CKardoResourceSearchThread::ClearSearchData() {
  const std::lock_guard lock(data_);
  ClearSearchDataLocked();
}

// The caller holds data_. The driver, the sink and the options are left as they are, so SetQuery
// can follow without linking the worker again.
void CKardoResourceSearchThread::ClearSearchDataLocked() {
  // A worker let go keeps its stop: a run starting later must not go on.
  if (!abandoned_.load()) {
    state_.store(kWorkerIdle);
    started_.store(false);
  }
  running_.store(false);
  queryXml_.clear();
  hasQueryElement_ = false;
  indexResults_.Clear();
  termResults_.Clear();
  ClearResources();
  termListMode_ = false;
}

void CKardoResourceSearchThread::SetQuery(const XmlDom::XmlElement& given) {
  ClearSearchData();
  const XmlDom::XmlElement query = QueryRoot(given);
  auto options = std::make_unique<ResourceSearchOptions>();
  if (!query.IsNull()) options->Read(query);
  // Comes after ClearSearchData, which empties the range, and before data_ is taken below, because
  // AddResource locks it for itself.
  ParseRange(query);
  std::string xml;
  if (!query.IsNull()) {
    const XmlDom::XmlString text = query.GetXml();
    if (!text.IsNull()) xml = text.chars();
  }

  const std::lock_guard lock(data_);
  options_ = std::move(options);
  queryXml_ = std::move(xml);
  // Needs the new options in place, since it writes the text query into them, and relies on the
  // lock taken above.
  ExtractQueryInfo(query);
}

void CKardoResourceSearchThread::ExtractQueryInfo(const XmlDom::XmlElement& query) {
  LOGLIB_TRACE("Searching", "Begin parsing search query.");
  const XmlDom::XmlElement element = SelectQueryElement(query);
  // Leaves hasQueryElement_ and the term list mode at the false that clearing gave them, even if
  // the options ask for a term list.
  if (element.IsNull()) return;
  hasQueryElement_ = true;
  // A typed query runs from the options' text query on the older indexes.
  const XmlDom::XmlString type = element.GetAttribute(X("type"));
  if (!type.IsNull() && std::strcmp(type.chars(), "hvr-string") == 0) {
    const XmlDom::XmlString text = element.GetText();
    if (!text.IsNull()) options_->textQuery = UTF8ToUString(text.chars(), std::strlen(text.chars()));
  }
  if (options_->Test(ResourceSearchOptions::kTermList)) termListMode_ = true;
}

std::unique_ptr<XmlDom::XmlElement> CKardoResourceSearchThread::GetQueryElement() const {
  std::string xml;
  {
    const std::lock_guard lock(data_);
    if (!hasQueryElement_) return nullptr;
    xml = queryXml_;
  }
  // Parsed after the lock is released, so a large query does not hold up the run.
  const XmlDom::XmlDocument copy = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  if (copy.IsNull()) return nullptr;
  const XmlDom::XmlElement element = SelectQueryElement(copy.GetDocumentElement());
  if (element.IsNull()) return nullptr;
  return std::make_unique<XmlDom::XmlElement>(element);
}

bool CKardoResourceSearchThread::HasQuery() const {
  const std::lock_guard lock(data_);
  return hasQueryElement_;
}

bool CKardoResourceSearchThread::IsTermListMode() const {
  const std::lock_guard lock(data_);
  return termListMode_;
}

// In term list mode results and hits are the same number: 12 terms in all count as 12 results and
// 12 hits.
std::uint32_t CKardoResourceSearchThread::ResultCountLocked() const {
  return termListMode_ ? termResults_.TotalTerms() : indexResults_.GetResultCount();
}

std::uint32_t CKardoResourceSearchThread::HitCountLocked() const {
  return termListMode_ ? termResults_.TotalTerms() : indexResults_.GetHitCount();
}

std::uint32_t CKardoResourceSearchThread::GetResultCount() const {
  const std::lock_guard lock(data_);
  return ResultCountLocked();
}

std::uint32_t CKardoResourceSearchThread::GetHitCount() const {
  const std::lock_guard lock(data_);
  return HitCountLocked();
}

bool CKardoResourceSearchThread::AddResource(const char16_t* identifier, const ReferenceStack* stack) {
  const std::lock_guard lock(data_);
  return CSearchRangeParserImpl::AddResource(identifier, stack);
}

// The caller holds data_. Each range entry becomes one search state, in range order.
std::vector<std::unique_ptr<CKardoSearchState>> CKardoResourceSearchThread::TakeSearchStatesLocked() {
  std::vector<std::unique_ptr<CKardoSearchState>> states;
  for (const RangeEntry& entry : Resources()) {
    auto state = std::make_unique<CKardoSearchState>();
    state->SetIdentifier(entry.identifier.c_str());
    state->SetAppliesToResults(entry.applyToResults != 0);
    for (const ReferenceList& list : entry.referenceLists) state->AddRange(list);
    states.push_back(std::move(state));
  }
  // The entries now live on only as states, so ResourceIdentifiers and ResourceRanges find nothing
  // once a run has begun.
  ClearResources();
  return states;
}

std::vector<unicode::ustring> CKardoResourceSearchThread::ResourceIdentifiers() const {
  const std::lock_guard lock(data_);
  std::vector<unicode::ustring> identifiers;
  for (const RangeEntry& entry : Resources()) identifiers.push_back(entry.identifier);
  return identifiers;
}

std::vector<ReferenceList> CKardoResourceSearchThread::ResourceRanges(const unicode::ustring& identifier) const {
  const std::lock_guard lock(data_);
  // The first entry with the identifier answers. An unknown identifier gives an empty list, just
  // like an entry without reference lists.
  for (const RangeEntry& entry : Resources()) {
    if (entry.identifier == identifier) return entry.referenceLists;
  }
  return {};
}

void CKardoResourceSearchThread::ReadResults(
    const std::function<void(const SearchResults&, const TermListResults&, bool)>& read) const {
  const std::lock_guard lock(data_);
  // Called with data_ held, so the function must not call back into methods that lock it, such as
  // GetResultCount, and should not keep the references.
  read(indexResults_, termResults_, termListMode_);
}

// Index results come first, and terms are looked at only when there are none or their count is 0.
// Ownership moves only for what is kept; the rest stays with the caller. False makes RunResources
// skip the count report for this resource.
bool CKardoResourceSearchThread::KeepResourceResults(std::unique_ptr<ResourceResults>& results,
                                                     std::unique_ptr<TermListResourceData>& terms) {
  const std::lock_guard lock(data_);
  if (results != nullptr) {
    // Unfinished results are finished before their count decides whether they are kept.
    if (!results->IsFinished()) results->Finish();
    if (results->GetResultCount() > 0) {
      indexResults_.Add(std::move(results));
      return true;
    }
  }
  if (terms != nullptr && terms->TermCount() > 0) {
    termResults_.Add(std::move(terms));
    return true;
  }
  return false;
}

const ClassRegistration<CKardoResourceSearchThread> kRegisterKardoResourceSearchThread(
    CLSID_KardoRes_KardoResourceSearchThread);

}  // namespace KardoRes
