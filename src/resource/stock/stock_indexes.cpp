/*
 * Opens search index files and hands out the navigation and topic index found in each.
 * CStockIndexes owns the opened indexes and numbers them in the order of adding, while the files
 * and the provider are only pointed at. A data type manager reaches the indexes whether the
 * provider is set before or after they are added.
 */
#include "resource/stock/stock_indexes.h"

#include "core/interfaces/datatypes.h"
#include "core/log/log.h"
#include "files/io/describe_load_error.h"
#include "files/io/exceptions.h"
#include "core/interfaces/unknown.h"
#include "searchindex/navigation_index.h"
#include "searchindex/topic_index.h"

namespace ResUtil {

CStockIndex::~CStockIndex() = default;

// The file is not owned and must outlive the index. The stream has to exist before Attach, and the
// header is read through it.
bool CStockIndex::Open(input::File& file) {
  file_ = &file;
  stream_ = std::make_unique<SearchUtil::CIndexFile>(file);
  Attach(*stream_);
  return ReadHeader();
}

// Only a success is remembered; while there is no such index, each call searches again.
SearchUtil::CNavigationIndex* CStockIndex::GetNavigationIndex() {
  if (navigationIndex_ == nullptr && !navigationIndexFound_) {
    navigationIndex_ = dynamic_cast<SearchUtil::CNavigationIndex*>(FindIndex("navindex"));
    navigationIndexFound_ = navigationIndex_ != nullptr;
  }
  return navigationIndex_;
}

SearchUtil::CTopicIndex* CStockIndex::GetTopicIndex() {
  if (topicIndex_ == nullptr && !topicIndexFound_) {
    topicIndex_ = dynamic_cast<SearchUtil::CTopicIndex*>(FindIndex("topics"));
    topicIndexFound_ = topicIndex_ != nullptr;
  }
  return topicIndex_;
}

CStockIndexes::~CStockIndexes() = default;

// The answer is the number to pass to GetIndex. A file that fails is not added and uses up no
// number.
int CStockIndexes::AddIndexFile(input::File& file) {
  auto index = std::make_unique<CStockIndex>();
  try {
    if (!index->Open(file)) return -1;
  } catch (const io::Exception& error) {
    // A file too short or too broken to hold a header is no index either;
    // the resource goes on without it.
    LogMessage(kLogWarning, "ResUtil", "Search index file not opened: %s", io::DescribeLoadError(error).c_str());
    return -1;
  }
  GiveDataTypeManager(*index);
  indexes_.push_back(std::move(index));
  return static_cast<int>(indexes_.size() - 1);
}

// A -1 from AddIndexFile turns into 4294967295 here and so gives null.
CStockIndex* CStockIndexes::GetIndex(std::uint32_t i) const {
  return i < indexes_.size() ? indexes_[i].get() : nullptr;
}

input::File* CStockIndexes::GetIndexFile(std::uint32_t i) const {
  const CStockIndex* index = GetIndex(i);
  return index != nullptr ? index->GetFile() : nullptr;
}

SearchUtil::CNavigationIndex* CStockIndexes::GetNavigationIndex(std::uint32_t i) const {
  CStockIndex* index = GetIndex(i);
  return index != nullptr ? index->GetNavigationIndex() : nullptr;
}

SearchUtil::CTopicIndex* CStockIndexes::GetTopicIndex(std::uint32_t i) const {
  CStockIndex* index = GetIndex(i);
  return index != nullptr ? index->GetTopicIndex() : nullptr;
}

// Null, or an object without the interface, clears the provider, but indexes keep the manager they
// were given.
void CStockIndexes::SetDataTypeManagerProvider(IUnknown* object) {
  provider_ = dynamic_cast<IQelDataTypeManagerProvider*>(object);
  for (const auto& index : indexes_) GiveDataTypeManager(*index);
}

void CStockIndexes::GiveDataTypeManager(CStockIndex& index) const {
  if (provider_ == nullptr) return;
  void* manager = nullptr;
  // A provider without a manager leaves the index as it was.
  if (provider_->QueryDataTypeManager(IID_IUnknown, &manager) == S_OK && manager != nullptr)
    index.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(static_cast<IUnknown*>(manager)));
}

}  // namespace ResUtil
