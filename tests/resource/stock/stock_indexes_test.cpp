/*
 * Checks the numbered collection of index files that hands out navigation and topic indexes by
 * file number. The writers build small index files in memory, and IndexFiles holds the bytes and
 * file objects the collection refers to. A file that opens gets the next number, and the index
 * kinds are then asked for under that number. The last test follows a data type manager from its
 * provider into the indexes, both those added before the provider was set and those added after.
 */
#include "resource/stock/stock_indexes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "files/input/mem_file.h"
#include "searchindex/navigation_index.h"
#include "searchindex/topic_index.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"
#include "support/ix_writer.h"
#include "support/topic_index_writer.h"

namespace vestamar::test {
namespace {

using ResUtil::CStockIndexes;

// Index files kept alive beside the indexes that borrow them.
struct IndexFiles {
  // The returned reference stays good when more files are added: growing the vectors moves the
  // pointers, not the files or bytes they own.
  input::File& Add(Bytes bytes) {
    data.push_back(std::make_unique<Bytes>(std::move(bytes)));
    files.push_back(std::make_unique<input::MemFile<util::op::Noop>>(data.back()->data(), data.back()->size()));
    return *files.back();
  }
  // Declared before the file objects that read from it, so it is destroyed after them.
  std::vector<std::unique_ptr<Bytes>> data;
  std::vector<std::unique_ptr<input::MemFile<util::op::Noop>>> files;
};

// One data type with one reference, written both ways: from "1" to its span and from the span back
// to "1". The flag chooses the container, not the content.
Bytes NavigationFile(bool vzcs = false) {
  NavigationIndexContent content;
  NavigationDataType page;
  page.name = u"page";
  page.references.push_back({u"1", {1, 0, 1, 10}});
  NavigationSpan span;
  span.range[0] = 1;
  span.range[2] = 1;
  span.range[3] = 10;
  span.references = {u"1"};
  page.spans.push_back(span);
  content.dataTypes.push_back(page);
  const IxWriter writer = IxWriter(3).level(10).subIndex("navindex", navigationIndexRecord(content));
  return vzcs ? writer.buildVzcs() : writer.build();
}

Bytes TopicFile() {
  TopicIndexContent topics;
  TopicListContent list;
  list.name = u"en";
  list.terms = {{u"Abraham", {1}}};
  // The term leads to id 1 and id 1 leads back to the term, so the two lists have to agree.
  list.ids = {{1, {u"Abraham"}}};
  topics.lists.push_back(list);
  return IxWriter(3).level(10).subIndex("topics", topicIndexRecord(topics)).build();
}

TEST(StockIndexes, NumbersTheFilesThatOpen) {
  IndexFiles files;
  CStockIndexes indexes;
  const Bytes notAnIndex = {'N', 'O', 'P', 'E', 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(indexes.AddIndexFile(files.Add(NavigationFile())), 0);
  EXPECT_EQ(indexes.AddIndexFile(files.Add(notAnIndex)), -1);
  EXPECT_EQ(indexes.AddIndexFile(files.Add({0x49, 0x58})), -1) << "too short for a header";
  // Refused files use up no number: this is the fourth file added but the second that opened, so
  // index 1 belongs to files[3] below.
  EXPECT_EQ(indexes.AddIndexFile(files.Add(TopicFile())), 1);
  EXPECT_EQ(indexes.AddIndexFile(files.Add(IxWriter(3).level(10).buildVzcs())), 2) << "a \"VZCS\" file";
  EXPECT_EQ(indexes.GetIndexCount(), 3u);
  EXPECT_EQ(indexes.GetIndexFile(0), files.files[0].get());
  EXPECT_EQ(indexes.GetIndexFile(1), files.files[3].get());
  EXPECT_EQ(indexes.GetIndexFile(2), files.files[4].get());

  ASSERT_NE(indexes.GetNavigationIndex(0), nullptr);
  // Asking twice gives the same object, so a pointer kept from an earlier call matches a later
  // one.
  EXPECT_EQ(indexes.GetNavigationIndex(0), indexes.GetNavigationIndex(0));
  EXPECT_TRUE(indexes.GetNavigationIndex(0)->HasDataType(u"page"));
  // A file that opens but lacks the wanted kind answers null, just as a bad number does.
  EXPECT_EQ(indexes.GetTopicIndex(0), nullptr);
  EXPECT_EQ(indexes.GetNavigationIndex(1), nullptr);
  EXPECT_NE(indexes.GetTopicIndex(1), nullptr);
  EXPECT_EQ(indexes.GetNavigationIndex(2), nullptr);
  // 3 is the first number past the end, and 0xFFFFFFFF is the refusal answer -1 passed on as an
  // unsigned number.
  for (const std::uint32_t bad : {3u, 5u, 0xFFFFFFFFu}) {
    EXPECT_EQ(indexes.GetIndex(bad), nullptr);
    EXPECT_EQ(indexes.GetIndexFile(bad), nullptr);
    EXPECT_EQ(indexes.GetNavigationIndex(bad), nullptr);
    EXPECT_EQ(indexes.GetTopicIndex(bad), nullptr);
  }
}

TEST(StockIndexes, NavigationIndexInsideAZlibBlockFile) {
  IndexFiles files;
  CStockIndexes indexes;
  ASSERT_EQ(indexes.AddIndexFile(files.Add(NavigationFile(true))), 0);
  SearchUtil::CNavigationIndex* index = indexes.GetNavigationIndex(0);
  ASSERT_NE(index, nullptr);
  std::vector<std::u16string> references;
  // Offsets 2 to 3 of article 1 lie inside the stored span of 0 to 10. The stored "1" comes back
  // with its data type in front.
  index->GetReferencesInRange(u"page", {1, 2, 1, 3}, references);
  EXPECT_EQ(references, std::vector<std::u16string>{u"page.1"});
}

class ManagerProvider final : public Component<ManagerProvider, IQelDataTypeManagerProvider> {
 public:
  explicit ManagerProvider(IUnknown* manager) : manager_(manager) {}
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override {
    if (manager_ == nullptr) return S_FALSE;
    // Any success code becomes S_OK and any failure S_FALSE, so a missing interface does not look
    // like an error.
    return manager_->QueryInterface(iid, out) >= 0 ? S_OK : S_FALSE;
  }

 private:
  IUnknown* manager_;
};

TEST(StockIndexes, TheProviderReachesEveryIndex) {
  DataTypeManagerDouble dtm;
  // The owner is compared through IUnknown, the one pointer COM keeps the same for an object
  // whichever interface is held.
  void* unknown = nullptr;
  ASSERT_EQ(dtm.QueryInterface(IID_IUnknown, &unknown), S_OK);
  ManagerProvider provider(&dtm);
  IndexFiles files;
  CStockIndexes indexes;
  indexes.AddIndexFile(files.Add(NavigationFile()));
  indexes.AddIndexFile(files.Add(TopicFile()));
  EXPECT_EQ(indexes.GetIndex(0)->DataTypeManager().GetOwner(), nullptr);

  indexes.SetDataTypeManagerProvider(&provider);
  indexes.AddIndexFile(files.Add(NavigationFile()));
  // Indexes 0 and 1 were there before the provider and index 2 came after it; all three have the
  // manager.
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(indexes.GetIndex(i)->DataTypeManager().GetOwner(), unknown) << i;

  // An object that is no provider gives nothing; the indexes keep what they had.
  indexes.SetDataTypeManagerProvider(&dtm);
  indexes.AddIndexFile(files.Add(NavigationFile()));
  // The new index gets no manager, so the earlier provider is no longer in use for files added
  // now.
  EXPECT_EQ(indexes.GetIndex(3)->DataTypeManager().GetOwner(), nullptr);
  EXPECT_EQ(indexes.GetIndex(0)->DataTypeManager().GetOwner(), unknown);
  ManagerProvider empty(nullptr);
  indexes.SetDataTypeManagerProvider(&empty);
  indexes.SetDataTypeManagerProvider(nullptr);
  // Neither a provider without a manager nor a null provider takes away what an index already has.
  EXPECT_EQ(indexes.GetIndex(1)->DataTypeManager().GetOwner(), unknown);
}

}  // namespace
}  // namespace vestamar::test
