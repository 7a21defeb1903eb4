/*
 * Opens the resources of results through the driver and presents them to the reporter behind one
 * adapter. The adapter answers title, index and lookup questions from a search state over the
 * resource, and asks the resource itself for the reference at a place. Adapters are kept by
 * identifier, so asking twice gives the same pointer, which the context owns and which lasts as
 * long as the context does.
 */
#include "search/resource_search/driver_results_context.h"

#include <exception>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"
#include "search/state/kardo_search_resource.h"

namespace KardoRes {
namespace {

// The Kardo resource as the reporter reads it: the search state's answers,
// and the reference at a place.
class ReportedKardoResource final : public IReportedResource {
 public:
  explicit ReportedKardoResource(CKardoResource& resource) : resource_(resource), state_(resource) {}

  CTitle* GetSearchTitle() override { return state_.GetSearchTitle(); }
  indexes::CArticleIndex* GetArticleIndex() override { return state_.GetArticleIndex(); }
  std::uint32_t GetTitleWord() override { return state_.GetTitleWord(); }
  std::string GetMapName() override { return state_.GetMapName(); }
  std::int32_t LookupReference(const unicode::ustring& reference, std::int32_t quality,
                               std::vector<SearchUtil::CArticleOffsetRange>* ranges) override {
    return state_.LookupReference(reference, quality, ranges);
  }
  void ReferencesAt(const unicode::ustring& dataType, const SearchUtil::CArticleOffsetRange& place,
                    std::vector<unicode::ustring>& out) override {
    state_.ReferencesAt(dataType, place, out);
  }
  SearchUtil::CIndexManager* GetStockIndex() override { return state_.GetStockIndex(); }
  bool HasStockIndexStream() override { return state_.HasStockIndexStream(); }
  XmlDom::XmlElement GetSearchMetadata() override { return state_.GetSearchMetadata(); }

  unicode::ustring ReferenceForPosition(const SearchUtil::CArticleOffsetRange& place) override {
    // A failed call and a null text both give an empty string; otherwise the text is copied before
    // the holder goes out of scope.
    WideStrArrayHolder reference;
    if (resource_.GetReferenceForPosition(place, reference.receive(), 0) != S_OK || reference.get() == nullptr) {
      return unicode::ustring();
    }
    return unicode::ustring(reference.get());
  }

 private:
  // Held by reference, so the resource must outlive this adapter.
  CKardoResource& resource_;
  CKardoSearchResource state_;
};

}  // namespace

DriverResultsContext::DriverResultsContext(CKardoResourceDriver* driver) : driver_(driver) {}

DriverResultsContext::~DriverResultsContext() = default;

IUnknown* DriverResultsContext::GetResourceDriver() {
  if (driver_ == nullptr) return nullptr;
  IQelResourceDriver* driver = driver_;
  return driver;
}

IQelDataTypeParseRender* DriverResultsContext::QueryParseRender() {
  if (driver_ == nullptr) return nullptr;
  void* service = nullptr;
  if (driver_->QueryDataTypeManager(IID_IQelDataTypeParseRender, &service) != S_OK) return nullptr;
  // The cast from void* adjusts nothing, so it is right only for the interface named in the query
  // above.
  return static_cast<IQelDataTypeParseRender*>(service);
}

IReportedResource* DriverResultsContext::OpenResultResource(const unicode::ustring& identifier) {
  if (driver_ == nullptr || identifier.empty()) return nullptr;
  // Only successful opens are in the map; an identifier that failed is tried again on the next
  // call.
  const auto kept = opened_.find(identifier);
  if (kept != opened_.end()) return kept->second.get();
  void* out = nullptr;
  try {
    driver_->OpenResourceByID(identifier.c_str(), IID_IUnknown, &out);
  } catch (...) {
    return nullptr;
  }
  // The result of the open is not read: a null out, or a resource of another class, makes this
  // cast null and ends in a null answer.
  auto* resource = dynamic_cast<CKardoResource*>(static_cast<IUnknown*>(out));
  if (resource == nullptr) return nullptr;
  auto reported = std::make_unique<ReportedKardoResource>(*resource);
  // Taken before the move, which empties the local pointer; the object keeps its address inside
  // the map.
  IReportedResource* answer = reported.get();
  opened_.emplace(identifier, std::move(reported));
  return answer;
}

}  // namespace KardoRes
