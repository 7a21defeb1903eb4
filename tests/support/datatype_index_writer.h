// Writers of data type index ("1P", "1R") and navigation index ("NV")
// records for tests, in the layouts searchindex/datatype_index.h and
// navigation_index.h read. Entries are written in the order given (tests
// sort them with the data type manager double); a range tree entry's `end`
// ranks where it ends among the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/ix_writer.h"
#include "support/posting_list_writer.h"

namespace vestamar::test {

struct DatatypeIndexEntry {
  std::u16string key;  // without the data type name and "."
  std::vector<PostingDocument> documents;
  std::uint64_t end = 0;  // "1R" only
  // A posting list as it stands, written instead of `documents` in the
  // content's shape (whose counts are the same for every entry).
  std::optional<Bytes> postings;
};

struct DatatypeIndexContent {
  IndexHeader header{"1P", 1, 27, 2, 0, 0, "strongs"};  // flags 2: UTF-8 keys
  std::u16string dataType = u"strongs";
  bool rangeTree = false;  // "1R"
  std::vector<DatatypeIndexEntry> entries;
  unsigned fanOut = 8;
  PostingListShape shape;
  // Stored values that differ from what is written, for broken files.
  std::optional<std::uint32_t> treeOffset;
  std::optional<std::uint16_t> nameUnits;
};

Bytes datatypeIndexRecord(const DatatypeIndexContent& content);

struct NavigationReference {
  std::u16string key;  // stored form: relative, or unit 1 and the whole reference
  std::vector<std::uint32_t> range;  // start article, start offset, end article, end offset (repeated)
  std::uint64_t end = 0;
};

struct NavigationSpan {
  std::uint32_t range[4] = {};
  std::vector<std::u16string> references;  // without the data type
};

struct NavigationDataType {
  std::u16string name;
  std::vector<NavigationReference> references;
  std::vector<NavigationSpan> spans;
  std::optional<std::uint32_t> referenceTreeOffset;
  std::optional<std::uint32_t> rangeTreeOffset;
};

struct NavigationIndexContent {
  IndexHeader header{"NV", 1, 27, 2, 0, 0, "navindex"};
  std::vector<NavigationDataType> dataTypes;
  unsigned fanOut = 4;
  std::optional<std::uint16_t> dataTypeCount;
  std::optional<std::uint32_t> tableOffset;
};

Bytes navigationIndexRecord(const NavigationIndexContent& content);

}  // namespace vestamar::test
