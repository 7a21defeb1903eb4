// The resource catalogue as the bridge's shared objects find it when they
// first need it: the registered one (frontend/registry.h), or a test's.
#pragma once

#include <functional>

namespace shell {
class ResourceManager;
}

namespace bridge {

// The catalogue at the moment of asking; null when there is none.
using CatalogueLookup = std::function<const shell::ResourceManager*()>;

// The registered shell::ResourceManager, or null while none is registered.
CatalogueLookup RegisteredCatalogue();

}  // namespace bridge
