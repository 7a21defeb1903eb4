// The searches that read their records from a list of the index file: the
// list's path, the index's version (kept, not used by the search) and the
// part that holds the records ("hlst").
#pragma once

#include <cstdint>
#include <string_view>

#include "indexes/base/index_chunks.h"
#include "indexes/bsearch/disk_bsearch.h"

namespace indexes {

class CbListSearch : public CbDiskBSearch {
 public:
  using CbDiskBSearch::CbDiskBSearch;
  // The index's version and header count, its list path and its file.
  void Init(std::int32_t version, std::int32_t recordCount, std::string_view path, input::File* file);
  virtual void InitRecordSize() = 0;
  bool ReadData(std::int32_t index, void* buffer, std::int32_t bytes) override;

  std::int32_t GetVersion() const { return version_; }

 protected:
  IndexListLocator list_;
  std::int32_t version_ = 0;
  riff::Tag recordTag_ = 0;
};

}  // namespace indexes
