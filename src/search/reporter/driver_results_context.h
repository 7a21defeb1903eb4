// The results context over a Kardo resource driver: the search thread binds
// its reporter to one. Resources open through the driver by identifier and
// are asked as the Kardo resource object; the driver keeps them, this object
// only its views of them.
#pragma once

#include <map>
#include <memory>

#include "search/reporter/search_results_context.h"

namespace KardoRes {

class CKardoResourceDriver;

class DriverResultsContext final : public ISearchResultsContext {
 public:
  // The driver is not owned; null opens nothing.
  explicit DriverResultsContext(CKardoResourceDriver* driver);
  ~DriverResultsContext() override;
  DriverResultsContext(const DriverResultsContext&) = delete;
  DriverResultsContext& operator=(const DriverResultsContext&) = delete;

  IUnknown* GetResourceDriver() override;
  // The data type manager's parse-render service through the driver's
  // service provider.
  IQelDataTypeParseRender* QueryParseRender() override;
  // The driver's language; empty (the reporter's "en") while it has none.
  unicode::ustring GetDriverLanguage() override;
  // Null when the resource does not open or is not a Kardo resource; a
  // resource whose opening throws is logged and null.
  IReportedResource* OpenResultResource(const unicode::ustring& identifier) override;

 private:
  class OpenedResource;

  CKardoResourceDriver* driver_;
  std::map<unicode::ustring, std::unique_ptr<OpenedResource>> opened_;
};

}  // namespace KardoRes
