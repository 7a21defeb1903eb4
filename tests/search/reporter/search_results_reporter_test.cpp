// The results reporter over hand-filled results of two resources: the forms
// of a request, windows, titles, references, hits, terms, and the array
// answers of the search object.
#include "search/reporter/search_results_reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "datatypes/bible/bible_parse_render.h"
#include "resource/driver/kardo_resource_driver.h"
#include "search/reporter/driver_results_context.h"
#include "results_reporter_fixture.h"

namespace {

using KardoRes::CKardoSearchResultsReporter;
using reporter_test::FillDocument;

// Fills request templates and value arrays from the fixture's two resources and compares the
// outcome as text. Most tests go through Fill or RunCases, which make a new reporter, bind the
// context double and hand the markup to FillDocument; tests that need another result set, context
// or array method build the reporter themselves. Three forms recur: a named resource, an empty
// resource attribute that makes a copy per resource, and no resource attribute, which merges all
// of them. Results, term lists and context belong to the test and are lent to the reporter by
// pointer.
constexpr char kDriver[] = "KardoRes.KardoResourceDriver";

// A request and the exact text it must turn into, attribute order included, since the comparison
// is by string.
struct FormCase {
  const char* name;
  std::string request;
  std::string filled;
};

class ReporterTest : public ::testing::Test {
 protected:
  // Gives the numbers used throughout: res.alpha has 3 results with 2 + 1 + 5 = 8 hits, res.beta 2
  // results with 2 hits, together 5 and 10. The term lists hold 4 terms and 1.
  ReporterTest() {
    reporter_test::FillTwoResources(results);
    reporter_test::FillTwoTermLists(terms);
  }

  // Fills through a reporter made for the call, as the search object does.
  reporter_test::Filled Fill(const std::string& request, bool termListMode = false) {
    CKardoSearchResultsReporter reporter(&results, &terms, termListMode);
    // Titles and references need the context for the parse-render service and the opened resource,
    // so it is bound before filling.
    reporter.Bind(&context);
    return FillDocument(reporter, request);
  }

  void RunCases(const std::vector<FormCase>& cases, bool termListMode = false) {
    for (const FormCase& c : cases) {
      // A new reporter per case keeps a service or resource cached in one case out of the next.
      // The context is shared, though, so what it records adds up over the cases.
      const reporter_test::Filled filled = Fill(c.request, termListMode);
      EXPECT_EQ(filled.answer, S_OK) << c.name;
      EXPECT_EQ(filled.xml, c.filled) << c.name;
    }
  }

  KardoRes::SearchResults results;
  KardoRes::TermListResults terms;
  // Its language is empty unless a test sets one, and it opens res.alpha alone; for other
  // identifiers it answers null.
  reporter_test::ContextDouble context;
};

TEST_F(ReporterTest, ResultsForms) {
  // In the merged form a result template is filled if it names this driver. The one without a
  // driver attribute, appended in the last case, stays behind untouched.
  const std::string merged = std::string("<result driver=\"") + kDriver + "\" index=\"\" driver-index=\"\" resource=\"\"/>";
  // In the merged case the request arrives with count 7 and total-count 1, so the five results
  // make 12 and 6, while the empty hit-count starts from nothing and becomes 10. With a named
  // resource the empty counts are simply set. An unknown identifier leaves even the templates in
  // place, unlike a search without results.
  RunCases({
      {"another driver's request stays as it is", "<results driver=\"Other.Driver\" count=\"\"/>",
       "<results driver=\"Other.Driver\" count=\"\"/>"},
      {"a prefix of the driver's ProgID is ours", "<results driver=\"KardoRes\" resource=\"res.beta\" count=\"\"/>",
       "<results driver=\"KardoRes\" resource=\"res.beta\" count=\"2\"/>"},
      {"one resource by identifier",
       "<results resource=\"res.beta\" count=\"\" hit-count=\"\" total-count=\"\" total-count-exact=\"\">"
       "<result index=\"\" article=\"\"/></results>",
       "<results resource=\"res.beta\" count=\"2\" hit-count=\"2\" total-count=\"2\" total-count-exact=\"yes\">"
       "<result index=\"0\" article=\"HVR-AOL:5.0.0\"/><result index=\"1\" article=\"HVR-AOL:6.3.0\"/></results>"},
      {"an unknown identifier fills nothing", "<results resource=\"res.none\" count=\"\"><result index=\"\"/></results>",
       "<results resource=\"res.none\" count=\"\"><result index=\"\"/></results>"},
      {"an empty identifier gives one copy per resource", "<results resource=\"\" count=\"\"/>",
       "<results resource=\"res.alpha\" count=\"3\"/><results resource=\"res.beta\" count=\"2\"/>"},
      {"merged: counts add to what the request carries, results numbered over all resources",
       "<results count=\"7\" hit-count=\"\" total-count=\"1\" total-count-exact=\"\">" + merged +
           "<result index=\"\"/></results>",
       std::string("<results count=\"12\" hit-count=\"10\" total-count=\"6\" total-count-exact=\"yes\">") +
           "<result driver=\"" + kDriver + "\" index=\"0\" driver-index=\"0\" resource=\"res.alpha\"/>" +
           "<result driver=\"" + kDriver + "\" index=\"1\" driver-index=\"1\" resource=\"res.alpha\"/>" +
           "<result driver=\"" + kDriver + "\" index=\"2\" driver-index=\"2\" resource=\"res.alpha\"/>" +
           "<result driver=\"" + kDriver + "\" index=\"3\" driver-index=\"3\" resource=\"res.beta\"/>" +
           "<result driver=\"" + kDriver + "\" index=\"4\" driver-index=\"4\" resource=\"res.beta\"/>" +
           "<result index=\"\"/></results>"},
  });
}

TEST_F(ReporterTest, MergedTemplatesGoWhenTheSearchFoundNothing) {
  KardoRes::SearchResults none;
  KardoRes::TermListResults noTerms;
  CKardoSearchResultsReporter reporter(&none, &noTerms, false);
  // The template has to be removed although no copy replaces it, or an unfilled result would
  // remain in the answer. The count still goes through the addition: 3 + 0 stays "3", and the
  // empty count of the terms request becomes "0".
  EXPECT_EQ(FillDocument(reporter, std::string("<results count=\"3\"><result driver=\"") + kDriver +
                                       "\" index=\"\"/></results>")
                .xml,
            "<results count=\"3\"/>");
  CKardoSearchResultsReporter termReporter(&none, &noTerms, true);
  EXPECT_EQ(FillDocument(termReporter, "<terms count=\"\"><term index=\"\"/></terms>").xml, "<terms count=\"0\"/>");
}

TEST_F(ReporterTest, TwoDriversFillingOneDocumentAddUp) {
  // The document is parsed here and not by FillDocument, which would start from fresh text each
  // time and lose the first pass's counts.
  std::string text = "<qel-search-results><results count=\"\" hit-count=\"\"/></qel-search-results>";
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
  XmlDom::XmlElement root = document.GetDocumentElement();
  // Each pass has its own reporter, so the sum can come just from the attributes: empty to 5 and
  // 10, then to 10 and 20.
  for (int pass = 0; pass < 2; ++pass) {
    CKardoSearchResultsReporter reporter(&results, &terms, false);
    ASSERT_EQ(reporter.FillRequest(XmlDom::XmlElement(root.GetFirstChild())), S_OK);
  }
  EXPECT_STREQ(root.GetXml().chars(),
               "<qel-search-results><results count=\"10\" hit-count=\"20\"/></qel-search-results>");
}

TEST_F(ReporterTest, Windows) {
  // Joins the pieces of an expected text; it adds nothing between them.
  const auto articles = [](std::initializer_list<const char*> list) {
    std::string out;
    for (const char* a : list) out += a;
    return out;
  };
  // Windows are zero-based with both ends included. "2-4" is cut to the last result, 2; "2-1"
  // becomes 2 to 2; "-1" has no start and is treated as no window at all, so all three results
  // come. A score range drops results without renumbering the others, hence index 0 and 2. In the
  // last case driver-index chooses places 2 and 3 of the merged order, alpha's third and beta's
  // first, while index merely counts on from 7.
  RunCases({
      {"rank orders by score", "<results resource=\"res.alpha\"><result rank=\"0-1\" score=\"\" article=\"\"/></results>",
       articles({"<results resource=\"res.alpha\">", "<result rank=\"0\" score=\"95\" article=\"HVR-AOL:3.10.0\"/>",
                 "<result rank=\"1\" score=\"80\" article=\"HVR-AOL:1.0.0\"/>", "</results>"})},
      {"rank wins over index", "<results resource=\"res.alpha\"><result rank=\"2\" index=\"0\" article=\"\"/></results>",
       "<results resource=\"res.alpha\"><result rank=\"2\" index=\"0\" article=\"HVR-AOL:2.0.0\"/></results>"},
      {"rank without scores keeps place order",
       "<results resource=\"res.beta\"><result rank=\"0\" score=\"\" article=\"\"/></results>",
       "<results resource=\"res.beta\"><result rank=\"0\" article=\"HVR-AOL:5.0.0\"/></results>"},
      {"A", "<results resource=\"res.alpha\"><result index=\"1\"/></results>",
       "<results resource=\"res.alpha\"><result index=\"1\"/></results>"},
      {"A-", "<results resource=\"res.alpha\"><result index=\"1-\"/></results>",
       "<results resource=\"res.alpha\"><result index=\"1\"/><result index=\"2\"/></results>"},
      {"-B keeps the defaults", "<results resource=\"res.alpha\"><result index=\"-1\"/></results>",
       "<results resource=\"res.alpha\"><result index=\"0\"/><result index=\"1\"/><result index=\"2\"/></results>"},
      {"B-A raises the end to the start", "<results resource=\"res.alpha\"><result index=\"2-1\"/></results>",
       "<results resource=\"res.alpha\"><result index=\"2\"/></results>"},
      {"2-4 of three results", "<results resource=\"res.alpha\"><result index=\"2-4\"/></results>",
       "<results resource=\"res.alpha\"><result index=\"2\"/></results>"},
      {"a start past 32 bits finds nothing", "<results resource=\"res.alpha\"><result index=\"99999999999\"/></results>",
       "<results resource=\"res.alpha\"/>"},
      {"an end past 32 bits is held at the last",
       "<results resource=\"res.alpha\"><result index=\"1-99999999999999999999\"/></results>",
       "<results resource=\"res.alpha\"><result index=\"1\"/><result index=\"2\"/></results>"},
      {"a score range keeps the results within it",
       "<results resource=\"res.alpha\"><result index=\"\" score=\"50-100\"/></results>",
       "<results resource=\"res.alpha\"><result index=\"0\" score=\"80\"/><result index=\"2\" score=\"95\"/></results>"},
      {"a resource without scores loses the score",
       "<results resource=\"res.beta\"><result index=\"0\" score=\"50-100\"/></results>",
       "<results resource=\"res.beta\"><result index=\"0\"/></results>"},
      {"driver-index picks over both resources, index runs from its start",
       std::string("<results><result driver=\"") + kDriver + "\" index=\"7\" driver-index=\"2-3\" article=\"\"/></results>",
       std::string("<results><result driver=\"") + kDriver +
           "\" index=\"7\" driver-index=\"2\" article=\"HVR-AOL:3.10.0\"/><result driver=\"" + kDriver +
           "\" index=\"8\" driver-index=\"3\" article=\"HVR-AOL:5.0.0\"/></results>"},
  });
}

TEST_F(ReporterTest, Hits) {
  // A position reads article.offset.length. Terms 2 and 3 were added at the same place of article
  // 1, so they form one hit with the term ids "2 3" and hit-count is 2, not 3. A window that
  // starts past the last hit removes the template and leaves an empty hits element.
  RunCases({
      {"all hits with their places and term ids",
       "<results resource=\"res.alpha\"><result index=\"0\"><hits hit-count=\"\"><hit index=\"\" pos=\"\" term-id=\"\"/>"
       "</hits></result></results>",
       "<results resource=\"res.alpha\"><result index=\"0\"><hits hit-count=\"2\">"
       "<hit index=\"0\" pos=\"HVR-AOL:1.5.3\" term-id=\"1\"/><hit index=\"1\" pos=\"HVR-AOL:1.9.2\" term-id=\"2 3\"/>"
       "</hits></result></results>"},
      {"1-1 is the second hit", "<results resource=\"res.alpha\"><result index=\"0\"><hits><hit index=\"1-1\" pos=\"\"/>"
       "</hits></result></results>",
       "<results resource=\"res.alpha\"><result index=\"0\"><hits><hit index=\"1\" pos=\"HVR-AOL:1.9.2\"/></hits>"
       "</result></results>"},
      {"a window past the hits writes none",
       "<results resource=\"res.alpha\"><result index=\"1\"><hits><hit index=\"4\"/></hits></result></results>",
       "<results resource=\"res.alpha\"><result index=\"1\"><hits/></result></results>"},
  });
}

TEST_F(ReporterTest, Titles) {
  // With no markup set, Render answers E_FAIL, which forces the fallback to the reference's own
  // text.
  reporter_test::RenderDouble failing;
  context.parseRender = &failing;
  // The sources are tried in order: the stored title, then the heading of the article index.
  // Result 2 of alpha lies in article 3, which the outline maps to "Psalms". For res.beta the
  // context opens nothing, so the title ends up empty; the old content goes in that case too.
  RunCases({
      {"stored text escaped in a span with its language",
       "<results resource=\"res.alpha\"><result index=\"0\"><title>old</title></result></results>",
       "<results resource=\"res.alpha\"><result index=\"0\"><title xml:lang=\"en\"><span>Grace &amp; truth</span>"
       "</title></result></results>"},
      {"an encoded reference the service cannot render is written as text",
       "<results resource=\"res.alpha\"><result index=\"1\"><title/></result></results>",
       "<results resource=\"res.alpha\"><result index=\"1\"><title><span>bible.1.1.1</span></title></result></results>"},
      {"no stored title: the heading at the first hit",
       "<results resource=\"res.alpha\"><result index=\"2\"><title/></result></results>",
       "<results resource=\"res.alpha\"><result index=\"2\"><title xml:lang=\"en\"><span>Psalms</span></title>"
       "</result></results>"},
      {"no stored title and no resource: an empty title",
       "<results resource=\"res.beta\"><result index=\"1\"><title>old</title></result></results>",
       "<results resource=\"res.beta\"><result index=\"1\"><title/></result></results>"},
  });
  // One call for all four cases: of the titles, the one stored with the leading U+0001 goes to the
  // service, and without that mark. The context's language is empty, so "en" is passed.
  EXPECT_EQ(failing.renders, std::vector<std::u16string>{u"bible.1.1.1|en|long"});
}

// Stored titles of every shape come out as an XML parser reads their
// escaped span, whether or not the reporter needs the parser for them.
TEST_F(ReporterTest, StoredTitlesReadAsTheirEscapedSpanParses) {
  struct Case {
    const char* name;
    std::u16string title;
    // What remains after escaping and parsing. Ampersands are escaped even where they begin an
    // entity, so "AT&amp;T" becomes "AT&amp;amp;T"; quotes stay as they are in element text. The
    // pair of carriage return and line break becomes a single line break, as XML line-end handling
    // requires.
    const char* written;
  };
  const std::vector<Case> cases = {
      {"plain", u"John 3:16", "<span>John 3:16</span>"},
      {"each escaped character", u"A < B > C & \"D\" 'E'", "<span>A &lt; B &gt; C &amp; \"D\" 'E'</span>"},
      {"an entity's text stays text", u"AT&amp;T &#65;", "<span>AT&amp;amp;T &amp;#65;</span>"},
      {"blanks around the words stay", u"  two  words\t", "<span>  two  words\t</span>"},
      {"a line break", u"one\ntwo", "<span>one\ntwo</span>"},
      {"a carriage return and line break", u"one\r\ntwo", "<span>one\ntwo</span>"},
      {"blanks only", u"   ", "<span>   </span>"},
      {"not Latin", u"\u1F10\u03BD \u05D0\u05B8", "<span>\xE1\xBC\x90\xCE\xBD \xD7\x90\xD6\xB8</span>"},
  };
  for (const Case& c : cases) {
    // Every row gets a result set of its own with a single resource. The context double does not
    // open res.gamma, so the title can come from nothing but the stored text.
    KardoRes::SearchResults gammaResults;
    auto gamma = std::make_unique<KardoRes::ResourceResults>(u"res.gamma");
    reporter_test::AddResult(*gamma, 1, 0, 10, c.title, u"en", {{1, 2, 3, {1}}});
    gamma->Finish();
    gammaResults.Add(std::move(gamma));
    CKardoSearchResultsReporter reporter(&gammaResults, &terms, false);
    reporter.Bind(&context);
    const reporter_test::Filled filled =
        FillDocument(reporter, "<results resource=\"res.gamma\"><result index=\"0\"><title/></result></results>");
    EXPECT_EQ(filled.xml, std::string("<results resource=\"res.gamma\"><result index=\"0\"><title xml:lang=\"en\">") +
                              c.written + "</title></result></results>")
        << c.name;
  }
}

TEST_F(ReporterTest, EncodedReferenceTitleThroughTheBibleService) {
  DataTypeBibleImpl::CQelDataTypeBibleParseRender bible;
  context.parseRender = &bible;
  // The language decides both the xml:lang value and the form of the reference: German gives "1,1"
  // where English gives "1:1". What the service renders goes into the title as markup, without the
  // span that stored text gets.
  context.language = u"de";
  const reporter_test::Filled filled =
      Fill("<results resource=\"res.alpha\"><result index=\"1\"><title/></result></results>");
  EXPECT_EQ(filled.xml,
            "<results resource=\"res.alpha\"><result index=\"1\"><title xml:lang=\"de\">Genesis 1,1</title>"
            "</result></results>");
}

// A service provider whose data type manager is the Bible parse-render
// component itself, as the driver's provider hands out the library's.
class BibleManagerProvider final : public Component<BibleManagerProvider, IQelDataTypeManagerProvider> {
 public:
  // Passes the request straight to the bible member, so the component itself decides which
  // interfaces it answers for.
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override { return bible.QueryInterface(iid, out); }
  DataTypeBibleImpl::CQelDataTypeBibleParseRender bible;
};

// Bound to a real driver, which has no language of its own: the encoded
// title renders in English through the Bible service the driver reaches.
TEST_F(ReporterTest, EncodedReferenceTitleThroughARealDriverIsEnglish) {
  KardoRes::CKardoResourceDriver driver;
  BibleManagerProvider provider;
  // The driver reaches the Bible service through this provider. Without a rendering the title
  // would be the plain span with bible.1.1.1, as in the Titles test.
  driver.SetServiceProvider(&provider);
  KardoRes::DriverResultsContext bound(&driver);
  // Pins down the precondition of the test: "en" in the result must come from the reporter's
  // default and not from the driver.
  EXPECT_TRUE(bound.GetDriverLanguage().empty());
  CKardoSearchResultsReporter reporter(&results, &terms, false);
  reporter.Bind(&bound);
  const reporter_test::Filled filled =
      FillDocument(reporter, "<results resource=\"res.alpha\"><result index=\"1\"><title/></result></results>");
  EXPECT_EQ(filled.xml,
            "<results resource=\"res.alpha\"><result index=\"1\"><title xml:lang=\"en\">Genesis 1:1</title>"
            "</result></results>");
}

TEST_F(ReporterTest, InvalidTitleMarkupIsWrittenAsText) {
  reporter_test::RenderDouble broken;
  // The b element is not closed, so the rendering succeeds but cannot be inserted as markup. The
  // title then holds the same characters in escaped form and keeps its language.
  broken.markup = u"<b>Gen 1:1";
  context.parseRender = &broken;
  loglib::Logger& logger = loglib::Logger::instance();
  // The logger is a process-wide instance, so the former trace setting is remembered and put back
  // for the tests that follow.
  const bool was = logger.traceOn();
  logger.setTraceOn(true);
  // The trace line goes to standard output, so the capture has to start before Fill and end before
  // the text is searched.
  testing::internal::CaptureStdout();
  const reporter_test::Filled filled =
      Fill("<results resource=\"res.alpha\"><result index=\"1\"><title/></result></results>");
  const std::string trace = testing::internal::GetCapturedStdout();
  logger.setTraceOn(was);
  EXPECT_EQ(filled.xml,
            "<results resource=\"res.alpha\"><result index=\"1\"><title xml:lang=\"en\">&lt;b&gt;Gen 1:1</title>"
            "</result></results>");
  EXPECT_NE(trace.find("Invalid XML Title: <b>Gen 1:1"), std::string::npos) << trace;
}

TEST_F(ReporterTest, References) {
  // Result 1 carries an encoded reference, which answers without the resource: an empty type gives
  // it as stored, and "bible+kjv" replaces the leading type to give bible+kjv.1.1.1. Result 2 has
  // none, so the resource is asked and gives "page.12". For result 0 the resource answers with an
  // empty reference, and the template is left as it was.
  RunCases({
      {"an encoded reference as it is, and in the Bible type",
       "<results resource=\"res.alpha\"><result index=\"1\"><reference type=\"\"/><reference type=\"bible\"/>"
       "<reference type=\"bible+kjv\"/></result></results>",
       "<results resource=\"res.alpha\"><result index=\"1\"><reference type=\"\">bible.1.1.1</reference>"
       "<reference type=\"bible\">bible.1.1.1</reference><reference type=\"bible+kjv\">bible+kjv.1.1.1</reference>"
       "</result></results>"},
      {"no type: the resource's reference at the result",
       "<results resource=\"res.alpha\"><result index=\"2\"><reference/></result></results>",
       "<results resource=\"res.alpha\"><result index=\"2\"><reference>page.12</reference></result></results>"},
      {"another type stays unfilled",
       "<results resource=\"res.alpha\"><result index=\"0\"><reference type=\"strongs\"/></result></results>",
       "<results resource=\"res.alpha\"><result index=\"0\"><reference type=\"strongs\"/></result></results>"},
      {"a resource without a reference there leaves the template",
       "<results resource=\"res.alpha\"><result index=\"0\"><reference/></result></results>",
       "<results resource=\"res.alpha\"><result index=\"0\"><reference/></result></results>"},
  });
  // The place asked runs from the result to its first hit.
  ASSERT_FALSE(context.alpha.asked.empty());
  // The first place asked for belongs to the second case, result (3,10), whose first hit is at
  // offset 12. Had the encoded reference of the first case gone to the resource, article 2 would
  // stand here.
  EXPECT_EQ(context.alpha.asked.front().StartArticle(), 3u);
  EXPECT_EQ(context.alpha.asked.front().StartOffset(), 10u);
  EXPECT_EQ(context.alpha.asked.front().EndOffset(), 12u);
}

TEST_F(ReporterTest, Terms) {
  // The term without text sorts first and holds number 0. It counts, so alpha shows 4, but it is
  // not written, so the output starts at index 1, and asking for index 0 alone gives nothing for
  // alpha. Merged numbers include it as well: zeta is 3 and amen, beta's first, is 4. The merged
  // count adds 2 + 5 = 7. Type 7 has no name and yields an empty type attribute.
  RunCases(
      {
          {"one resource, types named, a term without text skipped",
           "<terms resource=\"res.alpha\" count=\"\"><term index=\"\" type=\"\" resource=\"\"/></terms>",
           "<terms resource=\"res.alpha\" count=\"4\"><term index=\"1\" type=\"text\" resource=\"res.alpha\">grace</term>"
           "<term index=\"2\" type=\"topic\" resource=\"res.alpha\">logos</term>"
           "<term index=\"3\" type=\"\" resource=\"res.alpha\">zeta</term></terms>"},
          {"per resource", "<terms resource=\"\" count=\"\"><term index=\"0\"/></terms>",
           "<terms resource=\"res.alpha\" count=\"4\"/><terms resource=\"res.beta\" count=\"1\"><term index=\"0\">amen"
           "</term></terms>"},
          {"merged over both term lists", "<terms count=\"2\"><term index=\"\" driver-index=\"3-4\"/></terms>",
           "<terms count=\"7\"><term index=\"0\" driver-index=\"3\">zeta</term>"
           "<term index=\"1\" driver-index=\"4\">amen</term></terms>"},
          {"results requests are not filled in term-list mode", "<results count=\"\"/>", "<results count=\"\"/>"},
      },
      true);
}

TEST_F(ReporterTest, AFailingStepIsReportedAndKeepsWhatWasFilled) {
  // Makes ReferenceForPosition throw for alpha's first result, which has no encoded reference and
  // so has to ask the resource.
  context.alpha.throwOnReference = true;
  const reporter_test::Filled filled =
      Fill("<results resource=\"\" count=\"\"><result index=\"\"><reference/></result></results>");
  EXPECT_EQ(filled.answer, E_FAIL);
  // The exception becomes an E_FAIL answer and does not leave FillRequest. Identifier and count
  // were written before the results and remain; the result template stays unfilled, and no copy
  // for res.beta follows.
  EXPECT_EQ(filled.xml,
            "<results resource=\"res.alpha\" count=\"3\"><result index=\"\"><reference/></result></results>");
}

TEST_F(ReporterTest, ListResultResources) {
  for (const bool termListMode : {false, true}) {
    CKardoSearchResultsReporter reporter(&results, &terms, termListMode);
    // Receives the count and the array through its two slots and is then read like a list of
    // names.
    WideStrListHolder list;
    reporter.ListResultResources(list.countSlot(), list.textsSlot());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::u16string_view(list[0]), u"res.alpha");
    EXPECT_EQ(std::u16string_view(list[1]), u"res.beta");
  }
  KardoRes::SearchResults none;
  KardoRes::TermListResults noTerms;
  CKardoSearchResultsReporter empty(&none, &noTerms, false);
  // With nothing to list, the call must not touch its outs. The count's own address serves as a
  // marker for the array pointer and is compared without being read through.
  std::uint32_t count = 77;
  char16_t** names = reinterpret_cast<char16_t**>(&count);
  empty.ListResultResources(&count, &names);
  EXPECT_EQ(count, 77u);
  EXPECT_EQ(names, reinterpret_cast<char16_t**>(&count));
}

TEST_F(ReporterTest, GetResourceCounts) {
  CKardoSearchResultsReporter reporter(&results, &terms, false);
  std::uint32_t resultCount = 0;
  std::uint32_t hitCount = 0;
  reporter.GetResourceCounts(u"res.alpha", &resultCount, &hitCount);
  EXPECT_EQ(resultCount, 3u);
  EXPECT_EQ(hitCount, 8u);
  // Two different values, so that swapped outs would show as well as overwritten ones.
  resultCount = 41;
  hitCount = 42;
  reporter.GetResourceCounts(u"res.none", &resultCount, &hitCount);
  EXPECT_EQ(resultCount, 41u);
  EXPECT_EQ(hitCount, 42u);
}

// Values of GetResultData as UTF-8, "(none)" for an entry left untouched.
std::vector<std::string> ResultData(CKardoSearchResultsReporter& reporter, const char16_t* resource,
                                    const std::vector<const char16_t*>& names, std::uint32_t first,
                                    std::uint32_t count) {
  // One row per result with one entry per name, so the value for row r and name n is at r *
  // names.size() + n. The nulls set here are what "(none)" later stands for.
  std::vector<char16_t*> values(names.size() * count, nullptr);
  reporter.GetResultData(resource, static_cast<std::uint32_t>(names.size()), names.data(), first, count, values.data());
  std::vector<std::string> out;
  for (char16_t* value : values) {
    // Takes over the returned string and frees it at the end of the round, so the UTF-8 copy has
    // to be made inside the loop.
    WideStrArrayHolder held(value);
    out.push_back(value == nullptr ? "(none)" : UnicodeRangeToUTF8(held.view()));
  }
  return out;
}

TEST_F(ReporterTest, GetResultDataNames) {
  reporter_test::RenderDouble failing;
  // As the service fails, the title of the encoded reference falls back to its text.
  context.parseRender = &failing;
  CKardoSearchResultsReporter reporter(&results, &terms, false);
  reporter.Bind(&context);
  struct Case {
    const char16_t* name;
    std::uint32_t first;
    std::vector<std::string> values;  // one per result from `first`
  };
  // Part after the colon is an argument: a zero-based window for hits and term-ids, a data type
  // for reference, and without effect for title. Hits are separated by tabs and the terms of one
  // hit by spaces, so term-ids:3-4 on the third result gives "1 2", a tab and "4". A name must
  // match in full, so "titles" and "hitcount" fill nothing. The outer span of a title has xml:lang
  // when a language is known.
  const std::vector<Case> cases = {
      {u"article", 0, {"HVR-AOL:1.0.0", "HVR-AOL:2.0.0", "HVR-AOL:3.10.0"}},
      {u"score", 0, {"80", "40", "95"}},
      {u"title", 0,
       {"<span xml:lang='en'><span>Grace &amp; truth</span></span>", "<span>bible.1.1.1</span>",
        "<span xml:lang='en'><span>Psalms</span></span>"}},
      {u"title:ignored", 0, {"<span xml:lang='en'><span>Grace &amp; truth</span></span>"}},
      {u"reference", 1, {"bible.1.1.1", "page.12"}},
      {u"reference:bible", 1, {"bible.1.1.1", "(none)"}},
      {u"hit-count", 0, {"2", "1", "5"}},
      {u"hits", 2, {"HVR-AOL:3.12.4\tHVR-AOL:3.20.1\tHVR-AOL:3.30.2\tHVR-AOL:3.40.2\tHVR-AOL:3.50.1"}},
      {u"hits:1-2", 2, {"HVR-AOL:3.20.1\tHVR-AOL:3.30.2"}},
      {u"term-ids", 0, {"1\t2 3"}},
      {u"term-ids:3-4", 2, {"1 2\t4"}},
      {u"term-ids:9", 2, {"(none)"}},
      {u"hitcount", 0, {"(none)"}},
      {u"titles", 0, {"(none)"}},
  };
  for (const Case& c : cases) {
    // The size of the expected list also sets how many results are asked for, so a row with a
    // single value checks just the result at its start.
    EXPECT_EQ(ResultData(reporter, u"res.alpha", {c.name}, c.first, static_cast<std::uint32_t>(c.values.size())),
              c.values)
        << UnicodeRangeToUTF8(std::u16string_view(c.name));
  }
}

// Asks for three rows from res.beta's last result: the first is filled except for the score, which
// the resource does not store, and the other two lie past the end. An unknown resource leaves the
// whole array alone.
TEST_F(ReporterTest, GetResultDataRowsAndResources) {
  CKardoSearchResultsReporter reporter(&results, &terms, false);
  reporter.Bind(&context);
  // Rows past the last result stay as the caller set them.
  EXPECT_EQ(ResultData(reporter, u"res.beta", {u"article", u"score", u"hit-count"}, 1, 3),
            (std::vector<std::string>{"HVR-AOL:6.3.0", "(none)", "1", "(none)", "(none)", "(none)", "(none)",
                                      "(none)", "(none)"}));
  EXPECT_EQ(ResultData(reporter, u"res.none", {u"article"}, 0, 2), (std::vector<std::string>{"(none)", "(none)"}));
}

TEST_F(ReporterTest, TitleLanguageIsEscapedAsAnAttribute) {
  // The attribute is written in single quotes, so an apostrophe in the language would end it early
  // and turn the rest into markup. The change reaches the stored result itself, which the reporter
  // reads when it is asked.
  results.Find(u"res.alpha")->OrderedResults()[0]->language = u"en'><x a='";
  CKardoSearchResultsReporter reporter(&results, &terms, false);
  EXPECT_EQ(ResultData(reporter, u"res.alpha", {u"title"}, 0, 1),
            std::vector<std::string>{"<span xml:lang='en&#39;&gt;&lt;x a=&#39;'><span>Grace &amp; truth</span></span>"});
}

TEST_F(ReporterTest, ServiceAskedOnceAndResourceOpenedOnce) {
  reporter_test::RenderDouble failing;
  context.parseRender = &failing;
  CKardoSearchResultsReporter reporter(&results, &terms, false);
  reporter.Bind(&context);
  // Three results by two names are six values. The heading of the third title and the references
  // of the first and third results need the resource, yet one opening has to serve them all, as
  // one request has to serve for the service.
  ResultData(reporter, u"res.alpha", {u"title", u"reference"}, 0, 3);
  EXPECT_EQ(context.serviceRequests, 1);
  EXPECT_EQ(context.opened, std::vector<std::u16string>{u"res.alpha"});
}

// Whatever a template carries besides the values asked for (other
// attributes, namespaces, blanks, comments, other elements, escaped text)
// comes out in every filled copy exactly as written, in its place.
TEST_F(ReporterTest, TemplatesKeepWhatTheyCarry) {
  reporter_test::RenderDouble failing;
  context.parseRender = &failing;
  // Covers an escaped ampersand, a namespace declaration and an attribute in that namespace, each
  // of which would show a loss or a double escaping in the copies.
  const std::string extras = " class=\"a&amp;b\" xmlns:v=\"urn:v\" v:note=\"&lt;n&gt;\"";
  // Comments, the processing instruction and foreign elements appear in each copy. Text made up of
  // blanks between elements is absent from the expected output, and the namespace declaration
  // stands before the other attributes. New attributes go to the end, such as xml:lang after v:x,
  // and beta's copies lose the score attribute. In the merged case driver-index 1 to 3 spans
  // alpha's last two results and beta's first, and the empty rank stays empty; a hit template
  // without an index is repeated for all hits.
  RunCases({
      {"per resource",
       "<results resource=\"\" count=\"\" hit-count=\"\">\n <result" + extras +
           " index=\"\" score=\"\" article=\"\"><!-- kept -->\n  <title v:x=\"1\">old</title>"
           "<note>as &amp; is</note><hits hit-count=\"\"> <hit index=\"\" class=\"h\" pos=\"\" term-id=\"\"/>"
           "<?pi data?></hits>\n </result>\n</results>",
       "<results resource=\"res.alpha\" count=\"3\" hit-count=\"8\">"
       "<result xmlns:v=\"urn:v\" class=\"a&amp;b\" v:note=\"&lt;n&gt;\" index=\"0\" score=\"80\" "
       "article=\"HVR-AOL:1.0.0\">"
       "<!-- kept --><title v:x=\"1\" xml:lang=\"en\"><span>Grace &amp; truth</span></title>"
       "<note>as &amp; is</note><hits hit-count=\"2\">"
       "<hit index=\"0\" class=\"h\" pos=\"HVR-AOL:1.5.3\" term-id=\"1\"/>"
       "<hit index=\"1\" class=\"h\" pos=\"HVR-AOL:1.9.2\" term-id=\"2 3\"/><?pi data?></hits></result>"
       "<result xmlns:v=\"urn:v\" class=\"a&amp;b\" v:note=\"&lt;n&gt;\" index=\"1\" score=\"40\" "
       "article=\"HVR-AOL:2.0.0\">"
       "<!-- kept --><title v:x=\"1\"><span>bible.1.1.1</span></title><note>as &amp; is</note>"
       "<hits hit-count=\"1\"><hit index=\"0\" class=\"h\" pos=\"HVR-AOL:2.4.5\" term-id=\"1\"/><?pi data?>"
       "</hits></result>"
       "<result xmlns:v=\"urn:v\" class=\"a&amp;b\" v:note=\"&lt;n&gt;\" index=\"2\" score=\"95\" "
       "article=\"HVR-AOL:3.10.0\">"
       "<!-- kept --><title v:x=\"1\" xml:lang=\"en\"><span>Psalms</span></title><note>as &amp; is</note>"
       "<hits hit-count=\"5\"><hit index=\"0\" class=\"h\" pos=\"HVR-AOL:3.12.4\" term-id=\"2\"/>"
       "<hit index=\"1\" class=\"h\" pos=\"HVR-AOL:3.20.1\" term-id=\"1\"/>"
       "<hit index=\"2\" class=\"h\" pos=\"HVR-AOL:3.30.2\" term-id=\"3\"/>"
       "<hit index=\"3\" class=\"h\" pos=\"HVR-AOL:3.40.2\" term-id=\"1 2\"/>"
       "<hit index=\"4\" class=\"h\" pos=\"HVR-AOL:3.50.1\" term-id=\"4\"/><?pi data?></hits></result>"
       "</results><results resource=\"res.beta\" count=\"2\" hit-count=\"2\">"
       "<result xmlns:v=\"urn:v\" class=\"a&amp;b\" v:note=\"&lt;n&gt;\" index=\"0\" article=\"HVR-AOL:5.0.0\">"
       "<!-- kept --><title v:x=\"1\"><span>Beta &lt;one&gt;</span></title><note>as &amp; is</note>"
       "<hits hit-count=\"1\"><hit index=\"0\" class=\"h\" pos=\"HVR-AOL:5.1.2\" term-id=\"1\"/><?pi data?>"
       "</hits></result>"
       "<result xmlns:v=\"urn:v\" class=\"a&amp;b\" v:note=\"&lt;n&gt;\" index=\"1\" article=\"HVR-AOL:6.3.0\">"
       "<!-- kept --><title v:x=\"1\"/><note>as &amp; is</note><hits hit-count=\"1\">"
       "<hit index=\"0\" class=\"h\" pos=\"HVR-AOL:6.3.1\" term-id=\"1\"/><?pi data?></hits></result>"
       "</results>"},
      {"merged",
       std::string("<results count=\"\"><result driver=\"") + kDriver + "\"" + extras +
           " driver-index=\"1-3\" rank=\"\" article=\"\"><title/><hits><hit pos=\"\"/>"
           "</hits><v:after/></result></results>",
       "<results count=\"5\">"
       "<result xmlns:v=\"urn:v\" driver=\"KardoRes.KardoResourceDriver\" class=\"a&amp;b\" v:note=\"&lt;n&gt;\" "
       "driver-index=\"1\" rank=\"\" article=\"HVR-AOL:1.0.0\">"
       "<title xml:lang=\"en\"><span>Grace &amp; truth</span></title><hits><hit pos=\"HVR-AOL:1.5.3\"/>"
       "<hit pos=\"HVR-AOL:1.9.2\"/></hits><v:after/></result>"
       "<result xmlns:v=\"urn:v\" driver=\"KardoRes.KardoResourceDriver\" class=\"a&amp;b\" v:note=\"&lt;n&gt;\" "
       "driver-index=\"2\" rank=\"\" article=\"HVR-AOL:2.0.0\">"
       "<title><span>bible.1.1.1</span></title><hits><hit pos=\"HVR-AOL:2.4.5\"/></hits><v:after/></result>"
       "<result xmlns:v=\"urn:v\" driver=\"KardoRes.KardoResourceDriver\" class=\"a&amp;b\" v:note=\"&lt;n&gt;\" "
       "driver-index=\"3\" rank=\"\" article=\"HVR-AOL:5.0.0\">"
       "<title><span>Beta &lt;one&gt;</span></title><hits><hit pos=\"HVR-AOL:5.1.2\"/></hits><v:after/>"
       "</result></results>"},
  });
}

}  // namespace
