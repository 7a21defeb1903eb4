// What the results reporter reads of the search it reports (the worker it is
// bound to) and of the resources it opens for titles and references. The
// search thread answers it over its resource driver (DriverResultsContext);
// tests give doubles.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"
#include "search/state/search_state_resource.h"
#include "searchindex/article_offset_range.h"

class IQelDataTypeParseRender;
class IUnknown;

namespace KardoRes {

// A resource opened for the results of one identifier. The search state
// renders titles from its article index; the reporter asks it for the
// reference shown beside a result.
class IReportedResource : public ISearchStateResource {
 public:
  // The reference at a span of the resource (the result's place up to its
  // first hit); empty when it has none there.
  virtual unicode::ustring ReferenceForPosition(const SearchUtil::CArticleOffsetRange& place) = 0;
};

class ISearchResultsContext {
 public:
  virtual ~ISearchResultsContext() = default;

  // The resource driver of the search as IUnknown; null when it has none.
  virtual IUnknown* GetResourceDriver() = 0;
  // The driver's data type parse-render service, not owned; null when the
  // driver has none.
  virtual IQelDataTypeParseRender* QueryParseRender() = 0;
  // The driver's language tag; empty stands for "en".
  virtual unicode::ustring GetDriverLanguage() = 0;
  // Opens the resource of an identifier through the driver; null when it
  // does not open. The context (or the driver) keeps it.
  virtual IReportedResource* OpenResultResource(const unicode::ustring& identifier) = 0;
};

}  // namespace KardoRes
