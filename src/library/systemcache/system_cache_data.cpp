/*
 * Keeps resources, volumes and locations in maps whose entries point at each other, and answers
 * lookups from them. Records come in two ways: the Add operations filter the caller's flags and
 * stamp the time, while the Store operations keep values as given. Both end in AddLocation for
 * locations, which files the record under its full key and in its resource's sorted list.
 * Resources and volumes must be in place before the aliases and locations that name them, because
 * those links are resolved once, on entry.
 */
#include "library/systemcache/system_cache_data.h"

#include <algorithm>
#include <ctime>

#include "core/icu/case_change.h"
#include "core/log/loglib.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/wide_text.h"

namespace SystemCache {
namespace {

constexpr char kSystemCacheDataLogCategory[] = "SystemCache";
// The largest 32-bit length, passed as the comparison's limit so that it does not cut a text
// short.
constexpr std::uint32_t kWholeText = 0xFFFFFFFF;

std::u16string WideText(const char16_t* text) { return std::u16string(WideStrView(text)); }

std::int32_t Now() { return static_cast<std::int32_t>(std::time(nullptr)); }

// The order of a resource's location list: volume ID, then path, each
// ignoring case.
int CompareNoCase(const LocationRecord& a, const LocationRecord& b) {
  // The path decides only between equal volume IDs. IDs that differ just in case, such as "VOL1"
  // and "vol1", count as equal here.
  if (const int order = WideStrNCompareNoCase(a.volume->first.c_str(), b.volume->first.c_str(), kWholeText))
    return order;
  return WideStrNCompareNoCase(a.path.c_str(), b.path.c_str(), kWholeText);
}

// The rank of a metadata key as a title source; 0 for other keys.
int TitleRank(const std::u16string& key) {
  // The exact keys must be tested before the prefix, which they also match. Any other key
  // beginning with "dc.title", such as "dc.title.other", gets 20. A key shorter than eight units
  // is compared as it is and gets 0.
  if (key == u"dc.title.popular") return 100;
  if (key == u"dc.title") return 80;
  if (key == u"dc.title.uniform") return 60;
  if (key == u"dc.title.abbrev") return 40;
  if (key.compare(0, 8, u"dc.title") == 0) return 20;
  return 0;
}

// LocationsOf returns a reference, so a resource without locations needs an empty list that
// outlives the call.
const std::vector<const LocationRecord*> kNoLocations;

}  // namespace

// The three flag words are merged first, so one bit in any of them is enough: a location with no
// flags of its own is unusable while its volume is disabled. Both links must be set before this is
// called.
bool LocationRecord::Usable() const {
  constexpr std::uint32_t kUnusable = kSystemCacheRemoved | kSystemCacheDisabled;
  return ((flags | resource->second.flags | volume->second.flags) & kUnusable) == 0;
}

// A disabled location still passes; only the removed bit counts.
bool LocationRecord::NotRemoved() const {
  return ((flags | resource->second.flags | volume->second.flags) & kSystemCacheRemoved) == 0;
}

// The resource's own available bit is not consulted, only its removed and disabled bits through
// Usable.
bool LocationRecord::Available() const {
  return Usable() && (flags & kSystemCacheAvailable) != 0 && (volume->second.flags & kSystemCacheAvailable) != 0;
}

// Room for 100 entries in each hash map avoids early rehashing. Pointers to entries do not depend
// on it, since rehashing leaves the nodes where they are.
SystemCacheData::SystemCacheData() {
  locations_.reserve(100);
  resourceLocations_.reserve(100);
  metadata_.reserve(100);
}

SystemCacheData::~SystemCacheData() = default;

// A resource's own ID wins over an alternate ID with the same text. An alias stored with a null
// entry gives the same answer as an unknown ID.
const ResourceEntry* SystemCacheData::FindResourceEvenRemoved(const std::u16string& id) const {
  if (const auto found = resources_.find(id); found != resources_.end()) return &*found;
  if (const auto alias = aliases_.find(id); alias != aliases_.end()) return alias->second;
  return nullptr;
}

// A removed resource hides an alias of the same text, because the alias is not tried once the ID
// itself is found.
const ResourceEntry* SystemCacheData::FindResource(const std::u16string& id) const {
  const ResourceEntry* entry = FindResourceEvenRemoved(id);
  if (entry == nullptr || (entry->second.flags & kSystemCacheRemoved) != 0) return nullptr;
  return entry;
}

// Alternate IDs are not followed. The record is the live one, so a flag changed through it affects
// each location of the resource at once.
ResourceRecord* SystemCacheData::FindResourceRecord(const std::u16string& id) {
  const auto found = resources_.find(id);
  return found == resources_.end() ? nullptr : &found->second;
}

VolumeRecord* SystemCacheData::FindVolumeRecord(const std::u16string& id) {
  const auto found = volumes_.find(id);
  return found == volumes_.end() ? nullptr : &found->second;
}

void SystemCacheData::StoreResource(const std::u16string& id, ResourceRecord record) {
  // Assigning through the key keeps an existing map node in place, so pointers to the entry held
  // by locations, aliases and metadata stay valid.
  resources_[id] = std::move(record);
}

// The target is looked up now, not when the alias is used, so an alias stored before its resource
// stays null until it is stored again.
void SystemCacheData::StoreAlias(const std::u16string& alternateId, const std::u16string& resourceId) {
  const auto found = resources_.find(resourceId);
  aliases_[alternateId] = found == resources_.end() ? nullptr : &*found;
}

void SystemCacheData::StoreVolume(const std::u16string& id, VolumeRecord record) { volumes_[id] = std::move(record); }

// Unlike AddLocationInfo, this takes an empty path and keeps the flags and time it is given.
bool SystemCacheData::StoreLocation(const std::u16string& resourceId, const std::u16string& volumeId,
                                    const std::u16string& path, std::int32_t version, std::uint32_t flags,
                                    std::int32_t added) {
  const auto resource = resources_.find(resourceId);
  const auto volume = volumes_.find(volumeId);
  if (resource == resources_.end() || volume == volumes_.end()) return false;
  AddLocation(*resource, *volume, path, version, flags, added);
  return true;
}

HRESULT SystemCacheData::AddResourceInfo(std::uint32_t resourceCount, const SystemCacheResourceItem* resources,
                                         std::uint32_t aliasCount, const SystemCacheAliasItem* aliases) {
  // A null resource array ends the call even with a count of 0, so the aliases are not looked at
  // either.
  if (resources == nullptr) return E_FAIL;
  for (std::uint32_t i = 0; i < resourceCount; ++i) {
    const std::u16string id = WideText(resources[i].resourceId);
    if (id.empty()) continue;
    // Adding a known ID again replaces the whole record but not its map node. The flags are
    // rebuilt from the two bits kept below, so other bits set earlier are lost.
    ResourceRecord& record = resources_[id];
    record = ResourceRecord{WideText(resources[i].driver),
                            resources[i].flags & (kSystemCacheSystemResource | kSystemCacheDisabled), 0, 0, id};
  }
  for (std::uint32_t i = 0; aliases != nullptr && i < aliasCount; ++i) {
    const SystemCacheAliasItem& item = aliases[i];
    const ResourceEntry* entry = nullptr;
    // The index refers to this call's resource array: with two resources, index 2 is out of range.
    // Its alternate IDs are still stored, as naming no resource, and replace what they named
    // before.
    if (item.resourceIndex < resourceCount) {
      const auto found = resources_.find(WideText(resources[item.resourceIndex].resourceId));
      if (found != resources_.end()) entry = &*found;
    }
    for (std::uint32_t a = 0; item.alternateIds != nullptr && a < item.count; ++a) {
      aliases_[WideText(item.alternateIds[a])] = entry;
    }
  }
  return S_OK;
}

HRESULT SystemCacheData::AddVolumeInfo(std::uint32_t count, const SystemCacheVolumeItem* volumes) {
  if (volumes == nullptr) return E_FAIL;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::u16string id = WideText(volumes[i].volumeId);
    if (id.empty()) {
      LOGLIB_TRACE(kSystemCacheDataLogCategory, " SystemCache  Ignoring submitted volume with NULL volume name.");
      continue;
    }
    // Types 1 to 5 are kept; 0, 7 or -1 become 6.
    const std::int32_t type = volumes[i].type >= 1 && volumes[i].type <= 5 ? volumes[i].type : 6;
    volumes_[id] = VolumeRecord{type, WideText(volumes[i].name), volumes[i].flags & kSystemCacheDisabled, Now()};
  }
  return S_OK;
}

HRESULT SystemCacheData::AddLocationInfo(std::uint32_t count, const SystemCacheLocationItem* locations) {
  if (locations == nullptr) return E_FAIL;
  for (std::uint32_t i = 0; i < count; ++i) {
    const SystemCacheLocationItem& item = locations[i];
    // Accepts an alternate ID, but AddLocation files the location under the resource's own ID. A
    // removed resource is not found and its location is skipped.
    const ResourceEntry* resource = FindResource(WideText(item.resourceId));
    const auto volume = volumes_.find(WideText(item.volumeId));
    const std::u16string path = WideText(item.path);
    // A location must name a resource and a volume the catalogue holds, so
    // that every flag test finds both.
    if (resource == nullptr || volume == volumes_.end() || path.empty()) {
      LOGLIB_TRACE(kSystemCacheDataLogCategory, " SystemCache  Ignoring submitted location due to bad data.");
      // A skipped item does not change the result: the call still returns S_OK.
      continue;
    }
    AddLocation(*resource, *volume, path, item.version, item.flags & kSystemCacheDisabled, Now());
  }
  return S_OK;
}

// Both entries must be the catalogue's own map entries, not copies, because their addresses are
// kept in the location.
void SystemCacheData::AddLocation(const ResourceEntry& resource, const VolumeEntry& volume,
                                  const std::u16string& path, std::int32_t version, std::uint32_t flags,
                                  std::int32_t time) {
  std::u16string key = resource.first;
  // The separator keeps different triples apart: without it, "ab" with "c" and "a" with "bc" would
  // give the same key.
  key += u'\0';
  key += volume.first;
  key += u'\0';
  key += path;
  auto [entry, inserted] = locations_.try_emplace(std::move(key));
  LocationRecord& location = entry->second;
  // A known key keeps its record and address, so lists already handed out see the new version,
  // flags and time.
  if (inserted) {
    location.resource = &resource;
    location.volume = &volume;
    location.path = path;
  }
  location.version = version;
  location.flags = flags;
  location.added = time;

  std::vector<const LocationRecord*>& list = resourceLocations_[resource.first];
  // The search compares volume ID and path, so both must be set in the location by now, and the
  // list must already be in this same order.
  const auto place = std::lower_bound(list.begin(), list.end(), &location,
                                      [](const LocationRecord* a, const LocationRecord* b) {
                                        return CompareNoCase(*a, *b) < 0;
                                      });
  // The key above respects case but this list does not. Paths "Books" and "books" on one volume
  // make two records in locations_ but share one slot here, which goes to the one added last.
  if (place != list.end() && CompareNoCase(**place, location) == 0) {
    *place = &location;
  } else {
    list.insert(place, &location);
  }
}

// The reference is to the live list, so a caller must not add locations to this resource while
// walking it.
const std::vector<const LocationRecord*>& SystemCacheData::LocationsOf(const ResourceEntry& resource) const {
  const auto found = resourceLocations_.find(resource.first);
  return found == resourceLocations_.end() ? kNoLocations : found->second;
}

// The key is the entry's address, so only the catalogue's own entry finds its metadata; an equal
// copy does not.
const Metadata* SystemCacheData::FindMetadata(const ResourceEntry& resource) const {
  const auto found = metadata_.find(&resource);
  return found == metadata_.end() ? nullptr : &found->second;
}

std::pair<std::u16string, std::u16string> SystemCacheData::ResourceTitle(const ResourceEntry& resource) const {
  const Metadata* metadata = FindMetadata(resource);
  if (metadata == nullptr) return {};
  int bestRank = 0;
  const std::u16string* chosen = nullptr;
  std::u16string language;
  for (const auto& [key, value] : *metadata) {
    if (key == u"dc.language:iso639") language = value;
    const int rank = TitleRank(key);
    // Rank 0 never beats the starting value, so other keys are not chosen. Between equal ranks the
    // first in key order stays.
    if (rank > bestRank) {
      bestRank = rank;
      chosen = &value;
    }
  }
  if (chosen == nullptr) return {};
  // A bar splits title from sort title: "the hobbit|hobbit, the" gives "the hobbit" and "hobbit,
  // the". Without a bar both start as the whole text. Only the title is then recased, by the rules
  // of the stored language, or English when there is none.
  const std::size_t bar = chosen->find(u'|');
  const std::u16string titlePart = bar == std::u16string::npos ? *chosen : chosen->substr(0, bar);
  std::u16string sortTitle = bar == std::u16string::npos ? *chosen : chosen->substr(bar + 1);
  const unicode::ustring title =
      ToTitleCase(titlePart.c_str(), static_cast<std::int32_t>(titlePart.size()), language.empty() ? u"en" : language.c_str());
  return {std::u16string(title.c_str(), title.size()), std::move(sortTitle)};
}

}  // namespace SystemCache
