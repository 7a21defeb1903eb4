// The stock data types over navigation indexes written by the test writers.
// A data type's syntax is read from its definition through the process's
// shared data type manager, which reads the definitions below from the data
// root of this program's own home (see tests/CMakeLists.txt); the indexes
// order their keys through the data type manager double.
#include "resource/stock/stock_data_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/utility.h"
#include "core/xml/xml_dom.h"
#include "files/input/mem_file.h"
#include "library/common_components.h"
#include "platform/folders.h"
#include "resource/stock/reference_handlers.h"
#include "resource/stock/stock_indexes.h"
#include "support/common_components_home.h"
#include "../../searchindex/navigation_fixture.h"

namespace vestamar::test {
namespace {

using namespace navigation;
using ResUtil::CResolvedReference;
using ResUtil::CStockDataTypes;
using ResUtil::CStockIndexes;

// Keeps the low byte of each unit, which is exact only for ASCII. The references and type names in
// these tests stay within it.
std::string Narrow(const unicode::ustring& text) {
  std::string out;
  for (const char16_t unit : text.view()) out.push_back(static_cast<char>(unit));
  return out;
}
unicode::ustring Wide(const std::string& text) { return unicode::ustring(text.c_str()); }

class DottedCompare final : public Component<DottedCompare, IQelDataTypeCompare> {
 public:
  // Relations are bits. The mask cuts the answer down to those the caller asked about, so a zero
  // answer means that none of these holds, not that the keys are unrelated.
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override {
    *relations = CompareDottedReferences(left, right) & mask;
    return S_OK;
  }
};
// The definitions below name their comparer by this text. If the two differ, the data types lose
// the order of their keys.
const ClassRegistration<DottedCompare> kDottedCompare("Test.StockDottedCompare");

// A resolver that finds a place but names no confidence.
int ResolveWeakly(SearchUtil::CNavigationIndex&, const SearchUtil::CTerm&,
                  std::vector<CArticleOffsetRange>& ranges) {
  // The range lies in article 9, where neither index has an entry, so a case that answers 9:0 to
  // 9:1 can only have come through this resolver. Returning 0 names no confidence, and the tests
  // expect 40 for such a find.
  ranges.emplace_back(9, 0, 9, 1);
  return 0;
}
const ResUtil::ReferenceResolverRegistration kWeak(u"weak", &ResolveWeakly);

// Without a syntax the definition says nothing about it, which the tests expect to read as 0, the
// same as a text that is not known. A subtype "" stands for the bare name, so {"", "y"} defines
// both "x" and "x+y".
DataTypeDefinition Definition(std::vector<std::string> subtypes, std::optional<std::string> syntax) {
  DataTypeDefinition definition =
      SubtypeDefinition(std::move(subtypes), "Test.StockDottedCompare", R"(<compare subtypes="yes"/>)");
  definition.syntax = std::move(syntax);
  return definition;
}

// "bible", "page", "weak" plain; "strongs" (g, h) exact; "x" and "nx"
// numeric hierarchies, "ax" an alphanumeric one; "nodef" has no definition.
class StockHome : public testing::Environment {
 public:
  // The definitions are written before the shared manager is made at the end, since it reads them
  // from this data root.
  void SetUp() override {
    CommonComponentsHome();  // refuses to run outside ctest's folder
    const std::filesystem::path dataRoot = platform::Folders::dataRoot();
    std::filesystem::create_directories(dataRoot);
    InstallShippedFeatureLists(dataRoot);
    InstallDataTypeDefinition(dataRoot, "bible", Definition({""}, std::nullopt));
    InstallDataTypeDefinition(dataRoot, "page", Definition({""}, std::nullopt));
    InstallDataTypeDefinition(dataRoot, "weak", Definition({""}, "unknown-syntax"));
    InstallDataTypeDefinition(dataRoot, "strongs", Definition({"g", "h"}, "exact"));
    InstallDataTypeDefinition(dataRoot, "x", Definition({"", "y"}, "numeric-hierarchy"));
    // The moves by units (stock_moves_test.cpp).
    InstallDataTypeDefinition(dataRoot, "nx", Definition({""}, "numeric-hierarchy"));
    InstallDataTypeDefinition(dataRoot, "ax", Definition({""}, "alphanumeric-hierarchy"));
    // The shared components root themselves in the folders of their first
    // use: made now, they keep this home when a later test's fixture stands
    // in a temporary one (resource_operations_fixture.h) and removes it.
    ASSERT_NE(GetFileManager(), nullptr);
    ASSERT_NE(GetDataTypeManager(), nullptr);
  }
};
testing::Environment* const kStockHome = testing::AddGlobalTestEnvironment(new StockHome);

class ManagerProvider final : public Component<ManagerProvider, IQelDataTypeManagerProvider> {
 public:
  // Only borrows the manager, which must outlive the provider. Resource keeps to this by declaring
  // the double before the provider.
  explicit ManagerProvider(IUnknown* manager) : manager_(manager) {}
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override {
    // Every negative code becomes S_FALSE, so a caller learns that there is no such interface but
    // not why.
    return manager_->QueryInterface(iid, out) >= 0 ? S_OK : S_FALSE;
  }

 private:
  IUnknown* manager_;
};

// Each range reads start article, start offset, end article, end offset. The keys of "x" are
// picked for their gaps: 1.12 sorts after 1.5 only when compared as numbers, and 2 and 3 have keys
// below them but none of their own. The nested ranges of 1, 1.2 and 1.2.3 let one place match
// three keys.
NavigationIndexContent FirstIndex() {
  NavigationIndexContent content;
  content.dataTypes = {
      DataTypeOf(u"bible", BibleStored()),
      DataTypeOf(u"biblio.title", {{u"1", {3, 0, 3, 5}}}),
      DataTypeOf(u"nodef", {{u"1", {1, 0, 1, 1}}, {u"2", {1, 0, 1, 2}}}),
      DataTypeOf(u"page", {{u"5", {1, 0, 1, 30}}, {u"9", {1, 30, 2, 15}}}),
      DataTypeOf(u"strongs+g", {{u"5", {1, 2, 1, 3}}, {u"9", {1, 20, 1, 22}}}),
      DataTypeOf(u"weak", {{u"1", {4, 0, 4, 5}}, {u"5", {4, 5, 4, 9}}}),
      DataTypeOf(u"x", {{u"1", {1, 0, 1, 100}},
                        {u"1.2", {1, 10, 1, 20}},
                        {u"1.2.3", {1, 12, 1, 15}},
                        {u"1.5", {1, 40, 1, 50}},
                        {u"1.12", {1, 60, 1, 70}},
                        {u"2.1", {2, 0, 2, 10}},
                        {u"3.2", {3, 0, 3, 10}},
                        {u"3.5", {3, 10, 3, 20}}}),
  };
  return content;
}

// Repeats "bible" in a second file with a verse in article 5, away from the first file's verses,
// so the tests can tell whether types are looked up and listed across files.
NavigationIndexContent SecondIndex() {
  NavigationIndexContent content;
  content.dataTypes = {DataTypeOf(u"bible", {{u"40.1.1", {5, 0, 5, 10}}})};
  return content;
}

// Two index files opened through the stock indexes, their navigation
// indexes handed to the stock data types.
struct Resource {
  // Two managers are in play. The source, by default the shared manager, gives the data types
  // their definitions, while the double reaches the indexes through the provider and orders keys.
  // Tests swap only the source to make definitions fail or go missing.
  explicit Resource(CStockDataTypes::ManagerSource source = &GetDataTypeManager)
      : provider(&dtm), dataTypes(std::move(source)) {
    // Comes before the loop, so that the double is in place when the navigation indexes are opened
    // and need to order their keys.
    indexes.SetDataTypeManagerProvider(&provider);
    for (const NavigationIndexContent& content : {FirstIndex(), SecondIndex()}) {
      // Bytes and files are held by pointer, so when the vectors grow in the second pass only the
      // pointers move. The data address given to the first MemFile and the file given to
      // AddIndexFile stay where they were.
      bytes.push_back(std::make_unique<Bytes>(IxWriter(3).level(10).subIndex("navindex", navigationIndexRecord(content)).build()));
      files.push_back(std::make_unique<input::MemFile<util::op::Noop>>(bytes.back()->data(), bytes.back()->size()));
      const int number = indexes.AddIndexFile(*files.back());
      EXPECT_GE(number, 0);
      dataTypes.AddNavigationIndex(indexes.GetNavigationIndex(static_cast<std::uint32_t>(number)));
      dataTypes.SetTopicIndex(indexes.GetTopicIndex(static_cast<std::uint32_t>(number)), nullptr);
    }
  }

  // The order of these members matters. They are destroyed from the last to the first, so the data
  // types go before the indexes they point into, and those before the files, bytes, provider and
  // double beneath them.
  DataTypeManagerDouble dtm;
  ManagerProvider provider;
  std::vector<std::unique_ptr<Bytes>> bytes;
  std::vector<std::unique_ptr<input::MemFile<util::op::Noop>>> files;
  CStockIndexes indexes;
  CStockDataTypes dataTypes;
};

std::vector<std::string> Narrowed(const std::vector<unicode::ustring>& texts) {
  std::vector<std::string> out;
  for (const auto& text : texts) out.push_back(Narrow(text));
  return out;
}

TEST(StockDataTypes, ListsAndTestsDataTypes) {
  ASSERT_NE(GetDataTypeManager(), nullptr);
  Resource resource;
  CStockDataTypes& types = resource.dataTypes;
  // The old entry must be gone afterwards: the list is replaced, not appended to.
  std::vector<unicode::ustring> names{u"old"};
  // Seven types from the first file and one from the second. The list is not merged, so a type
  // found in two files counts twice.
  EXPECT_EQ(types.GetDataTypes(names), 8u);
  EXPECT_EQ(Narrowed(names), (std::vector<std::string>{"bible", "biblio.title", "nodef", "page", "strongs+g", "weak",
                                                       "x", "bible"}))
      << "\"bible\" from both files";

  // Neither "strongs+h" nor "x+y" is in an index. They count as present because another subtype of
  // the same definition is listed, "strongs+g" and "x".
  for (const char* name : {"bible", "x", "strongs+g", "strongs+h", "x+y"}) EXPECT_TRUE(types.HasDataType(Wide(name))) << name;
  for (const char* name : {"", "topic+en", "topic", "text+fr", "lemma"}) EXPECT_FALSE(types.HasDataType(Wide(name))) << name;

  // 0 is plain, 1 a numeric hierarchy and 3 exact. "weak" has a syntax text that is not known and
  // "lemma" has no definition, and both fall back to 0.
  struct Syntax {
    const char* name;
    int syntax;
  } const syntaxes[] = {{"bible", 0}, {"page", 0}, {"weak", 0}, {"strongs+g", 3}, {"strongs+h", 3},
                        {"x", 1},     {"x+y", 1},  {"lemma", 0}};
  for (const Syntax& s : syntaxes) {
    EXPECT_EQ(types.GetSyntax(Wide(s.name)), s.syntax) << s.name;
    EXPECT_EQ(types.GetSyntax(Wide(s.name)), s.syntax) << s.name << ", cached";
  }
  // Takes a whole reference, not a type name: what precedes the first dot is the type, so "x+y.1"
  // is judged by "x+y".
  EXPECT_TRUE(types.IsHierarchical(u"x.1.2"));
  EXPECT_TRUE(types.IsHierarchical(u"x+y.1"));
  EXPECT_FALSE(types.IsHierarchical(u"bible.1.2"));
  EXPECT_FALSE(types.IsHierarchical(u"topic.x"));

  CArticleOffsetRange first, last;
  // Gives the ranges of the first and last keys in key order, not one joined range: x.1 is at 1:0
  // to 1:100 and x.3.5 at 3:10 to 3:20.
  ASSERT_TRUE(types.GetDataTypeSpan(u"x", first, last));
  EXPECT_EQ(first, CArticleOffsetRange(1, 0, 1, 100));
  EXPECT_EQ(last, CArticleOffsetRange(3, 10, 3, 20));
  for (const char* name : {"", "topic+en", "lemma"}) EXPECT_FALSE(types.GetDataTypeSpan(Wide(name), first, last)) << name;
}

TEST(StockDataTypes, AManagerFailureReachesTheCallerAsItsCode) {
  DataTypeManagerDouble failing(DataTypeDoubleSettings{std::nullopt, true, false});
  // The lambda holds a reference to the double, which is declared first and so outlives the
  // resource.
  Resource resource([&]() -> IQelDataTypeManager* { return &failing; });
  void* answer = nullptr;
  // Asks the double directly for the code it fails with, so the test does not depend on a
  // particular number.
  const HRESULT failure = failing.GetDataType(u"x", IID_IQelHasMetadata, &answer);
  ASSERT_LT(failure, 0);
  try {
    // The failure leaves as a thrown long. Handlers match by type without arithmetic conversion,
    // so a catch of int would miss it.
    resource.dataTypes.GetSyntax(u"x");
    ADD_FAILURE() << "no failure";
  } catch (long code) {
    EXPECT_EQ(code, failure);
  }
  std::vector<unicode::ustring> texts;
  // Uses "bible" because the failed call above has already stored 0 for "x". Asking for "x" again
  // would be answered from there and throw nothing.
  EXPECT_THROW(resource.dataTypes.FindReferences({1, 5, 1, 25}, u"bible", false, &texts), long);
  EXPECT_EQ(resource.dataTypes.GetSyntax(u"x"), 0) << "stored before the manager was asked";
  // A type without a definition is plain.
  Resource plain;
  EXPECT_EQ(plain.dataTypes.GetSyntax(u"nodef"), 0);
}

TEST(StockDataTypes, FindsReferencesAtARange) {
  Resource resource;
  CStockDataTypes& types = resource.dataTypes;
  // The answer is not always the number of texts. At 1:13 the keys 1, 1.2 and 1.2.3 all match, so
  // the plain form answers 3, yet only the deepest is written because the others are its
  // ancestors. The range form answers the number of texts, joining the first and last: 3.2 and 3.5
  // become "x.3.2-3.5". "strongs+h" is answered under the listed name, "strongs+g".
  struct Case {
    CArticleOffsetRange range;
    const char* name;
    bool rangeForm;
    std::uint32_t answer;
    std::vector<std::string> texts;
  } const cases[] = {
      {{1, 13, 1, 14}, "x", false, 3, {"x.1.2.3"}},
      {{1, 13, 1, 14}, "x", true, 1, {"x.1.2.3"}},
      {{3, 0, 3, 20}, "x", true, 1, {"x.3.2-3.5"}},
      {{3, 0, 3, 20}, "x", false, 2, {"x.3.2", "x.3.5"}},
      {{1, 40, 1, 50}, "x", true, 1, {"x.1.5"}},
      {{1, 5, 1, 25}, "bible", false, 3, {"bible.1.1.1", "bible.1.1.2", "bible.1.1.3"}},
      {{1, 2, 1, 3}, "strongs+h", false, 1, {"strongs+g.5"}},
      {{1, 2, 1, 3}, "lemma", false, 0, {}},
      {{1, 2, 1, 3}, "", false, 0, {}},
      {{1, 2, 1, 3}, "topic+en", false, 0, {}},
      {{7, 0, 7, 1}, "x", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.rangeForm ? " in range form" : "") << " at " << c.range.StartArticle()
                                    << ":" << c.range.StartOffset());
    // Starts with a leftover entry, so the cases that find nothing also show that the list is
    // emptied.
    std::vector<unicode::ustring> texts{u"old"};
    EXPECT_EQ(types.FindReferences(c.range, Wide(c.name), c.rangeForm, &texts), c.answer);
    EXPECT_EQ(Narrowed(texts), c.texts);
  }
  EXPECT_EQ(types.FindReferences({1, 13, 1, 14}, u"x", true, nullptr), 3u) << "without texts: the number found";

  std::vector<unicode::ustring> names;
  // Gives type names, not references. "nodef" is absent since its ranges end by offset 2, where
  // the asked range begins. "bible" appears once for each file that lists it, although the second
  // file's verse is in article 5.
  EXPECT_EQ(types.FindAllReferences({1, 2, 1, 3}, names), 5u);
  EXPECT_EQ(Narrowed(names), (std::vector<std::string>{"bible", "page", "strongs+g", "x", "bible"}));
}

TEST(StockDataTypes, WithoutAManagerEveryReferenceIsKept) {
  // With no manager the syntax of "x" reads as 0, so it is no hierarchy and no ancestor is
  // dropped. The place that gives one text in the test above gives three here.
  Resource resource([]() -> IQelDataTypeManager* { return nullptr; });
  std::vector<unicode::ustring> texts;
  EXPECT_EQ(resource.dataTypes.GetSyntax(u"x"), 0);
  EXPECT_EQ(resource.dataTypes.FindReferences({1, 13, 1, 14}, u"x", false, &texts), 3u);
  EXPECT_EQ(Narrowed(texts), (std::vector<std::string>{"x.1", "x.1.2", "x.1.2.3"}));
}

// The "metadata" element of a resource's metadata document listing the
// active data types, where resource files keep them.
XmlDom::XmlElement Metadata(const std::string& activeTypes) {
  std::string xml = "<qel-resource><metadata><active-data-types>";
  for (std::size_t start = 0; start < activeTypes.size();) {
    // After the last name find gives npos, which is capped to the length. For "page" end is 4 and
    // start becomes 5, past the size of 4, so the loop stops.
    const std::size_t end = std::min(activeTypes.find(' ', start), activeTypes.size());
    xml += "<active-data-type name=\"" + activeTypes.substr(start, end - start) + "\"/>";
    start = end + 1;
  }
  xml += "</active-data-types></metadata></qel-resource>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  return document.GetDocumentElement().FindChildElement(reinterpret_cast<const XmlDom::XChar*>("metadata"));
}

TEST(StockDataTypes, FindsTheActiveReference) {
  Resource resource;
  CStockDataTypes& types = resource.dataTypes;
  unicode::ustring text;
  // A call without metadata does not count as reading the active types, otherwise the cases below
  // would find none.
  EXPECT_FALSE(types.FindActiveReference({1, 2, 1, 3}, nullptr, text, 0)) << "nothing read yet";
  const XmlDom::XmlElement metadata = Metadata("biblio.title topic+en x");
  // The active types are tried in order and the first with a reference at the place wins: 3:0
  // gives "biblio.title", while 1:2 has none of that, nothing for "topic+en", and so falls to "x".
  // Flag 2 passes over "biblio." types and tries "page" first, though it is not in the active
  // list. Article 3 has no page, so there it goes on to "x".
  struct Case {
    CArticleOffsetRange range;
    std::uint32_t flags;
    const char* text;
  } const cases[] = {
      {{3, 0, 3, 5}, 0, "biblio.title.1"},
      {{3, 0, 3, 5}, 2, "x.3.2"},    // "biblio." skipped
      {{1, 2, 1, 3}, 0, "x.1"},
      {{1, 2, 1, 3}, 2, "page.5"},   // a page first
      {{1, 13, 1, 14}, 0, "x.1.2.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text);
    text = u"old";
    ASSERT_TRUE(types.FindActiveReference(c.range, &metadata, text, c.flags));
    EXPECT_EQ(Narrow(text), c.text);
  }
  EXPECT_FALSE(types.FindActiveReference({8, 0, 8, 1}, &metadata, text, 2));
  // Lists only "page", which has nothing in article 3. If this document were read, the call could
  // not find the title.
  const XmlDom::XmlElement other = Metadata("page");
  ASSERT_TRUE(types.FindActiveReference({3, 0, 3, 5}, &other, text, 0));
  EXPECT_EQ(Narrow(text), "biblio.title.1") << "the active types are read once";
}

TEST(StockDataTypes, ResolvesReferenceTexts) {
  Resource resource;
  CStockDataTypes& types = resource.dataTypes;
  // Confidence falls with the distance from a stored key: 100 for a listed key or the span below a
  // prefix, 80 for an approximate match, 60 for a neighbouring key, 40 for a resolver without a
  // confidence of its own. A result under the minimum is withheld entirely: "bible.1.1" answers 80
  // with minimum 0, but 0 and no entries with 90. The neighbour step needs a key on both sides, so
  // "page.7" between 5 and 9 succeeds and "page.20" does not.
  struct Case {
    const char* text;
    int minimum;
    int confidence;
    const char* entryText;  // null: no entry
    CArticleOffsetRange range;
  } const cases[] = {
      {"bible.", 0, 100, "bible.", {1, 0, 2, 15}},
      {"bible", 0, 100, "bible", {1, 0, 2, 15}},
      {"x.1.2", 0, 100, "x.1.2", {1, 10, 1, 20}},
      {"x.1.2", 100, 100, "x.1.2", {1, 10, 1, 20}},
      {"x.3", 0, 100, "x.3", {3, 0, 3, 20}},          // the span of its prefix
      {"strongs+h.5", 0, 100, "strongs+h.5", {1, 2, 1, 3}},
      {"bible.1.1", 0, 80, "1.1.1", {1, 0, 1, 10}},   // approximate: the stored key's text
      {"bible.1.1", 90, 0, nullptr, {}},
      {"page.5.1", 0, 80, "5", {1, 0, 1, 30}},
      {"bible.1.1.5", 0, 60, "bible.1.1.5", {1, 20, 1, 30}},  // a verse of the same chapter
      {"bible.1.1.5", 70, 0, nullptr, {}},
      {"bible.1.5", 0, 0, nullptr, {}},               // a chapter not indexed
      {"bible.3.1.1", 0, 0, nullptr, {}},             // no verse of that chapter
      {"page.7", 0, 60, "page.7", {1, 0, 1, 30}},     // the key before
      {"page.20", 0, 0, nullptr, {}},                 // no key after
      {"strongs+g.5.1", 0, 0, nullptr, {}},           // "exact": never 80
      {"strongs+g.7", 0, 0, nullptr, {}},             // nor 60
      {"weak.3", 0, 40, "weak.3", {9, 0, 9, 1}},
      {"lemma.1", 0, 0, nullptr, {}},
      {"", 0, 0, nullptr, {}},
      {"topic.Abraham", 0, 0, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' at least " << c.minimum);
    std::vector<CResolvedReference> entries;
    EXPECT_EQ(types.ResolveReferenceText(Wide(c.text), c.minimum, &entries), c.confidence);
    if (c.entryText == nullptr) {
      EXPECT_TRUE(entries.empty());
      continue;
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Narrow(entries[0].text), c.entryText);
    ASSERT_FALSE(entries[0].ranges.empty());
    // Compares only the first range. An entry may hold more, and these would not be noticed here.
    EXPECT_EQ(entries[0].ranges.front(), c.range);
  }
  // Without the prefix mode a hierarchical value not listed is approximate.
  ResUtil::CResolveQuery query;
  query.text = u"x.3";
  // The same text gave 100 and the span 3:0 to 3:20 in the table above. With mode 0 it is matched
  // to the first key below it, and the entry carries that key's stored text, without the "x." in
  // front.
  query.mode = 0;
  std::vector<CResolvedReference> entries;
  EXPECT_EQ(types.ResolveReference(query, &entries), 80);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(Narrow(entries[0].text), "3.2");

  // The result condenses the confidences above: 100 becomes 4, both 80 and 60 become 2, 40 becomes
  // 1, and nothing found stays 0.
  struct Test {
    const char* text;
    int result;
  } const tests[] = {{"x.1.2", 4}, {"bible.1.1", 2}, {"bible.1.1.5", 2}, {"weak.3", 1}, {"bible.1.5", 0}, {"", 0},
                     {"topic+en.x", 0}};
  for (const Test& t : tests) EXPECT_EQ(types.TestReference(Wide(t.text)), t.result) << t.text;
}

TEST(StockDataTypes, StepsToNeighbouringReferences) {
  Resource resource;
  CStockDataTypes& types = resource.dataTypes;
  // Operations 1 and 2 go to the first and last child, 3 and 4 to the previous and next sibling, 5
  // to the parent. Any answer is cut to the level asked for: after x.1 the next key outside it is
  // 2.1, which gives "x.2". Order is numeric, so the last child of x.1 is 1.12 and not 1.5. An
  // empty text means there is no such step, as with 6 or a type without a hierarchy.
  struct Case {
    const char* text;
    int operation;
    const char* answer;
  } const cases[] = {
      {"x.1.9", 4, "x.1.12"},   // x.1.10 missing, x.1.12 next
      {"x.1.12", 4, ""},        // the next key is x.2.1
      {"x.1.2", 4, "x.1.5"},
      {"x.1.5", 3, "x.1.2"},
      {"x.1.2", 3, ""},         // no earlier sibling under x.1
      {"x.1", 1, "x.1.2"},
      {"x.1", 2, "x.1.12"},
      {"x.1", 4, "x.2"},        // x.2 is no key, but x.2.1 lies under it
      {"x.1.2", 5, "x.1"},
      {"x.3.2", 5, "x.3"},      // under x.3, though x.3 itself is not listed
      {"x.1", 5, "x"},
      {"x+y.1.5", 4, "x.1.12"}, // through the listed type
      {"x+y.1", 5, "x"},
      {"x.1.2", 6, ""},
      {"page.5", 4, ""},        // not hierarchical
      {"topic.x", 4, ""},
      {"lemma.1", 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " step " << c.operation);
    EXPECT_EQ(Narrow(types.GetNewReference(Wide(c.text), c.operation)), c.answer);
  }
}

TEST(StockDataTypes, AResourceWithoutNavigationIndexesAnswersNothing) {
  // No index is added and no manager source given, so these calls must answer without either.
  CStockDataTypes types;
  std::vector<unicode::ustring> texts;
  std::vector<CResolvedReference> entries;
  unicode::ustring text;
  const XmlDom::XmlElement metadata = Metadata("x");
  EXPECT_EQ(types.GetDataTypes(texts), 0u);
  EXPECT_FALSE(types.HasDataType(u"x"));
  EXPECT_FALSE(types.IsHierarchical(u"x.1"));
  EXPECT_EQ(types.FindReferences({1, 0, 1, 1}, u"x", false, &texts), 0u);
  EXPECT_EQ(types.ResolveReferenceText(u"x.1", 0, &entries), 0);
  EXPECT_EQ(types.TestReference(u"x.1"), 0);
  EXPECT_EQ(types.GetNewReference(u"x.1", 4), unicode::ustring());
  EXPECT_FALSE(types.FindActiveReference({1, 0, 1, 1}, &metadata, text, 0));
  // A null index is accepted and adds nothing, so the count below stays at 0.
  types.AddNavigationIndex(nullptr);
  EXPECT_EQ(types.GetDataTypes(texts), 0u);
}

}  // namespace
}  // namespace vestamar::test
