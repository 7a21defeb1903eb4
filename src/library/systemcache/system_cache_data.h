// The system cache's catalogue: resources by ID with their alternate IDs,
// volumes, and locations (a resource on a volume at a path), with the add
// operations and lookups the component answers from. Records are linked by
// pointer; map and hash-map nodes never move, and nothing is ever removed
// (a record disappears from answers only through its removed flag).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/interfaces/system_cache.h"

namespace SystemCache {

struct ResourceRecord {
  std::u16string driver;  // the ProgID of the resource driver
  std::uint32_t flags = 0;
  std::int32_t reserved = 0;
  std::int32_t lastModified = 0;  // seconds since 1970 UTC
  std::u16string externalId;
};
using ResourceMap = std::map<std::u16string, ResourceRecord>;
using ResourceEntry = ResourceMap::value_type;

struct VolumeRecord {
  std::int32_t type = 6;  // 1 to 5, or 6 for any other
  std::u16string name;
  std::uint32_t flags = 0;
  std::int32_t added = 0;
};
using VolumeMap = std::map<std::u16string, VolumeRecord>;
using VolumeEntry = VolumeMap::value_type;

struct LocationRecord {
  const ResourceEntry* resource = nullptr;  // never null
  const VolumeEntry* volume = nullptr;      // never null
  std::u16string path;
  std::int32_t version = 0;
  std::uint32_t flags = 0;
  std::int32_t added = 0;

  // Neither removed nor disabled through its own, its resource's or its
  // volume's flags.
  bool Usable() const;
  // Not removed through any of the three.
  bool NotRemoved() const;
  // Usable, and marked available in both its own and its volume's flags.
  bool Available() const;
};

using Metadata = std::map<std::u16string, std::u16string>;

class SystemCacheData {
 public:
  SystemCacheData();
  SystemCacheData(const SystemCacheData&) = delete;
  SystemCacheData& operator=(const SystemCacheData&) = delete;
  ~SystemCacheData();

  // Null item arrays give E_FAIL; items with an empty ID are skipped.
  HRESULT AddResourceInfo(std::uint32_t resourceCount, const SystemCacheResourceItem* resources,
                          std::uint32_t aliasCount, const SystemCacheAliasItem* aliases);
  HRESULT AddVolumeInfo(std::uint32_t count, const SystemCacheVolumeItem* volumes);
  HRESULT AddLocationInfo(std::uint32_t count, const SystemCacheLocationItem* locations);

  // The saved catalogue's records, stored as read. A resource replaces the
  // record of its ID (its entry, and so its locations, stay); an alias of an
  // ID the catalogue does not hold names no resource. A location is stored
  // only when both IDs name records (exact IDs, removed ones included).
  void StoreResource(const std::u16string& id, ResourceRecord record);
  void StoreAlias(const std::u16string& alternateId, const std::u16string& resourceId);
  void StoreVolume(const std::u16string& id, VolumeRecord record);
  bool StoreLocation(const std::u16string& resourceId, const std::u16string& volumeId, const std::u16string& path,
                     std::int32_t version, std::uint32_t flags, std::int32_t added);

  // The resource of an ID or alternate ID; null when absent or removed.
  const ResourceEntry* FindResource(const std::u16string& id) const;
  // The same, removed resources included.
  const ResourceEntry* FindResourceEvenRemoved(const std::u16string& id) const;
  // Every resource, removed ones included, in ID order.
  const ResourceMap& Resources() const { return resources_; }

  // The records stored under an exact ID, for the saved-catalogue reader
  // (which sets flags the add operations never store) and for tests; null
  // when there is none.
  ResourceRecord* FindResourceRecord(const std::u16string& id);
  VolumeRecord* FindVolumeRecord(const std::u16string& id);

  // A resource's locations, ordered by volume ID and path ignoring case;
  // empty when it has none.
  const std::vector<const LocationRecord*>& LocationsOf(const ResourceEntry& resource) const;
  std::size_t LocationCount() const { return locations_.size(); }

  // The metadata of a resource (made empty on first use).
  Metadata& MetadataOf(const ResourceEntry& resource) { return metadata_[&resource]; }
  const Metadata* FindMetadata(const ResourceEntry& resource) const;
  // The title and sort title chosen from a resource's metadata.
  std::pair<std::u16string, std::u16string> ResourceTitle(const ResourceEntry& resource) const;

  bool Loaded() const { return loaded_; }
  void SetLoaded() { loaded_ = true; }
  const std::u16string& CacheFolder() const { return cacheFolder_; }
  void SetCacheFolder(std::u16string folder) { cacheFolder_ = std::move(folder); }

 private:
  void AddLocation(const ResourceEntry& resource, const VolumeEntry& volume, const std::u16string& path,
                   std::int32_t version, std::uint32_t flags, std::int32_t time);

  bool loaded_ = false;
  std::u16string cacheFolder_;
  ResourceMap resources_;
  // By resource ID, volume ID and path joined with NUL units.
  std::unordered_map<std::u16string, LocationRecord> locations_;
  VolumeMap volumes_;
  std::unordered_map<std::u16string, std::vector<const LocationRecord*>> resourceLocations_;
  std::map<std::u16string, const ResourceEntry*> aliases_;  // null: names no resource
  std::unordered_map<const ResourceEntry*, Metadata> metadata_;
};

}  // namespace SystemCache
