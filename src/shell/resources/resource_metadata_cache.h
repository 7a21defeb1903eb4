// The resource catalogue's metadata cache: the three maps, every record's
// fields and each recorded file's size and modification time, kept between
// runs in "ResourceMetadataCache.qelcache" of the user's cache folder so that
// a start reads only the resource files it has not recorded before.
//
// The file is ours (little-endian, versioned): the magic "VQELCACH", the
// 32-bit cache version (the catalogue's class version, 7), the records once
// each, the path, resource ID and alias maps (the first two by record
// number), and a CRC-32 of everything before it. A file that is cut off, of
// another version or not such a file at all reads as no cache.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "shell/resources/resource_manager.h"

namespace shell {

inline constexpr std::int32_t kMetadataCacheVersion = 7;
inline constexpr const char* kMetadataCacheFileName = "ResourceMetadataCache.qelcache";

// The bytes of the cache file for `maps`.
std::string encodeResourceMaps(const ResourceMaps& maps);

// The maps of cache-file bytes; nothing, with the reason in `reason`, when the
// bytes are cut off, of another version or not a cache file.
std::optional<ResourceMaps> decodeResourceMaps(std::span<const std::uint8_t> bytes, std::string& reason);

class ResourceMetadataCacheFile final : public ResourceMetadataCache {
 public:
  // The standard place: the cache folder of platform::Folders.
  ResourceMetadataCacheFile();
  explicit ResourceMetadataCacheFile(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  bool exists() override;
  // A missing file says nothing; an unusable one is logged once per read.
  std::optional<ResourceMaps> read() override;
  // Creates the folder when missing, then replaces the file atomically.
  void write(const ResourceMaps& maps) override;

 private:
  std::filesystem::path file_;
};

}  // namespace shell
