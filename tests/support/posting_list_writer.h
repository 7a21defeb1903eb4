// Writer of posting lists for tests, in the layout searchindex/posting_list.h
// reads: documents with their hits in, widths from the largest stored
// values, a field that every hit of the list shares stored once as a
// constant.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "support/ix_writer.h"

namespace vestamar::test {

struct PostingHit {
  std::uint32_t position = 0;
  std::uint32_t length = 0;
  std::uint32_t language = 0;
  std::uint32_t field = 0;
  std::uint32_t nameId = 0;
  std::uint32_t subPosition = 0;
  std::uint32_t subLength = 0;
};

struct PostingDocument {
  std::uint32_t number = 0;
  std::vector<PostingHit> hits;  // positions ascending under positionDeltas
};

struct PostingListShape {
  // The index manager's format version: 1 stores the counts as gamma codes
  // in the bit stream, 2 and 3 as varints before it.
  std::uint16_t version = 3;
  // Which fields the records have, in record order: length, language,
  // field, field-name id, sub-position, sub-length.
  bool fields[6] = {true, true, true, true, true, true};
  // A present field shared by every hit is stored once for the list.
  bool constants = true;
  bool documentDeltas = false;
  bool positionDeltas = false;
  bool feature = false;
  // Per level; by default one level counting the documents.
  std::vector<std::uint32_t> levelCounts;
  std::uint32_t total = 0;
};

Bytes writePostingList(std::span<const PostingDocument> documents, const PostingListShape& shape);
inline Bytes writePostingList(const std::vector<PostingDocument>& documents, const PostingListShape& shape) {
  return writePostingList(std::span<const PostingDocument>(documents), shape);
}

// The width a value needs: 0 for 0.
unsigned bitWidth(std::uint32_t value);

}  // namespace vestamar::test
