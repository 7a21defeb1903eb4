// What the results reporter reads of a resource search worker: the driver
// that made the worker, its parse-render service, and the resources of the
// results opened through it for titles and references.
#pragma once

#include <map>
#include <memory>

#include "search/reporter/search_results_context.h"

namespace KardoRes {

class CKardoResourceDriver;

class DriverResultsContext final : public ISearchResultsContext {
 public:
  // Null driver: nothing opens and no service answers.
  explicit DriverResultsContext(CKardoResourceDriver* driver);
  ~DriverResultsContext() override;

  IUnknown* GetResourceDriver() override;
  IQelDataTypeParseRender* QueryParseRender() override;
  unicode::ustring GetDriverLanguage() override { return unicode::ustring(); }
  IReportedResource* OpenResultResource(const unicode::ustring& identifier) override;

 private:
  CKardoResourceDriver* driver_;
  // The resources opened, by identifier; the driver keeps the resources.
  std::map<unicode::ustring, std::unique_ptr<IReportedResource>> opened_;
};

}  // namespace KardoRes
