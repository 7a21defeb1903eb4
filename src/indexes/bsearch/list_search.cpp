/*
 * Ties the binary search to one record list in an index file: Init sets the list's place, and
 * ReadData fetches its records through the locator List picks.
 */
#include "indexes/bsearch/list_search.h"

#include <string>

namespace indexes {

void CbListSearch::Init(std::int32_t version, std::int32_t recordCount, std::string_view path, input::File* file) {
  version_ = version;
  recordCount_ = recordCount;
  file_ = file;
  list_.Reset(file, std::string(path));
  // Any earlier shared locator is dropped here, so ShareList has to follow Init.
  shared_ = nullptr;
  InitRecordSize();
  recordTag_ = kHeaderListTag;
}

bool CbListSearch::ReadData(std::int32_t index, void* buffer, std::int32_t bytes) {
  return file_ != nullptr && List().ReadRecords(recordTag_, index, recordSize_, buffer, bytes);
}

IndexListLocator& CbListSearch::List() {
  return shared_ != nullptr && shared_->Input() == list_.Input() && shared_->Path() == list_.Path() ? *shared_ : list_;
}

}  // namespace indexes
