// Indexed XML files for pages over the engine's indexed XML components: the
// conformance scripts of tests/js/indexed_xml/ through Application.IndexedXml,
// searches that answer what the engine answers directly, the query element's
// life, paths outside the library's data roots, damaged files, and wrappers
// that outlive the objects that made them.
#include "bridge/indexed_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../../tools/common_components/indexed_xml_fixture.h"
#include "bridge/application.h"
#include "core/script/script_arguments.h"
#include "core/unicode/utf8.h"
#include "core/script/script_metadata.h"
#include "core/script/script_xml.h"
#include "platform/fake_event_loop.h"
#include "platform/folders.h"
#include "platform/script_context.h"
#include "platform/user_defaults.h"
#include "support/captured_log.h"
#include "support/english_default_locale.h"
#include "support/files.h"

namespace indexed_xml_pages {
namespace {

namespace fs = std::filesystem;
using bridge::VIndexedXml;
using bridge::VIndexedXmlFile;
using bridge::VIndexedXmlFileSearch;
using vestamar::test::CapturedLog;
using vestamar::test::PackageArticle;
using vestamar::test::PackageOptions;
namespace fixture = vestamar::test::indexed_xml;

// The library's folders as the program's neighbours name them: the data
// root and one resource folder elsewhere.
fs::path IndexedXmlFolder() { return platform::Folders::dataRoot() / "IndexedXml"; }
fs::path ResourceFolder() { return vestamar::test::CommonComponentsHome() / "more resources"; }
// Lies below neither of the two folders that Neighbours reports, so a file here must not open by
// any spelling of its path or through any link.
fs::path OutsideFolder() { return vestamar::test::CommonComponentsHome() / "outside"; }

// Builds the whole package in memory and then writes it in one go. The options are taken by value,
// so a caller can pass a temporary or go on changing its own copy.
void WritePackageAt(const fs::path& path, const std::vector<PackageArticle>& articles, PackageOptions options) {
  vestamar::test::writeFile(path, vestamar::test::writeIndexedXmlPackage(articles, options));
}

// "café.qelixml" in Latin-1 bytes.
std::string LatinName() { return "caf\xE9.qelixml"; }

// The index is built from the same articles that callers put in the package. The two have to
// match, since the searches compare node numbers that come from the index.
PackageOptions StudyOptions() {
  PackageOptions options;
  options.index = fixture::BuildPackageIndex(fixture::StudyArticles(), 1000);
  return options;
}

// Every fixture file, written once per process (the test order is free).
void WriteFixtures() {
  // A local static is initialized on the first call only, so later calls skip the lambda. That
  // matters beyond speed: create_symlink throws when the link already exists, so a second run in
  // the same folder would fail.
  static const bool written = [] {
    fs::create_directories(IndexedXmlFolder());
    WritePackageAt(IndexedXmlFolder() / "study.qelixml", fixture::StudyArticles(), StudyOptions());
    WritePackageAt(ResourceFolder() / "extra.qelixml", fixture::StudyArticles(), StudyOptions());
    WritePackageAt(OutsideFolder() / "secret.qelixml", fixture::StudyArticles(), StudyOptions());
    // Two ways out of the data root, a linked folder and a linked file, followed by a link whose
    // target stays inside. Only the last may open, which shows that the target of a link decides
    // and not the mere presence of one.
    fs::create_directory_symlink(OutsideFolder(), IndexedXmlFolder() / "way-out");
    fs::create_symlink(OutsideFolder() / "secret.qelixml", IndexedXmlFolder() / "link.qelixml");
    fs::create_symlink(IndexedXmlFolder() / "study.qelixml", IndexedXmlFolder() / "link-inside.qelixml");
    vestamar::test::writeFile(IndexedXmlFolder() / "plain.txt", "not a package at all");
    // A name that is not UTF-8 beside a link named as its 16-bit form reads
    // back, pointing out: only the check of the round trip tells them apart.
    WritePackageAt(IndexedXmlFolder() / LatinName(), fixture::StudyArticles(), StudyOptions());
    fs::create_symlink(OutsideFolder() / "secret.qelixml",
                       IndexedXmlFolder() / unicode::Utf8(unicode::Utf16(LatinName())));

    // Damaged files: cut short, bytes of noise, an index of noise, no index.
    const std::vector<std::uint8_t> whole =
        vestamar::test::writeIndexedXmlPackage(fixture::StudyArticles(), StudyOptions());
    // Cuts at nothing, a few bytes, half, and one byte short of the whole. The length becomes part
    // of the name, so "cut0.qelixml" and "cut7.qelixml" can be named in a test, while the other
    // two depend on the package size and are found by listing the folder.
    for (const std::size_t length : {std::size_t{0}, std::size_t{7}, whole.size() / 2, whole.size() - 1})
      vestamar::test::writeFile(IndexedXmlFolder() / ("cut" + std::to_string(length) + ".qelixml"),
                                std::vector<std::uint8_t>(whole.begin(), whole.begin() + length));
    std::vector<std::uint8_t> noise(whole.size());
    // A fixed sequence rather than random bytes, so each run sees the same file. The cast keeps
    // the low eight bits: the first three bytes are 7, 138 and 13, the last from 2 * 131 + 7 = 269
    // less 256.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
    vestamar::test::writeFile(IndexedXmlFolder() / "noise.qelixml", noise);
    PackageOptions noisyIndex;
    // The articles stay intact and only the index is unusable, so this file is expected to open
    // and to fail no earlier than at a search.
    noisyIndex.index = std::string(4096, '\x5A');
    WritePackageAt(IndexedXmlFolder() / "noisy-index.qelixml", fixture::StudyArticles(), noisyIndex);
    PackageOptions cutIndex = StudyOptions();
    // Keeps the first third of a real index, so its beginning is genuine and a reader runs out of
    // data later than it would with noise.
    cutIndex.index->resize(cutIndex.index->size() / 3);
    WritePackageAt(IndexedXmlFolder() / "cut-index.qelixml", fixture::StudyArticles(), cutIndex);
    WritePackageAt(IndexedXmlFolder() / "no-index.qelixml", fixture::StudyArticles(), PackageOptions{});
    // An article whose entry is not XML, one listed without an entry, and a
    // package without "metadata".
    std::vector<PackageArticle> odd = fixture::StudyArticles();
    // Each of the first two articles lacks a usable document for a different reason, and the other
    // articles stay whole. A test can then tell that one bad article does not spoil its
    // neighbours.
    odd[0].entry = "<article><p>never closed";
    odd[1].stored = false;
    PackageOptions bare = StudyOptions();
    bare.metadata = false;
    WritePackageAt(IndexedXmlFolder() / "odd.qelixml", odd, bare);
    return true;
  }();
  // ASSERT_TRUE needs a function that returns void, so it can stand neither in the lambda above
  // nor in the constructor of Pages, which calls this function instead.
  ASSERT_TRUE(written);
}

std::string Study() { return (IndexedXmlFolder() / "study.qelixml").string(); }

class Neighbours final : public bridge::ApplicationNeighbours {
 public:
  // Both folders hold a package that has to open, so a lookup that stopped at the first root would
  // fail the test of the data roots.
  std::vector<fs::path> libraryDataRoots() override { return {platform::Folders::dataRoot(), ResourceFolder()}; }
};

// The application object of pages over the neighbours above.
struct Pages {
  // The body runs after the members are made, so the application exists before the files do. That
  // is enough, because the tests open files only once a Pages is complete.
  Pages() { WriteFixtures(); }
  platform::FakeEventLoop loop;
  platform::UserDefaults defaults{vestamar::test::CommonComponentsHome() / "defaults.plist"};
  Neighbours neighbours;
  // Members are initialized in the order they are declared, so the loop, the defaults and the
  // neighbours must stay above this one, which is created from them. On the way out the order is
  // reversed and this handle is released first.
  std::shared_ptr<bridge::VApplication> application = bridge::VApplication::create(loop, defaults, neighbours);
  std::shared_ptr<VIndexedXml> indexedXml() const { return application->indexedXml(); }
};

// Counts occurrences that do not overlap, not lines: text standing twice in one line counts twice,
// and "aa" in "aaaa" gives 2, at 0 and 2. The search moves on by the length of `wanted`, which
// must therefore hold at least one character.
std::size_t CountLines(const std::string& log, const std::string& wanted) {
  std::size_t count = 0;
  for (std::size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + wanted.size())) ++count;
  return count;
}

// ---- the conformance scripts -----------------------------------------------

class ScriptHost final : public platform::ScriptHostObject {
 public:
  // Keeps a reference and no copy, so that LogLines sees what was logged up to the moment it is
  // called. The log must outlive this object.
  explicit ScriptHost(const CapturedLog& log) : log(log) {}
  const platform::ScriptClass& scriptClass() const override;
  const CapturedLog& log;
};

// LogLines casts `self` to ScriptHost without a check. That holds because this table belongs to
// kHostClass, which ScriptHost alone returns as its class.
const platform::ScriptMethod kHostMethods[] = {
    // A fixture file of the IndexedXml folder by name.
    {"Path", 1,
     [](platform::ScriptHostObject&, script::Arguments arguments) {
       return platform::ScriptValue::string((IndexedXmlFolder() / script::OptionalText(arguments, 0)).string());
     }},
    {"DataRoot", 0,
     [](platform::ScriptHostObject&, script::Arguments) {
       return platform::ScriptValue::string(platform::Folders::dataRoot().string());
     }},
    {"LogLines", 1,
     [](platform::ScriptHostObject& self, script::Arguments arguments) {
       return platform::ScriptValue::number(static_cast<double>(
           CountLines(static_cast<ScriptHost&>(self).log.text(), script::OptionalText(arguments, 0))));
     }},
};
const platform::ScriptClass kHostClass{"IndexedXmlHost", kHostMethods, {}};
const platform::ScriptClass& ScriptHost::scriptClass() const { return kHostClass; }

fs::path ScriptFolder() { return fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js" / "indexed_xml"; }

std::vector<std::string> IndexedXmlScripts() { return vestamar::test::scriptNames(ScriptFolder()); }

class IndexedXmlScript : public ::testing::TestWithParam<std::string> {};

TEST_P(IndexedXmlScript, Passes) {
  vestamar::test::EnglishDefaultLocale english;
  Pages pages;
  // Stands before the page, which holds the host object that refers to it. Locals go in reverse
  // order, so the page and its hold on the host are gone before the log.
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  platform::ScriptContext page;
  page.setGlobal("Application", platform::ScriptValue::hostObject(pages.application));
  page.setGlobal("Host", platform::ScriptValue::hostObject(std::make_shared<ScriptHost>(log)));
  const fs::path prelude = ScriptFolder() / ".." / "prelude.js";
  // The prelude runs first and in the same page, so what it defines is there as globals when the
  // script starts.
  ASSERT_FALSE(page.evaluate(vestamar::test::readFileText(prelude), "prelude.js").failed());
  const std::string name = GetParam() + ".js";
  const auto result = page.evaluate(vestamar::test::readFileText(ScriptFolder() / name), name);
  if (result.failed()) {
    // A search from the end limited to position 0 is a test for a prefix. "Error: " has 7
    // characters, so a message "Error: a.js:12: text" is reported as "a.js:12: text". Other errors
    // carry no place of their own and get the line of the failure.
    const std::string& message = result.failure().message;
    // An assertion names its own place.
    if (message.rfind("Error: " + name + ":", 0) == 0)
      ADD_FAILURE() << message.substr(7);
    else
      ADD_FAILURE() << name << ":" << result.failure().line << ": " << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Js, IndexedXmlScript, ::testing::ValuesIn(IndexedXmlScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Asks for two scripts and not just one, so that the loss of one from a set of two is noticed as
// well.
TEST(IndexedXmlScripts, AreFound) { EXPECT_GE(IndexedXmlScripts().size(), 2u); }

// ---- searches ------------------------------------------------------------------

using Found = std::vector<fixture::FoundResult>;

// Everything a page can walk: each result's document is not visible to
// pages, so results are compared by their hits' nodes in order.
std::vector<std::vector<std::uint32_t>> WalkedNodes(const VIndexedXmlFileSearch& search) {
  std::vector<std::vector<std::uint32_t>> walked;
  const auto results = search.searchResults();
  // EXPECT_NE records a failure and goes on, so the null check after it is what keeps the loop
  // from dereferencing a null pointer.
  EXPECT_NE(results, nullptr);
  if (!results) return walked;
  for (std::int32_t r = 0; r < results->count(); ++r) {
    const auto hits = results->item(r)->hits();
    std::vector<std::uint32_t> nodes;
    for (std::int32_t h = 0; h < hits->count(); ++h) nodes.push_back(hits->item(h)->nodeIndex());
    // An index equal to the count is the first one past the end and must give null, not the last
    // hit again. The results are probed the same way below, and with -1 too, because the index is
    // signed.
    EXPECT_EQ(hits->item(hits->count()), nullptr) << "past the end";
    walked.push_back(std::move(nodes));
  }
  EXPECT_EQ(results->item(results->count()), nullptr) << "past the end";
  EXPECT_EQ(results->item(-1), nullptr);
  return walked;
}

// Brings the engine's results into the shape that WalkedNodes returns, so the two can be compared
// with one equality. The node index is the first element of a hit's tuple; the rest is dropped,
// since the walk does not read it either.
std::vector<std::vector<std::uint32_t>> NodesOf(const Found& found) {
  std::vector<std::vector<std::uint32_t>> nodes;
  for (const auto& result : found) {
    std::vector<std::uint32_t> of;
    for (const auto& hit : result.hits) of.push_back(std::get<0>(hit));
    nodes.push_back(std::move(of));
  }
  return nodes;
}

// The query text is placed between the tags unchanged, so it must be well-formed XML. An empty
// string is allowed and gives a query element without children, which one test uses as a query
// that finds nothing.
XmlDom::XmlDocument QueryDocument(const std::string& query) {
  std::string xml = "<qel-search-query><options/><query type=\"vestamar\">" + query + "</query></qel-search-query>";
  return XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
}

// What the engine's own search answers for the query, on the same file.
Found EngineAnswer(const std::string& query) {
  // Opens the file a second time, straight through the engine and apart from any application, so
  // the expected answer does not pass through the wrappers under test.
  fixture::OpenedPackage opened(std::u16string(unicode::Utf16(Study())));
  EXPECT_EQ(opened.result, S_OK);
  const XmlDom::XmlDocument document = QueryDocument(query);
  // SetQuery takes the address of the element, so it needs a named variable that is not const.
  XmlDom::XmlElement root = document.GetDocumentElement();
  auto search = opened.NewSearch();
  EXPECT_EQ(search->SetQuery(&root), S_OK);
  EXPECT_EQ(search->Start(false), S_OK);
  return fixture::AllResults(*search);
}

TEST(IndexedXmlPages, TwoTermSearchesAnswerWhatTheEngineAnswers) {
  vestamar::test::EnglishDefaultLocale english;
  Pages pages;
  const auto file = pages.indexedXml()->openFilePath(Study());
  ASSERT_NE(file, nullptr);
  for (const char* query : {"<or><term match=\"full\">grace</term><term match=\"full\">still</term></or>",
                            "<and><term match=\"full\">grace</term><term match=\"full\">Lord</term></and>",
                            "<or><term match=\"full\">Word</term><term match=\"full\">zebra</term></or>"}) {
    SCOPED_TRACE(query);
    const Found expected = EngineAnswer(query);
    const auto search = file->createSearch();
    ASSERT_NE(search, nullptr);
    // Status is 0 before the run and 4 right after startSearch returns. The test never turns the
    // fake event loop in between, so the search has to finish within the call.
    EXPECT_EQ(search->status(), 0);
    const XmlDom::XmlDocument document = QueryDocument(query);
    search->setQuery(document.GetDocumentElement());
    search->startSearch();
    EXPECT_EQ(search->status(), 4);
    EXPECT_EQ(WalkedNodes(*search), NodesOf(expected));
  }
  // The "or" finds both words: five articles of grace, the one of still.
  const Found both = EngineAnswer("<or><term match=\"full\">grace</term><term match=\"full\">still</term></or>");
  // The "or" must not count an article twice. Grace alone is found in five articles and still in
  // one; the total stays five because the article with still also holds grace. It is the result at
  // index 1, with hits in nodes 0 and 2.
  EXPECT_EQ(both.size(), 5u);
  EXPECT_EQ(NodesOf(both)[1], (std::vector<std::uint32_t>{0, 2})) << "psalm: grace in node 0, still in node 2";
}

TEST(IndexedXmlPages, ASecondStartDropsTheFirstRun) {
  vestamar::test::EnglishDefaultLocale english;
  Pages pages;
  const auto search = pages.indexedXml()->openFilePath(Study())->createSearch();
  XmlDom::XmlDocument grace = QueryDocument("<term match=\"full\">grace</term>");
  search->setQuery(grace.GetDocumentElement());
  search->startSearch();
  const auto firstResults = search->searchResults();
  // Taken before the second run and kept across it. This result has two hits in one article, so it
  // can be told from the single hit that the second query leaves.
  const auto firstResult = firstResults->item(2);  // "grace upon grace"
  ASSERT_EQ(firstResults->count(), 5);
  ASSERT_EQ(firstResult->hits()->count(), 2);

  XmlDom::XmlDocument still = QueryDocument("<term match=\"full\">still</term>");
  search->setQuery(still.GetDocumentElement());
  search->startSearch();
  EXPECT_EQ(search->status(), 4);
  EXPECT_EQ(WalkedNodes(*search), (std::vector<std::vector<std::uint32_t>>{{2}}));
  // The same object that counted five now counts one, because it asks the search each time. Index
  // 1 was valid before the second start and is past the end after it. The result taken earlier
  // behaves the other way and still has both hits.
  EXPECT_EQ(firstResults->count(), 1) << "a results object reads the search as it is now";
  EXPECT_EQ(firstResults->item(1), nullptr);
  EXPECT_EQ(firstResult->hits()->count(), 2) << "a result made before keeps what it read";
}

// The engine reads the element when Start runs: a change made before then
// is searched, and an element whose wrapper and document handles are gone
// is still there.
TEST(IndexedXmlPages, TheQueryElementIsReadWhenTheSearchStarts) {
  vestamar::test::EnglishDefaultLocale english;
  Pages pages;
  const auto file = pages.indexedXml()->openFilePath(Study());

  const auto changed = file->createSearch();
  XmlDom::XmlDocument document = QueryDocument("<term match=\"full\">zebra</term>");
  changed->setQuery(document.GetDocumentElement());
  // The path is relative to the document element. The node found belongs to the same tree that was
  // handed to setQuery, so changing its text changes the stored query without a second setQuery.
  XmlDom::XmlNode term =
      document.GetDocumentElement().SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>("query/term"));
  term.SetText(reinterpret_cast<const XmlDom::XChar*>("still"));
  changed->startSearch();
  EXPECT_EQ(WalkedNodes(*changed), (std::vector<std::vector<std::uint32_t>>{{2}}));

  // The document here is a temporary, gone at the end of the statement that makes the wrapper, and
  // the wrapper goes with the block. If the search held no share of the tree itself, startSearch
  // would read freed memory.
  const auto dropped = file->createSearch();
  {
    auto wrapper =
        std::make_shared<VXmlElement>(QueryDocument("<term match=\"full\">grace</term>").GetDocumentElement());
    dropped->setQuery(wrapper->xmlElement());
  }  // the page's wrapper, and with it every handle of the page, is gone
  dropped->startSearch();
  EXPECT_EQ(dropped->searchResults()->count(), 5);
}

TEST(IndexedXmlPages, QueriesThatCannotRunAreLogged) {
  vestamar::test::EnglishDefaultLocale english;
  Pages pages;
  // Captured before the file is opened, so the count of exactly one refusal below covers
  // everything the test does.
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  const auto file = pages.indexedXml()->openFilePath(Study());

  const auto unset = file->createSearch();
  unset->startSearch();  // no query ever set
  EXPECT_EQ(unset->searchResults()->count(), 0);

  const auto refused = file->createSearch();
  // An element that refers to nothing is turned down at once, in setQuery. The search object stays
  // usable, and the next lines give it another element.
  refused->setQuery(XmlDom::XmlElement());
  EXPECT_EQ(CountLines(log.text(), "VIndexedXmlFileSearch unable to set query"), 1u);
  // This element exists, but its query has no term in it. Starting must leave a result list with
  // no entries and not a null list, since the count is read without a check.
  const XmlDom::XmlDocument noQuery = QueryDocument("");
  refused->setQuery(noQuery.GetDocumentElement());
  refused->startSearch();
  EXPECT_EQ(refused->searchResults()->count(), 0);
}

// ---- the data roots (mend) -------------------------------------------------------

TEST(IndexedXmlPages, OnlyFilesBelowTheDataRootsOpen) {
  Pages pages;
  const auto indexedXml = pages.indexedXml();
  const fs::path root = platform::Folders::dataRoot();
  // The path is what a page would pass, as bytes, and the flag says whether a file is expected
  // back.
  struct Case {
    std::string path;
    bool opens;
  };
  // The accepted cases show that "..", a link and the second root are all fine as long as the
  // final target lies below a root. The refused ones reach outside by a plain path, by "..", by a
  // link to a file or to a folder, or by a relative path; others name a folder, nothing at all, or
  // a name that does not survive conversion.
  const Case cases[] = {
      {Study(), true},
      {(ResourceFolder() / "extra.qelixml").string(), true},
      {(IndexedXmlFolder() / "link-inside.qelixml").string(), true},
      {(root / "IndexedXml" / ".." / "IndexedXml" / "study.qelixml").string(), true},
      {(OutsideFolder() / "secret.qelixml").string(), false},
      {(root / ".." / "outside" / "secret.qelixml").string(), false},
      {(IndexedXmlFolder() / ".." / ".." / "outside" / "secret.qelixml").string(), false},
      {(IndexedXmlFolder() / "link.qelixml").string(), false},
      {(IndexedXmlFolder() / "way-out" / "secret.qelixml").string(), false},
      {"../outside/secret.qelixml", false},
      {IndexedXmlFolder().string(), false},
      {root.string(), false},
      {(IndexedXmlFolder() / "missing.qelixml").string(), false},
      {(IndexedXmlFolder() / LatinName()).string(), false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new log for each case, so the count starts at zero and a refusal must be logged exactly
    // once, with the path as it was passed.
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    const auto file = indexedXml->openFilePath(c.path);
    EXPECT_EQ(file != nullptr, c.opens);
    EXPECT_EQ(CountLines(log.text(), "VIndexedXml unable to get indexed file at path: " + c.path), c.opens ? 0u : 1u);
    if (file) {
      // Every file that may open here was written from the same articles, so one title fits them
      // all. It also shows that the object returned can be read.
      EXPECT_EQ(file->name(), "Study Notes");
    }
  }
}

TEST(IndexedXmlPages, WithoutDataRootsNothingOpens) {
  // This test creates no Pages, which would otherwise write the files. Without the call, the file
  // could be refused merely because it did not exist yet.
  WriteFixtures();
  const auto indexedXml = VIndexedXml::create(nullptr);
  ASSERT_NE(indexedXml, nullptr);
  EXPECT_EQ(indexedXml->openFilePath(Study()), nullptr);
  // An empty path could pass for the start of any other path in a comparison of prefixes. The root
  // must match nothing instead.
  const auto empty = VIndexedXml::create([] { return std::vector<fs::path>{fs::path()}; });
  EXPECT_EQ(empty->openFilePath(Study()), nullptr) << "an empty root holds nothing";
}

// ---- damaged files -----------------------------------------------------------------

TEST(IndexedXmlPages, DamagedFilesGiveNullOrEmptyAnswers) {
  vestamar::test::EnglishDefaultLocale english;
  Pages pages;
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  const XmlDom::XmlDocument grace = QueryDocument("<term match=\"full\">grace</term>");
  // For these four the answer is fixed: no file object at all. The other damaged files may or may
  // not open, and the loop further down accepts either.
  for (const char* name : {"plain.txt", "cut0.qelixml", "cut7.qelixml", "noise.qelixml"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pages.indexedXml()->openFilePath((IndexedXmlFolder() / name).string()), nullptr);
  }
  // Whatever opens of the rest answers every question without a crash.
  std::vector<std::string> names{"noisy-index.qelixml", "cut-index.qelixml", "no-index.qelixml", "odd.qelixml"};
  // Adds the cuts whose names depend on the package size. Files named above or in the list can
  // come up again here, which only means they are opened once more.
  for (const auto& entry : fs::directory_iterator(IndexedXmlFolder()))
    if (entry.path().filename().string().rfind("cut", 0) == 0) names.push_back(entry.path().filename().string());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto file = pages.indexedXml()->openFilePath((IndexedXmlFolder() / name).string());
    // Refusing a damaged file is a proper answer, so null ends this round without a failure.
    if (!file) continue;
    file->name();
    file->metadata();
    // Results are dropped on purpose, since only a normal return matters. The loop goes up to and
    // including the count, so it also asks for one article past the end, and for article 0 when
    // the count is zero or negative.
    if (const auto articles = file->articles())
      for (std::int32_t i = 0; i <= std::max(articles->count(), 0); ++i)
        if (const auto article = articles->item(i)) article->xmlDocument();
    const auto search = file->createSearch();
    ASSERT_NE(search, nullptr);
    search->setQuery(grace.GetDocumentElement());
    search->startSearch();
    // A search that could not run must still end in the same status as one that did, or a page
    // waiting for the end would wait forever.
    EXPECT_EQ(search->status(), 4);
    WalkedNodes(*search);
  }
  // Here opening is required, unlike in the loop above: with the articles intact and only the
  // index bad or absent, the file opens and its searches find nothing.
  for (const char* name : {"noisy-index.qelixml", "no-index.qelixml"}) {
    SCOPED_TRACE(name);
    const auto file = pages.indexedXml()->openFilePath((IndexedXmlFolder() / name).string());
    ASSERT_NE(file, nullptr) << "the package document is whole";
    const auto search = file->createSearch();
    search->setQuery(grace.GetDocumentElement());
    search->startSearch();
    EXPECT_EQ(search->searchResults()->count(), 0);
  }
  // Each of the two files just searched is expected to log a failed start. The log covers the
  // whole test, and earlier searches may have added more, so this is a lower bound.
  EXPECT_GE(CountLines(log.text(), "VIndexedXmlFileSearch unable to start query"), 2u);
}

TEST(IndexedXmlPages, AnOddPackageAnswersWhatItHas) {
  Pages pages;
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  const auto file = pages.indexedXml()->openFilePath((IndexedXmlFolder() / "odd.qelixml").string());
  ASSERT_NE(file, nullptr);
  const auto metadata = file->metadata();
  ASSERT_NE(metadata, nullptr);
  // The metadata object is there even when the package has none, and the missing part shows one
  // level further down. A caller has to check both.
  EXPECT_EQ(metadata->metadataElement(), nullptr) << "no metadata element";
  const auto articles = file->articles();
  // Articles are counted from the package's list, so the one without a stored entry still has its
  // place and the indexes after it do not shift.
  ASSERT_EQ(articles->count(), 6);
  EXPECT_EQ(articles->item(0)->xmlDocument(), nullptr) << "not XML";
  EXPECT_EQ(articles->item(1)->xmlDocument(), nullptr) << "no entry";
  // One line for each of the two articles just read. Counting the text before the third article is
  // read keeps the number exact.
  EXPECT_EQ(CountLines(log.text(), "VIndexedXmlFileArticle unable to get XML document"), 2u);
  const auto third = articles->item(2)->xmlDocument();
  ASSERT_NE(third, nullptr);
  EXPECT_STREQ(third->documentElement().GetText().chars(), "grace upon grace");
}

// ---- lifetimes -------------------------------------------------------------------------

// Each wrapper keeps the engine objects its own rests on, so whatever a page
// still holds reads on after the rest has gone.
TEST(IndexedXmlPages, WrappersOutliveWhatMadeThem) {
  vestamar::test::EnglishDefaultLocale english;
  std::shared_ptr<bridge::VIndexedXmlFileArticles> articles;
  std::shared_ptr<bridge::VIndexedXmlFileSearchResultHit> hit;
  std::shared_ptr<bridge::VIndexedXmlFileSearchResults> results;
  {
    // The pointers declared outside this block are the only handles left when it ends.
    Pages pages;
    auto file = pages.indexedXml()->openFilePath(Study());
    articles = file->articles();
    auto search = file->createSearch();
    const XmlDom::XmlDocument still = QueryDocument("<term match=\"full\">still</term>");
    search->setQuery(still.GetDocumentElement());
    search->startSearch();
    results = search->searchResults();
    // The result and its list of hits are temporaries that are gone after this statement, so the
    // hit has to keep alive whatever it reads from.
    hit = results->item(0)->hits()->item(0);
  }  // the application, the entry, the file and the search wrappers go
  // Each call reads through an object whose makers are gone. The article's document is still
  // loaded from the package at this point, so the list must hold on to the open file and not just
  // to a copy of its titles.
  EXPECT_EQ(articles->count(), 6);
  EXPECT_NE(articles->item(5)->xmlDocument(), nullptr);
  EXPECT_EQ(hit->nodeIndex(), 2u);
  EXPECT_EQ(results->count(), 1);
}

}  // namespace
}  // namespace indexed_xml_pages
