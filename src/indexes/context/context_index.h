// The context index ("CIDX"): a stable short name for each article (a topic
// name, a heading label) that survives renumbering, mapped both ways.
//
// Parts of the "CIDX" list (little-endian):
//   "info"  offset | size | meaning
//           0      | 2    | version, signed
//           2      | 4    | header count H
//   "klst"  the context texts, 8-bit (Windows-1252 to their users), each
//           ending in a 0 byte, at most 255 characters
//   "hlst"  H records of 8 bytes, sorted by text in C byte order:
//           0      | 4    | key offset of the text in "klst"
//           4      | 4    | article that has this context
//   "coff"  per article the 32-bit number of the "hlst" record of its context
//
// Nothing is kept in memory: every look-up reads the chunk directory again
// and then a few bytes. An index is used by one thread at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "indexes/base/index_base.h"

namespace indexes {

class CContextIndex : public CIndexBase {
 public:
  static constexpr std::int32_t kHdrRecordSize = 8;
  // What users of context texts give as capacity: 255 characters and the 0.
  static constexpr int kContextTextCapacity = 256;

  void SetPath(std::string_view parentPath) override;

  // Reads "info"; nothing is loaded. The index borrows owner and input.
  void Open(CIndexInfo* owner, input::File* input, std::string_view parentPath,
            input::File* alternative = nullptr);

  // The "hlst" record number of article a's context; -1 without "CIDX" or
  // "coff". An article outside "coff" throws io::OverrunError.
  std::int32_t GetContextOffset(std::int32_t a);
  // Record r; false, outputs unchanged, without "CIDX" or "hlst". A record
  // outside "hlst" throws io::OverrunError.
  bool ReadIndexHdr(std::int32_t r, std::uint32_t& keyOffset, std::int32_t& article);
  // The text of record r: at most capacity - 1 bytes, never past "klst",
  // always terminated (an empty text when the record or list is missing).
  char* ReadKeyText(std::int32_t r, char* buffer, int capacity);
  // The context text of article a; empty when there is no record number
  // (GetContextOffset negative).
  char* GetContextText(std::int32_t a, char* buffer, int capacity);
  // The record whose text equals `text` byte for byte (case counts): true
  // with its key offset and article.
  bool FindContext(const char* text, std::uint32_t& keyOffset, std::int32_t& article);
  bool FindContext(const char* text, std::uint32_t& keyOffset, std::int32_t& article, std::int32_t& record);
};

}  // namespace indexes
