/*
 * Searches one resource at a time through a driver of its own. Open wraps the resource and lends
 * the wrapper and the data type provider to the caller's state, Search chooses between the new
 * index search and the older one, and Close takes both back. The calls belong in that order with
 * the same state, since Search answers false while no resource is open.
 */
#include "search/resource_search/driver_search_steps.h"

#include "core/com/check.h"
#include "core/interfaces/librarian.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"
#include "search/newindex/kardo_new_index_search.h"
#include "search/options/resource_search_options.h"
#include "search/resource_search/data_type_manager_provider.h"
#include "search/resource_search/older_index_search.h"
#include "search/results/resource_results.h"
#include "search/results/term_list_results.h"
#include "search/state/kardo_search_resource.h"
#include "search/state/kardo_search_state.h"

namespace KardoRes {
namespace {

class DriverSearchSteps final : public IResourceSearchSteps {
 public:
  explicit DriverSearchSteps(IQelLibrarian* librarian) : provider_(driver_) {
    // The driver opens resources through the librarian's catalogue, so it
    // needs the librarian as its parent as well as the librarian's set-up.
    if (librarian == nullptr) return;
    driver_.SetParent(librarian);
    // A librarian without this interface is accepted: the driver then has its parent but gets no
    // further set-up.
    if (auto* init = InterfaceCast<IQelLibrarianResourceDriver>(librarian)) {
      init->InitializeResourceDriver(static_cast<IQelResourceDriver*>(&driver_));
    }
  }

  bool Open(CKardoSearchState& state) override {
    void* out = nullptr;
    try {
      driver_.OpenResourceByID(state.GetIdentifier().c_str(), IID_IUnknown, &out);
    } catch (...) {
      // A resource that does not open is passed over.
      return false;
    }
    if (out == nullptr) return false;
    IUnknown* opened = nullptr;
    // This stands outside the try block, so a failure here is thrown to the caller, while a failed
    // open just answers false.
    ThrowIfFailed(QueryInterfaceAs(static_cast<IUnknown*>(out), &opened));
    auto* kardo = dynamic_cast<CKardoResource*>(opened);
    if (kardo == nullptr) return false;
    resource_ = std::make_unique<CKardoSearchResource>(*kardo);
    // Prepare runs with both pointers in place; if it answers false, Close removes them, so the
    // state keeps no pointer to the wrapper.
    state.SetResource(resource_.get());
    state.SetProvider(&provider_);
    if (state.Prepare()) return true;
    Close(state);
    return false;
  }

  bool Search(CKardoSearchState& state, const ResourceSearchRun& run, std::unique_ptr<ResourceResults>& results,
              std::unique_ptr<TermListResourceData>& terms) override {
    if (resource_ == nullptr) return false;
    if (resource_->HasStockIndexStream()) return SearchIndex(state, run, results, terms);
    return older_.Search(state, run, results, terms);
  }

  void Close(CKardoSearchState& state) override {
    // The state lets go of the wrapper before reset destroys it; the other order would leave it a
    // dangling pointer for a moment.
    state.SetResource(nullptr);
    state.SetProvider(nullptr);
    resource_.reset();
  }

  bool TermListMode() const override { return older_.TermListMode(); }

 private:
  static bool SearchIndex(CKardoSearchState& state, const ResourceSearchRun& run,
                          std::unique_ptr<ResourceResults>& results, std::unique_ptr<TermListResourceData>& terms) {
    if (run.query.IsNull() || run.options == nullptr) return false;
    CKardoNewIndexSearch search;
    search.SetSearchState(&state);
    // Without this option no level is set and the searcher keeps its own.
    if (run.options->Test(ResourceSearchOptions::kDocumentLevel)) search.SetLevel(run.options->documentLevel);
    // The searcher reads the whole query document, options and all.
    if (!search.Search(&run.document, &run.options->queryOptions)) return false;
    // The searcher is local, so its results are moved to the caller here; on the false returns
    // above both outs stay as they were.
    results = search.TakeResults();
    terms = search.TakeTermList();
    return true;
  }

  // Declared before the provider, which holds a reference to it: the driver is built first and
  // destroyed after the provider.
  CKardoResourceDriver driver_;
  CDataTypeManagerProvider provider_;
  std::unique_ptr<CKardoSearchResource> resource_;
  COlderIndexSearch older_;
};

}  // namespace

std::unique_ptr<IResourceSearchSteps> MakeDriverSearchSteps(IQelLibrarian* librarian) {
  return std::make_unique<DriverSearchSteps>(librarian);
}

}  // namespace KardoRes
