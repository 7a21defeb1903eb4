// The search component of a resource driver: a client hands it a
// "qel-search-query" document, starts it, watches its state and counts, and
// reads the results as a "qel-search-results" document or as arrays.
// Texts handed out are new 16-bit copies the caller frees with delete[];
// arrays of texts are new arrays the caller frees the same way.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"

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
