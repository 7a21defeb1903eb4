// The front end's data type manager over the process's shared engine
// manager, which reads the Bible definition below from the data root of this
// program's own home (see tests/CMakeLists.txt): the rendering entry of the
// resource model from many threads at once, and the frontend/ face the shell
// calls.
#include "bridge/data_type_bridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bridge/script_collections.h"
#include "core/com/wide_str.h"
#include "frontend/registry.h"
#include "platform/folders.h"
#include "refs/system/bible_reference_data.h"
#include "support/common_components_home.h"

namespace vestamar::test {
namespace {

class BibleHome : public testing::Environment {
 public:
  // Runs before the first test, which matters because the shared manager is made once and reads
  // its definitions from this data root. The home check comes first so that nothing is written
  // outside the test folder.
  void SetUp() override {
    CommonComponentsHome();  // refuses to run outside ctest's folder
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    const std::filesystem::path dataRoot = platform::Folders::dataRoot();
    std::filesystem::create_directories(dataRoot);
    InstallShippedFeatureLists(dataRoot);
    DataTypeDefinition bible = EnglishBibleDefinition();
    // This entry is what gives the manager its second data type, bible+kjv, and the alias KJV that
    // the tests below look up.
    bible.metadata.push_back({"kjv", nullptr, {{"KJV", "en"}}, {{"King James Version", "en", "", ""}}});
    InstallDataTypeDefinition(dataRoot, "bible", bible);
  }
};
// Registered while statics are initialised, before the tests are run. The test framework takes
// ownership of the environment and deletes it; the pointer is kept only so that there is a
// declaration to initialise.
const auto* const kHome = testing::AddGlobalTestEnvironment(new BibleHome);

// The rendered text is handed over to the caller, and the holder releases it. A null result is
// turned into "(null)", as a std::string cannot be made from a null pointer.
std::string Rendered(const char16_t* reference) {
  char16_t* out = nullptr;
  EXPECT_EQ(RenderDataTypeReference(reference, u"en", u"long", &out), 0);
  const WideStrArrayHolder held(out);
  return held.get() ? DataTypeStockImpl::ScriptText(held.get()) : "(null)";
}

// First: the eight threads race to make the shared manager too.
TEST(RenderDataTypeReference, FromEightThreadsAtOnce) {
  constexpr int kThreads = 8;
  // Sized in advance, with two slots for each thread: thread 3 writes only slots 6 and 7. No slot
  // is shared and the vector never grows, so no lock is needed, and the results are read only
  // after the joins.
  std::vector<std::string> results(kThreads * 2);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&results, i] {
      for (int round = 0; round < 20; ++round) {
        results[i * 2] = Rendered(u"bible.64.3.16");
        results[i * 2 + 1] = Rendered(u"nosuchtype.1");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i * 2], "John 3:16") << i;
    EXPECT_EQ(results[i * 2 + 1], "nosuchtype.1") << "an unrenderable reference comes back, " << i;
  }
}

TEST(RenderDataTypeReference, NullArgumentsCountAsEmpty) {
  char16_t* out = nullptr;
  // Success with an empty string, not a null one, so that a caller can use the result without a
  // check.
  EXPECT_EQ(RenderDataTypeReference(nullptr, nullptr, nullptr, &out), 0);
  const WideStrArrayHolder held(out);
  ASSERT_NE(held.get(), nullptr);
  EXPECT_EQ(held.get()[0], u'\0');
}

// What the shell's parseReference: does with "[en]Bible:John 3:16".
TEST(DataTypeManagerBridge, ServesTheShellThroughTheRegistry) {
  bridge::DataTypeManagerBridge face;
  // Declared after the face, so it is destroyed before it and the registration does not outlast
  // the object it names.
  frontend::Registration<bridge::DataTypeManager> registered(face);
  bridge::DataTypeManager& manager = frontend::implementation<bridge::DataTypeManager>();

  const std::string dataType = manager.getDataTypeFromAlias("Bible", "en");
  EXPECT_EQ(dataType, "bible");
  const bridge::ReferenceParse verse = manager.parse(dataType, "John 3:16", "en");
  EXPECT_EQ(verse.reference, "bible.64.3.16");
  EXPECT_GT(verse.score, 0);

  // With an unknown data type the input comes back as the reference, so the score of 0 is the only
  // sign that nothing was recognised.
  const bridge::ReferenceParse junk = manager.parse("nosuchtype", "xyzzy", "en");
  EXPECT_EQ(junk.reference, "xyzzy");
  EXPECT_EQ(junk.score, 0) << "junk is never a perfect match";

  EXPECT_EQ(manager.getDataTypeFromAlias("KJV", "en"), "bible+kjv");
  EXPECT_EQ(manager.getDataTypeFromAlias("NoSuchAlias", "en"), "");
  EXPECT_TRUE(manager.hasDataType("bible"));
  EXPECT_FALSE(manager.hasDataType("nosuchtype"));
  EXPECT_EQ(manager.render("bible.64.3.16", "en", "long"), "John 3:16");
  // Only the bit 8 is looked at, because the comparison may set others as well; it is expected
  // since verse 16 lies within chapter 3.
  EXPECT_EQ(manager.compare("bible.64.3.16", "bible.64.3", 0xFFF) & 8u, 8u) << "left in right";

  const std::filesystem::path path = manager.pathToDataType("bible");
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  EXPECT_EQ(manager.pathToDataType("nosuchtype"), "");
  // The numbers after the first dot are dropped, but the +kjv part belongs to the type and stays.
  EXPECT_EQ(manager.getUsableDataType("bible+kjv.64.3"), "bible+kjv");
}

TEST(SharedDataTypeManager, HandsOutBaggageAndItsParent) {
  const auto& manager = bridge::SharedDataTypeManager();
  EXPECT_EQ(manager.get(), bridge::SharedDataTypeManager().get()) << "one manager";
  EXPECT_EQ(manager->dataTypeCount(), 2u) << "bible and bible+kjv";
  const auto bible = manager->dataTypeAtIndex(0);
  ASSERT_NE(bible, nullptr);
  EXPECT_EQ(bible->name(), "bible");
  auto* baggage = bible->baggage().hostObjectAs<bridge::VBaggage>();
  ASSERT_NE(baggage, nullptr);
  EXPECT_EQ(baggage->path(), manager->pathToDataType("bible"));
  EXPECT_EQ(&bible->baggage(), &bible->baggage()) << "made once";
  EXPECT_EQ(manager->dataTypeAtIndex(5), nullptr);

  // The manager is shared by the whole program, so this relies on no earlier test leaving a living
  // parent behind; the test ends in the same state.
  EXPECT_TRUE(manager->parent().isNull());
  auto application = std::make_shared<bridge::VDataTypeManager>(nullptr);  // any script object will do
  bridge::SetDataTypeManagerParent(application);
  EXPECT_EQ(manager->parent().asHostObject(), application);
  // This gives up the last reference the test holds. A manager that owned its parent would still
  // answer it afterwards.
  application.reset();
  EXPECT_TRUE(manager->parent().isNull()) << "the manager does not keep the application alive";
}

TEST(MetadataSubtype, IsThePartAfterASinglePlus) {
  // Exactly one plus is needed: two give nothing, as does a plus with nothing behind it, while the
  // part in front may be empty.
  const std::pair<const char*, const char*> cases[] = {
      {"bible+kjv", "kjv"}, {"bible", ""}, {"a+b+c", ""}, {"bible+", ""}, {"+x", "x"}};
  for (const auto& [name, subtype] : cases) EXPECT_EQ(DataTypeStockImpl::MetadataSubtype(name), subtype) << name;
}

}  // namespace
}  // namespace vestamar::test
