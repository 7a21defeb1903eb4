/*
 * Gives pages the outcome of a package search as a chain of component objects. The collection
 * keeps no data of its own: a count or an item sends it back to the search that is its parent. A
 * result queries that search in Load and holds the record it got, and from there Attach passes the
 * same record down to hits and single hits, which no longer need the search for their numbers. A
 * parent has to be set before Load, since the search is found through it.
 */
#include "tools/indexed_xml/qel_indexed_xml_file_search_results.h"

#include <cstdlib>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "tools/indexed_xml/indexed_xml_util.h"

namespace LibraryTools {

using indexed_xml::Guarded;
using indexed_xml::HandOut;
using indexed_xml::SetParentOf;

namespace {

const ClassRegistration<CQelIndexedXmlFileSearchResults> kRegisterResults(
    CLSID_LibraryTools_QelIndexedXmlFileSearchResults);
const ClassRegistration<CQelIndexedXmlFileSearchResult> kRegisterResult(
    CLSID_LibraryTools_QelIndexedXmlFileSearchResult);
const ClassRegistration<CQelIndexedXmlFileSearchResultHits> kRegisterHits(
    CLSID_LibraryTools_QelIndexedXmlFileSearchResultHits);
const ClassRegistration<CQelIndexedXmlFileSearchResultHit> kRegisterHit(
    CLSID_LibraryTools_QelIndexedXmlFileSearchResultHit);

}  // namespace

// The worker's GetResults allocates hit arrays with malloc, so free is the matching release. A
// record without hits holds null, which free accepts.
OwnedResultRecord::~OwnedResultRecord() { std::free(record.hits); }

// ---- the collection ----------------------------------------------------------

IQelIndexedXmlFileSearch& CQelIndexedXmlFileSearchResults::Search() const {
  // The parent is looked up on each call and not kept. A collection without a parent, or with one
  // that does not answer this interface, fails with E_FAIL.
  auto* search = InterfaceCast<IQelIndexedXmlFileSearch>(IQelHasParentImpl::Parent());
  if (search == nullptr) ThrowResult(E_FAIL);
  return *search;
}

HRESULT CQelIndexedXmlFileSearchResults::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelIndexedXmlFileSearchResults::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelIndexedXmlFileSearchResults::Count(std::uint32_t* count) {
  return Guarded(count, [&] { ThrowIfFailed(Search().GetResultCount(count)); });
}

HRESULT CQelIndexedXmlFileSearchResults::Item(std::uint32_t index, void** result) {
  return Guarded(result, [&] {
    auto made = std::make_unique<CQelIndexedXmlFileSearchResult>();
    // Load finds the search through this parent, so the two calls cannot be swapped. The parent
    // given is the collection's own, which makes a result the child of the search and not of the
    // collection.
    SetParentOf(*made, IQelHasParentImpl::Parent());
    // The index is not compared with the count here. Past the end the caller still gets a result
    // object, one whose record is empty.
    made->Load(index);
    *result = HandOut(std::unique_ptr<IUnknown>(static_cast<DIQelIndexedXmlFileSearchResult*>(made.release())),
                      IID_DIQelIndexedXmlFileSearchResult);
  });
}

HRESULT CQelIndexedXmlFileSearchResults::Enumerator(void** enumerator) {
  // There is no enumeration, so callers walk by Count and Item. The out pointer is cleared all the
  // same, so that a caller who ignores the code finds null.
  if (enumerator != nullptr) *enumerator = nullptr;
  return E_NOTPROVIDED;
}

// ---- one result --------------------------------------------------------------

void CQelIndexedXmlFileSearchResult::Load(std::uint32_t index) {
  // make_shared value-initialises the object, and a constructor that is only defaulted lets that
  // zero the record first. This is what a result past the count shows: no hits and a null array.
  auto record = std::make_shared<OwnedResultRecord>();
  auto* search = InterfaceCast<IQelIndexedXmlFileSearch>(IQelHasParentImpl::Parent());
  if (search == nullptr) ThrowResult(E_FAIL);
  std::uint32_t written = 0;
  ThrowIfFailed(search->GetResults(index, 1, &record->record, &written));
  // Stored last, so a search that fails leaves the previous record_ in place, and the new record
  // is freed as the exception passes.
  record_ = std::move(record);
}

HRESULT CQelIndexedXmlFileSearchResult::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelIndexedXmlFileSearchResult::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelIndexedXmlFileSearchResult::Document(std::uint32_t* document) {
  return Guarded(document, [&] {
    if (record_) *document = record_->record.document;
  });
}

HRESULT CQelIndexedXmlFileSearchResult::Hits(void** hits) {
  IUnknown* self = this;
  return Guarded(hits, [&, self] {
    if (!record_) return;
    auto made = std::make_unique<CQelIndexedXmlFileSearchResultHits>();
    // Neither hits nor hit answers IQelHasParentInit: set directly.
    ThrowIfFailed(made->SetParent(self));
    // Hands over a share of the record, not a copy of its triples.
    made->Attach(record_);
    *hits = HandOut(std::unique_ptr<IUnknown>(static_cast<DIQelIndexedXmlFileSearchResultHits*>(made.release())),
                    IID_DIQelIndexedXmlFileSearchResultHits);
  });
}

// ---- the hits of a result ----------------------------------------------------

HRESULT CQelIndexedXmlFileSearchResultHits::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelIndexedXmlFileSearchResultHits::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelIndexedXmlFileSearchResultHits::Count(std::uint32_t* count) {
  return Guarded(count, [&] {
    if (record_) *count = record_->record.hitCount;
  });
}

HRESULT CQelIndexedXmlFileSearchResultHits::Item(std::uint32_t index, void** hit) {
  return Guarded(hit, [&] {
    // Past the count there is no triple to point at: null, not a failure.
    if (!record_ || index >= record_->record.hitCount) return;
    auto made = std::make_unique<CQelIndexedXmlFileSearchResultHit>();
    // Takes the parent of the hits object, which is the result, so a hit's Parent skips the hits
    // collection.
    ThrowIfFailed(made->SetParent(IQelHasParentImpl::Parent()));
    made->Attach(record_, index);
    *hit = HandOut(std::unique_ptr<IUnknown>(static_cast<DIQelIndexedXmlFileSearchResultHit*>(made.release())),
                   IID_DIQelIndexedXmlFileSearchResultHit);
  });
}

HRESULT CQelIndexedXmlFileSearchResultHits::Enumerator(void** enumerator) {
  if (enumerator != nullptr) *enumerator = nullptr;
  return E_NOTPROVIDED;
}

// ---- one hit -----------------------------------------------------------------

const HitTriple& CQelIndexedXmlFileSearchResultHit::Triple() const {
  // Node, Offset and Length all read through here. The test covers a hit that was never attached
  // as well as an index outside the array: with a hitCount of 3, indexes 0 to 2 pass and 3 gives
  // E_FAIL.
  if (!record_ || index_ >= record_->record.hitCount) ThrowResult(E_FAIL);
  return record_->record.hits[index_];
}

HRESULT CQelIndexedXmlFileSearchResultHit::Application(void** application) {
  return Guarded(application, [&] { return GetApplication(IID_IUnknown, application); });
}

HRESULT CQelIndexedXmlFileSearchResultHit::Parent(void** parent) {
  return Guarded(parent, [&] { return GetParent(IID_IUnknown, parent); });
}

HRESULT CQelIndexedXmlFileSearchResultHit::Node(std::uint32_t* node) {
  return Guarded(node, [&] { *node = Triple().node; });
}

HRESULT CQelIndexedXmlFileSearchResultHit::Offset(std::uint32_t* offset) {
  return Guarded(offset, [&] { *offset = Triple().offset; });
}

HRESULT CQelIndexedXmlFileSearchResultHit::Length(std::uint32_t* length) {
  return Guarded(length, [&] { *length = Triple().length; });
}

}  // namespace LibraryTools
