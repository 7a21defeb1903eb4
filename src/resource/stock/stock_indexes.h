// A resource's search index files. Each is opened as a CStockIndex, an index
// manager over the file, which hands out its "navindex" and "topics"
// sub-indexes; every index gets the library's data type manager through the
// provider, also an index added after the provider was set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"

class IUnknown;
class IQelDataTypeManagerProvider;
namespace input {
class File;
}
namespace SearchUtil {
class CNavigationIndex;
class CTopicIndex;
}  // namespace SearchUtil

namespace ResUtil {

class CStockIndex : public SearchUtil::CIndexManager {
 public:
  CStockIndex() : SearchUtil::CIndexManager(0) {}
  virtual ~CStockIndex();
  CStockIndex(const CStockIndex&) = delete;
  CStockIndex& operator=(const CStockIndex&) = delete;

  // Reads the index header of the file (kept open by the caller); false when
  // the file is no index. A "VZCS" file is read through its blocks.
  bool Open(input::File& file);
  input::File* GetFile() const { return file_; }
  // The sub-indexes, looked up on first request; a missing one is asked for
  // again at every request.
  SearchUtil::CNavigationIndex* GetNavigationIndex();
  SearchUtil::CTopicIndex* GetTopicIndex();

 private:
  input::File* file_ = nullptr;
  std::unique_ptr<SearchUtil::CIndexFile> stream_;
  SearchUtil::CNavigationIndex* navigationIndex_ = nullptr;
  SearchUtil::CTopicIndex* topicIndex_ = nullptr;
  bool navigationIndexFound_ = false;
  bool topicIndexFound_ = false;
};

class CStockIndexes {
 public:
  CStockIndexes() = default;
  virtual ~CStockIndexes();
  CStockIndexes(const CStockIndexes&) = delete;
  CStockIndexes& operator=(const CStockIndexes&) = delete;

  // The new index's number, or -1 (no number taken) when the file is no
  // index or its header cannot be read (logged).
  int AddIndexFile(input::File& file);
  std::uint32_t GetIndexCount() const { return static_cast<std::uint32_t>(indexes_.size()); }
  // Null for a bad number, or when the file has no such sub-index.
  CStockIndex* GetIndex(std::uint32_t i) const;
  input::File* GetIndexFile(std::uint32_t i) const;
  SearchUtil::CNavigationIndex* GetNavigationIndex(std::uint32_t i) const;
  SearchUtil::CTopicIndex* GetTopicIndex(std::uint32_t i) const;
  // The object's IQelDataTypeManagerProvider, or none; not owned.
  void SetDataTypeManagerProvider(IUnknown* object);

 private:
  void GiveDataTypeManager(CStockIndex& index) const;

  std::vector<std::unique_ptr<CStockIndex>> indexes_;
  IQelDataTypeManagerProvider* provider_ = nullptr;
};

}  // namespace ResUtil
