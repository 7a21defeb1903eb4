// The shared system cache reads the installed-resource catalogue when the
// librarian starts; one started earlier in the process (by another
// benchmark) reads it again here.
#pragma once

#include "core/interfaces/component_links.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "library/common_components.h"
#include "library/systemcache/qel_system_cache.h"

namespace bench_support {

inline void RefreshSharedSystemCache() {
  IQelLibrarian* librarian = GetLibrarian();
  if (librarian == nullptr) return;
  void* user = nullptr;
  if (librarian->GetLibraryUser(IID_IQelHasParent, &user) < 0 || user == nullptr) return;
  void* system = nullptr;
  if (static_cast<IQelHasParent*>(user)->GetParent(IID_IQelLibraryFeatures, &system) < 0 || system == nullptr) return;
  void* feature = nullptr;
  static_cast<IQelLibraryFeatures*>(system)->OpenFeature(u"SystemCache", IID_IUnknown, &feature);
  if (auto* cache = dynamic_cast<SystemCache::CQelSystemCache*>(static_cast<IUnknown*>(feature)))
    cache->UpdateFromInstalledResources();
}

}  // namespace bench_support
