// Writer of topic index ("TO") records for tests, in the layout
// searchindex/topic_index.h reads: each list's term tree and id tree, then
// the directory. Terms and ids are written in the order given (tests sort
// them with the product's TopicCollator).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ix_writer.h"

namespace vestamar::test {

struct TopicListContent {
  std::u16string name;
  std::uint32_t flags = 2;  // bits 1-3: the term encoding
  std::vector<std::pair<std::u16string, std::vector<std::uint32_t>>> terms;
  std::vector<std::pair<std::uint32_t, std::vector<std::u16string>>> ids;
  unsigned fanOut = 16;
  // A term tree position that differs (for broken files).
  std::optional<std::uint32_t> termTreePosition;
};

struct TopicIndexContent {
  IndexHeader header{"TO", 3, 27, 0, 0, 0, "topics"};
  std::vector<TopicListContent> lists;
  std::optional<std::uint16_t> listCount;       // a stored count that differs
  std::optional<std::uint32_t> firstNameUnits;  // a stored name length that differs
};

Bytes topicIndexRecord(const TopicIndexContent& content);

}  // namespace vestamar::test
