/*
 * Gives the results reporter its access to the driver: the driver object, its language, its
 * parse-render service and its resources by identifier. OpenResultResource wraps each opened
 * resource in an OpenedResource view and keeps that view in a map, so later requests for the
 * identifier get the same object. The views forward to the resource and its title, and answer with
 * null or empty values where there is no title. Pointers handed out last as long as this context,
 * and the driver must outlive their use.
 */
#include "search/reporter/driver_results_context.h"

#include <string>
#include <vector>

#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/util/describe_thrown.h"
#include "indexes/book/bk_index.h"
#include "layout/title/title.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"

namespace KardoRes {

// What the reporter reads of an opened Kardo resource: its title's article
// index for titles, and the reference beside a result.
class DriverResultsContext::OpenedResource final : public IReportedResource {
 public:
  explicit OpenedResource(CKardoResource* resource) : resource_(resource) {}

  CTitle* GetSearchTitle() override { return resource_->title(); }
  indexes::CArticleIndex* GetArticleIndex() override {
    CTitle* title = resource_->title();
    // The article index is reached in steps from title to book index, and either may be absent;
    // null then means no index.
    indexes::CBkIndex* book = title != nullptr ? title->GetBkIndex() : nullptr;
    return book != nullptr ? book->GetArticleIndex() : nullptr;
  }
  // The reporter renders titles only; it never prepares constraints.
  std::uint32_t GetTitleWord() override { return 0; }
  std::string GetMapName() override {
    CTitle* title = resource_->title();
    return title != nullptr ? std::string(title->GetRefMapName()) : std::string();
  }
  std::int32_t LookupReference(const unicode::ustring& /*reference*/, std::int32_t /*quality*/,
                               std::vector<SearchUtil::CArticleOffsetRange>* /*ranges*/) override {
    // Reports no match and leaves the ranges untouched.
    return 0;
  }
  void ReferencesAt(const unicode::ustring& dataType, const SearchUtil::CArticleOffsetRange& place,
                    std::vector<unicode::ustring>& out) override {
    resource_->DoFindReferences(place, dataType, false, out);
  }

  unicode::ustring ReferenceForPosition(const SearchUtil::CArticleOffsetRange& place) override {
    WideStrArrayHolder reference;
    // Only S_OK counts; other success codes, such as S_FALSE, also give an empty reference.
    if (resource_->GetReferenceForPosition(place, reference.receive(), 0) != S_OK || reference.get() == nullptr) {
      return {};
    }
    return unicode::ustring(reference.get());
  }

 private:
  CKardoResource* resource_;  // kept by the driver
};

DriverResultsContext::DriverResultsContext(CKardoResourceDriver* driver) : driver_(driver) {}

// Defined here because the map's unique_ptr can destroy an OpenedResource only where that class is
// complete; the header merely declares it.
DriverResultsContext::~DriverResultsContext() = default;

IUnknown* DriverResultsContext::GetResourceDriver() {
  if (driver_ == nullptr) return nullptr;
  // Reaches IUnknown through one named interface. In a class that inherits several COM interfaces,
  // a direct conversion would be ambiguous.
  IQelResourceDriver* driver = driver_;
  return driver;
}

unicode::ustring DriverResultsContext::GetDriverLanguage() {
  const char16_t* language = driver_ != nullptr ? driver_->GetLanguage() : nullptr;
  return language != nullptr ? unicode::ustring(language) : unicode::ustring();
}

IQelDataTypeParseRender* DriverResultsContext::QueryParseRender() {
  if (driver_ == nullptr) return nullptr;
  void* manager = nullptr;
  if (driver_->QueryDataTypeManager(IID_IUnknown, &manager) != S_OK || manager == nullptr) return nullptr;
  return InterfaceCast<IQelDataTypeParseRender>(static_cast<IUnknown*>(manager));
}

IReportedResource* DriverResultsContext::OpenResultResource(const unicode::ustring& identifier) {
  // Only successful openings are in the map, so an identifier that failed is tried again at the
  // next request.
  const auto known = opened_.find(identifier);
  if (known != opened_.end()) return known->second.get();
  if (driver_ == nullptr) return nullptr;
  // An exception from the driver or from building the view ends here as a logged null, so the
  // reporter has a single failure case to handle.
  try {
    void* opened = nullptr;
    if (driver_->OpenResourceByID(identifier.c_str(), IID_IUnknown, &opened) < 0 || opened == nullptr) return nullptr;
    // Asked for by its class id, else reached by a cast: the resource does
    // not answer its own class through QueryInterface.
    void* asked = nullptr;
    auto* resource = static_cast<IUnknown*>(opened)->QueryInterface(CLSID_KardoRes_KardoResource, &asked) >= 0
                         ? static_cast<CKardoResource*>(asked)
                         : nullptr;
    // The dynamic cast checks the real type and adjusts the pointer; an object of another class
    // gives null and is refused below.
    if (resource == nullptr) resource = dynamic_cast<CKardoResource*>(static_cast<IUnknown*>(opened));
    if (resource == nullptr) return nullptr;
    auto view = std::make_unique<OpenedResource>(resource);
    // Taken before the move, which leaves the local pointer null. The view itself stays at the
    // same address inside the map.
    IReportedResource* answer = view.get();
    opened_.emplace(identifier, std::move(view));
    return answer;
  } catch (...) {
    LogMessage(kLogError, "SearchResultsReporter", "Opening resource %s for its results failed: %s",
               UnicodeRangeToUTF8(identifier.view()).c_str(), util::DescribeCurrentException().c_str());
    return nullptr;
  }
}

}  // namespace KardoRes
