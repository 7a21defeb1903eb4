// Rebuilds the hidden list from one arbitrary related-resources document
// over a fixed catalogue and a fixed set of the user's hidden resources,
// then runs the resulting filter. A crash, hang or leak is a finding, and so
// is a group left without a visible copy it held that was not hidden before,
// an ID hidden by a group that does not hold it, or a hidden resource among
// the visible ones.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/interfaces/system_cache.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "library/librarian/hidden_resources.h"
#include "library/systemcache/qel_system_cache.h"

namespace {

SystemCache::CQelSystemCache& FixedCache() {
  static SystemCache::CQelSystemCache* cache = [] {
    auto* made = new SystemCache::CQelSystemCache;
    const SystemCacheResourceItem resources[] = {{u"KardoRes.Driver", u"A", 0},
                                                 {u"KardoRes.Driver", u"B", 0},
                                                 {u"KardoRes.Driver", u"C", kSystemCacheDisabled},
                                                 {u"KardoRes.Driver", u"D", 0}};
    const char16_t* aliases[] = {u"alias"};
    const SystemCacheAliasItem alias{aliases, 0, 1};
    made->AddResourceInfo(4, resources, 1, &alias);
    return made;
  }();
  return *cache;
}

const std::set<std::u16string> kUserHidden = {u"B", u"gone"};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(related_resources)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 1);
  if (document.IsNull()) return 0;
  const Librarian::RelatedResourceGroups groups = Librarian::ReadRelatedResourceGroups(document.GetDocumentElement());
  std::uint64_t total = 0;
  for (std::uint32_t groupSize : groups.sizes) total += groupSize;
  if (total != groups.ids.size()) __builtin_trap();

  std::vector<const char16_t*> ids;
  for (const std::u16string& id : groups.ids) ids.push_back(id.c_str());
  std::vector<std::uint8_t> available(ids.size(), 0);
  if (!ids.empty()) {
    FixedCache().GetResourceAvailability(static_cast<std::uint32_t>(ids.size()), ids.data(), available.data());
  }
  // Group by group, as the rule runs: each keeps one copy it holds unless
  // all it holds were hidden before, and hides only IDs it holds.
  std::set<std::u16string> hidden = kUserHidden;
  std::size_t at = 0;
  for (std::uint32_t groupSize : groups.sizes) {
    Librarian::RelatedResourceGroups one;
    one.ids.assign(groups.ids.begin() + at, groups.ids.begin() + at + groupSize);
    one.sizes = {groupSize};
    const std::vector<std::uint8_t> flags(available.begin() + at, available.begin() + at + groupSize);
    const std::set<std::u16string> before = hidden;
    Librarian::HideRelatedCopies(one, flags, hidden);
    std::set<std::u16string> held;
    for (std::uint32_t i = 0; i < groupSize; ++i) {
      if (flags[i] != 0) held.insert(one.ids[i]);
    }
    bool anyNew = false;
    bool anyVisible = false;
    for (const std::u16string& id : held) {
      anyNew = anyNew || before.count(id) == 0;
      anyVisible = anyVisible || hidden.count(id) == 0;
    }
    if (anyNew && !anyVisible) __builtin_trap();
    for (const std::u16string& id : hidden) {
      if (before.count(id) == 0 && held.count(id) == 0) __builtin_trap();
    }
    at += groupSize;
  }

  const std::vector<std::u16string> list(hidden.begin(), hidden.end());
  const std::optional<std::string> text = Librarian::HiddenResourceFilterText(nullptr, list);
  const std::unique_ptr<char16_t[]> filter(text ? ConvertUtf8ToNewWideString(text->c_str()) : nullptr);
  void* out = nullptr;
  if (FixedCache().GetFilteredResources(filter.get(), IID_IQelSystemCacheResources, &out) < 0) __builtin_trap();
  std::unique_ptr<IQelSystemCacheResources> resources(static_cast<IQelSystemCacheResources*>(out));
  char16_t* found[4] = {};
  resources->GetResourceIds(0, 4, found);
  for (char16_t* id : found) {
    if (id != nullptr && hidden.count(id) != 0) __builtin_trap();
    delete[] id;
  }
  return 0;
}
