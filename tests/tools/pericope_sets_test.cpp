// The pericope set components over a fake catalogue and the dotted data type
// double: building the table, hostile set files, the objects' operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/utility.h"
#include "support/data_type_manager_double.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/pericope_set_writer.h"
#include "tools/pericopes/qel_pericope_sets.h"

namespace {

using LibraryTools::CQelPericopeSets;
using vestamar::test::PericopeFixture;
using vestamar::test::PericopeSetFileOptions;

// The manager double with a compare of its own, counted apart.
class ManagerWithOwnCompare final
    : public Component<ManagerWithOwnCompare, IQelDataTypeImplementations, IQelDataTypeCompare> {
 public:
  // Lookups by data type are forwarded to the inner manager, whose compare counts its own calls;
  // ownCompares counts only the calls that reach this object directly.
  HRESULT GetCompareImpl(const char16_t* dataType, InterfaceId iid, void** out) override {
    return manager.GetCompareImpl(dataType, iid, out);
  }
  HRESULT GetIndexingImpl(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetParseRenderImpl(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetScanTextImpl(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override {
    ++ownCompares;
    *relations = vestamar::test::CompareDottedReferences(left, right) & mask;
    return S_OK;
  }

  vestamar::test::DataTypeManagerDouble manager;
  int ownCompares = 0;
};

// Beatitudes and Salt and light lie inside Sermon, so a reference such as 40.5.14 is contained in
// two pericopes, indexes 2 and 4. The search expectations below depend on this nesting and on
// these positions.
const std::vector<PericopeFixture> kGospel = {
    {u"Baptism", u"bible.40.3.13-bible.40.3.17"},
    {u"Temptation", u"bible.40.4.1-bible.40.4.11"},
    {u"Sermon", u"bible.40.5.1-bible.40.7.29"},
    {u"Beatitudes", u"bible.40.5.3-bible.40.5.12"},
    {u"Salt and light", u"bible.40.5.13-bible.40.5.16"},
};

// Takes over text returned through an out-parameter and frees it as an array, so a returned string
// may pass through here only once. Null becomes "(null)", which keeps a missing string apart from
// an empty one.
std::u16string Take(char16_t* text) {
  const std::unique_ptr<char16_t[]> owned(text);
  return owned ? std::u16string(owned.get()) : std::u16string(u"(null)");
}

template <class I>
std::unique_ptr<I> Owned(void* object) {
  return std::unique_ptr<I>(static_cast<I*>(object));
}

// UseSources receives pointers to files and dataTypes, so both are declared ahead of sets and
// destroyed after it. Tests catalogue their files first and then call an operation such as Count,
// which builds the table; Names and Table() are read after that.
class PericopeSetsTest : public testing::Test {
 protected:
  PericopeSetsTest() {
    folder = std::filesystem::temp_directory_path() /
             ("pericope_sets_" + std::to_string(::getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    // 86400 seconds is one day past the start of 1970, which the stamp test reads back as
    // 1970-01-02T00:00:00Z. Tests that change the catalogue after a successful build move this
    // stamp to have the table built again.
    files.setStamp(u"PericopeSets", 86400);
    sets.UseSources(&files, &dataTypes);
    sets.UseExcludedGuids({u"{ EXCLUDED }"});
  }
  ~PericopeSetsTest() override { std::filesystem::remove_all(folder); }

  // The name given here is the catalogue's, and also the file's, so it has to be ASCII. The set's
  // own name comes from the options written into the file, and the two may differ.
  void Catalogue(const std::u16string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = folder / (std::string(name.begin(), name.end()) + ".qelpst");
    vestamar::test::writeFile(path, bytes);
    files.addFile(u"PericopeSets", name, path.string());
  }
  void Catalogue(const std::u16string& name, PericopeSetFileOptions options,
                 const std::vector<PericopeFixture>& pericopes = kGospel) {
    Catalogue(name, vestamar::test::writePericopeSetFile(pericopes, options));
  }
  static PericopeSetFileOptions Named(const char* name) {
    PericopeSetFileOptions options;
    options.name = name;
    return options;
  }

  std::uint32_t Count() {
    // Starting at 99 makes a call that returns S_OK without writing the count show up as a wrong
    // number.
    std::uint32_t count = 99;
    EXPECT_EQ(sets.Count(&count), S_OK);
    return count;
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (std::uint32_t i = 0; i < sets.Table().size(); ++i) {
      char16_t* name = nullptr;
      sets.GetName(i, &name);
      names.push_back(Take(name));
    }
    return names;
  }
  std::unique_ptr<DIQelPericopeSet> Set(const char16_t* name) {
    void* set = nullptr;
    EXPECT_EQ(sets.Item(ScriptTaggedValue::Text(name), &set), S_OK);
    return Owned<DIQelPericopeSet>(set);
  }
  std::vector<std::u16string> Titles(DIQelPericopes& list) {
    std::uint32_t count = 0;
    list.Count(&count);
    std::vector<std::u16string> titles;
    for (std::uint32_t i = 0; i < count; ++i) {
      void* item = nullptr;
      list.Item(i, &item);
      auto pericope = Owned<DIQelPericope>(item);
      char16_t* title = nullptr;
      pericope->Title(&title);
      titles.push_back(Take(title));
    }
    return titles;
  }

  std::filesystem::path folder;
  vestamar::test::FakeFileManager files;
  ManagerWithOwnCompare dataTypes;
  CQelPericopeSets sets;
};

TEST_F(PericopeSetsTest, NoFilesCountsNoneAndStillAnswersTheStamp) {
  EXPECT_EQ(Count(), 0u);
  char16_t* text = nullptr;
  ASSERT_EQ(sets.LastChangeText(&text), S_OK);
  EXPECT_EQ(Take(text), u"1970-01-02T00:00:00Z");
  // The out-pointer starts at a real address so that the test can see the refused call clear it.
  void* enumerator = &text;
  EXPECT_EQ(sets.Enumerator(&enumerator), E_NOTPROVIDED);
  EXPECT_EQ(enumerator, nullptr);
}

TEST_F(PericopeSetsTest, NamesSortByUnitsAndTheLaterFileOfANameWins) {
  Catalogue(u"a", Named("Zeta"));
  Catalogue(u"b", Named("alpha"));
  // Files c and d both hold a set named Beta. The one catalogued later replaces the earlier, hence
  // three sets from four files and only the pericope titled New.
  Catalogue(u"c", Named("Beta"), {{u"Old", u"bible.1"}});
  Catalogue(u"d", Named("Beta"), {{u"New", u"bible.2"}});
  EXPECT_EQ(Count(), 3u);
  // Sorting goes by code unit, so capitals precede small letters: B is 66, Z is 90 and a is 97.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Beta", u"Zeta", u"alpha"}));
  char16_t* past = nullptr;
  EXPECT_EQ(sets.GetName(3, &past), S_FALSE);
  EXPECT_EQ(past, nullptr);

  void* list = nullptr;
  // The set object is a temporary that dies with this statement, while the list is used
  // afterwards, so the list must not depend on it.
  ASSERT_EQ(Set(u"Beta")->Pericopes(IID_DIQelPericopes, &list), S_OK);
  auto pericopes = Owned<DIQelPericopes>(list);
  EXPECT_EQ(Titles(*pericopes), std::vector<std::u16string>{u"New"});

  // By position in name order, by name, and nothing past the count.
  void* set = nullptr;
  ASSERT_EQ(sets.Item(ScriptTaggedValue::Integer(2), &set), S_OK);
  auto third = Owned<DIQelPericopeSet>(set);
  char16_t* name = nullptr;
  third->Name(&name);
  EXPECT_EQ(Take(name), u"alpha");
  // Misses are reported in two ways: Item succeeds with a null object, whereas GetName and
  // GetItemByName return S_FALSE with null. Names are matched by case, so beta does not find Beta.
  EXPECT_EQ(sets.Item(ScriptTaggedValue::Integer(3), &set), S_OK);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(sets.Item(ScriptTaggedValue::Text(u"beta"), &set), S_OK);
  EXPECT_EQ(set, nullptr);
  IUnknown* byName = nullptr;
  EXPECT_EQ(sets.GetItemByName(u"Zeta", &byName), S_OK);
  EXPECT_NE(byName, nullptr);
  delete byName;
  EXPECT_EQ(sets.GetItemByName(u"zeta", &byName), S_FALSE);
  EXPECT_EQ(byName, nullptr);
}

TEST_F(PericopeSetsTest, HostileFilesAreLeftOutWithTheirLineAndTheOthersLoad) {
  struct Case {
    const char* label;
    void (*change)(PericopeSetFileOptions&);
    bool loaded;
    const char* line;  // a piece of the log line; null: none expected
  };
  // The five pericopes have indexes 0 to 4, so 5 is the first index the tree may not name. Not
  // every odd file is refused: a zero child offset or an unterminated last title still loads. The
  // excluded guid is dropped with no log line expected, since leaving it out is a setting and not
  // an error.
  const Case cases[] = {
      {"title past data", [](auto& o) { o.compiled.titleOffsetPastData = true; }, false, "title 0 starts outside"},
      {"table past data", [](auto& o) { o.compiled.tableOffsetPastData = true; }, false, "reference table"},
      {"index past count", [](auto& o) { o.tree.indexPastCount = true; }, false, "names pericope 5 of 5"},
      {"cyclic child", [](auto& o) { o.tree.cyclicChild = true; }, false, "reached twice"},
      {"child past entry", [](auto& o) { o.tree.childPastEntry = true; }, false, "outside the entry"},
      {"no reference index", [](auto& o) { o.withReferenceIndex = false; }, false, "names no reference index"},
      {"no compiled data", [](auto& o) { o.withCompiledData = false; }, false,
       "PericopeSets: No compiled data found for Hostile ignoring this pericope set."},
      {"empty compiled data", [](auto& o) { o.compiledOverride = {}; o.withCompiledData = true; }, true, nullptr},
      {"excluded guid", [](auto& o) { o.guid = "{ EXCLUDED }"; }, false, nullptr},
      {"zero child offset", [](auto& o) { o.tree.zeroChildOffset = true; }, true, nullptr},
      {"open last title", [](auto& o) { o.compiled.lastTitleUnterminated = true; }, true, nullptr},
      {"empty data type", [](auto& o) { o.dataType.clear(); }, true,
       "PericopeSets Pericope setHostilehas no associated data-type!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    vestamar::test::FakeFileManager catalogue;
    catalogue.setStamp(u"PericopeSets", 1);
    files.setStamp(u"PericopeSets", 1);
    CQelPericopeSets fresh;
    fresh.UseSources(&catalogue, &dataTypes);
    fresh.UseExcludedGuids({u"{ EXCLUDED }"});
    PericopeSetFileOptions hostile = Named("Hostile");
    // Two keys per node spread five pericopes over several leaves; in a single leaf the switches
    // that damage child offsets would have no child entry to work on.
    hostile.fanOut = 2;
    c.change(hostile);
    const auto hostilePath = folder / (std::string(c.label) + ".qelpst");
    const auto goodPath = folder / "good.qelpst";
    vestamar::test::writeFile(hostilePath, vestamar::test::writePericopeSetFile(kGospel, hostile));
    vestamar::test::writeFile(goodPath, vestamar::test::writePericopeSetFile(kGospel, Named("Good")));
    catalogue.addFile(u"PericopeSets", u"a", hostilePath.string());
    catalogue.addFile(u"PericopeSets", u"b", goodPath.string());

    // The messages go to standard output, so the capture has to enclose the Count call that loads
    // the files, and it is closed before the expectations print anything. Count answers S_OK even
    // when a file is left out.
    testing::internal::CaptureStdout();
    std::uint32_t count = 0;
    const HRESULT hr = fresh.Count(&count);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(count, c.loaded ? 2u : 1u);
    EXPECT_EQ(fresh.Table().count(u"Good"), 1u);
    if (c.line != nullptr) {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }

    // What loaded answers a search over the whole set.
    auto names = std::vector<unicode::ustring>{u"Hostile", u"Good"};
    // 40.5.14 lies in Sermon and in Salt and light, so Good yields two records. A Hostile set that
    // loaded whole adds two more, a refused one is skipped as an unknown name, and the one with a
    // zero child offset adds one: totals of 4, 2 and 3.
    const auto found = LibraryTools::FindReferenceRecords(fresh.Table(), names, u"bible.40.5.14",
                                                          LibraryTools::kCompareSuperset);
    // The child behind a zero offset holds no keys: one match fewer.
    const std::size_t hostileFound = !c.loaded ? 0 : std::string(c.label) == "zero child offset" ? 1 : 2;
    EXPECT_EQ(found.size(), hostileFound + 2);
  }
}

TEST_F(PericopeSetsTest, EmptyDataTypeComparesThroughTheManagersOwnCompare) {
  PericopeSetFileOptions options = Named("Untyped");
  // Without this element there is no type by which to look up a compare, so the index has to use
  // the manager object's own Compare. The two counters tell the routes apart: the outer one must
  // rise while the inner one stays at 0.
  options.withDataTypeElement = false;
  Catalogue(u"a", options);
  ASSERT_EQ(Count(), 1u);
  std::vector<std::uint32_t> found;
  sets.Table().at(u"Untyped").index->Find(u"bible.40.5.3", LibraryTools::kCompareSuperset, found);
  EXPECT_EQ(found, (std::vector<std::uint32_t>{2, 3}));
  EXPECT_GT(dataTypes.ownCompares, 0);
  EXPECT_EQ(dataTypes.manager.compare.calls, 0);
}

TEST_F(PericopeSetsTest, AFileThatFailsKeepsTheSetsBeforeItAndTheNextCallBuildsAgain) {
  Catalogue(u"a", Named("First"));
  const auto missing = folder / "missing.qelpst";
  // Catalogued but not on disk, so the build fails here, after First has already been taken into
  // the table.
  files.addFile(u"PericopeSets", u"b", missing.string());
  std::uint32_t count = 0;
  EXPECT_EQ(sets.Count(&count), E_FAIL);
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"First"});

  // Only the file appears; the stamp stays as it was. Count must build again all the same, so a
  // failed build may not be remembered as current.
  vestamar::test::writeFile(missing, vestamar::test::writePericopeSetFile(kGospel, Named("Second")));
  EXPECT_EQ(Count(), 2u);
}

TEST_F(PericopeSetsTest, SetAnswersItsNameTitleTypeAndMetadataOperations) {
  PericopeSetFileOptions options = Named("Gospel");
  options.titles = {{"en", "Gospel readings"}, {"de", "Evangelien"}};
  Catalogue(u"Gospel", options);
  auto set = Set(u"Gospel");
  ASSERT_NE(set, nullptr);
  char16_t* text = nullptr;
  ASSERT_EQ(set->Title(u"de", &text), S_OK);
  EXPECT_EQ(Take(text), u"Evangelien");
  ASSERT_EQ(set->SortAs(u"en", &text), S_OK);
  EXPECT_EQ(Take(text), u"Gospel readings sort");
  ASSERT_EQ(set->DataType(&text), S_OK);
  EXPECT_EQ(Take(text), u"bible");
  EXPECT_EQ(set->Name(nullptr), E_POINTER);

  auto* metadata = dynamic_cast<IQelHasMetadata*>(set.get());
  ASSERT_NE(metadata, nullptr);
  EXPECT_EQ(metadata->GetGuid(&text), E_NOTPROVIDED);
  auto* baggage = dynamic_cast<IQelHasBaggage*>(set.get());
  std::int32_t kind = 0;
  EXPECT_EQ(baggage->GetBaggageType(u"x", &kind), E_NOTPROVIDED);

  void* wrapper = nullptr;
  ASSERT_EQ(set->Metadata(&wrapper), S_OK);
  auto scriptMetadata = Owned<DIQelMetadata>(wrapper);
  ASSERT_EQ(scriptMetadata->Name(&text), S_OK);
  EXPECT_EQ(Take(text), u"Gospel");

  // A set whose title element is missing answers empty text.
  PericopeSetFileOptions untitled = Named("Untitled");
  untitled.titles.clear();
  Catalogue(u"Untitled", untitled);
  // Moving the stamp from 86400 to 90000 tells the sets that the catalogue has changed, so the
  // next lookup builds a table with Untitled in it.
  files.setStamp(u"PericopeSets", 90000);
  auto bare = Set(u"Untitled");
  ASSERT_EQ(bare->Title(u"en", &text), S_OK);
  EXPECT_EQ(Take(text), u"");

  // Once the set is gone from the table its record operations fail.
  files.setStamp(u"PericopeSets", 1);
  vestamar::test::FakeFileManager empty;
  empty.setStamp(u"PericopeSets", 95000);
  // Swapping in a catalogue without files empties the table while the test still holds the Gospel
  // set object. That object has to cope with its record being gone: DataType fails and clears the
  // out-pointer.
  sets.UseSources(&empty, &dataTypes);
  std::uint32_t count = 0;
  sets.Count(&count);
  ASSERT_EQ(count, 0u);
  EXPECT_EQ(set->DataType(&text), E_FAIL);
  EXPECT_EQ(text, nullptr);
}

TEST_F(PericopeSetsTest, ListsAgreeOnCountAndHandOutPericopes) {
  Catalogue(u"Gospel", Named("Gospel"));
  void* object = nullptr;
  ASSERT_EQ(Set(u"Gospel")->Pericopes(IID_DIQelPericopes, &object), S_OK);
  auto list = Owned<DIQelPericopes>(object);
  std::uint32_t count = 0, length = 0;
  list->Count(&count);
  list->Length(&length);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(length, count);
  EXPECT_EQ(list->Item(count, &object), S_OK);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(list->Enumerator(&object), E_NOTPROVIDED);

  void* items[8] = {};
  std::uint32_t fetched = 0;
  // The range is clipped at the end of the list: starting at 3 and asking for 8 of five pericopes
  // yields indexes 3 and 4. The caller owns the returned objects, so the loop adopts them as it
  // checks. A start past the end, such as 9, is S_OK with nothing fetched.
  ASSERT_EQ(list->GetRange(3, 8, items, &fetched), S_OK);
  ASSERT_EQ(fetched, 2u);
  for (std::uint32_t i = 0; i < fetched; ++i) {
    auto pericope = Owned<DIQelPericope>(items[i]);
    std::uint32_t index = 0;
    pericope->Index(&index);
    EXPECT_EQ(index, 3 + i);
  }
  EXPECT_EQ(list->GetRange(9, 1, items, &fetched), S_OK);
  EXPECT_EQ(fetched, 0u);

  ASSERT_EQ(list->Item(1, &object), S_OK);
  auto pericope = Owned<DIQelPericope>(object);
  char16_t* text = nullptr;
  pericope->Reference(&text);
  EXPECT_EQ(Take(text), u"bible.40.4.1-bible.40.4.11");
  ASSERT_EQ(pericope->PericopeSet(&object), S_OK);
  auto set = Owned<DIQelPericopeSet>(object);
  set->Name(&text);
  EXPECT_EQ(Take(text), u"Gospel");
}

TEST_F(PericopeSetsTest, QueriesRefuseNullPointersAndSearchThroughASet) {
  Catalogue(u"Gospel", Named("Gospel"));
  void* out = nullptr;
  EXPECT_EQ(sets.FindReference(nullptr, u"bible.40.5.3", 0, u"superset", &out), E_POINTER);
  EXPECT_EQ(sets.MatchTitle(nullptr, u"x", 1, 0, u"full", &out), E_POINTER);
  EXPECT_EQ(sets.FindDataType(u"bible", true, nullptr), E_POINTER);
  std::uint32_t* noCount = nullptr;
  EXPECT_EQ(sets.Count(noCount), E_POINTER);

  auto set = Set(u"Gospel");
  ASSERT_EQ(set->FindReference(u"bible.40.5.3", 0, u"superset", &out), S_OK);
  auto containing = Owned<DIQelPericopes>(out);
  EXPECT_EQ(Titles(*containing), (std::vector<std::u16string>{u"Sermon", u"Beatitudes"}));
  // Sermon starts in chapter 5 but runs on to 40.7.29, so it is no subset of the chapter, although
  // the superset search above returned it for 40.5.3.
  ASSERT_EQ(set->FindReference(u"bible.40.5", 0, u"subset", &out), S_OK);
  auto inside = Owned<DIQelPericopes>(out);
  EXPECT_EQ(Titles(*inside), (std::vector<std::u16string>{u"Beatitudes", u"Salt and light"}));
  // A minimum of 100 with "full" asks for equality apart from case, so SERMON finds Sermon and no
  // near match.
  ASSERT_EQ(set->MatchTitle(u"SERMON", 5, 100, u"full", &out), S_OK);
  auto titled = Owned<DIQelPericopes>(out);
  EXPECT_EQ(Titles(*titled), std::vector<std::u16string>{u"Sermon"});

  ASSERT_EQ(sets.FindDataType(u"bible", false, &out), S_OK);
  auto names = Owned<DIQelStrings>(out);
  std::uint32_t count = 0;
  names->Count(&count);
  EXPECT_EQ(count, 1u);
}

}  // namespace
