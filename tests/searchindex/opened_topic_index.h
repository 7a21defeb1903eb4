// A topic index record in an index file of its own, opened through an index
// manager, for tests and benchmarks.
#pragma once

#include <cstdint>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/topic_index.h"
#include "support/ix_writer.h"
#include "support/topic_index_writer.h"

namespace vestamar::test {

struct OpenedTopicIndex {
  explicit OpenedTopicIndex(const TopicIndexContent& content, std::uint32_t documentCount = 1)
      : bytes(IxWriter(3).level(documentCount).subIndex("topics", topicIndexRecord(content)).build()),
        source(bytes.data(), bytes.size()),
        file(source) {
    manager.Attach(file);
    opened = manager.ReadHeader();
  }
  SearchUtil::CTopicIndex* index() { return dynamic_cast<SearchUtil::CTopicIndex*>(manager.FindIndex("topics")); }

  Bytes bytes;
  input::MemFile<util::op::Noop> source;
  SearchUtil::CIndexFile file;
  SearchUtil::CIndexManager manager;
  bool opened = false;
};

}  // namespace vestamar::test
