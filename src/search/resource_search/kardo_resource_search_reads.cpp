// The worker's results as the search object reads them: each read through
// a results reporter made for the call over the kept results, bound to the
// driver that made the worker.
#include <cstring>

#include "search/reporter/search_results_reporter.h"
#include "search/reporter/driver_results_context.h"
#include "search/resource_search/kardo_resource_search_thread.h"

namespace KardoRes {

void CKardoResourceSearchThread::FillResults(const XmlDom::XmlElement& element) {
  if (element.IsNull()) return;
  const std::lock_guard lock(data_);
  const char* name = termListMode_ ? "terms" : "results";
  // The requests are taken first: filling one replaces it in the element.
  std::vector<XmlDom::XmlElement> requests;
  for (XmlDom::XmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() != 1) continue;
    const XmlDom::XmlString tag = child.GetNodeName();
    if (!tag.IsNull() && std::strcmp(tag.chars(), name) == 0) requests.emplace_back(child);
  }
  DriverResultsContext context(driver_);
  for (const XmlDom::XmlElement& request : requests) {
    CKardoSearchResultsReporter reporter(&indexResults_, &termResults_, termListMode_);
    reporter.Bind(&context);
    reporter.FillRequest(request);
  }
}

void CKardoResourceSearchThread::ListResultResources(std::uint32_t& count, char16_t**& resourceIds) {
  const std::lock_guard lock(data_);
  CKardoSearchResultsReporter reporter(&indexResults_, &termResults_, termListMode_);
  reporter.ListResultResources(&count, &resourceIds);
}

void CKardoResourceSearchThread::GetResourceCounts(const char16_t* resourceId, std::uint32_t& resultCount,
                                                   std::uint32_t& hitCount) {
  const std::lock_guard lock(data_);
  CKardoSearchResultsReporter reporter(&indexResults_, &termResults_, termListMode_);
  reporter.GetResourceCounts(unicode::ustring(resourceId), &resultCount, &hitCount);
}

void CKardoResourceSearchThread::GetResultData(const char16_t* resourceId, std::uint32_t nameCount,
                                               const char16_t* const* names, std::uint32_t first, std::uint32_t count,
                                               char16_t** values) {
  const std::lock_guard lock(data_);
  DriverResultsContext context(driver_);
  CKardoSearchResultsReporter reporter(&indexResults_, &termResults_, termListMode_);
  reporter.Bind(&context);
  reporter.GetResultData(unicode::ustring(resourceId), nameCount, names, first, count, values);
}

}  // namespace KardoRes
