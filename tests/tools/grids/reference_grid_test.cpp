/*
 * Tests the grid that gathers search results by reference, with one slot per resource that has
 * results. A bench joins a search results double, a comparing data type manager and the grid:
 * Process runs the results through the grid, and the getters then read back resource IDs,
 * references, articles and hits as plain strings. Recorded requests and comparison counts show how
 * the grid reached its answer. The last test makes the same kind of run through the script
 * interface, where lists come back as objects.
 */
#include "tools/grids/qel_search_results_reference_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/utility.h"
#include "support/data_type_manager_double.h"
#include "support/search_results_double.h"

namespace reference_grid_test {

using LibraryTools::CQelSearchResultsReferenceGrid;
using vestamar::test::ResultFields;
using vestamar::test::SearchResultsDouble;

// A data type manager that compares dotted references itself and through
// the implementation of a named data type, and says which it was asked for.
class ComparingManager final
    : public Component<ComparingManager, IQelDataTypeCompare, IQelDataTypeImplementations> {
 public:
  // Has to stand before typed, which is built from it. Tests change the settings later through
  // this member and expect typed to follow.
  vestamar::test::DataTypeDoubleSettings settings;
  vestamar::test::DottedReferenceCompare typed{settings};
  std::vector<std::u16string> implementationsAsked;
  int ownCompares = 0;

  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override {
    // Counts just the comparisons that come in through the manager. Those made on the object from
    // GetCompareImpl go to typed directly, which lets a test tell the two routes apart.
    ++ownCompares;
    return typed.Compare(left, right, mask, relations);
  }
  HRESULT GetCompareImpl(const char16_t* dataType, InterfaceId iid, void** out) override {
    // Builds a string from the pointer, so dataType must not be null here. The grid is expected
    // not to ask at all when it has no data type.
    implementationsAsked.emplace_back(dataType);
    return typed.QueryInterface(iid, out);
  }
  HRESULT GetIndexingImpl(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetParseRenderImpl(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetScanTextImpl(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
};

ResultFields Result(const std::u16string& reference, const std::u16string& article, const std::u16string& hits,
                    const std::u16string& field = u"reference:bible") {
  return {{field, reference}, {u"article", article}, {u"hits", hits}};
}

std::vector<std::u16string> Texts(char16_t** texts, std::uint32_t count) {
  // Takes over the array and its texts and frees them on return, so a list may be passed here
  // once.
  WideStrListHolder owned(texts, count);
  std::vector<std::u16string> list;
  for (std::uint32_t i = 0; i < owned.size(); ++i) list.emplace_back(owned[i] != nullptr ? owned[i] : u"<null>");
  return list;
}

std::unique_ptr<IUnknown> Make(const char* progId) {
  return std::unique_ptr<IUnknown>(CreateObjectByName(GetClassRegistry(), progId));
}

std::unique_ptr<IUnknown> StringList(const std::vector<const char16_t*>& texts) {
  std::unique_ptr<IUnknown> list = Make(CLSID_Utility_QelStrings);
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
  // used in a function that returns one.
  EXPECT_EQ(InterfaceCast<IQelStrings>(list.get())
                ->SetStrings(0, 0, static_cast<std::uint32_t>(texts.size()), texts.data()),
            S_OK);
  return list;
}

class ReferenceBench {
 public:
  HRESULT Process(const char16_t* dataType = u"bible", IQelStrings* filter = nullptr) {
    return Grid().ProcessResults(&results, &manager, dataType, filter, 0);
  }
  IQelSearchResultsReferenceGrid& Grid() { return grid; }

  std::vector<std::u16string> ResourceIds() {
    // The 7 is a value no test expects, so a getter that forgets to write the count for an empty
    // list is noticed.
    std::uint32_t count = 7;
    char16_t** ids = nullptr;
    EXPECT_EQ(Grid().GetResourceIDs(&count, &ids), S_OK);
    return Texts(ids, count);
  }
  std::vector<std::u16string> References() {
    std::uint32_t count = 7;
    char16_t** references = nullptr;
    EXPECT_EQ(Grid().GetReferences(&count, &references), S_OK);
    EXPECT_EQ(references == nullptr, count == 0);
    return Texts(references, count);
  }
  // "<null>" for no article.
  std::u16string Article(std::uint32_t reference, std::uint32_t resource) {
    // Starts as a non-null pointer that is no text. A getter has to write null for a missing
    // article; leaving the variable alone would not pass as one.
    char16_t* article = reinterpret_cast<char16_t*>(this);
    EXPECT_EQ(Grid().GetReferenceArticle(reference, resource, &article), S_OK);
    const WideStrArrayHolder owned(article);
    return article != nullptr ? std::u16string(article) : u"<null>";
  }
  std::vector<std::u16string> Hits(std::uint32_t reference, std::uint32_t resource) {
    std::uint32_t count = 7;
    char16_t** hits = nullptr;
    EXPECT_EQ(Grid().GetReferenceArticleHits(reference, resource, &count, &hits), S_OK);
    EXPECT_EQ(hits == nullptr, count == 0);
    return Texts(hits, count);
  }

  // The manager and the results are declared before the grid, so they are destroyed after it and
  // outlive any pointer it keeps to them.
  ComparingManager manager;
  SearchResultsDouble results;
  CQelSearchResultsReferenceGrid grid;
};

using Texts16 = std::vector<std::u16string>;

TEST(ReferenceGridTest, OnlyResourcesWithResultsGetSlots) {
  ReferenceBench bench;
  bench.results.Add(u"R1");
  bench.results.Add(u"R2", {Result(u"bible.2.1", u"a21", u"x"), Result(u"bible.1.1", u"a11", u"y")});
  bench.results.Add(u"R3");
  ASSERT_EQ(bench.Process(), S_OK);
  // R1 and R3 have no results and get no slot, so R2 is resource 0 although it was added second.
  // They cause no data request either, which is why a single one is expected below.
  EXPECT_EQ(bench.ResourceIds(), Texts16{u"R2"});
  EXPECT_EQ(bench.References(), (Texts16{u"bible.1.1", u"bible.2.1"}));
  for (const auto& entry : bench.grid.Table().GetEntries()) EXPECT_EQ(entry.articles.size(), 1u);
  EXPECT_EQ(bench.Article(0, 0), u"a11");
  EXPECT_EQ(bench.Article(1, 0), u"a21");
  EXPECT_EQ(bench.Article(0, 1), u"<null>");
  ASSERT_EQ(bench.results.requests.size(), 1u);
  EXPECT_EQ(bench.results.requests[0].names, (Texts16{u"reference:bible", u"article", u"hits", u"term-ids"}));
  EXPECT_EQ(bench.manager.implementationsAsked, Texts16{u"bible"});
  EXPECT_EQ(bench.manager.ownCompares, 0);
}

TEST(ReferenceGridTest, ResultsOfOneReferenceShareAnEntry) {
  ReferenceBench bench;
  // The later hits text has empty parts between and after its tabs. They are dropped, so y and z
  // remain as the hits of bible.1.2.
  bench.results.Add(u"R1", {Result(u"bible.1.2", u"first", u"x"), Result(u"bible.1.1", u"other", u"o"),
                            Result(u"bible.1.2", u"later", u"y\t\t\tz\t")});
  bench.results.Add(u"R2", {Result(u"bible.1.2", u"second", u"w")});
  ASSERT_EQ(bench.Process(), S_OK);
  EXPECT_EQ(bench.ResourceIds(), (Texts16{u"R1", u"R2"}));
  EXPECT_EQ(bench.References(), (Texts16{u"bible.1.1", u"bible.1.2"}));
  // The later result of a resource replaces the earlier one.
  EXPECT_EQ(bench.Article(1, 0), u"later");
  EXPECT_EQ(bench.Hits(1, 0), (Texts16{u"y", u"z"}));
  EXPECT_EQ(bench.Article(1, 1), u"second");
  EXPECT_EQ(bench.Hits(1, 1), Texts16{u"w"});
  // R2 has no result for bible.1.1, and its slot in that entry answers a null article and no hits
  // instead of an error.
  EXPECT_EQ(bench.Article(0, 1), u"<null>");
  EXPECT_EQ(bench.Hits(0, 1), Texts16{});
}

TEST(ReferenceGridTest, ReferencesComeInTheDataTypesOrder) {
  ReferenceBench bench;
  bench.results.Add(u"R1", {Result(u"bible.10.1", u"a", u"x"), Result(u"bible.2.5", u"b", u"x"),
                            Result(u"bible.2.10", u"c", u"x"), Result(u"bible.1.1", u"d", u"x"),
                            Result(u"bible.2.5", u"e", u"x")});
  ASSERT_EQ(bench.Process(), S_OK);
  // The parts are ordered as numbers: 2.5 comes before 2.10, and 10.1 comes last, while code units
  // would put 10.1 before 2.5. The repeated bible.2.5 is listed once.
  EXPECT_EQ(bench.References(), (Texts16{u"bible.1.1", u"bible.2.5", u"bible.2.10", u"bible.10.1"}));
}

TEST(ReferenceGridTest, AFilterKeepsResultsInsideItsFirstText) {
  ReferenceBench bench;
  bench.results.Add(u"R1", {Result(u"bible.1.1", u"a", u"x"), Result(u"bible.2.1", u"b", u"x"),
                            Result(u"bible.1.5", u"c", u"x"), Result(u"bible.3.1", u"d", u"x")});
  const std::unique_ptr<IUnknown> filter = StringList({u"bible.1", u"bible.2"});
  ASSERT_EQ(bench.Process(u"bible", InterfaceCast<IQelStrings>(filter.get())), S_OK);
  // The result in bible.2 is gone although the filter names bible.2 as its second text, so just
  // the first text counts.
  EXPECT_EQ(bench.References(), (Texts16{u"bible.1.1", u"bible.1.5"}));
  // An empty filter keeps everything.
  const std::unique_ptr<IUnknown> empty = StringList({});
  // The same grid is processed again. The new run starts over, and all four references come back,
  // not four on top of the two kept before.
  ASSERT_EQ(bench.Process(u"bible", InterfaceCast<IQelStrings>(empty.get())), S_OK);
  EXPECT_EQ(bench.References().size(), 4u);
}

TEST(ReferenceGridTest, WithoutADataTypeTheManagerComparesTheResultsOwnReference) {
  // Null and empty text both mean no data type. The cast gives the two list elements one type,
  // without which the loop's list could not be deduced.
  for (const char16_t* dataType : {static_cast<const char16_t*>(nullptr), u""}) {
    ReferenceBench bench;
    bench.results.Add(u"R1", {Result(u"bible.2.1", u"a", u"x", u"reference"),
                              Result(u"bible.1.1", u"b", u"x", u"reference")});
    ASSERT_EQ(bench.Process(dataType), S_OK);
    EXPECT_EQ(bench.References(), (Texts16{u"bible.1.1", u"bible.2.1"}));
    // The field asked for is the plain reference, with no data type after a colon, and the results
    // above are stored under that name.
    EXPECT_EQ(bench.results.requests.at(0).names, (Texts16{u"reference", u"article", u"hits", u"term-ids"}));
    EXPECT_TRUE(bench.manager.implementationsAsked.empty());
    EXPECT_GT(bench.manager.ownCompares, 0);
  }
}

// Results are fetched in blocks of 1000. A total of 1000 must not lead to an empty second request,
// 1001 leads to a second block of one, and 2000 ends after two full blocks.
TEST(ReferenceGridTest, BlocksAreAskedOnlyWhileTheyStartBelowTheCount) {
  struct Case {
    std::size_t results;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;
  };
  const Case cases[] = {
      {999, {{0, 999}}},
      {1000, {{0, 1000}}},
      {1001, {{0, 1000}, {1000, 1}}},
      {2000, {{0, 1000}, {1000, 1000}}},
  };
  for (const Case& c : cases) {
    ReferenceBench bench;
    std::vector<ResultFields> results;
    for (std::size_t i = 0; i < c.results; ++i) {
      // The last part runs through 1 to 9 by i % 9, so however many results there are, they merge
      // into nine references.
      results.push_back(Result(u"bible.1." + std::u16string(1, u'1' + static_cast<char16_t>(i % 9)), u"a", u"h"));
    }
    bench.results.Add(u"R1", results);
    ASSERT_EQ(bench.Process(), S_OK);
    ASSERT_EQ(bench.results.requests.size(), c.blocks.size()) << c.results;
    for (std::size_t i = 0; i < c.blocks.size(); ++i) {
      EXPECT_EQ(bench.results.requests[i].first, c.blocks[i].first);
      EXPECT_EQ(bench.results.requests[i].count, c.blocks[i].second);
    }
    EXPECT_EQ(bench.References().size(), std::min<std::size_t>(c.results, 9));
  }
}

// An index past the end is no error for these getters: they answer S_OK with a null article, or
// with a count of 0 and a null array.
TEST(ReferenceGridTest, OutOfRangeGettersWriteNothing) {
  ReferenceBench bench;
  bench.results.Add(u"R1", {Result(u"bible.1.1", u"a", u"x")});
  ASSERT_EQ(bench.Process(), S_OK);
  EXPECT_EQ(bench.Article(1, 0), u"<null>");
  EXPECT_EQ(bench.Article(0, 1), u"<null>");
  // The largest index catches a bounds check that adds one first, as the sum would wrap to 0 and
  // seem to be in range.
  EXPECT_EQ(bench.Article(0xFFFFFFFF, 0xFFFFFFFF), u"<null>");
  EXPECT_EQ(bench.Hits(1, 0), Texts16{});
  EXPECT_EQ(bench.Hits(0, 1), Texts16{});

  ReferenceBench none;
  ASSERT_EQ(none.Process(), S_OK);
  EXPECT_EQ(none.ResourceIds(), Texts16{});
  EXPECT_EQ(none.References(), Texts16{});
}

TEST(ReferenceGridTest, FailuresKeepTheEntriesMade) {
  ReferenceBench bench;
  bench.results.Add(u"R1", {Result(u"bible.1.1", u"a", u"x")});
  bench.results.Add(u"R2", {Result(u"bible.1.2", u"b", u"x")});
  // Lets the data call for R1 through and fails the one after it, which is for R2. The run then
  // ends with an error after the entry of R1 has been made.
  bench.results.dataCallsBeforeFailing = 1;
  bench.results.failDataCalls = 1;
  EXPECT_EQ(bench.Process(), E_FAIL);
  EXPECT_EQ(bench.References(), Texts16{u"bible.1.1"});
  // R2 is listed although none of its data arrived, so slots are given out before the results are
  // read.
  EXPECT_EQ(bench.ResourceIds(), (Texts16{u"R1", u"R2"}));
  // A failed run still counts as processing until Stop is called. Stop ends that state and keeps
  // the entries.
  EXPECT_TRUE(bench.grid.Table().IsProcessing());
  EXPECT_EQ(bench.Grid().ContinueProcessing(0), E_NOTPROVIDED);
  EXPECT_EQ(bench.Grid().Stop(), S_OK);
  EXPECT_FALSE(bench.grid.Table().IsProcessing());
  EXPECT_EQ(bench.References(), Texts16{u"bible.1.1"});

  // A failing comparison, no manager, no results, results without the
  // extended interface.
  bench.manager.settings.failCompares = true;
  EXPECT_EQ(bench.Process(), E_FAIL);
  bench.manager.settings.failCompares = false;
  EXPECT_EQ(bench.Grid().ProcessResults(&bench.results, nullptr, u"bible", nullptr, 0), E_FAIL);
  EXPECT_EQ(bench.Grid().ProcessResults(nullptr, &bench.manager, u"bible", nullptr, 0), E_FAIL);
  vestamar::test::DataTypeManagerDouble noOwnCompare;
  // Without a data type the manager itself must offer the comparison. This double does not, so the
  // run fails.
  EXPECT_EQ(bench.Grid().ProcessResults(&bench.results, &noOwnCompare, nullptr, nullptr, 0), E_FAIL);
  // The one planned data failure is used up and comparisons work again, so the same grid recovers
  // and now holds the references of both resources.
  EXPECT_EQ(bench.Process(), S_OK);
  EXPECT_EQ(bench.References(), (Texts16{u"bible.1.1", u"bible.1.2"}));
}

TEST(ReferenceGridScriptTest, ListsComeOutAsStringListObjects) {
  const std::unique_ptr<IUnknown> object = Make(CLSID_LibraryTools_QelSearchResultsReferenceGrid);
  ASSERT_NE(object, nullptr);
  auto* script = InterfaceCast<DIQelSearchResultsReferenceGrid>(object.get());
  ASSERT_NE(script, nullptr);
  EXPECT_NE(InterfaceCast<IQelSearchResultsReferenceGrid>(object.get()), nullptr);
  // Starts non-null, so the check below proves that a refused interface sets the pointer to null.
  void* other = &other;
  EXPECT_EQ(object->QueryInterface(IID_IQelSearchResultsGrid, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  ComparingManager manager;
  SearchResultsDouble results;
  results.Add(u"R1", {Result(u"bible.1.2", u"a", u"x\t\ty"), Result(u"bible.1.1", u"b", u"z")});
  const std::unique_ptr<IUnknown> filter = StringList({});
  bool done = false;
  ASSERT_EQ(script->ProcessResults(&results, &manager, u"bible", filter.get(), -1, &done), S_OK);
  EXPECT_TRUE(done);

  // Takes ownership of the list object and frees it on return, so the variable list can be reused
  // for the next call. Item hands over a new text each time, which the holder frees.
  const auto read = [](DIQelStrings* list) {
    const std::unique_ptr<IUnknown> owned(list);
    std::vector<std::u16string> texts;
    std::uint32_t count = 0;
    EXPECT_EQ(list->Count(&count), S_OK);
    for (std::uint32_t i = 0; i < count; ++i) {
      char16_t* text = nullptr;
      EXPECT_EQ(list->Item(i, &text), S_OK);
      const WideStrArrayHolder holder(text);
      texts.emplace_back(text);
    }
    return texts;
  };
  DIQelStrings* list = nullptr;
  ASSERT_EQ(script->GetResourceIDs(&list), S_OK);
  EXPECT_EQ(read(list), Texts16{u"R1"});
  ASSERT_EQ(script->GetReferences(&list), S_OK);
  EXPECT_EQ(read(list), (Texts16{u"bible.1.1", u"bible.1.2"}));
  ASSERT_EQ(script->GetReferenceArticleHits(1, 0, &list), S_OK);
  EXPECT_EQ(read(list), (Texts16{u"x", u"y"}));
  // Reference 5 does not exist, yet the answer is an empty list object and not null. Negative
  // indexes are treated differently: further down they fail with E_FAIL.
  ASSERT_EQ(script->GetReferenceArticleHits(5, 0, &list), S_OK);
  EXPECT_EQ(read(list), Texts16{});
  char16_t* article = nullptr;
  ASSERT_EQ(script->GetReferenceArticle(0, 0, &article), S_OK);
  EXPECT_EQ(std::u16string(article), u"b");
  delete[] article;
  // The pointer still holds the address deleted above, so the failing call has to overwrite it
  // with null.
  EXPECT_EQ(script->GetReferenceArticle(-1, 0, &article), E_FAIL);
  EXPECT_EQ(article, nullptr);
  EXPECT_EQ(script->GetReferenceArticleHits(0, -1, &list), E_FAIL);

  // Set to true first, to show that a failing call writes false and does not just leave the flag
  // alone.
  done = true;
  EXPECT_EQ(script->ContinueProcessing(0, &done), E_NOTPROVIDED);
  EXPECT_FALSE(done);
  EXPECT_EQ(script->Stop(), S_OK);
  // A filter that is no string list.
  const std::unique_ptr<IUnknown> integers = Make(CLSID_Utility_QelIntegers);
  EXPECT_EQ(script->ProcessResults(&results, &manager, u"bible", integers.get(), 0, &done), E_FAIL);
  EXPECT_FALSE(done);
  // The script interface insists on a filter object, and a null one fails. An empty list, as used
  // above, is the way to ask for no filter, whereas the other interface takes null for that.
  EXPECT_EQ(script->ProcessResults(&results, &manager, u"bible", nullptr, 0, &done), E_FAIL);
}

}  // namespace reference_grid_test
