// A search state without a data type manager of its own (no provider, or one
// that has none) compares a range's references through the process's shared
// manager, which this program's data root gives the Bible data type.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "indexes/article/article_index.h"
#include "indexes/loaded_index_file.h"
#include "library/common_components.h"
#include "search/state/kardo_search_state.h"
#include "search/state/search_state_resource.h"
#include "support/article_index_writer.h"

namespace {

using SearchUtil::CArticleOffsetRange;

// Three articles with a Bible reference each; the resource knows "bible".
class BibleResource final : public KardoRes::ISearchStateResource {
 public:
  // The index reads from file_, which is declared before index_: it is built first and destroyed
  // last, so the index never outlives its bytes.
  BibleResource() : file_(Build()) { index_.Open(nullptr, &file_.file, "\\"); }

  CTitle* GetSearchTitle() override { return nullptr; }
  indexes::CArticleIndex* GetArticleIndex() override { return &index_; }
  std::uint32_t GetTitleWord() override { return 0; }
  std::string GetMapName() override { return {}; }
  std::int32_t LookupReference(const unicode::ustring& reference, std::int32_t,
                               std::vector<CArticleOffsetRange>*) override {
    // Answers for the bare name "bible" alone; any other reference gives 0, and the vector is left
    // untouched in both cases.
    return reference.view() == u"bible" ? 100 : 0;
  }
  void ReferencesAt(const unicode::ustring&, const CArticleOffsetRange& place,
                    std::vector<unicode::ustring>& out) override {
    // Only the start article is looked up, so a place starting in article 3 or later adds nothing
    // to the list.
    const auto found = bibleAt_.find(place.StartArticle());
    if (found != bibleAt_.end()) out.emplace_back(found->second.c_str());
  }

 private:
  static vestamar::test::IndexFileWriter Build() {
    vestamar::test::ArticleIndexSpec outline;
    outline.articleCount = 3;
    vestamar::test::IndexFileWriter writer;
    vestamar::test::addArticleIndex(writer, outline);
    return writer;
  }

  indexes::testing::LoadedIndexFile file_;
  indexes::CArticleIndex index_;
  std::map<std::uint32_t, std::u16string> bibleAt_{{0, u"bible.62.4.8"}, {1, u"bible.83.2.15"}, {2, u"bible.83.4.8"}};
};

class NoManagerProvider final : public Component<NoManagerProvider, IQelDataTypeManagerProvider> {
 public:
  HRESULT QueryDataTypeManager(InterfaceId, void** out) override {
    *out = nullptr;
    // S_FALSE is a success code, so a caller that tests only for failure must still look at the
    // null pointer.
    return S_FALSE;
  }
};

TEST(SearchStateSharedManager, ComparesThroughTheSharedManagerWithoutAProvidedOne) {
  // Checked first because the comparison at the end would also hold between two null pointers.
  ASSERT_NE(GetDataTypeManager(), nullptr);
  NoManagerProvider noManager;
  for (IQelDataTypeManagerProvider* provider :
       {static_cast<IQelDataTypeManagerProvider*>(nullptr), static_cast<IQelDataTypeManagerProvider*>(&noManager)}) {
    SCOPED_TRACE(provider == nullptr ? "no provider" : "a provider without a manager");
    BibleResource resource;
    KardoRes::CKardoSearchState state;
    state.SetResource(&resource);
    state.SetProvider(provider);
    // The range covers chapter-level "bible.83": articles 1 (bible.83.2.15) and 2 (bible.83.4.8)
    // lie inside it, article 0 (bible.62.4.8) does not, so just the first of the three places
    // below is turned away.
    state.AddRange({u"bible.83"});
    ASSERT_TRUE(state.Prepare());
    EXPECT_FALSE(state.PassesConstraints({0, 0, 0, 1}));
    EXPECT_TRUE(state.PassesConstraints({1, 0, 1, 1}));
    EXPECT_TRUE(state.PassesConstraints({2, 0, 2, 1}));
    // Compares identity: the state must hand out the shared object itself.
    EXPECT_EQ(state.GetDataTypeManager(), static_cast<IUnknown*>(GetDataTypeManager()));
  }
}

}  // namespace
