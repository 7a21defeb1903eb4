// Handing a newly made component to a caller as one of its interfaces, and
// giving it its parent: shared by the tools' collections.
#pragma once

#include <memory>

#include "core/interfaces/component_links.h"

namespace LibraryTools {

// The object as `iid`, handed out (ownership passes to the caller). An
// object without `iid` stays owned here and is deleted.
void* HandOut(std::unique_ptr<IUnknown> object, InterfaceId iid);

// Makes `parent` the object's parent through its IQelHasParentInit.
void SetParentOf(IUnknown& object, IUnknown* parent);

}  // namespace LibraryTools
