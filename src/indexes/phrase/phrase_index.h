// The phrase index of one language: the book's topics, key words and key
// phrases, sorted, with a header record each. Nothing is kept in memory;
// every look-up reads the index file.
//
// The "PIDX" list:
//   part   | meaning
//   "info" | version (16-bit), header count (32-bit)
//   "hlst" | header count records of 12 bytes, sorted by key:
//          |   offset | size | meaning
//          |   0      | 4    | key offset into "klst"
//          |   4      | 4    | first hit value
//          |   8      | 4    | second hit value
//   "klst" | the keys (see indexes/keys/index_keys.h for their form)
//   "lmap" | letter map: first letter -> first header and header count
//          | (layout in indexes/maps/entry_maps.h)
//
// The language slot is where a form would stand in the path. Every language
// has slot -1 here, so every phrase index reads the first "PIDX" list.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "indexes/base/index_base.h"
#include "indexes/maps/entry_maps.h"
#include "text/lstring/lstring.h"

namespace indexes {

// A header found by key.
struct PhraseHeader {
  std::int32_t index = -1;
  std::int32_t keyOffset = 0;
  std::int32_t byteOffset = 0;  // index x record size
  std::int32_t firstHitValue = 0;
  std::int32_t secondHitValue = 0;
};

class CPhraseIndex : public CLangDependentIndex {
 public:
  static constexpr std::int32_t kRecordSize = 12;
  static constexpr std::size_t kMaxKeyBytes = 1024;

  void SetPath(std::string_view parentPath) override;
  // Binds the index and reads its "info" (from `alternative` when given).
  void Open(CIndexInfo* owner, input::File* input, std::uint16_t languageId, std::string_view parentPath,
            input::File* alternative = nullptr);

  // The header whose key equals `key` after the phrase step; false when
  // there is none (without a read when the list has no headers).
  bool FindKey(const CLString& key, PhraseHeader& found);
  // The key offset of header i; false (nothing set) without "hlst".
  bool ReadHeader(std::int32_t i, std::int32_t& keyOffset, std::int32_t& byteOffset);
  // Up to n bytes of "klst" from keyOffset on, fewer where "klst" ends;
  // answers the bytes read, or -1 (buffer unchanged) without "klst". An
  // offset past the end of "klst" throws io::OverrunError.
  std::int32_t ReadKeyText(std::int32_t keyOffset, char* buffer, std::int32_t n);
  // The key of header i as 8-bit text in the index's language (at most 1024
  // bytes, up to its terminator or the end of "klst"). False, with the
  // string emptied, when the header or "klst" is missing.
  bool GetKey(std::int32_t i, CLString& key);
  // The headers from `first` on (at most `count`, none past the list) whose
  // keys begin with `prefix` after the phrase step, in key order.
  std::vector<std::int32_t> FindKeysWithPrefix(const CLString& prefix, std::int32_t first, std::int32_t count);
  // Replaces the map by the list's "lmap"; leaves it unchanged without one.
  void ReadLetterMap(CWCharToIndexEntryMap& map);
};

}  // namespace indexes
