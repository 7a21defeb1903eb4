// Writes the saved system-cache catalogue "SystemCache.qeldat" for tests,
// fuzz seeds and benchmarks: the four sections at any versions, as lines a
// test may edit (cut, replace, add raw ones) before joining them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vestamar::test {

struct SavedResource {
  std::string id;
  std::string driver = "KardoRes.KardoResourceDriver";
  std::uint32_t flags = 0;
  std::int32_t reserved = 0;
  std::int32_t lastModified = 0;
  std::string externalId;  // written as bytes
};

struct SavedAlias {
  std::string alternateId;
  std::string resourceId;
};

struct SavedVolume {
  std::string id;
  std::int32_t type = 1;
  std::string name;
  std::uint32_t flags = 0;
};

struct SavedLocation {
  std::string resourceId;
  std::string volumeId;
  std::string path;
  std::int32_t version = 1;
  std::uint32_t flags = 0;
  std::int32_t added = 0;
};

struct SystemCacheFileWriter {
  std::uint32_t version = 0x01000205;
  std::uint32_t resourceVersion = 0x01000000;
  std::uint32_t aliasVersion = 0x01000000;
  std::uint32_t volumeVersion = 0x01010000;
  std::uint32_t locationVersion = 0x01000000;
  std::vector<SavedResource> resources;
  std::vector<SavedAlias> aliases;
  std::vector<SavedVolume> volumes;
  std::vector<SavedLocation> locations;

  // Every line of the file, without line ends. Versions are written in
  // hexadecimal, counts and other numbers in decimal.
  std::vector<std::string> Lines() const;
  // Lines() joined, each followed by "\n".
  std::string Text() const;
};

// The lines joined by "\n", with a last "\n" when finalLineEnd.
std::string JoinLines(const std::vector<std::string>& lines, bool finalLineEnd = true);

}  // namespace vestamar::test
