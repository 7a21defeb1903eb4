// Package searches: hits split by the package's max-offset, the windows of
// GetResults, synchronous and asynchronous runs with their notifications,
// stops at either gate, failures, many searches at once, the result objects,
// and the same answers as a direct searcher run over the package's index.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/interfaces/file_manager.h"
#include "core/log/log.h"
#include "files/input/mem_file.h"
#include "indexed_xml_fixture.h"
#include "library/common_components.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/query/query_result.h"
#include "searchindex/searcher.h"
#include "support/english_default_locale.h"
#include "tools/indexed_xml/qel_indexed_xml_file_search_thread.h"

namespace {
namespace search_cases {

using LibraryTools::CQelIndexedXmlFileSearch;
using namespace vestamar::test::indexed_xml;
using vestamar::test::PackageOptions;

// Polls about once a millisecond, up to 20000 times, so a stuck run fails after twenty seconds or
// more and does not hang the suite. FAIL returns from this helper alone; the calling test carries
// on with its next line. Seeing the ended state says nothing about the worker thread having been
// joined, which is why callers follow up with Stop.
void WaitUntilEnded(IQelIndexedXmlFileSearch& search) {
  std::int32_t state = 0;
  for (int i = 0; i < 20000; ++i) {
    search.GetStatus(&state);
    if (state == kIndexedXmlSearchEnded) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  FAIL() << "the run did not end";
}

// Starts from -1 so that a GetStatus that succeeds without writing its answer cannot pass for the
// 0 expected before a run.
std::int32_t StatusOf(IQelIndexedXmlFileSearch& search) {
  std::int32_t state = -1;
  EXPECT_EQ(search.GetStatus(&state), S_OK);
  return state;
}

// The starting 99 is a count no test here expects, so an answer left unwritten shows up as a
// mismatch and not as an empty result.
std::uint32_t CountOf(IQelIndexedXmlFileSearch& search) {
  std::uint32_t count = 99;
  EXPECT_EQ(search.GetResultCount(&count), S_OK);
  return count;
}

// The direct searcher over the same index bytes, hits split as the package
// search splits them.
class DirectSearcher : public SearchUtil::CSearcher {
 public:
  std::vector<FoundResult> found;
  // Must equal the max-offset the index was built with. The tests build with 1000; with another
  // value here the two sides would split the same position differently.
  std::uint32_t multiplier = 1000;

 protected:
  // Turns each query result into the same FoundResult form that AllResults gives for a package
  // search, keeping documents and hits in the order they arrive, so the two lists can be compared
  // with a plain equality.
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t) override {
    FoundResult r{result.document, {}};
    for (const auto& hit : result.hits) {
      const HitTriple t = LibraryTools::SplitHit(hit.position, hit.length, multiplier);
      r.hits.emplace_back(t.node, t.offset, t.length);
    }
    found.push_back(std::move(r));
    return true;
  }
};

// Runs the query over the raw index bytes without any package, giving an independent answer to
// hold against the package search. The manager needs its file attached before it can read the
// header, and the header is read before the search. The request holds plain pointers to the
// manager and the root element, so both are locals that live until Search has returned.
std::vector<FoundResult> DirectSearch(const std::string& indexBytes, const XmlDom::XmlDocument& query) {
  input::MemFile<util::op::Noop> input(reinterpret_cast<const std::uint8_t*>(indexBytes.data()), indexBytes.size());
  SearchUtil::CIndexFile file(input);
  SearchUtil::CIndexManager manager;
  manager.Attach(file);
  EXPECT_TRUE(manager.ReadHeader());
  const XmlDom::XmlElement root = query.GetDocumentElement();
  SearchUtil::CSearchRequest request;
  request.manager = &manager;
  request.query = &root;
  DirectSearcher searcher;
  searcher.Search(request);
  return searcher.found;
}

// The node is the position divided by the multiplier and the offset is the remainder; the length
// passes through untouched. For 2037 and 1000 that gives node 2 and offset 37.
TEST(IndexedXmlSearch, SplitsPositionsByTheMultiplier) {
  struct Case {
    std::uint32_t position, length, multiplier;
    HitTriple expected;
  };
  // The pair 999 and 1000 pins the border between two nodes: the first is the last offset of node
  // 0, the second the first offset of node 1. The largest 32-bit position with multiplier 1 must
  // come back whole as the node, which would fail if the arithmetic went through a signed type.
  const Case cases[] = {
      {2037, 5, 1000, {2, 37, 5}},
      {999, 1, 1000, {0, 999, 1}},
      {1000, 3, 1000, {1, 0, 3}},
      {2037, 5, 0, {0, 2037, 5}},  // no multiplier: nothing divides by zero
      {0xFFFFFFFFu, 2, 1, {0xFFFFFFFFu, 0, 2}},
  };
  for (const Case& c : cases) {
    const HitTriple t = LibraryTools::SplitHit(c.position, c.length, c.multiplier);
    EXPECT_EQ(t.node, c.expected.node) << c.position << " / " << c.multiplier;
    EXPECT_EQ(t.offset, c.expected.offset) << c.position << " / " << c.multiplier;
    EXPECT_EQ(t.length, c.expected.length);
  }
}

TEST(IndexedXmlSearch, SynchronousRunGivesTheDirectSearchersAnswers) {
  vestamar::test::EnglishDefaultLocale english;
  // Built from the same articles and the same 1000 that the expected hits rely on, so the direct
  // searcher sees positions that match those in the study package.
  const std::string index = BuildPackageIndex(StudyArticles(), 1000);
  OpenedPackage opened(StudyPackage());
  ASSERT_EQ(opened.result, S_OK);
  for (const char* word : {"grace", "still", "Word", "shepherd", "zebra"}) {
    SCOPED_TRACE(word);
    XmlDom::XmlDocument query = WordQuery(word);
    XmlDom::XmlElement root = query.GetDocumentElement();
    auto search = opened.NewSearch();
    ASSERT_EQ(search->SetQuery(&root), S_OK);
    ASSERT_EQ(search->Start(false), S_OK);
    // Start(false) runs the whole search before returning, so the state is already ended here and
    // no waiting is needed.
    EXPECT_EQ(StatusOf(*search), kIndexedXmlSearchEnded);
    EXPECT_FALSE(search->HasCallback());
    // Compares whole lists, documents and split hits included, so a different order or a missing
    // hit fails as surely as a wrong count.
    EXPECT_EQ(AllResults(*search), DirectSearch(index, query));
  }
  // The hit that lies at 2037: node 2, offset 37, length 5.
  XmlDom::XmlDocument query = WordQuery("still");
  XmlDom::XmlElement root = query.GetDocumentElement();
  auto search = opened.NewSearch();
  search->SetQuery(&root);
  ASSERT_EQ(search->Start(false), S_OK);
  const auto found = AllResults(*search);
  // An ASSERT, because the lines below index into the list and would read past its end if it were
  // empty.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].document, 1u);
  ASSERT_EQ(found[0].hits.size(), 1u);
  EXPECT_EQ(found[0].hits[0], std::make_tuple(2u, 37u, 5u));
}

// Follows one search object through its life: untouched, run once, read in windows, stopped twice
// and run again with another query. The steps share that object, so their order matters.
TEST(IndexedXmlSearch, ResultWindowsAndRestarts) {
  vestamar::test::EnglishDefaultLocale english;
  OpenedPackage opened(StudyPackage());
  auto search = opened.NewSearch();
  // Before any run.
  EXPECT_EQ(search->Stop(), S_FALSE);
  // State 0 means that no run has begun; it is distinct from the ended state a finished run leaves
  // behind.
  EXPECT_EQ(StatusOf(*search), 0);
  EXPECT_EQ(CountOf(*search), 0u);

  XmlDom::XmlDocument grace = WordQuery("grace");
  XmlDom::XmlElement root = grace.GetDocumentElement();
  search->SetQuery(&root);
  ASSERT_EQ(search->Start(false), S_OK);
  ASSERT_EQ(CountOf(*search), 5u);
  struct Case {
    std::uint32_t start, count, written;
  };
  // With five results, a window gives the smaller of the count asked for and what remains after
  // the start: start 3 with count 10 leaves 5 - 3 = 2. A start at 5 or beyond gives zero and still
  // succeeds. Start 9 also guards against an unsigned 5 - 9 wrapping round to a huge remainder.
  for (const Case c : {Case{3, 10, 2}, Case{5, 3, 0}, Case{0, 0, 0}, Case{9, 1, 0}, Case{1, 2, 2}}) {
    // One record more than asked for, so that the zero-count case still passes a real pointer. An
    // empty vector may return null from data(), and null arguments are refused, as the check after
    // the loop shows.
    std::vector<ResultRecord> records(c.count + 1);
    std::uint32_t written = 99;
    EXPECT_EQ(search->GetResults(c.start, c.count, records.data(), &written), S_OK);
    EXPECT_EQ(written, c.written) << c.start << "," << c.count;
    // The hits array of each written record belongs to the caller and is released with free.
    // Records past the written count were not filled in, so the loop stops there.
    for (std::uint32_t i = 0; i < written; ++i) std::free(records[i].hits);
  }
  EXPECT_EQ(search->GetResults(0, 1, nullptr, nullptr), E_FAIL);

  // Stop after a synchronous run waits for nothing; a second Stop neither.
  EXPECT_EQ(search->Stop(), S_OK);
  EXPECT_EQ(search->Stop(), S_OK);
  EXPECT_EQ(CountOf(*search), 5u);

  // A second Start clears the first run's results.
  XmlDom::XmlDocument still = WordQuery("still");
  XmlDom::XmlElement stillRoot = still.GetDocumentElement();
  search->SetQuery(&stillRoot);
  ASSERT_EQ(search->Start(false), S_OK);
  // One result, not six: had the second run added to the five already held, the count would show
  // it.
  EXPECT_EQ(CountOf(*search), 1u);
}

TEST(IndexedXmlSearch, AsynchronousRunNotifiesOnceEach) {
  vestamar::test::EnglishDefaultLocale english;
  OpenedPackage opened(StudyPackage());
  XmlDom::XmlDocument query = WordQuery("grace");
  XmlDom::XmlElement root = query.GetDocumentElement();
  auto search = opened.NewSearch();
  search->SetQuery(&root);
  ASSERT_EQ(search->Start(true), S_OK);
  // Waiting comes before Stop on purpose. Stop called during a run may cut it short, as the gate
  // test shows, and the five results would then not be certain.
  WaitUntilEnded(*search);
  EXPECT_EQ(search->Stop(), S_OK);  // joins the finished thread
  // The exact list proves both the order, 2 at the beginning and 4 at the end, and that neither
  // was sent twice.
  EXPECT_EQ(search->Notifications(), (std::vector<std::int32_t>{2, 4}));
  EXPECT_FALSE(search->HasCallback());
  EXPECT_EQ(CountOf(*search), 5u);
}

// Parks the worker at a known point, so that Stop is certain to meet a run in progress and the
// outcome does not depend on timing. A stopped run still ends in the ordinary way, with both
// notifications sent and its callback gone, but holds no results.
TEST(IndexedXmlSearch, StopAtEitherGateEndsWithoutResults) {
  vestamar::test::EnglishDefaultLocale english;
  OpenedPackage opened(StudyPackage());
  XmlDom::XmlDocument query = WordQuery("grace");
  XmlDom::XmlElement root = query.GetDocumentElement();
  for (int gate : {1, 2}) {
    SCOPED_TRACE(gate);
    auto search = opened.NewSearch();
    search->SetQuery(&root);
    // The gate is set before Start, since a worker already under way could pass it first.
    search->HoldRunsAtGate(gate);
    ASSERT_EQ(search->Start(true), S_OK);
    // Blocks until the worker has reached the gate. Without it, the checks for the running state
    // could be made at any stage of the run.
    search->WaitForHeldRun();
    EXPECT_EQ(StatusOf(*search), kIndexedXmlSearchRunning);
    EXPECT_EQ(CountOf(*search), 0u);  // nothing is read while it runs
    // Nothing here calls ReleaseHeldRun, so Stop itself has to let the held worker go before
    // joining it; otherwise this line would never return.
    EXPECT_EQ(search->Stop(), S_OK);
    EXPECT_EQ(StatusOf(*search), kIndexedXmlSearchEnded);
    EXPECT_EQ(CountOf(*search), 0u);
    EXPECT_EQ(search->Notifications(), (std::vector<std::int32_t>{2, 4}));
    EXPECT_FALSE(search->HasCallback());
  }
  // Destroying a held search stops and joins its run.
  auto search = opened.NewSearch();
  search->SetQuery(&root);
  search->HoldRunsAtGate(1);
  ASSERT_EQ(search->Start(true), S_OK);
  search->WaitForHeldRun();
  // The reset must return with the worker finished. The query and its root are declared earlier in
  // the test and so outlive the search.
  search.reset();
}

// By the time a run reaches the first gate it no longer depends on the package being open: closing
// it there still yields all five results. A new Start does need an open package.
TEST(IndexedXmlSearch, ClosingThePackageMidRunChangesNothing) {
  vestamar::test::EnglishDefaultLocale english;
  OpenedPackage opened(StudyPackage());
  XmlDom::XmlDocument query = WordQuery("grace");
  XmlDom::XmlElement root = query.GetDocumentElement();
  auto search = opened.NewSearch();
  search->SetQuery(&root);
  search->HoldRunsAtGate(1);
  ASSERT_EQ(search->Start(true), S_OK);
  search->WaitForHeldRun();
  opened.Package().Close();
  search->ReleaseHeldRun();
  WaitUntilEnded(*search);
  search->Stop();
  EXPECT_EQ(CountOf(*search), 5u);
  // Starting again over the closed package fails before reading anything.
  EXPECT_EQ(search->Start(false), E_FAIL);
  // A refused Start leaves state 0, not ended, and drops the five earlier results. That sets it
  // apart from a run that began and then failed, which does reach the ended state.
  EXPECT_EQ(StatusOf(*search), 0);
  EXPECT_EQ(CountOf(*search), 0u);
}

// Overlapping runs over one shared package must give what the same queries give one at a time. The
// word grace appears twice, so two searches with the same query also run side by side.
TEST(IndexedXmlSearch, EightSearchesOfOnePackageAtOnce) {
  vestamar::test::EnglishDefaultLocale english;
  OpenedPackage opened(StudyPackage());
  const char* words[] = {"grace", "still", "Word", "shepherd", "grace", "God", "upon", "saving"};
  std::vector<XmlDom::XmlDocument> queries;
  std::vector<XmlDom::XmlElement> roots;
  for (const char* word : words) queries.push_back(WordQuery(word));
  // All the roots are in place before any SetQuery takes the address of one. The search keeps that
  // address, and a vector that grew later would move its elements and leave it dangling.
  for (const auto& query : queries) roots.push_back(query.GetDocumentElement());
  std::vector<std::vector<FoundResult>> expected;
  // The expected answers come from synchronous runs, one after another, before any worker thread
  // exists in this test.
  for (auto& root : roots) {
    auto search = opened.NewSearch();
    search->SetQuery(&root);
    EXPECT_EQ(search->Start(false), S_OK);
    expected.push_back(AllResults(*search));
  }
  std::vector<std::unique_ptr<CQelIndexedXmlFileSearch>> searches;
  for (auto& root : roots) {
    searches.push_back(opened.NewSearch());
    searches.back()->SetQuery(&root);
  }
  // Every search is started before the first is waited for, which gives the runs their chance to
  // overlap.
  for (auto& search : searches) EXPECT_EQ(search->Start(true), S_OK);
  for (std::size_t i = 0; i < searches.size(); ++i) {
    WaitUntilEnded(*searches[i]);
    searches[i]->Stop();
    EXPECT_EQ(AllResults(*searches[i]), expected[i]) << words[i];
  }
}

TEST(IndexedXmlSearch, TheCallersQueryMayChangeOnceStartReturns) {
  vestamar::test::EnglishDefaultLocale english;
  OpenedPackage opened(StudyPackage());
  // The reference answer is worked out in a lambda so that its query, root and search are gone
  // before the runs below begin.
  const std::vector<FoundResult> grace = [&] {
    XmlDom::XmlDocument query = WordQuery("grace");
    XmlDom::XmlElement root = query.GetDocumentElement();
    auto search = opened.NewSearch();
    search->SetQuery(&root);
    EXPECT_EQ(search->Start(false), S_OK);
    return AllResults(*search);
  }();
  // Makes sure the reference is not empty; two empty lists would compare equal and prove nothing.
  ASSERT_EQ(grace.size(), 5u);
  // Several runs, so a worker that still read the caller's document would
  // meet the change or the freed element in one of them.
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    // The document and its root live on the heap so that the test can free them while the search
    // object still exists.
    auto query = std::make_unique<XmlDom::XmlDocument>(WordQuery("grace"));
    auto root = std::make_unique<XmlDom::XmlElement>(query->GetDocumentElement());
    auto search = opened.NewSearch();
    search->SetQuery(root.get());
    ASSERT_EQ(search->Start(true), S_OK);
    XmlDom::XmlElement term(root->SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>("query/term")));
    ASSERT_FALSE(term.IsNull());
    // The new word matters: still has one result where grace has five, so a worker that read the
    // changed text would give a visibly different list.
    term.SetText(reinterpret_cast<const XmlDom::XChar*>("still"));
    // The handles are let go from the inside out, first the term, then the root, then the document
    // they point into. From here on the search holds the address of a freed root, so it must not
    // be started again.
    term = XmlDom::XmlElement();
    root.reset();
    query.reset();
    WaitUntilEnded(*search);
    search->Stop();
    EXPECT_EQ(AllResults(*search), grace);
  }
}

// A missing or unreadable index does not stop the package from opening; the failure appears when a
// search runs. Such a run still goes through both notifications and reaches the ended state, just
// with no results.
TEST(IndexedXmlSearch, FailuresEndTheRunWithoutResults) {
  vestamar::test::EnglishDefaultLocale english;
  const std::vector<vestamar::test::PackageArticle> articles = StudyArticles();
  struct Case {
    const char* what;
    // An absent value stands for a package written without its index.dat; an empty optional is
    // therefore not the same as an empty index.
    std::optional<std::string> index;
    HRESULT synchronous;
    std::uint32_t results;
  };
  std::string broken = BuildPackageIndex(articles, 1000);
  broken.resize(broken.size() / 3);
  // The last case is the counterpart to the failures: the index in its other form must read as
  // well as the plain one and give the same five results.
  const Case cases[] = {
      {"no index.dat", std::nullopt, E_FAIL, 0},
      {"a truncated index", broken, E_FAIL, 0},
      {"not an index", std::string("IX but nothing else of an index"), E_FAIL, 0},
      {"a VZCS index reads", BuildPackageIndex(articles, 1000, true), S_OK, 5},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageOptions options;
    options.index = c.index;
    // The counter gives each case a package file of its own, so one case cannot pick up the file
    // of another.
    OpenedPackage opened(WritePackage("failing" + std::to_string(n++) + ".qelixml", articles, options));
    ASSERT_EQ(opened.result, S_OK);
    XmlDom::XmlDocument query = WordQuery("grace");
    XmlDom::XmlElement root = query.GetDocumentElement();
    auto search = opened.NewSearch();
    search->SetQuery(&root);
    EXPECT_EQ(search->Start(false), c.synchronous);
    EXPECT_EQ(StatusOf(*search), kIndexedXmlSearchEnded);
    EXPECT_EQ(CountOf(*search), c.results);
    EXPECT_EQ(search->Notifications(), (std::vector<std::int32_t>{2, 4}));
    EXPECT_FALSE(search->HasCallback());
    // Asynchronously: begun, then ended with no thread left behind.
    EXPECT_EQ(search->Start(true), S_OK);
    WaitUntilEnded(*search);
    EXPECT_EQ(search->Stop(), S_OK);
    EXPECT_EQ(CountOf(*search), c.results);
    // This is the second run of the same object, yet the list is again just 2 and 4. Each Start
    // begins it afresh; a list carried over would read 2, 4, 2, 4.
    EXPECT_EQ(search->Notifications(), (std::vector<std::int32_t>{2, 4}));
  }
}

// The multiplier comes from the package's metadata, and whatever gives no usable number falls back
// to 0, which puts every hit in node 0 with its full position as the offset.
TEST(IndexedXmlSearch, QueriesAndMultipliersThatGiveNothingOrNodeZero) {
  vestamar::test::EnglishDefaultLocale english;
  const std::vector<vestamar::test::PackageArticle> articles = StudyArticles();
  struct Case {
    const char* what;
    bool metadata;
    std::optional<std::string> maxOffset;
    std::string query;
    std::uint32_t results;
    std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> firstHit;
  };
  const std::string still =
      "<qel-search-query><query type=\"vestamar\"><term match=\"full\">still</term></query></qel-search-query>";
  // Every hit here lies at position 2037. A max-offset of 1000 splits it into node 2, offset 37,
  // while 0, a missing value or text without digits leaves node 0, offset 2037. Leading digits
  // count even with text after them, so 1000px works as 1000.
  const Case cases[] = {
      {"max-offset 1000", true, "1000", still, 1, {2, 37, 5}},
      {"max-offset 0", true, "0", still, 1, {0, 2037, 5}},
      {"no max-offset", true, std::nullopt, still, 1, {0, 2037, 5}},
      {"max-offset without digits", true, "many", still, 1, {0, 2037, 5}},
      {"max-offset with trailing text", true, "1000px", still, 1, {2, 37, 5}},
      {"no metadata", false, "1000", still, 1, {0, 2037, 5}},
      {"a query that does not parse",
       true,
       "1000",
       "<qel-search-query><query type=\"vestamar\"><foo/></query></qel-search-query>",
       0,
       {}},
      {"a term list gives no results",
       true,
       "1000",
       "<qel-search-query><options><term-list/></options><query type=\"vestamar\"><term match=\"full\">still</term>"
       "</query></qel-search-query>",
       0,
       {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageOptions options;
    options.metadata = c.metadata;
    options.maxOffset = c.maxOffset;
    // The index is laid out with 1000 in every case and just the metadata varies, so a differing
    // first hit can come from nothing but the multiplier the search read.
    options.index = BuildPackageIndex(articles, 1000);
    OpenedPackage opened(WritePackage("multiplier" + std::to_string(n++) + ".qelixml", articles, options));
    std::string text = c.query;
    XmlDom::XmlDocument query = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
    XmlDom::XmlElement root = query.GetDocumentElement();
    auto search = opened.NewSearch();
    search->SetQuery(&root);
    // A query that cannot be parsed still returns S_OK with zero results, unlike an unreadable
    // index, which makes a synchronous Start fail.
    EXPECT_EQ(search->Start(false), S_OK);
    EXPECT_EQ(StatusOf(*search), kIndexedXmlSearchEnded);
    const auto found = AllResults(*search);
    ASSERT_EQ(found.size(), c.results);
    // Cases without results carry a zeroed placeholder for the first hit, which is not to be
    // compared.
    if (c.results != 0) {
      EXPECT_EQ(found[0].hits.at(0), c.firstHit);
    }
  }
}

// A run's set-up lines follow the log level: none while logging is off,
// all of them once debug lines are asked for.
TEST(IndexedXmlSearch, SetUpLinesFollowTheLogLevel) {
  vestamar::test::EnglishDefaultLocale english;
  OpenedPackage opened(StudyPackage());
  XmlDom::XmlDocument query = WordQuery("grace");
  XmlDom::XmlElement root = query.GetDocumentElement();
  // The log level and log file are global to the process, so both are saved here and put back
  // inside the loop before any check on the text, leaving later tests unaffected.
  const int savedLevel = g_logLevel;
  FILE* const savedFile = CurrentLogFile();
  struct Case {
    int level;
    bool logged;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{3, true}}) {
    SCOPED_TRACE(c.level);
    std::FILE* file = std::tmpfile();
    // Checked before the globals are touched, because ASSERT returns from the test at once and
    // would otherwise skip the restoring lines.
    ASSERT_NE(file, nullptr);
    g_logLevel = c.level;
    ExchangeLogFile(file);
    auto search = opened.NewSearch();
    search->SetQuery(&root);
    const HRESULT started = search->Start(false);
    // The search is destroyed while the temporary file is still the log, so that lines written
    // during destruction are captured too.
    search.reset();
    ExchangeLogFile(savedFile);
    g_logLevel = savedLevel;
    EXPECT_EQ(started, S_OK);
    // The file position after the last write is the length of the log text. The rewind that
    // follows is also what allows reading from a stream that was just written to.
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    for (const char* line : {"Creating thread object for indexed XML file search.",
                             "Constructing indexed XML file search thread callback.",
                             "Destructing indexed XML file search thread callback."})
      EXPECT_EQ(text.find(line) != std::string::npos, c.logged) << line << "\n" << text;
  }
}

TEST(IndexedXmlSearch, ServicesAndOperationsNotProvided) {
  OpenedPackage opened(StudyPackage());
  auto search = opened.NewSearch();
  XmlDom::XmlDocument query = WordQuery("grace");
  XmlDom::XmlElement root = query.GetDocumentElement();
  search->SetQuery(&root);
  void* out = nullptr;
  // The query service hands back the very pointer given to SetQuery, whichever interface is asked
  // for: two different identifiers here both yield the address of root.
  EXPECT_EQ(search->QueryService(u"IndexedXmlFileSearch-Query", IID_IQelHasMetadata, &out), S_OK);
  EXPECT_EQ(out, &root);
  EXPECT_EQ(search->GetQuery(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, &root);
  EXPECT_EQ(search->QueryService(u"FileManager", IID_IQelFileManager, &out), S_OK);
  EXPECT_EQ(out, static_cast<void*>(GetFileManager()));
  // No callback outside a run: no events sink.
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(search->QueryService(u"IndexedXmlFileSearch-Events", IID_IQelIndexedXmlFileSearchEvents, &out), S_OK);
  EXPECT_EQ(out, nullptr);
  // The refusal of an unknown service is printed to standard output, so the capture has to begin
  // before the call.
  testing::internal::CaptureStdout();
  EXPECT_EQ(search->QueryService(u"Resources", IID_IUnknown, &out), S_FALSE);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("IndexedXmlFileSearch Service Resources not supported."),
            std::string::npos);

  auto* callbacks = static_cast<IQelIndexedXmlFileSearchCallbacks*>(search.get());
  EXPECT_EQ(callbacks->Call(SlotTag<3>{}, nullptr), E_NOTPROVIDED);
  EXPECT_EQ(callbacks->Call(SlotTag<4>{}, nullptr), E_NOTPROVIDED);
  std::uint32_t cookie = 5;
  EXPECT_EQ(search->Advise(IID_IQelIndexedXmlFileSearchEvents, search.get(), &cookie), E_NOTPROVIDED);
  EXPECT_EQ(search->Unadvise(IID_IQelIndexedXmlFileSearchEvents, 1), E_NOTPROVIDED);
  EXPECT_EQ(search->Reserved1(nullptr), E_FAIL);
  EXPECT_EQ(search->Reserved2(nullptr), E_FAIL);
  LibraryTools::CQelIndexedXmlFileSearchEventsBridge bridge;
  EXPECT_EQ(bridge.Call(SlotTag<3>{}, nullptr), E_NOTPROVIDED);
  EXPECT_EQ(bridge.Call(SlotTag<4>{}, nullptr), E_NOTPROVIDED);
  out = reinterpret_cast<void*>(1);
  // An unknown interface must also clear the out pointer, so a caller who ignores the return code
  // does not use a stale address.
  EXPECT_EQ(search->QueryInterface(IID_IQelHasParentInit, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // An unlinked callback answers quietly.
  LibraryTools::CQelIndexedXmlFileSearchThreadCallback callback;
  EXPECT_EQ(callback.OnStatusChanged(4), S_OK);
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(callback.QueryService(u"IndexedXmlFileSearch-Query", IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, nullptr);
}

// Walks down from the results to a result, its hits and a single hit, checking the values, the
// lifetimes, the behaviour past the end and the way back up through Parent. The same out variable
// serves every call, so each object is wrapped before the next call overwrites the pointer.
TEST(IndexedXmlSearch, ResultObjectsWalkTheRecords) {
  vestamar::test::EnglishDefaultLocale english;
  OpenedPackage opened(StudyPackage());
  XmlDom::XmlDocument query = WordQuery("still");
  XmlDom::XmlElement root = query.GetDocumentElement();
  auto search = opened.NewSearch();
  search->SetQuery(&root);
  ASSERT_EQ(search->Start(false), S_OK);

  void* out = nullptr;
  ASSERT_EQ(search->Results(&out), S_OK);
  const auto results = Owned<DIQelIndexedXmlFileSearchResults>(out);
  std::uint32_t count = 0;
  EXPECT_EQ(results->Count(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(results->Enumerator(&out), E_NOTPROVIDED);

  ASSERT_EQ(results->Item(0, &out), S_OK);
  auto result = Owned<DIQelIndexedXmlFileSearchResult>(out);
  std::uint32_t value = 0;
  EXPECT_EQ(result->Document(&value), S_OK);
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(result->Parent(&out), S_OK);
  // The cast to IUnknown comes first because a class with several bases has a different address
  // for each; comparing the plain object pointer could fail for the same object.
  EXPECT_EQ(out, static_cast<void*>(static_cast<IUnknown*>(search.get())));
  ASSERT_EQ(result->Hits(&out), S_OK);
  auto hits = Owned<DIQelIndexedXmlFileSearchResultHits>(out);
  EXPECT_EQ(hits->Count(&value), S_OK);
  EXPECT_EQ(value, 1u);
  ASSERT_EQ(hits->Item(0, &out), S_OK);
  const auto hit = Owned<DIQelIndexedXmlFileSearchResultHit>(out);
  // The record outlives the result and its hits object.
  result.reset();
  hits.reset();
  std::uint32_t node = 0, offset = 0, length = 0;
  EXPECT_EQ(hit->Node(&node), S_OK);
  EXPECT_EQ(hit->Offset(&offset), S_OK);
  EXPECT_EQ(hit->Length(&length), S_OK);
  EXPECT_EQ(std::make_tuple(node, offset, length), std::make_tuple(2u, 37u, 5u));

  // Past the count: document 0 and an empty hits object; past the hits: null.
  ASSERT_EQ(results->Item(1, &out), S_OK);
  const auto past = Owned<DIQelIndexedXmlFileSearchResult>(out);
  EXPECT_EQ(past->Document(&value), S_OK);
  EXPECT_EQ(value, 0u);
  ASSERT_EQ(past->Hits(&out), S_OK);
  const auto none = Owned<DIQelIndexedXmlFileSearchResultHits>(out);
  EXPECT_EQ(none->Count(&value), S_OK);
  EXPECT_EQ(value, 0u);
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(none->Item(0, &out), S_OK);
  EXPECT_EQ(out, nullptr);
  // The parent of a hits object and of a hit is the result.
  ASSERT_EQ(results->Item(0, &out), S_OK);
  const auto again = Owned<DIQelIndexedXmlFileSearchResult>(out);
  ASSERT_EQ(again->Hits(&out), S_OK);
  const auto againHits = Owned<DIQelIndexedXmlFileSearchResultHits>(out);
  ASSERT_EQ(againHits->Item(0, &out), S_OK);
  const auto againHit = Owned<DIQelIndexedXmlFileSearchResultHit>(out);
  // Both the hits object and the hit name this result as their parent, so going up from a hit
  // skips the hits object between them.
  const void* resultSelf = static_cast<IUnknown*>(again.get());
  EXPECT_EQ(againHits->Parent(&out), S_OK);
  EXPECT_EQ(out, resultSelf);
  EXPECT_EQ(againHit->Parent(&out), S_OK);
  EXPECT_EQ(out, resultSelf);
}

}  // namespace search_cases
}  // namespace
