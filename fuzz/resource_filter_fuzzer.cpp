// Runs arbitrary text as a resource filter over one fixed system cache. Any
// result code is fine; a crash, hang or leak is a finding, and so is a
// selected resource outside the catalogue's ID order.
#include <cstdint>
#include <memory>
#include <string>

#include "core/interfaces/system_cache.h"
#include "core/unicode/utf8.h"
#include "entry_points.h"
#include "library/systemcache/qel_system_cache.h"

namespace {

// The cache is built on the first call and shared by every later input. It is held by a plain
// static pointer and never deleted, so no destructor runs for it at exit.
SystemCache::CQelSystemCache& FixedFilterCache() {
  static SystemCache::CQelSystemCache* cache = [] {
    auto* made = new SystemCache::CQelSystemCache;
    const SystemCacheResourceItem resources[] = {{u"KardoRes.Driver", u"A", 0},
                                                 {u"KardoRes.Driver", u"B", kSystemCacheDisabled},
                                                 {u"Other.Driver", u"C", kSystemCacheSystemResource},
                                                 {u"KardoRes.Driver", u"D", 0}};
    const char16_t* aliases[] = {u"alias"};
    const SystemCacheAliasItem alias{aliases, 0, 1};
    made->AddResourceInfo(4, resources, 1, &alias);
    const SystemCacheVolumeItem volumes[] = {{u"local:1", u"Disk", 1, 0}, {u"net:2", u"Server", 2, 0}};
    made->AddVolumeInfo(2, volumes);
    // C gets no location, while D and B share the volume net:2.
    const SystemCacheLocationItem locations[] = {
        {u"A", u"local:1", u"/A", 1, 0}, {u"D", u"net:2", u"/D", 1, 0}, {u"B", u"net:2", u"/B", 1, 0}};
    made->AddLocationInfo(3, locations);
    SystemCache::SystemCacheData& data = made->Data();
    // D is flagged only after the plain lookup has found it; its title below is set through
    // FindResourceEvenRemoved.
    data.FindResourceRecord(u"D")->flags |= kSystemCacheRemoved;
    data.MetadataOf(*data.FindResourceEvenRemoved(u"A"))[u"dc.title"] = u"Genesis";
    data.MetadataOf(*data.FindResourceEvenRemoved(u"D"))[u"dc.title"] = u"G\u00E9n\u00E8se";
    return made;
  }();
  return *cache;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(resource_filter)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // c_str() ends the filter at the first NUL, so the bytes "ab\0cd" filter as "ab".
  const std::unique_ptr<char16_t[]> filter(ConvertUtf8ToNewWideString(bytes.c_str()));
  void* out = nullptr;
  const HRESULT hr = FixedFilterCache().GetFilteredResources(filter.get(), IID_IQelSystemCacheResources, &out);
  // A failure must leave out null; any non-negative code goes on to read the result.
  if (hr < 0) {
    if (out != nullptr) __builtin_trap();
    return 0;
  }
  std::unique_ptr<IQelSystemCacheResources> resources(static_cast<IQelSystemCacheResources*>(out));
  std::uint32_t count = 0;
  resources->GetCount(&count);
  if (count > 4) __builtin_trap();
  // Four IDs are requested whatever the count, so slots start null to mark those left unfilled.
  char16_t* ids[4] = {};
  resources->GetResourceIds(0, 4, ids);
  for (std::uint32_t i = 0; i < 4; ++i) {
    // The order is strict: A, D passes, while D, A and the duplicate A, A both trap.
    if (i > 0 && ids[i] != nullptr && std::u16string(ids[i - 1]) >= std::u16string(ids[i])) __builtin_trap();
  }
  // The strings belong to the caller; delete[] does nothing for null slots.
  for (char16_t* id : ids) delete[] id;
  return 0;
}
