/*
 * Runs one query over several resources by splitting it among search objects obtained through the
 * librarian. Start expands resource filters into plain resources, makes the search objects, then
 * gives each a narrowed copy of the query and starts it. `searches_` holds the objects, and
 * `resourceMap_` leads from a resource id to an index in it, so the two are filled and cleared
 * together. Counts are pulled from the objects on request and recorded as segments of one merged
 * numbering. A librarian and a query must be set before a Start that has resources to search, and
 * replacing either one drops the current search.
 */
#include "search/agent/qel_search_agent.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/icu/case_change.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_import.h"
#include "search/agent/agent_text.h"

namespace SearchAgent {
namespace {

// Registration happens during static initialisation, tying the class id to this class before any
// client asks for it.
const ClassRegistration<CQelSearchAgent> kRegisterQelSearchAgent(CLSID_SearchAgent_QelSearchAgent);

using detail::AttributeText;
using detail::SetAttributeText;

// A librarian's failure is logged where it happened.
void ThrowIfLibrarianFailed(HRESULT hr) { ThrowIfFailedSeeLog(hr); }

// Every element that `expression` selects under `root`, in document order,
// taken before any of them changes.
std::vector<XmlDom::XmlElement> SelectElements(const XmlDom::XmlElement& root, const char* expression) {
  // The copy matters because callers add or remove nodes under the same root while they walk the
  // result.
  std::vector<XmlDom::XmlElement> found;
  XmlDom::XmlNodeList list = root.SelectNodes(expression);
  for (unsigned i = 0; i < list.GetLength(); ++i) {
    XmlDom::XmlNode node = list.GetItem(i);
    // Type 1 is the DOM's element node; any other node the expression selects is skipped.
    if (node.GetNodeType() == 1) found.emplace_back(node);
  }
  return found;
}

}  // namespace

// The table begins with an empty segment ending at 0, so every real run can take its start from
// the end of the segment before it.
CQelSearchAgent::CQelSearchAgent() { segments_.push_back({0, kNoSearchIndex, 0}); }

CQelSearchAgent::~CQelSearchAgent() { ResetResults(false); }

// Returns the agent to holding no search. The query and the librarian are kept, so Start can
// follow directly.
void CQelSearchAgent::ResetResults(bool resetState) {
  resultCount_ = 0;
  hitCount_ = 0;
  stateCounts_.fill(0);
  // Nothing else holds the objects: a forgotten one is stopped (a worker
  // still running would outlive it) and deleted.
  std::vector<SearchEntry> forgotten = std::move(searches_);
  searches_.clear();
  for (SearchEntry& entry : forgotten) {
    if (entry.control != nullptr) entry.control->Stop();
    // Deleted here and not left to the entry's destructor: `queryHandle` is declared after
    // `search` and would be destroyed first, taking the query away from an object that still
    // exists.
    entry.search.reset();
  }
  resourceMap_.clear();
  segments_.clear();
  segments_.push_back({0, kNoSearchIndex, 0});
  if (resetState && state_ != kAgentReset) state_ = kAgentReset;
}

// ---- IQelResourceSearch -------------------------------------------------------

HRESULT CQelSearchAgent::GetState(std::int32_t* state) {
  return MethodFrame([&] {
    InitOutSigned(state);
    // `state_` speaks only while there are no search objects; otherwise the answer comes from
    // them.
    if (searches_.empty()) {
      *state = state_;
      return;
    }
    // The search as a whole is no further on than its slowest object.
    std::int32_t lowest = 0;
    // Without this flag the initial 0 would win every comparison. With objects in states 4 and 2
    // the answer is 2.
    bool first = true;
    for (const SearchEntry& entry : searches_) {
      std::int32_t one = 0;
      ThrowIfFailed(entry.control->GetState(&one));
      if (first || one < lowest) lowest = one;
      first = false;
    }
    *state = lowest;
  });
}

// All objects are made before the first is started, because `QueryFor` relies on the finished map
// and on entries that no longer move. A missing query is refused with E_UNEXPECTED, after the
// earlier results have been dropped.
HRESULT CQelSearchAgent::Start() {
  return MethodFrame([&] {
    ResetResults(true);
    if (query_ == nullptr || query_->IsNull()) ThrowResult(E_UNEXPECTED);
    // The search works from the root of the query's document, which is also what filter expansion
    // and driver names are written into.
    queryRoot_ = query_->GetOwnerDocument().GetDocumentElement();
    if (queryRoot_.IsNull()) ThrowResult(E_UNEXPECTED);
    ExpandResourceFilters();
    MakeSearchObjects();
    stateCounts_[0] = static_cast<std::int32_t>(searches_.size());
    for (SearchEntry& entry : searches_) {
      std::int32_t state = 0;
      ThrowIfFailed(entry.control->GetState(&state));
      // The range check guards the array of five; a state outside 0 to 4 goes uncounted.
      if (state >= 0 && state <= 4) ++stateCounts_[static_cast<std::size_t>(state)];
      // The entry keeps the handle because the object is given only a pointer to it.
      entry.queryHandle = std::make_unique<XmlDom::XmlElement>(QueryFor(entry));
      ThrowIfFailed(entry.query->SetQuery(entry.queryHandle.get()));
      ThrowIfFailed(entry.control->Start());
    }
    if (searches_.empty()) state_ = kAgentNothingStarted;
  });
}

// Copies the whole query into a new document and then removes the resources that the map does not
// assign to this entry. Resources that got no search object are absent from the map and so vanish
// from every copy.
XmlDom::XmlElement CQelSearchAgent::QueryFor(const SearchEntry& entry) const {
  // The index comes from the entry's address, so `entry` must be an element of `searches_` itself,
  // never a copy.
  const std::size_t index = static_cast<std::size_t>(&entry - searches_.data());
  XmlDom::XmlDocument copy = XmlDom::XmlDocument::CreateNew();
  if (copy.IsNull()) ThrowResult(E_OUTOFMEMORY);
  const XmlDom::XmlElement root(XmlDom::ImportNode(copy, queryRoot_, true));
  copy.AppendChild(root);
  for (const XmlDom::XmlElement& resource : SelectElements(root, "range//resource")) {
    const auto served = resourceMap_.find(AttributeText(resource, "resource-id"));
    if (served != resourceMap_.end() && served->second == index) continue;
    resource.GetParentNode().RemoveChild(resource);
  }
  return root;
}

// Replaces nothing: for each filter, the matching resources are appended beside it under the same
// parent, where `MakeSearchObjects` then finds them like resources named in the query. A query
// without filters needs no librarian at this step.
void CQelSearchAgent::ExpandResourceFilters() {
  const std::vector<XmlDom::XmlElement> filters = SelectElements(queryRoot_, "range//resource-filter");
  if (filters.empty()) return;
  if (librarian_ == nullptr) ThrowResult(E_UNEXPECTED);
  IQelLibrarianResourceInfo* info = nullptr;
  ThrowIfLibrarianFailed(QueryInterfaceAs(librarian_, &info));
  if (info == nullptr) ThrowResult(E_NOINTERFACE);
  XmlDom::XmlDocument document = queryRoot_.GetOwnerDocument();
  for (XmlDom::XmlElement filter : filters) {
    void* out = nullptr;
    ThrowIfLibrarianFailed(info->FindResources(&filter, IID_IQelLibrarianResources, &out));
    // Deletes the list at the end of each round, including the early `continue` and a thrown
    // failure. The pointer is cast to the interface that was asked for before it becomes an
    // IUnknown.
    std::unique_ptr<IUnknown> held(static_cast<IQelLibrarianResources*>(out));
    auto* list = static_cast<IQelLibrarianResources*>(out);
    if (list == nullptr) continue;
    std::uint32_t count = 0;
    ThrowIfLibrarianFailed(list->GetCount(&count));
    if (count == 0) continue;
    WideStrListHolder ids(count);
    WideStrListHolder drivers(count);
    ThrowIfLibrarianFailed(list->GetResourceIds(0, count, &ids[0]));
    ThrowIfLibrarianFailed(list->GetResourceDriverIds(0, count, &drivers[0]));
    XmlDom::XmlNode parent = filter.GetParentNode();
    for (std::uint32_t i = 0; i < count; ++i) {
      XmlDom::XmlElement resource = document.CreateElement("resource");
      const unicode::ustring id(ids[i] != nullptr ? ids[i] : u"");
      const unicode::ustring driver(drivers[i] != nullptr ? drivers[i] : u"");
      SetAttributeText(resource, "resource-id", id);
      // Driver names are identifiers: upper-cased alike whatever the
      // user's language ("i" stays "I" under Turkish).
      SetAttributeText(resource, "driver", ToUpperCase(driver, u"root"));
      parent.AppendChild(resource);
    }
  }
}

void CQelSearchAgent::MakeSearchObjects() {
  const std::vector<XmlDom::XmlElement> resources = SelectElements(queryRoot_, "range//resource");
  if (resources.empty()) return;
  if (librarian_ == nullptr) ThrowResult(E_UNEXPECTED);
  for (const XmlDom::XmlElement& resource : resources) AddSearchFor(resource);
}

// Finds or makes the search object for one resource. A failing driver id lookup aborts the whole
// Start, while a resource that is unknown, cannot be opened or has no factory is passed over so
// the others can still be searched.
void CQelSearchAgent::AddSearchFor(XmlDom::XmlElement resource) {
  const unicode::ustring resourceId = AttributeText(resource, "resource-id");
  if (AttributeText(resource, "driver").empty()) return;
  WideStrArrayHolder known;
  const HRESULT hr = librarian_->GetResourceDriverId(resourceId.c_str(), known.receive());
  ThrowIfLibrarianFailed(hr);
  if (hr == S_FALSE || known.get() == nullptr) return;
  const unicode::ustring driverName(known.get());
  // The librarian's name replaces the one in the query, so the copies handed to the search objects
  // carry it too.
  SetAttributeText(resource, "driver", driverName);

  const auto sameDriver = std::find_if(searches_.begin(), searches_.end(),
                                       [&](const SearchEntry& entry) { return entry.driverName == driverName; });
  const bool driverHasEntry = sameDriver != searches_.end();
  // An empty resource id marks a driver-wide object. It already covers this resource, so only the
  // map grows: with one such object at index 0, a second resource of its driver also maps to 0.
  if (driverHasEntry && sameDriver->resourceId.empty()) {
    resourceMap_[resourceId] = static_cast<std::size_t>(sameDriver - searches_.begin());
    return;
  }

  SearchEntry entry;
  entry.driverName = driverName;
  void* driverOut = nullptr;
  if (librarian_->GetResourceDriver(driverName.c_str(), IID_IUnknown, &driverOut) < 0 || driverOut == nullptr) return;
  auto* driver = static_cast<IUnknown*>(driverOut);  // kept by the librarian
  IQelResourceSearchFactory* factory = nullptr;
  // An existing entry at this point is a per-resource one, which means the driver offered no
  // factory before; it is not asked again.
  if (!driverHasEntry) factory = InterfaceCast<IQelResourceSearchFactory>(driver);
  // Falls back to the resource's own factory. Setting the resource id here is what marks the entry
  // as serving this resource alone.
  if (factory == nullptr) {
    entry.resourceId = resourceId;
    void* opened = nullptr;
    if (librarian_->OpenResource(resourceId.c_str(), IID_IUnknown, &opened) >= 0 && opened != nullptr) {
      entry.resource = static_cast<IUnknown*>(opened);
      factory = InterfaceCast<IQelResourceSearchFactory>(entry.resource);
    }
  }
  if (factory == nullptr) return;

  void* made = nullptr;
  if (factory->CreateSearch(IID_IUnknown, &made) < 0 || made == nullptr) {
    LOGLIB_EVENT("SearchAgent", "Unable to create Search object for driver ( "
                                    << UnicodeRangeToUTF8(driverName.view()) << " ) ");
    return;
  }
  entry.search.reset(static_cast<IUnknown*>(made));
  // Every interface is asked for by name: the object's IUnknown is not its
  // search interface.
  entry.control = InterfaceCast<IQelResourceSearch>(entry.search.get());
  entry.query = InterfaceCast<IQelResourceSearchQuery>(entry.search.get());
  entry.results = InterfaceCast<IQelResourceSearchResults>(entry.search.get());
  // An object that lacks the search interfaces cannot serve: it is left
  // out like one that was never made.
  if (entry.control == nullptr || entry.query == nullptr || entry.results == nullptr) return;
  searches_.push_back(std::move(entry));
  // An index is stored because growth of the vector would invalidate a pointer. It stays right
  // since entries are only appended until `ResetResults` clears both containers.
  resourceMap_[resourceId] = searches_.size() - 1;
}

void CQelSearchAgent::PassOn(HRESULT (IQelResourceSearch::*operation)()) {
  HRESULT firstFailure = S_OK;
  for (SearchEntry& entry : searches_) {
    const HRESULT hr = (entry.control->*operation)();
    if (hr < 0 && firstFailure >= 0) firstFailure = hr;
  }
  // One failure ends the whole search: every object is stopped and deleted, and the state returns
  // to 1, even if the other objects accepted the operation.
  if (firstFailure < 0) {
    ResetResults(true);
    ThrowResult(firstFailure);
  }
}

HRESULT CQelSearchAgent::Pause() {
  return MethodFrame([&] { PassOn(&IQelResourceSearch::Pause); });
}

HRESULT CQelSearchAgent::Continue() {
  return MethodFrame([&] { PassOn(&IQelResourceSearch::Continue); });
}

HRESULT CQelSearchAgent::Stop() {
  return MethodFrame([&] { PassOn(&IQelResourceSearch::Stop); });
}

// Goes further than `ResetResults` by dropping the query as well, so Start fails until SetQuery is
// called again. The librarian stays.
HRESULT CQelSearchAgent::Reset() {
  return MethodFrame([&] {
    ResetResults(true);
    query_ = nullptr;
    ownQuery_.reset();
    queryRoot_ = XmlDom::XmlElement();
  });
}

// ---- IQelResourceSearchQuery ------------------------------------------------

HRESULT CQelSearchAgent::GetQuery(std::uint32_t /*flags*/, XmlDom::XmlElement** query) {
  return MethodFrame([&] {
    if (query == nullptr) ThrowResult(E_POINTER);
    // Hands out the agent's own pointer, not a copy. When the agent made the query, that pointer
    // dies with `ownQuery_` at the next SetQuery or Reset.
    if (query_ != nullptr) *query = const_cast<XmlDom::XmlElement*>(query_);
  });
}

// Earlier results are dropped before the argument is checked, so a rejected query loses them too.
// Passing null makes an empty query that the caller can fetch with GetQuery and fill in.
HRESULT CQelSearchAgent::SetQuery(const XmlDom::XmlElement* query) {
  return MethodFrame([&] {
    ResetResults(true);
    if (query != nullptr) {
      CheckArgument(!query->IsNull() && query->GetTagName() == "qel-search-query");
      // Only the pointer is kept, so the caller's handle must stay alive for as long as this query
      // is set.
      query_ = query;
      ownQuery_.reset();
      return;
    }
    XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
    if (document.IsNull()) ThrowResult(E_OUTOFMEMORY);
    XmlDom::XmlElement root = document.CreateElement("qel-search-query");
    document.AppendChild(root);
    ownQuery_ = std::make_unique<XmlDom::XmlElement>(root);
    query_ = ownQuery_.get();
  });
}

// ---- counts -----------------------------------------------------------------

void CQelSearchAgent::RefreshCounts() {
  std::uint32_t hits = 0;
  for (std::size_t i = 0; i < searches_.size(); ++i) {
    SearchEntry& entry = searches_[i];
    std::uint32_t results = 0;
    std::uint32_t objectHits = 0;
    ThrowIfFailed(entry.results->GetCounts(&results, &objectHits));
    // Only growth is recorded; a smaller count than before leaves the numbering as it is.
    if (results > entry.counted) {
      const std::uint32_t added = results - entry.counted;
      // The merged numbering is 32 bits wide; results past it are not
      // numbered.
      const std::uint32_t room = 0xFFFFFFFFu - resultCount_;
      const std::uint32_t taken = std::min(added, room);
      if (taken > 0) {
        // Suppose object 0 reports 10 results and object 1 reports 5: the runs end at 10 and 15.
        // If object 0 later reports 14, a run ending at 19 is added with local start 10, so merged
        // index 16 is object 0's result 11. Numbers already given out never shift.
        segments_.push_back({resultCount_ + taken, static_cast<std::uint32_t>(i), entry.counted});
        resultCount_ += taken;
        entry.counted += taken;
      }
    }
    entry.hits = objectHits;
    // The sum stops at the 32-bit maximum instead of wrapping. It is rebuilt from zero on each
    // call, since the objects report totals.
    hits = objectHits > 0xFFFFFFFFu - hits ? 0xFFFFFFFFu : hits + objectHits;
  }
  // Stored only after every object has answered, so a failure part way leaves the previous hit
  // count in place.
  hitCount_ = hits;
}

HRESULT CQelSearchAgent::GetCounts(std::uint32_t* resultCount, std::uint32_t* hitCount) {
  return MethodFrame([&] {
    InitOutValue(resultCount);
    InitOutValue(hitCount);
    RefreshCounts();
    *resultCount = resultCount_;
    *hitCount = hitCount_;
  });
}

// ---- librarian --------------------------------------------------------------

HRESULT CQelSearchAgent::SetLibrarian(IUnknown* librarian) {
  return MethodFrame([&] {
    ResetResults(true);
    // Cleared before the new one is asked for its interface, so a failed call leaves the agent
    // with no librarian, not with the old one. Passing null simply detaches it.
    librarian_ = nullptr;
    if (librarian == nullptr) return;
    IQelLibrarian* found = nullptr;
    ThrowIfLibrarianFailed(QueryInterfaceAs(librarian, &found));
    if (found == nullptr) ThrowResult(E_NOINTERFACE);
    librarian_ = found;
  });
}

HRESULT CQelSearchAgent::GetLibrarian(InterfaceId iid, void** librarian) {
  return MethodFrame([&] {
    if (librarian == nullptr) ThrowResult(E_POINTER);
    if (librarian_ != nullptr) ThrowIfLibrarianFailed(librarian_->QueryInterface(iid, librarian));
  });
}

HRESULT CQelSearchAgent::Advise(InterfaceId, IUnknown*, std::uint32_t*) { return E_NOTPROVIDED; }

HRESULT CQelSearchAgent::Unadvise(InterfaceId, std::uint32_t) { return E_NOTPROVIDED; }

// ---- IQelResourceSearchResultsEx: the resources --------------------------------

HRESULT CQelSearchAgent::GetResultResources(std::uint32_t* count, char16_t*** resourceIds) {
  return MethodFrame([&] {
    ClearOutParams(resourceIds, count);
    if (resourceMap_.empty()) return;
    WideStrListHolder list(static_cast<std::uint32_t>(resourceMap_.size()));
    std::uint32_t i = 0;
    // Ids come out in the map's key order, each once, and not in the order of the query. The out
    // parameters are filled only after every copy has succeeded.
    for (const auto& [id, index] : resourceMap_) list[i++] = WideStrDupOrThrow(id.c_str());
    *count = list.size();
    *resourceIds = list.release();
  });
}

// Answers null for a resource that has no search object. The pointer leads into `searches_` and is
// good only until that vector next changes.
const SearchEntry* CQelSearchAgent::EntryFor(const char16_t* resourceId) const {
  const auto found = resourceMap_.find(unicode::ustring(resourceId));
  if (found == resourceMap_.end()) return nullptr;
  return &searches_.at(found->second);
}

}  // namespace SearchAgent
