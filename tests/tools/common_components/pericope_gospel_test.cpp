// A set of Gospel passages catalogued in the data root and compared with the
// Bible compare through the process's shared data type manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/utility.h"
#include "platform/folders.h"
#include "support/common_components_home.h"
#include "support/files.h"
#include "support/pericope_set_writer.h"
#include "tools/pericopes/qel_pericope_sets.h"

namespace {

using vestamar::test::PericopeFixture;

// Book 40 is Matthew. The beatitudes and Salt and light lie inside the sermon, 5.1 to 7.29, so one
// verse can belong to two passages. The expected title lists below follow this order.
const std::vector<PericopeFixture> kMatthew = {
    {u"The baptism of Jesus", u"bible.40.3.13-40.3.17"},
    {u"The temptation", u"bible.40.4.1-40.4.11"},
    {u"The sermon on the mount", u"bible.40.5.1-40.7.29"},
    {u"The beatitudes", u"bible.40.5.3-40.5.12"},
    {u"Salt and light", u"bible.40.5.13-40.5.16"},
    {u"The Lord's prayer", u"bible.40.6.9-40.6.13"},
};

class GospelHome : public testing::Environment {
 public:
  void SetUp() override {
    vestamar::test::CommonComponentsHome();  // refuses to run outside ctest's folder
    const std::filesystem::path dataRoot = platform::Folders::dataRoot();
    std::filesystem::create_directories(dataRoot);
    vestamar::test::InstallShippedFeatureLists(dataRoot);
    vestamar::test::InstallDataTypeDefinition(
        dataRoot, "bible", vestamar::test::SubtypeDefinition({""}, "DataTypeBibleImpl.QelDataTypeBibleCompare", ""));
    vestamar::test::PericopeSetFileOptions options;
    options.name = "Matthew";
    options.fanOut = 2;
    vestamar::test::writeFile(dataRoot / "PericopeSets" / "matthew.qelper",
                              vestamar::test::writePericopeSetFile(kMatthew, options));
  }
};
// GoogleTest takes ownership of the environment, so it must not be deleted here. The static
// initializer registers it before the tests start, and SetUp then runs ahead of the first of them.
testing::Environment* const kGospelHome = testing::AddGlobalTestEnvironment(new GospelHome);

// Keeps the order of the list, so the comparison with the expected titles checks order as well as
// content.
std::vector<std::u16string> Titles(DIQelPericopes& list) {
  std::uint32_t count = 0;
  list.Count(&count);
  std::vector<std::u16string> titles;
  for (std::uint32_t i = 0; i < count; ++i) {
    void* item = nullptr;
    list.Item(i, &item);
    // Item hands over the pericope as a void pointer, and the caller has to delete it.
    const std::unique_ptr<DIQelPericope> pericope(static_cast<DIQelPericope*>(item));
    char16_t* title = nullptr;
    pericope->Title(&title);
    const std::unique_ptr<char16_t[]> owned(title);
    titles.emplace_back(owned.get());
  }
  return titles;
}

TEST(PericopeGospel, VersesAndChaptersFindTheirPassagesThroughTheBibleCompare) {
  LibraryTools::CQelPericopeSets sets;
  std::uint32_t count = 0;
  ASSERT_EQ(sets.Count(&count), S_OK);
  ASSERT_EQ(count, 1u);
  void* object = nullptr;
  ASSERT_EQ(sets.Item(ScriptTaggedValue::Text(u"Matthew"), &object), S_OK);
  const std::unique_ptr<DIQelPericopeSet> set(static_cast<DIQelPericopeSet*>(object));
  ASSERT_NE(set, nullptr);

  struct Case {
    const char16_t* reference;
    const char16_t* compare;
    std::vector<std::u16string> titles;
  };
  // A superset search finds the passages that contain the reference, a subset search those that
  // lie within it. Chapter 5 thus yields the beatitudes and Salt and light as subsets, but not the
  // sermon, which runs on to 7.29.
  const Case cases[] = {
      {u"bible.40.5.4", u"superset", {u"The sermon on the mount", u"The beatitudes"}},
      {u"bible.40.6.10", u"superset", {u"The sermon on the mount", u"The Lord's prayer"}},
      {u"bible.40.5", u"subset", {u"The beatitudes", u"Salt and light"}},
      {u"bible.40.4", u"subset", {u"The temptation"}},
      {u"bible.40.4.1-40.4.11", u"equal", {u"The temptation"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(set->FindReference(c.reference, 0, c.compare, &object), S_OK);
    const std::unique_ptr<DIQelPericopes> found(static_cast<DIQelPericopes*>(object));
    // Takes five characters of the compare word, the full length of "equal", the shortest one
    // here; a shorter word would be read past its end.
    EXPECT_EQ(Titles(*found), c.titles) << std::string(c.compare, c.compare + 5);
  }
}

}  // namespace
