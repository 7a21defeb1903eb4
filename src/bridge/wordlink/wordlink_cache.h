// The WordLink cache file "WordLinkDataCache.qelcache" of the user's cache
// folder: the WordLink model as it was last built, so that a start need not
// ask every installed resource again.
//
// The file is ours (little-endian, versioned):
//
//   "VQELWLNK"            8 bytes of magic
//   u32 version           kWordLinkCacheVersion
//   u64 length            of the whole file
//   u32 n, n x stamp      the files the model was built from
//   u32 length, archive   the model (wordlink_archive.h)
//   u32 CRC-32            of every byte before it
//
// A stamp is: text path (u32 length, UTF-8), u8 present, u64 size, i64
// modification time in nanoseconds. The stamps name "DataTypeVerbs.xml" and
// every data type definition file; a model built from other files is stale
// and is rebuilt, so a program update reaches the user's verbs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/wordlink/wordlink_data_types.h"

namespace bridge {

inline constexpr const char* kWordLinkCacheFileName = "WordLinkDataCache.qelcache";
inline constexpr std::uint32_t kWordLinkCacheVersion = 1;

// One source file as it was when the model was built.
struct WordLinkSourceStamp {
  std::string path;
  bool present = false;
  std::uint64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool operator==(const WordLinkSourceStamp&) const = default;

  static WordLinkSourceStamp of(const std::filesystem::path& file);
};

// The verb file's stamp, then those of the manager's definition files in
// path order, each once.
std::vector<WordLinkSourceStamp> StampWordLinkSources(const std::filesystem::path& verbFile,
                                                      const VDataTypeManager* manager);

std::string EncodeWordLinkCache(const VWordLinkDataTypes& model, const std::vector<WordLinkSourceStamp>& stamps);

struct DecodedWordLinkCache {
  std::vector<WordLinkSourceStamp> stamps;
  std::unique_ptr<VWordLinkDataTypes> model;
};

// Nothing, with the reason in `whyNot`, when the bytes are cut off, of
// another version, fail their checksum or hold no whole model.
std::optional<DecodedWordLinkCache> DecodeWordLinkCache(std::string_view bytes, const WordLinkServices& services,
                                                        std::string* whyNot = nullptr);

}  // namespace bridge
