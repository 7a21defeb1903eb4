// The search component of a resource driver: a client hands it a
// "qel-search-query" document, starts it, watches its state and counts, and
// reads the results as a "qel-search-results" document or as arrays.
// Texts handed out are new 16-bit copies the caller frees with delete[];
// arrays of texts are new arrays the caller frees the same way.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"
#include "core/interfaces/unprovided.h"

namespace XmlDom {
class XmlElement;
}

// What GetState answers: new or reset, query set, finished.
inline constexpr std::int32_t kResourceSearchIdle = 0;
inline constexpr std::int32_t kResourceSearchQuerySet = 1;
inline constexpr std::int32_t kResourceSearchFinished = 4;

VESTAMAR_DECLARE_INTERFACE(IQelResourceSearch);
class IQelResourceSearch : public virtual IUnknown {
 public:
  virtual HRESULT GetState(std::int32_t* state) = 0;
  // Runs the query set last on a thread of its own; S_OK and nothing started
  // without a query.
  virtual HRESULT Start() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Continue() = 0;
  virtual HRESULT Stop() = 0;
  // Lets go of the query, its run and its results.
  virtual HRESULT Reset() = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceSearchQuery);
class IQelResourceSearchQuery : public virtual IUnknown {
 public:
  // A new element (the caller deletes it) holding the query element of the
  // query set last; null without one. `flags` is not read.
  virtual HRESULT GetQuery(std::uint32_t flags, XmlDom::XmlElement** query) = 0;
  // The "qel-search-query" element, or a document holding it. Read during
  // the call: the caller may change or free it afterwards.
  virtual HRESULT SetQuery(const XmlDom::XmlElement* query) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceSearchResults);
class IQelResourceSearchResults : public virtual IUnknown {
 public:
  // The counts last reported by the run.
  virtual HRESULT GetCounts(std::uint32_t* resultCount, std::uint32_t* hitCount) = 0;
  // Fills the "results" (or, for term lists, "terms") children of the
  // element; S_FALSE without a query.
  virtual HRESULT GetResults(XmlDom::XmlElement* element) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceSearchResultsEx);
class IQelResourceSearchResultsEx : public virtual IUnknown {
 public:
  // The identifiers of the resources with results, in the order searched.
  virtual HRESULT GetResultResources(std::uint32_t* count, char16_t*** resourceIds) = 0;
  // One resource's number of results and total of hits; 0 and 0 when it has
  // none.
  virtual HRESULT GetResourceCounts(const char16_t* resourceId, std::uint32_t* resultCount,
                                    std::uint32_t* hitCount) = 0;
  // For results first .. first+count-1 of the resource, one new text per
  // data name into values[row * nameCount + column]; entries left null stay
  // as the caller set them. `reserved` is not read.
  virtual HRESULT GetResultData(const char16_t* resourceId, std::uint32_t nameCount, const char16_t* const* names,
                                std::uint32_t first, std::uint32_t count, char16_t** values,
                                std::uint32_t reserved) = 0;
};

// What a running search reports to the object that started it.
VESTAMAR_DECLARE_INTERFACE(IQelResourceSearchEvents);
class IQelResourceSearchEvents : public virtual IUnknown {
 public:
  virtual HRESULT OnStateChange(std::int32_t state) = 0;
  virtual HRESULT OnCountsChange(std::uint32_t resultCount, std::uint32_t hitCount) = 0;
};

// What a resource driver, or an opened resource, offers when it can make a
// search object for the engine's search agent: an object with the search
// interfaces above, which the caller owns and deletes.
VESTAMAR_DECLARE_INTERFACE(IQelResourceSearchFactory);
class IQelResourceSearchFactory : public virtual IUnknown {
 public:
  virtual HRESULT CreateSearch(InterfaceId iid, void** search) = 0;
};

class DIQelStrings;

// The script side of "SearchAgent.QelSearchAgent": one query run over the
// search objects of several drivers. Operations that share a name with the
// search interfaces and take the same arguments are the same operation.
VESTAMAR_DECLARE_INTERFACE(DIQelSearchAgent);
class DIQelSearchAgent : public virtual IUnknown {
 public:
  virtual HRESULT GetApplication(IUnknown** application) = 0;
  virtual HRESULT GetParent(IUnknown** parent) = 0;
  virtual HRESULT GetState(std::int32_t* state) = 0;
  // The kept query element handle itself (the agent keeps it); unchanged
  // without a query.
  virtual HRESULT GetQuery(XmlDom::XmlElement** query) = 0;
  virtual HRESULT SetQuery(const XmlDom::XmlElement* query) = 0;
  virtual HRESULT GetResultCount(std::uint32_t* count) = 0;
  virtual HRESULT GetHitCount(std::uint32_t* count) = 0;
  // Fills a copy of the "qel-search-results" template and hands out a new
  // handle on the copy's root element, which the caller deletes.
  virtual HRESULT GetResults(XmlDom::XmlElement* root, std::uint32_t flags, XmlDom::XmlElement** filled) = 0;
  // The librarian's script twin (DIQelLibrarian); unchanged without one.
  virtual HRESULT GetLibrarian(IUnknown** librarian) = 0;
  virtual HRESULT SetLibrarian(IUnknown* librarian) = 0;
  virtual HRESULT Start() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Continue() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Reset() = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelSearchAgent2);
class DIQelSearchAgent2 : public virtual DIQelSearchAgent {
 public:
  // A new string list of the identifiers of the resources searched.
  virtual HRESULT GetResultResources(DIQelStrings** resources) = 0;
  virtual HRESULT GetResourceResultCount(const char16_t* resourceId, std::uint32_t* count) = 0;
  virtual HRESULT GetResourceHitCount(const char16_t* resourceId, std::uint32_t* count) = 0;
  // A new string list of `count` rows of one value per data name, from
  // result `first` of the resource; a negative count or one past the end
  // reads to the end. A count of 0 hands out nothing.
  virtual HRESULT GetResultData(const char16_t* resourceId, IUnknown* names, std::int32_t first,
                                std::int32_t count, std::uint32_t flags, DIQelStrings** values) = 0;
  // Not provided on this platform.
  virtual HRESULT Call(SlotTag<21>, void*) = 0;
};
