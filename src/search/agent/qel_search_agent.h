// "SearchAgent.QelSearchAgent": one "qel-search-query" run over resources of
// any number of drivers, seen by its client as one search. The agent reads
// the query's range, gets a search object for each driver (one object for
// all the driver's resources when the driver can make one, else one per
// resource) through IQelResourceSearchFactory, starts them, passes pause,
// continue and stop on, and answers counts and results by asking them. It
// has no thread: the search objects run their own workers.
//
// The agent owns the search objects it makes: they are stopped and deleted
// when the agent forgets them, at the next Start, SetQuery, SetLibrarian,
// Reset or on destruction. Resources it opens stay their driver's.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/search.h"
#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

namespace SearchAgent {

// The agent's state when it holds no search object: 1 after a reset, 4
// after a Start that made none.
inline constexpr std::int32_t kAgentReset = 1;
inline constexpr std::int32_t kAgentNothingStarted = 4;

// One search object and what serves it.
struct SearchEntry {
  unicode::ustring driverName;
  // Empty when the object serves every resource of its driver.
  unicode::ustring resourceId;
  std::unique_ptr<IUnknown> search;
  IQelResourceSearch* control = nullptr;
  IQelResourceSearchQuery* query = nullptr;
  IQelResourceSearchResults* results = nullptr;
  // The resource opened to ask it for a factory (its driver keeps it).
  IUnknown* resource = nullptr;
  // The query the object was given: the agent's query narrowed to the
  // resources the object serves, living in a document of its own.
  std::unique_ptr<XmlDom::XmlElement> queryHandle;
  // How many of the object's results the segment table already maps.
  std::uint32_t counted = 0;
  std::uint32_t hits = 0;
};

// Closes a run of the merged numbering: merged indexes from the previous
// segment's end up to `end` (exclusive) belong to the search object at
// `searchIndex`, which numbers the run's first result `localStart`.
struct ResultSegment {
  std::uint32_t end = 0;
  std::uint32_t searchIndex = 0;
  std::uint32_t localStart = 0;
};

inline constexpr std::uint32_t kNoSearchIndex = 0xFFFFFFFFu;

class CQelSearchAgent final
    : public Component<CQelSearchAgent, DIQelSearchAgent2, DIQelSearchAgent, IQelResourceSearch,
                       IQelResourceSearchQuery, IQelResourceSearchResults, IQelResourceSearchResultsEx,
                       IQelLibrarianConsumer, IQelLibrarianProvider, IQelAdvise>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  CQelSearchAgent();
  ~CQelSearchAgent() override;
  CQelSearchAgent(const CQelSearchAgent&) = delete;
  CQelSearchAgent& operator=(const CQelSearchAgent&) = delete;

  // DIQelSearchAgent, DIQelSearchAgent2
  using IQelHasApplicationImplParent::GetApplication;
  using IQelHasParentImpl::GetParent;
  HRESULT GetApplication(IUnknown** application) override;
  HRESULT GetParent(IUnknown** parent) override;
  HRESULT GetQuery(XmlDom::XmlElement** query) override;
  HRESULT GetResultCount(std::uint32_t* count) override;
  HRESULT GetHitCount(std::uint32_t* count) override;
  HRESULT GetResults(XmlDom::XmlElement* root, std::uint32_t flags, XmlDom::XmlElement** filled) override;
  HRESULT GetLibrarian(IUnknown** librarian) override;
  HRESULT GetResultResources(DIQelStrings** resources) override;
  HRESULT GetResourceResultCount(const char16_t* resourceId, std::uint32_t* count) override;
  HRESULT GetResourceHitCount(const char16_t* resourceId, std::uint32_t* count) override;
  HRESULT GetResultData(const char16_t* resourceId, IUnknown* names, std::int32_t first, std::int32_t count,
                        std::uint32_t flags, DIQelStrings** values) override;
  HRESULT Call(SlotTag<21>, void*) override { return E_NOTPROVIDED; }

  // IQelResourceSearch (also the script forms)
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
  HRESULT GetResults(XmlDom::XmlElement* root) override;
  // IQelResourceSearchResultsEx
  HRESULT GetResultResources(std::uint32_t* count, char16_t*** resourceIds) override;
  HRESULT GetResourceCounts(const char16_t* resourceId, std::uint32_t* resultCount, std::uint32_t* hitCount) override;
  HRESULT GetResultData(const char16_t* resourceId, std::uint32_t nameCount, const char16_t* const* names,
                        std::uint32_t first, std::uint32_t count, char16_t** values, std::uint32_t reserved) override;
  // IQelLibrarianConsumer, IQelLibrarianProvider (also the script SetLibrarian)
  HRESULT SetLibrarian(IUnknown* librarian) override;
  HRESULT GetLibrarian(InterfaceId iid, void** librarian) override;
  // IQelAdvise: not provided on this platform.
  HRESULT Advise(InterfaceId eventInterface, IUnknown* sink, std::uint32_t* cookie) override;
  HRESULT Unadvise(InterfaceId eventInterface, std::uint32_t cookie) override;

  // For tests and benchmarks: what the agent holds.
  const std::vector<SearchEntry>& Entries() const { return searches_; }
  const std::map<unicode::ustring, std::size_t>& ResourceMap() const { return resourceMap_; }
  const std::vector<ResultSegment>& Segments() const { return segments_; }
  const std::array<std::int32_t, 5>& StateCounts() const { return stateCounts_; }

 private:
  // Forgets the search objects (stopping and deleting them), the map and
  // the counts; with `resetState` the state returns to 1.
  void ResetResults(bool resetState);
  void ExpandResourceFilters();
  void MakeSearchObjects();
  void AddSearchFor(XmlDom::XmlElement resource);
  // A copy of the query whose range holds only the resources `entry`
  // serves: one for a per-resource object, its driver's for a driver-wide
  // one. Given the whole range, each object would search every resource and
  // the merged counts would count a resource once per object.
  XmlDom::XmlElement QueryFor(const SearchEntry& entry) const;
  // Asks every search object for its counts; new results of an object
  // become a new run of the merged numbering.
  void RefreshCounts();
  // One operation passed on to every search object; the first failure is
  // thrown after all were asked.
  void PassOn(HRESULT (IQelResourceSearch::*operation)());
  const SearchEntry* EntryFor(const char16_t* resourceId) const;
  void FillTemplate(XmlDom::XmlElement root);
  void FillResultDataFromTemplate(const SearchEntry& entry, const unicode::ustring& resourceId,
                                  std::uint32_t nameCount, const char16_t* const* names, std::uint32_t first,
                                  std::uint32_t count, char16_t** values);

  IQelLibrarian* librarian_ = nullptr;
  std::int32_t state_ = kAgentReset;
  // The caller's handle, or ownQuery_ when SetQuery made the query.
  const XmlDom::XmlElement* query_ = nullptr;
  std::unique_ptr<XmlDom::XmlElement> ownQuery_;
  XmlDom::XmlElement queryRoot_;
  std::uint32_t resultCount_ = 0;
  std::uint32_t hitCount_ = 0;
  std::array<std::int32_t, 5> stateCounts_{};
  std::vector<SearchEntry> searches_;
  std::map<unicode::ustring, std::size_t> resourceMap_;
  std::vector<ResultSegment> segments_;
};

}  // namespace SearchAgent
