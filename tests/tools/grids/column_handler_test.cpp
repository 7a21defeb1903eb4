/*
 * Checks how requested column names become grid columns and how the handlers behind them turn
 * search hits into rows. A test sets up a bench of fakes, describes hits by their elements and
 * places, and passes names and hits to Run, which configures the context and fills the grid. The
 * returned rows are compared with literal tables. Running with names but no hits sets up the
 * handlers alone, which the tests of flags, sorting and resource acceptance use before they call a
 * handler directly.
 */
#include "tools/grids/column_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_fakes.h"
#include "core/unicode/utf8.h"
#include "support/data_type_manager_double.h"
#include "tools/grids/column_handlers.h"

namespace {

using grid_fakes::ElementList;
using grid_fakes::FakeResource;
using grid_fakes::Rows;
using LibraryTools::HitInfo;

// A context wired to the fakes, a grid and one resource.
class HandlerBench {
 public:
  // The services hold the addresses of this bench's own members, so a bench must stay where it was
  // built; a copy would still point at the fakes of the first.
  HandlerBench() {
    LibraryTools::ColumnHandlerServices services;
    services.compare = &manager.compare;
    services.parseRender = &parseRender;
    services.librarian = &librarian;
    context.SetServices(services);
  }

  // The hit points into the bench and into the element list without owning either, so both must
  // live until Run has returned. Without a list, the element fields keep the defaults of HitInfo.
  HitInfo Hit(const ElementList* elements = nullptr) {
    HitInfo hit;
    hit.resourceId = u"RES1";
    hit.resource = &resource;
    hit.article = u"art";
    hit.hit = u"h1";
    hit.textRange = &range;
    if (elements != nullptr) {
      hit.elementCount = elements->Count();
      hit.elements = elements->Items();
    }
    return hit;
  }

  Rows Run(const std::vector<std::u16string>& names, const std::vector<HitInfo>& hits) {
    return grid_fakes::RunHits(context, grid, names, hits);
  }

  vestamar::test::DataTypeManagerDouble manager;
  grid_fakes::FakeParseRender parseRender;
  grid_fakes::FakeLibrarian librarian;
  FakeResource resource;
  grid_fakes::FakePosition range{0, 1};
  LibraryTools::ColumnHandlerContext context;
  QelUtil::DataGrid grid;
};

TEST(ColumnHandlerSetupTest, NamesGetTheirKindsFlagsAndDataTypes) {
  HandlerBench bench;
  // The second SearchHit and the name Unknown get no column object, yet they keep their positions,
  // so later columns do not move up.
  const std::vector<std::u16string> names = {u"ResourceID", u"SearchHit",     u"SearchHit",      u"Element:bible",
                                             u"TermID",     u"Unknown",       u"StrongsNumber",  u"TenseVoiceMood",
                                             u"Lemma",      u"Reference:bible", u"SurfaceWord", u"LemmaLanguage"};
  bench.Run(names, {});
  ASSERT_EQ(bench.grid.GetColumnCount(), names.size());
  using namespace LibraryTools;
  // A dynamic_cast also succeeds for a base class, so the order of these checks matters wherever
  // one column class derives from another.
  const auto kindOf = [&](std::size_t i) -> std::string {
    auto* column = bench.grid.GetColumn(i);
    if (column == nullptr) return "empty";
    if (dynamic_cast<SearchResultsGridReferenceColumn*>(column)) return "reference";
    if (dynamic_cast<SearchResultsGridStrongsNumberColumn*>(column)) return "strongs";
    if (dynamic_cast<SearchResultsGridSortedStringColumn*>(column)) return "sorted";
    if (dynamic_cast<SearchResultsGridHashedStringColumn*>(column)) return "hashed";
    if (dynamic_cast<SearchResultsGridStringColumn*>(column)) return "string";
    return "other";
  };
  const std::vector<std::string> expected = {"hashed", "string",    "empty",    "reference", "hashed", "empty",
                                             "strongs", "reference", "sorted", "reference", "sorted", "hashed"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(kindOf(i), expected[i]) << i;

  // The needs are single bits combined across the columns, here 1 to 64, which add up to 127.
  EXPECT_EQ(bench.context.GetNeeds(), 1u | 2u | 4u | 8u | 16u | 32u | 64u);
  // One shared bit is enough: 64 is set although 256 is not.
  EXPECT_TRUE(bench.context.NeedsAny(64 | 256));
  EXPECT_FALSE(bench.context.NeedsAny(256));
  const std::vector<unicode::ustring> types = bench.context.GetElementDataTypes();
  // The types come sorted and without repeats, not in column order. The Strong's column
  // contributes both the Greek and the Hebrew type, and bible appears once although two names
  // mention it.
  ASSERT_EQ(types.size(), 4u);
  EXPECT_EQ(types[0], unicode::ustring(u"bible"));
  EXPECT_EQ(types[1], unicode::ustring(u"strongs+g"));
  EXPECT_EQ(types[2], unicode::ustring(u"strongs+h"));
  EXPECT_EQ(types[3], unicode::ustring(u"tvm"));
  // Element, Lemma, Reference, Resource, SearchHit, StrongsNumber, TermID,
  // TextRange: registry order, SearchArticle left out.
  EXPECT_EQ(bench.context.GetHandlerCount(), 8u);
  EXPECT_NE(dynamic_cast<ElementColumnHandler*>(&bench.context.GetHandler(0)), nullptr);
  EXPECT_NE(dynamic_cast<TextRangeColumnHandler*>(&bench.context.GetHandler(7)), nullptr);

  // After a reset the context must hold nothing of the earlier names, so that it can be set up
  // anew.
  bench.context.Reset();
  EXPECT_EQ(bench.context.GetNameCount(), 0u);
  EXPECT_EQ(bench.context.GetNeeds(), 0u);
  EXPECT_FALSE(bench.context.HasElementDataTypes());
}

// The colon decides, not what follows it: "Element:" without a data type still gets a column,
// while "Elements" without a colon does not.
TEST(ColumnHandlerSetupTest, OnlyElementNamesWithAColonAreElementColumns) {
  const struct {
    const char16_t* name;
    bool claimed;
  } cases[] = {
      {u"Element:bible", true}, {u"Elements:bible;strongs+h", true}, {u"Element:", true},
      {u"Elementx:bible", false}, {u"Elements", false}, {u"Element", false}, {u"Elementsbible", false},
  };
  for (const auto& test : cases) {
    HandlerBench bench;
    bench.Run({test.name}, {});
    EXPECT_EQ(bench.grid.GetColumn(0) != nullptr, test.claimed) << unicode::Utf8(test.name);
  }
}

// Each column collects the elements of its data types in hit order, and the rows are all
// combinations. With 2 Bible elements and 3 others, row r takes Bible element r % 2 and other
// element r / 2, so row 3 holds bible.2 and wn.3. A column without a match counts as one empty
// value, so the hit keeps its row.
TEST(ElementColumnHandlerTest, ValuesAndRows) {
  const struct {
    const char* name;
    std::vector<std::u16string> names;
    std::vector<std::u16string> elements;
    Rows expected;
  } cases[] = {
      {"two Bible elements", {u"Element:bible"}, {u"bible.1.1", u"strongs+h.7", u"bible.1.2"},
       {{u"bible.1.1"}, {u"bible.1.2"}}},
      {"none", {u"Element:bible"}, {u"strongs+h.7", u""}, {{u""}}},
      {"two by three, the first fastest",
       {u"Element:bible", u"Elements:tvm;wn"},
       {u"bible.1", u"tvm.a", u"bible.2", u"wn.3", u"tvm.b"},
       {{u"bible.1", u"tvm.a"}, {u"bible.2", u"tvm.a"}, {u"bible.1", u"wn.3"}, {u"bible.2", u"wn.3"},
        {u"bible.1", u"tvm.b"}, {u"bible.2", u"tvm.b"}}},
      {"a prefix is not a data type", {u"Element:bib"}, {u"bible.1"}, {{u""}}},
  };
  for (const auto& test : cases) {
    HandlerBench bench;
    ElementList elements;
    for (const auto& text : test.elements) elements.Add(text);
    EXPECT_EQ(bench.Run(test.names, {bench.Hit(&elements)}), test.expected) << test.name;
  }
}

// Two term ids make two rows, and the other columns repeat their value in both. The second
// SearchHit column has no data and shows a dash.
TEST(SimpleColumnHandlersTest, OneValuePerHit) {
  HandlerBench bench;
  // SurfaceWord drops the quotation marks and the comma and turns the grave accent into an acute,
  // while Surface keeps the text as it is.
  bench.resource.plainText = "\xC2\xAB\xCE\xBB\xE1\xBD\xB0\xC2\xBB,";  // «λὰ»,
  // The plain Reference column must pick bible, which is marked as default, although page is
  // listed first.
  bench.resource.SetMetadata(
      "<active-data-types><active-data-type name='page'/><active-data-type name='bible' default='yes'/>"
      "</active-data-types>");
  bench.resource.references = {{u"bible", u"bible.1.2"}, {u"page", u"page.7"}};
  HitInfo hit = bench.Hit();
  // TermIDs shows this text with its spaces, while TermID splits it into 12 and 7.
  hit.termIds = u"  12   7  ";
  const Rows rows = bench.Run({u"ResourceID", u"SearchArticle", u"SearchArticlePosition", u"SearchHit", u"SearchHit",
                               u"SearchHitPosition", u"TermIDs", u"TermID", u"TextRange", u"Surface", u"SurfaceWord",
                               u"Reference", u"Reference:page", u"Reference:none"},
                              {hit});
  const Rows expected = {
      {u"RES1", u"art", u"art|", u"h1", u"-", u"art|h1", u"  12   7  ", u"12", u"saved:0", u"\u00AB\u03BB\u1F70\u00BB,", u"\u03BB\u03AC",
       u"bible.1.2", u"page.7", u""},
      {u"RES1", u"art", u"art|", u"h1", u"-", u"art|h1", u"  12   7  ", u"7", u"saved:0", u"\u00AB\u03BB\u1F70\u00BB,", u"\u03BB\u03AC",
       u"bible.1.2", u"page.7", u""},
  };
  EXPECT_EQ(rows, expected);
}

// Drives the handler by hand instead of through Run, to reach the physical rows and the display
// cells separately.
TEST(SimpleColumnHandlersTest, ResourceTitlesSortBySortTitle) {
  HandlerBench bench;
  bench.librarian.titles = {{u"A", {u"The Zebra Book", u"zebra"}}, {u"B", {u"An Apple Book", u"apple"}},
                            {u"C", {u"Another Apple", u"apple"}}};
  const char16_t* ids[] = {u"A", u"B", u"C"};
  bench.Run({u"ResourceTitle", u"ResourceID"}, {});
  // One handler serves both the title and the id column, so a single call fills both cells of a
  // row.
  auto& handler = bench.context.GetHandler(0);
  std::vector<QelUtil::DataGridCell> row(2);
  for (const char16_t* id : ids) {
    HitInfo hit = bench.Hit();
    hit.resourceId = id;
    // Must come before FillRow, because the title and id belong to the resource and not to the
    // single hit.
    handler.BeginResource(hit);
    handler.FillRow(0, row.data());
    bench.grid.AddRow(row.data());
  }
  std::vector<std::u16string> titles;
  for (std::size_t r = 0; r < 3; ++r) {
    // The handler allocates the display texts and the caller frees them with delete[].
    char16_t* cells[2] = {nullptr, nullptr};
    handler.FillDisplayCells(bench.grid, r, cells);
    titles.emplace_back(cells[0]);
    EXPECT_EQ(std::u16string(cells[1]), std::u16string(ids[r]));
    delete[] cells[0];
    delete[] cells[1];
  }
  // C's sort title equals B's: it shares B's cell and display text.
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"The Zebra Book", u"An Apple Book", u"An Apple Book"}));
  const QelUtil::DataGridSortKey key{0, false};
  bench.grid.SortRows(1, &key);
  // Sorting changes the order in which rows are shown, not their physical places. The two rows
  // under "apple" come first in the order they were added, and the Zebra row, physical row 0, ends
  // up last.
  EXPECT_EQ(bench.grid.GetPhysicalRow(0), 1u);
  EXPECT_EQ(bench.grid.GetPhysicalRow(2), 0u);
}

// Leading, trailing and repeated spaces produce no empty pieces, and a text of spaces alone gives
// no piece at all.
TEST(SimpleColumnHandlersTest, TermIdsSplitAtRunsOfSpaces) {
  const struct {
    const char16_t* token;
    std::vector<std::u16string> ids;
  } cases[] = {
      {u"  12   7  ", {u"12", u"7"}}, {u"5", {u"5"}}, {u"", {}}, {u"   ", {}}, {u"a b", {u"a", u"b"}},
  };
  for (const auto& test : cases) {
    std::vector<std::u16string> ids;
    for (auto piece : LibraryTools::SplitTermIds(test.token)) ids.emplace_back(piece);
    EXPECT_EQ(ids, test.ids) << unicode::Utf8(test.token);

    HandlerBench bench;
    HitInfo hit = bench.Hit();
    hit.termIds = test.token;
    const Rows rows = bench.Run({u"TermID"}, {hit});
    // A hit without a term id still fills one row, so it does not vanish from the grid.
    EXPECT_EQ(rows.size(), std::max<std::size_t>(1, test.ids.size()));
  }
}

// No type is marked as default here, so the first active one is used. Without metadata there is no
// type to fall back on and the value is empty.
TEST(SimpleColumnHandlersTest, ADefaultDataTypeFallsBackToTheFirstActiveOne) {
  HandlerBench bench;
  bench.resource.SetMetadata("<active-data-types><active-data-type name='page'/></active-data-types>");
  bench.resource.references = {{u"page", u"page.7"}};
  EXPECT_EQ(bench.Run({u"Reference"}, {bench.Hit()}), (Rows{{u"page.7"}}));

  HandlerBench without;  // no metadata: no data type, an empty value
  EXPECT_EQ(without.Run({u"Reference"}, {without.Hit()}), (Rows{{u""}}));
}

TEST(StrongsNumberColumnHandlerTest, WordsByPlace) {
  const struct {
    const char* name;
    std::vector<std::pair<std::u16string, int>> elements;
    Rows expected;
  } cases[] = {
      {"Hebrew then Greek at one place", {{u"strongs+h.1", 0}, {u"strongs+g.2", 0}},
       {{u"strongs+h.1", u""}, {u"strongs+g.2", u""}}},
      {"moods of one word", {{u"strongs+h.1", 0}, {u"tvm.a", 0}, {u"tvm.b", 0}, {u"strongs+g.5", 1}},
       {{u"strongs+h.1", u"tvm.a"}, {u"strongs+h.1", u"tvm.b"}, {u"strongs+g.5", u""}}},
      {"a new place ends the word", {{u"strongs+g.3", 0}, {u"tvm.c", 1}, {u"strongs+g.4", 1}},
       {{u"strongs+g.3", u""}, {u"strongs+g.4", u"tvm.c"}}},
      {"not Strong's numbers", {{u"strongs+x.1", 0}, {u"strongs+g", 0}, {u"bible.1", 0}}, {{u"", u""}}},
      {"nothing", {}, {{u"", u""}}},
  };
  for (const auto& test : cases) {
    HandlerBench bench;
    ElementList elements;
    for (const auto& [text, place] : test.elements) elements.Add(text, place);
    EXPECT_EQ(bench.Run({u"StrongsNumber", u"TenseVoiceMood"}, {bench.Hit(&elements)}), test.expected) << test.name;
  }
}

// The word of the lemma fixture: a Hebrew lemma with its transliteration,
// gloss, two morphology codes, word number and homograph, then a second
// lemma with nothing else.
ElementList LemmaElements() {
  // The third argument lists an element's fields, separated by spaces. The element marked "root"
  // is neither lemma nor gloss, so its text must not show up in a row. The second lemma has no
  // language in its data type, which leaves LemmaLanguage empty.
  ElementList elements;
  elements.Add(u"text+he.ab", 0, u"lemma zeta alpha")
      .Add(u"text+x-tl.abba", 0)
      .Add(u"text+en.father", 0, u"gloss")
      .Add(u"text+he.root", 0, u"root")
      .Add(u"morph+x.N1", 0)
      .Add(u"morph+x.N2", 0)
      .Add(u"wn.1", 0)
      .Add(u"hg.a", 0)
      .Add(u"text.cd", 1, u"lemma");
  return elements;
}

// The first word gives one row for each of its two morphology codes and repeats its other values;
// the second word has no code and gives one row.
TEST(LemmaColumnHandlerTest, WordsAndOnePassPerMorphologyCode) {
  HandlerBench bench;
  bench.parseRender.morphXml[u"morph+x.N1"] =
      "<morph data-type='morph+x'><field name='case'><value name='nominative'/></field></morph>";
  // This code has a field but not the one asked for, so MorphPart:case is empty in the second row.
  bench.parseRender.morphXml[u"morph+x.N2"] = "<morph data-type='morph+x'><field name='number'/></morph>";
  const ElementList elements = LemmaElements();
  const Rows rows = bench.Run({u"Lemma", u"LemmaLanguage", u"Transliteration", u"Gloss", u"Morph", u"WordNumber",
                               u"HomographDistinctor", u"MorphPart:case", u"LemmaFields:alpha;beta;zeta",
                               u"LemmaFields:zeta;alpha"},
                              {bench.Hit(&elements)});
  // LemmaFields follows the order of the column name, not that of the element, and leaves out
  // absent fields: "alpha;beta;zeta" shows "alpha zeta", and "zeta;alpha" shows "zeta alpha".
  const Rows expected = {
      {u"ab", u"he", u"abba", u"father", u"morph+x.N1", u"wn.1", u"hg.a", u"morph-field.morph+x.nominative",
       u"alpha zeta", u"zeta alpha"},
      {u"ab", u"he", u"abba", u"father", u"morph+x.N2", u"wn.1", u"hg.a", u"", u"alpha zeta", u"zeta alpha"},
      {u"cd", u"", u"", u"", u"", u"", u"", u"", u"", u""},
  };
  EXPECT_EQ(rows, expected);
  // The XML is fetched once for each distinct code, however many columns use it.
  EXPECT_EQ(bench.parseRender.xmlCalls, 2);
}

// The two codes of the first word split it into rows only when a morphology column asks for them,
// and without such a column their XML is not fetched.
TEST(LemmaColumnHandlerTest, WithoutMorphologyColumnsOnePassPerWord) {
  HandlerBench bench;
  const ElementList elements = LemmaElements();
  EXPECT_EQ(bench.Run({u"Lemma", u"Gloss"}, {bench.Hit(&elements)}),
            (Rows{{u"ab", u"father"}, {u"cd", u""}}));
  EXPECT_EQ(bench.parseRender.xmlCalls, 0);

  HandlerBench empty;  // no lemma at all: one empty row
  ElementList none;
  // A code and a gloss without a lemma at their place do not make a word, so even the Morph column
  // stays empty.
  none.Add(u"morph+x.N1", 0).Add(u"text+en.father", 0, u"gloss");
  EXPECT_EQ(empty.Run({u"Lemma", u"Morph"}, {empty.Hit(&none)}), (Rows{{u"", u""}}));
}

// Each name is tried against metadata that must be accepted and metadata that must be refused. For
// a list of types one match is enough, as in "Elements:nothing;bible", and Transliteration is
// satisfied by either its field or its linked data type.
TEST(ColumnHandlerAcceptsTest, MetadataPathsPerColumn) {
  // The type with an apostrophe checks that a quote in a column name does not break the metadata
  // lookup.
  const std::string linked = "<linked-data-types><linked-data-type name='bible'/><linked-data-type name='strongs+h'/>"
                             "<linked-data-type name='tvm'/><linked-data-type name='morph+x'/>"
                             "<linked-data-type name='wn'/><linked-data-type name='hg'/>"
                             "<linked-data-type name='text+x-tl'/><linked-data-type name='it&apos;s'/>"
                             "</linked-data-types>";
  const std::string fields = "<fields><field name='lemma'/><field name='tl-lemma'/></fields>";
  // Reference columns look at this list and not at the linked types: the linked list also names
  // bible, yet it must be refused.
  const std::string types = "<data-types><data-type name='bible'/></data-types>";
  const struct {
    const char16_t* name;
    std::string with;
    std::string without;
  } cases[] = {
      {u"Element:bible", linked, fields},
      {u"Elements:nothing;bible", linked, fields},
      {u"Element:it's", linked, fields},
      {u"Lemma", fields, linked},
      {u"LemmaLanguage", fields, linked},
      {u"LemmaFields:x", fields, linked},
      {u"Transliteration", fields, types},
      {u"Transliteration", "<linked-data-types><linked-data-type name='text+x-tl'/></linked-data-types>", types},
      {u"Morph", linked, fields},
      {u"MorphPart:case", linked, fields},
      {u"WordNumber", linked, fields},
      {u"HomographDistinctor", linked, fields},
      {u"Reference:bible", types, linked},
      {u"StrongsNumber", linked, fields},
      {u"TenseVoiceMood", linked, fields},
  };
  for (const auto& test : cases) {
    const std::string label = unicode::Utf8(test.name);
    for (const auto& [metadata, accepted] : {std::pair{test.with, true}, std::pair{test.without, false}}) {
      // A new bench for each document, so that no answer can carry over from the metadata tried
      // before.
      HandlerBench bench;
      bench.Run({test.name}, {});
      // Makes sure that handler 0, asked below, is the one this name brought in.
      ASSERT_EQ(bench.context.GetHandlerCount(), 1u) << label;
      bench.resource.SetMetadata(metadata);
      EXPECT_EQ(bench.context.GetHandler(0).AcceptsResource(&bench.resource), accepted) << label << " " << metadata;
    }
    HandlerBench bare;
    bare.Run({test.name}, {});
    EXPECT_FALSE(bare.context.GetHandler(0).AcceptsResource(&bare.resource)) << label << " without metadata";
    // A null resource is refused like one without metadata, so callers need not check for it
    // first.
    EXPECT_FALSE(bare.context.GetHandler(0).AcceptsResource(nullptr)) << label;
  }
}

TEST(ColumnHandlerAcceptsTest, AFailingMetadataReadReachesTheCaller) {
  HandlerBench bench;
  bench.Run({u"Element:bible"}, {});
  // Set after Run, so the setup succeeds and only the read made by AcceptsResource fails.
  bench.resource.failMetadata = true;
  // The error leaves as a thrown long and is not turned into a refusal, so a caller can tell a
  // failed read from a resource that does not fit.
  EXPECT_THROW(bench.context.GetHandler(0).AcceptsResource(&bench.resource), long);
}

}  // namespace
