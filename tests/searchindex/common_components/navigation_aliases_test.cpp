// Whether a data type's comparison treats subtypes is asked of the process's
// shared data type manager (GetDataTypeManager), whoever owns the link; the
// navigation index resolves a name it does not store to a stored one that
// does. The shared manager reads the definitions below from the data root of
// this program's own home (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "library/common_components.h"
#include "platform/folders.h"
#include "searchindex/data_type_links.h"
#include "support/common_components_home.h"
#include "../navigation_fixture.h"

namespace vestamar::test {
namespace {

using namespace navigation;
using SearchUtil::CDataTypeManagerLink;

// The compare the fixture definitions name: the double's relations.
class DottedCompare final : public Component<DottedCompare, IQelDataTypeCompare> {
 public:
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override {
    *relations = CompareDottedReferences(left, right) & mask;
    return S_OK;
  }
};
const ClassRegistration<DottedCompare> kDottedCompare("Test.DottedReferenceCompare");

// A definition comparing with the double's relations.
DataTypeDefinition Definition(const char* compareSwitch, std::vector<std::string> subtypes) {
  return SubtypeDefinition(std::move(subtypes), "Test.DottedReferenceCompare", compareSwitch);
}

// "bible" and "strongs" (subtypes g and h) compare their subtypes, "lemma"
// does not.
class SubtypeHome : public testing::Environment {
 public:
  void SetUp() override {
    CommonComponentsHome();  // refuses to run outside ctest's folder
    const std::filesystem::path dataRoot = platform::Folders::dataRoot();
    std::filesystem::create_directories(dataRoot);
    InstallShippedFeatureLists(dataRoot);
    InstallDataTypeDefinition(dataRoot, "bible", Definition(R"(<compare subtypes="yes"/>)", {""}));
    InstallDataTypeDefinition(dataRoot, "strongs", Definition(R"(<compare subtypes="yes"/>)", {"g", "h"}));
    InstallDataTypeDefinition(dataRoot, "lemma", Definition(R"(<compare subtypes="no"/>)", {""}));
  }
};
testing::Environment* const kSubtypeHome = testing::AddGlobalTestEnvironment(new SubtypeHome);

TEST(SharedSubtypeCompare, AskedOfTheSharedManagerWhateverTheOwner) {
  ASSERT_NE(GetDataTypeManager(), nullptr);
  // No owner at all, and an owner whose own definitions say nothing about
  // subtypes: both answer from the shared manager.
  DataTypeManagerDouble dtm;
  CDataTypeManagerLink none, owned(&dtm);
  for (CDataTypeManagerLink* link : {&none, &owned}) {
    EXPECT_TRUE(link->HasSubtypeCompare(u"bible"));
    EXPECT_TRUE(link->HasSubtypeCompare(u"strongs+g")) << "a subtype reads its type's definition";
    EXPECT_FALSE(link->HasSubtypeCompare(u"lemma"));
    EXPECT_FALSE(link->HasSubtypeCompare(u"morph")) << "no such data type";
  }
  // The link keeps the shared manager's implementations: the owner-less one
  // compares now.
  const SearchUtil::CDataTypeCompareLink compare = none.GetCompare(u"bible");
  ASSERT_FALSE(compare.IsEmpty());
  EXPECT_EQ(compare.Compare(u"bible.1.1", u"bible.1.1.1", dtCompareRightInLeft), dtCompareRightInLeft);
}

NavigationIndexContent StoredTypes() {
  NavigationIndexContent content = BibleIndex();  // "bible", "strongs+g"
  content.dataTypes.push_back(DataTypeOf(u"lemma", {{u"1", {3, 0, 3, 5}}}));
  return content;
}

TEST(SharedSubtypeCompare, NavigationResolvesNamesToStoredTypesThatCompareSubtypes) {
  struct Case {
    std::u16string name, resolved;
  } const cases[] = {
      {u"bible", u"bible"},          {u"bible+kjv", u"bible"},
      {u"strongs+h", u"strongs+g"},  // second pass: stored names cut at "+"
      {u"strongs", u"strongs+g"},    {u"lemma+x", u""},  // stored, but its compare keeps subtypes apart
      {u"morph", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    Opened opened(StoredTypes());
    CNavigationIndex* index = opened.index();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(std::u16string(index->ResolveDataType(c.name.c_str()).view()), c.resolved);
    EXPECT_EQ(std::u16string(index->ResolveDataType(c.name.c_str()).view()), c.resolved) << "asked again";
    EXPECT_EQ(index->HasDataType(c.name.c_str()), !c.resolved.empty());
  }
}

TEST(SharedSubtypeCompare, AnAliasAnswersFromTheStoredType) {
  Opened opened(StoredTypes());
  CNavigationIndex* index = opened.index();
  ASSERT_NE(index, nullptr);
  std::vector<std::u16string> references{u"old"};
  index->GetReferencesInRange(u"bible+kjv", {1, 5, 1, 25}, references);
  EXPECT_EQ(references, (std::vector<std::u16string>{u"bible.1.1.1", u"bible.1.1.2", u"bible.1.1.3"}));

  // The whole reference behind unit 1 is looked up in the stored type's tree.
  CArticleOffsetRange range(9, 9, 9, 9);
  EXPECT_TRUE(index->GetReferenceRange(u"bible+kjv.1.1.3", range));
  EXPECT_EQ(range, CArticleOffsetRange(1, 20, 1, 30));
  std::vector<CNavigationIndex::ReferencePosition> found;
  index->FindReference(u"bible+kjv.1.1.2", found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetKey().View(), u"1.1.2");

  EXPECT_FALSE(index->GetReferenceRange(u"lemma+x.1", range));
}

}  // namespace
}  // namespace vestamar::test
