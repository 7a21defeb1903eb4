// The background searcher over the test library: per resource results and
// notifications, resources that do not open or have no readable index, term
// lists, and the same places as the plain searcher over the same indexes.
#include "search/background/tarnwell_searcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "library/common_components.h"
#include "resource/driver/kardo_resource_driver.h"
#include "search/reporter/driver_results_context.h"
#include "search/reporter/search_results_reporter.h"
#include "search/results/resource_results.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"
#include "tarnwell_library.h"

namespace tarnwell_test {
namespace {

using KardoRes::CTarnwellSearcher;

unicode::ustring SearchWide(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

// The notification line of what the searcher kept for a resource.
std::string KeptLine(CTarnwellSearcher& searcher, const std::string& id) {
  const std::unique_lock<std::mutex> lock = searcher.LockResults();
  const KardoRes::ResourceResults* kept = searcher.GetSearchResults().Find(SearchWide(id));
  if (kept == nullptr) return "nothing kept for " + id;
  return "changed " + id + " " + std::to_string(kept->GetResultCount()) + "/" + std::to_string(kept->GetHitCount());
}

std::string TotalLine(CTarnwellSearcher& searcher) {
  const std::unique_lock<std::mutex> lock = searcher.LockResults();
  return "changed  " + std::to_string(searcher.GetSearchResults().GetResultCount()) + "/" +
         std::to_string(searcher.GetSearchResults().GetHitCount());
}

TEST(TarnwellSearch, SearchesTheRangeResourceByResource) {
  const XmlDom::XmlDocument query =
      QueryOver(WordQuery("God"), {kKjvId, kToyTwoId, kUnknownId, kBrokenId, kToyOneId, kToyTwoId});
  NotificationLog log("range");
  CTarnwellSearcher searcher("range");
  const XmlDom::XmlElement root = query.GetDocumentElement();
  ASSERT_TRUE(searcher.SetQuery(&root));
  ASSERT_EQ(searcher.Resources().size(), 5u) << "an ID named twice is searched once";

  // The synchronous search: on this thread, without Start.
  EXPECT_TRUE(searcher.SearchResources());
  EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kStopped);

  // Each resource with results: its own counts, then its progress. The
  // unknown ID posts nothing; the broken index only its progress.
  const std::vector<std::string> expected = {
      KeptLine(searcher, kKjvId),    "progress", KeptLine(searcher, kToyTwoId), "progress", "progress",
      KeptLine(searcher, kToyOneId), "progress", TotalLine(searcher)};
  EXPECT_EQ(log.Lines(), expected);

  ASSERT_EQ(searcher.GetSearchResults().Count(), 3u);
  EXPECT_EQ(searcher.GetSearchResults().At(0)->GetIdentifier(), SearchWide(kKjvId));
  EXPECT_EQ(searcher.GetSearchResults().At(1)->GetIdentifier(), SearchWide(kToyTwoId));
  EXPECT_EQ(searcher.GetSearchResults().At(2)->GetIdentifier(), SearchWide(kToyOneId));
  EXPECT_EQ(searcher.GetTermListResults().Count(), 0u);

  // The places and hits are those of the plain searcher over the same
  // index bytes (versions 3 and 2 place results by unit and offset).
  for (const char* id : {kKjvId, kToyTwoId}) {
    SCOPED_TRACE(id);
    const Places expectedPlaces = SearcherPlaces(id, query);
    EXPECT_FALSE(expectedPlaces.empty());
    EXPECT_EQ(KeptPlaces(searcher, id), expectedPlaces);
  }
  // The version 1 index places its verses through its level maps: the
  // same six verses of the toy corpus.
  EXPECT_EQ(KeptLine(searcher, kToyOneId).substr(0, std::string("changed VM:TOY-1 6/").size()),
            "changed VM:TOY-1 6/");
}

// Ranges where nothing is found: progress for each resource that opened
// (also with an unreadable index), nothing for one that does not, and the
// end with zeros; on the worker thread.
TEST(TarnwellSearch, ProgressOnlyForResourcesThatOpen) {
  struct Case {
    const char* name;
    std::string word;
    std::vector<std::string> ids;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no resource", "God", {}, {"changed  0/0"}},
      {"unknown only", "God", {kUnknownId}, {"changed  0/0"}},
      {"broken index only", "God", {kBrokenId}, {"progress", "changed  0/0"}},
      {"a word none holds", "xylophone", {kToyTwoId, kKjvId}, {"progress", "progress", "changed  0/0"}},
      {"the second of three unknown", "xylophone", {kToyTwoId, kUnknownId, kToyOneId},
       {"progress", "progress", "changed  0/0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDom::XmlDocument query = QueryOver(WordQuery(c.word), c.ids);
    const std::string id = std::string("nothing ") + c.name;
    NotificationLog log(id);
    CTarnwellSearcher searcher(id.c_str());
    const XmlDom::XmlElement root = query.GetDocumentElement();
    ASSERT_TRUE(searcher.SetQuery(&root));
    ASSERT_TRUE(searcher.Start());
    ASSERT_TRUE(log.WaitForEnd());
    EXPECT_FALSE(searcher.Stop()) << "it was not paused";
    EXPECT_EQ(log.Lines(), c.lines);
    EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kStopped);
    EXPECT_EQ(searcher.GetSearchResults().Count(), 0u);
  }
}

// A resource the system cannot read is named in the log with its path and
// the system's words; the others are searched and post their progress.
TEST(TarnwellSearch, AResourceTheSystemCannotReadIsLoggedWithItsPath) {
  const XmlDom::XmlDocument query = QueryOver(WordQuery("xylophone"), {kToyTwoId, kRefusedId, kToyOneId});
  NotificationLog log("refused");
  CTarnwellSearcher searcher("refused");
  const XmlDom::XmlElement root = query.GetDocumentElement();
  ASSERT_TRUE(searcher.SetQuery(&root));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(searcher.SearchResources());
  const std::string written = testing::internal::GetCapturedStdout();
  EXPECT_NE(written.find(std::string("error: [") + kRefusedId + ": " + RefusedPath() + "] Invalid argument"),
            std::string::npos)
      << written;
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"progress", "progress", "changed  0/0"}));
}

// A results row of a resource the system refuses to open: the reporter's
// driver cannot open it, so a stored title is written as it was kept and a
// result without one gets an empty title; nothing escapes the fill.
TEST(TarnwellSearch, AResultsRowOfARefusedResourceKeepsItsStoredTitle) {
  KardoRes::SearchResults results;
  KardoRes::TermListResults terms;
  auto refused = std::make_unique<KardoRes::ResourceResults>(SearchWide(kRefusedId));
  KardoRes::SearchResult& titled = refused->GetResult(1, 0);
  titled.title = u"Kept title";
  titled.language = u"en";
  titled.AddHit(1, 2, 3, "1");
  refused->GetResult(2, 0).AddHit(2, 4, 1, "1");
  refused->Finish();
  results.Add(std::move(refused));

  KardoRes::CKardoResourceDriver driver;
  if (IQelLibrarian* librarian = GetLibrarian()) driver.SetParent(static_cast<IUnknown*>(librarian));
  KardoRes::DriverResultsContext context(&driver);
  KardoRes::CKardoSearchResultsReporter reporter(&results, &terms, false);
  reporter.Bind(&context);
  const std::string request = std::string("<qel-search-results><results resource=\"") + kRefusedId +
                              "\"><result index=\"0-1\"><title/></result></results></qel-search-results>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(const_cast<char*>(request.data()),
                                                              static_cast<int>(request.size()), 0);
  const XmlDom::XmlElement root = document.GetDocumentElement();
  testing::internal::CaptureStdout();
  EXPECT_EQ(reporter.FillRequest(XmlDom::XmlElement(root.GetFirstChild())), S_OK);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string(root.GetXml().chars()),
            std::string("<qel-search-results><results resource=\"") + kRefusedId +
                "\"><result index=\"0\"><title xml:lang=\"en\"><span>Kept title</span></title></result>"
                "<result index=\"1\"><title/></result></results></qel-search-results>");
}

TEST(TarnwellSearch, TermListsPostZeroCountsPerResource) {
  const std::string termList =
      "<options><term-list/></options><query type=\"vestamar\"><or><term match=\"full\">God</term>"
      "<term match=\"full\">light</term></or></query>";
  const XmlDom::XmlDocument query = QueryOver(termList, {kToyTwoId, kUnknownId, kKjvId});
  NotificationLog log("terms");
  CTarnwellSearcher searcher("terms");
  const XmlDom::XmlElement root = query.GetDocumentElement();
  ASSERT_TRUE(searcher.SetQuery(&root));
  searcher.SearchResources();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"changed VM:TOY-2 0/0", "progress", "changed VM:KJV-STRONGS 0/0",
                                                   "progress", "changed  0/0"}));
  const KardoRes::TermListResults& terms = searcher.GetTermListResults();
  ASSERT_EQ(terms.Count(), 2u);
  EXPECT_EQ(terms.At(0)->GetIdentifier(), SearchWide(kToyTwoId));
  EXPECT_EQ(terms.At(1)->GetIdentifier(), SearchWide(kKjvId));
  ASSERT_GE(terms.At(0)->TermCount(), 2u);
  EXPECT_EQ(searcher.GetSearchResults().Count(), 0u);

  searcher.ClearResults();
  EXPECT_EQ(searcher.GetTermListResults().Count(), 0u);
}

TEST(TarnwellSearch, AQueryIsNeeded) {
  CTarnwellSearcher searcher(nullptr);
  EXPECT_EQ(searcher.GetSearchId(), "");
  EXPECT_FALSE(searcher.SetQuery(nullptr));
  EXPECT_EQ(searcher.GetState(), CTarnwellSearcher::kNew);
  // Without a query there is nothing to search: only the end is posted.
  NotificationLog log("");
  EXPECT_TRUE(searcher.SearchResources());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"changed  0/0"});
}

TEST(TarnwellSearch, TheQueryIsTheSearchersOwnCopy) {
  NotificationLog log("copy");
  CTarnwellSearcher searcher("copy");
  {
    const XmlDom::XmlDocument query = QueryOver(WordQuery("God"), {kToyTwoId});
    const XmlDom::XmlElement root = query.GetDocumentElement();
    ASSERT_TRUE(searcher.SetQuery(&root));
    // Changing the caller's document afterwards changes nothing searched.
    root.FindChildElement("query").FindChildElement("term").SetText(reinterpret_cast<const XmlDom::XChar*>("light"));
  }
  searcher.SearchResources();
  ASSERT_EQ(searcher.GetSearchResults().Count(), 1u);
  EXPECT_EQ(searcher.GetSearchResults().At(0)->GetResultCount(), 6u) << "the verses with \"God\", not \"light\"";
}

// A reference in the range that the resource inside it does not hold leaves
// it unsearched, not searched whole.
TEST(TarnwellSearch, AnUnknownReferenceOfTheRangeSearchesNothing) {
  const auto search = [](const std::string& ref, const char* id) {
    std::string xml = "<qel-search-query>" + WordQuery("God") + "<range><reference ref=\"" + ref +
                      "\"><resource resource-id=\"" + id + "\"/></reference></range></qel-search-query>";
    const XmlDom::XmlDocument query = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
    NotificationLog log("narrowed " + ref);
    CTarnwellSearcher searcher(("narrowed " + ref).c_str());
    const XmlDom::XmlElement root = query.GetDocumentElement();
    EXPECT_TRUE(searcher.SetQuery(&root));
    searcher.SearchResources();
    return log.Lines();
  };
  EXPECT_EQ(search("nosuchtype.1", kToyTwoId), (std::vector<std::string>{"progress", "changed  0/0"}));
  EXPECT_EQ(search("nosuchtype.1", kKjvId), (std::vector<std::string>{"progress", "changed  0/0"}));
}

}  // namespace
}  // namespace tarnwell_test
