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
  // Reads through the index's own locator of the same list, so that a search
  // does not read the file's chunk tree again; the locator must outlive the
  // search.
  void ShareList(IndexListLocator& index) { shared_ = &index; }

  std::int32_t GetVersion() const { return version_; }

 protected:
  // The shared locator when it locates the same list, else the search's own.
  IndexListLocator& List();

  IndexListLocator list_;
  IndexListLocator* shared_ = nullptr;
  std::int32_t version_ = 0;
  riff::Tag recordTag_ = 0;
};

}  // namespace indexes
