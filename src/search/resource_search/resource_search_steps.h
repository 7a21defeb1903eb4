// What a run of the resource search worker does with each resource of its
// range: open it into its search state, search it, and let it go again. The
// worker's own steps open resources through a driver of the run's own and
// search them by their kind of index (resource_search_paths.cpp); tests give
// steps of their own.
#pragma once

#include <memory>

#include "core/xml/xml_dom.h"

namespace KardoRes {

class CKardoSearchState;
class ResourceResults;
class ResourceSearchOptions;
class TermListResourceData;

// What the worker hands the steps of one run; it outlives the steps.
struct ResourceSearchRun {
  // The run's own copy of the query document, and its query element (null
  // when the query names none).
  XmlDom::XmlElement document;
  XmlDom::XmlElement query;
  const ResourceSearchOptions* options = nullptr;
};

class IResourceSearchSteps {
 public:
  virtual ~IResourceSearchSteps() = default;
  // Opens the state's resource into the state and prepares the state; false
  // skips the resource (it was closed again).
  virtual bool Open(CKardoSearchState& state) = 0;
  // Searches the opened resource; what it found goes into the out records
  // (either may stay null). False when it found nothing to keep.
  virtual bool Search(CKardoSearchState& state, const ResourceSearchRun& run,
                      std::unique_ptr<ResourceResults>& results, std::unique_ptr<TermListResourceData>& terms) = 0;
  // Takes the resource away from the state again.
  virtual void Close(CKardoSearchState& state) = 0;
  // Whether the older-index path switched the run to term lists.
  virtual bool TermListMode() const { return false; }
};

}  // namespace KardoRes
