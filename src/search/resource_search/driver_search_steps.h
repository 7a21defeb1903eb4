// The worker's own steps (resource_search_steps.h): each resource opened by
// its identifier through a resource driver of the run's own, which the
// librarian readies, and searched by its kind of index: through its search
// index with the query document, or, without one, through the text query
// language and the term searchers of the older indexes.
#pragma once

#include <memory>

#include "search/resource_search/resource_search_steps.h"

class IQelLibrarian;

namespace KardoRes {

// Null librarian: the run's driver reaches no catalogue, so no resource opens.
std::unique_ptr<IResourceSearchSteps> MakeDriverSearchSteps(IQelLibrarian* librarian);

}  // namespace KardoRes
