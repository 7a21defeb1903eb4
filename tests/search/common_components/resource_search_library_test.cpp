// The resource search by its ProgID over resources of the library's
// catalogue: the KJV excerpt with its search index, the same text without
// one, two toy resources around the index builder's toy corpus, and an
// identifier the catalogue lacks. The object takes the library's own
// resource driver, and its worker opens each resource through a driver of
// its own that the librarian readies.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/interfaces/search.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "../resource_search/resource_search_fixture.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_oracle.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "library/common_components.h"
#include "library/systemcache/installed_resources.h"
#include "platform/folders.h"
#include "platform/notification_center.h"
#include "refs/names/bible_name_map.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "searchindex/navigation_index.h"
#include "support/common_components_home.h"
#include "support/english_default_locale.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "shared_catalogue.h"
#include "tarnwell_library.h"

namespace vestamar::test {
namespace {

// Taken from the background searcher's header so that the tests here and that library's set-up
// agree on one identifier. The next three are installed by SearchLibraryHome, except the last,
// which must stay out of the catalogue because tests count on it being absent.
constexpr const char* kKjv = tarnwell_test::kKjvId;
constexpr char kKjvLegacy[] = "VM:KJV-LEGACY";
constexpr char kToyOne[] = "VM:TOY-ONE";
constexpr char kToyTwo[] = "VM:TOY-TWO";
constexpr char kMissing[] = "VM:NOT-INSTALLED";

// A null pointer reads as an empty string, which is how Data shows a slot the search left
// unfilled. Other text must end in a zero, since the length is found from it.
std::string Narrow(const char16_t* text) {
  return text == nullptr ? std::string() : UnicodeRangeToUTF8(std::u16string_view(text));
}

// The text is read and repaired once, on first use. The built legacy resource and the oracle both
// start from this same repaired string, so the offsets the oracle counts can be compared with
// those the search reports.
const std::string& KjvExcerpt() {
  static const std::string text = [] {
    std::string osis = readFileText(VESTAMAR_TEST_DATA_DIR "/kjv/excerpt.osis.xml");
    kjvimport::RepairDivineNameMarkers(osis);
    return osis;
  }();
  return text;
}

// Verses are parsed once from the repaired excerpt. Tests look verses up by the oracle's verse
// number, so this list and the oracle's must stay in the same order.
const kjvimport::BibleText& KjvText() {
  static const kjvimport::BibleText text = kjvimport::ReadKjvVerses(KjvExcerpt());
  return text;
}

// The file is written before the catalogue learns of it, so an entry never points to a file not
// yet there. The identifier doubles as the title, as no test here looks at titles.
void Install(const std::string& id, const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  writeFile(file.string(), bytes);
  InstalledResource resource;
  resource.id = unicode::Utf16(id);
  resource.path = unicode::Utf16(file.string());
  resource.title = unicode::Utf16(id);
  search_components_testing::TheSharedCatalogue().Add(resource);
}

// Two calls with different identifiers give resources that differ in nothing but the identifier,
// and the test of equal counts for the two toys rests on that. The number of articles comes from
// the corpus, so that the places in the index have articles to point to.
std::vector<std::uint8_t> ToyResource(const std::string& guid) {
  const ixbuild::Corpus corpus = ixbuild::ReadCorpusFile(VESTAMAR_TEST_DATA_DIR "/ixbuild/toy_corpus.txt");
  MinimalResourceSpec shape;
  shape.guid = guid;
  shape.articles = static_cast<int>(corpus.articles.size());
  // This declared version and options.version below describe the same index and have to be changed
  // together.
  shape.searchIndexVersion = "2";
  ResourceFileWriter writer = minimalResource(shape);
  ixbuild::BuildOptions options;
  options.version = 2;
  writer.searchIndexData = ixbuild::BuildIndex(corpus, options);
  return writer.build();
}

// Runs once, before the first test, so the catalogue is complete by the time a search starts. A
// failed assertion in SetUp keeps googletest from running the tests at all.
class SearchLibraryHome : public testing::Environment {
 public:
  void SetUp() override {
    CommonComponentsHome();  // refuses to run outside ctest's folder
    const std::filesystem::path dataRoot = platform::Folders::dataRoot();
    // The real Bible data type: results and ranges name verses through it.
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    InstallBibleDataRoot(dataRoot);
    const std::filesystem::path folder = CommonComponentsHome() / "resources";
    // kKjv, the same excerpt in the stock form, comes from the background
    // searcher's library of this program (shared_catalogue.h).
    Install(kKjvLegacy, folder / "kjv-legacy.qelres",
            kjvimport::MakeKjvResource(KjvText(), kjvimport::ResourceVariant::kLegacy));
    Install(kToyOne, folder / "toy-one.qelres", ToyResource(kToyOne));
    Install(kToyTwo, folder / "toy-two.qelres", ToyResource(kToyTwo));
  }
  // Called after the last test. The system cache is left without a catalogue, so no search may
  // still be running by then.
  void TearDown() override { SystemCache::SetInstalledResourceCatalogue(nullptr); }
};
// The variable exists for its initializer, which registers the environment before the tests are
// started. Googletest takes ownership of the object and deletes it, so nothing here may do so.
testing::Environment* const kSearchLibraryHome = testing::AddGlobalTestEnvironment(new SearchLibraryHome);

// The order of the identifiers is the order in which the resources are searched, and the running
// totals in the tests depend on it. Nothing is escaped, so words and identifiers must be free of
// XML's special characters. Passing an empty string for the options leaves that element out; the
// default makes a verse the unit of a result.
std::string Query(const std::string& query, const std::vector<std::string>& resources,
                  const std::string& options = "<options><document-level name=\"verse\"/></options>") {
  std::string xml = "<qel-search-query>" + options + query + "<range>";
  for (const std::string& id : resources) xml += "<resource resource-id=\"" + id + "\"/>";
  return xml + "</range></qel-search-query>";
}

std::string WordQuery(const std::string& word) {
  return "<query type=\"vestamar\"><term match=\"full\">" + word + "</term></query>";
}

using Posts = KardoRes::testing::ResultChangedListener;

// A search made by ProgID, run to its end.
class LibrarySearch {
 public:
  // The interfaces are four views of one object, fetched once and used by the tests directly. A
  // null object is reported with EXPECT because googletest's ASSERT macros return from the
  // function, which a constructor does not allow.
  LibrarySearch() : made_(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceSearch)) {
    EXPECT_NE(made_, nullptr);
    search = InterfaceCast<IQelResourceSearch>(made_.get());
    query = InterfaceCast<IQelResourceSearchQuery>(made_.get());
    results = InterfaceCast<IQelResourceSearchResults>(made_.get());
    resultsEx = InterfaceCast<IQelResourceSearchResultsEx>(made_.get());
  }

  // Sets the query, starts it and waits for state 4.
  void Run(std::string xml) {
    // A failed assertion inside Start returns from Start alone, so the wait still begins and may
    // run to its time limit before the test goes on.
    Start(std::move(xml));
    WaitUntilFinished();
  }

  // The parsed document and its root live until this function returns, while the worker may still
  // be searching, so the search cannot lean on them afterwards. The state is checked between the
  // two calls because setting the query has to succeed before the search is started.
  void Start(std::string xml) {
    const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    const XmlDom::XmlElement root = document.GetDocumentElement();
    ASSERT_EQ(query->SetQuery(&root), S_OK);
    ASSERT_EQ(State(), kResourceSearchQuerySet);
    ASSERT_EQ(search->Start(), S_OK);
  }

  // Polls every 2 ms for up to 60 seconds on a clock that does not jump with the system time. The
  // closing assertion reads the state again, which turns a timeout into a failure. Finished does
  // not mean that the last notice has arrived; a test that reads notices must wait for those
  // separately.
  void WaitUntilFinished() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (State() != kResourceSearchFinished && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(State(), kResourceSearchFinished);
  }

  std::int32_t State() {
    // The call's return code is not checked, so this value is what the caller sees if the call
    // writes nothing.
    std::int32_t state = -1;
    search->GetState(&state);
    return state;
  }
  // The pair is results first, then hits, summed over the resources searched; ResourceCounts gives
  // the same pair for one resource.
  std::pair<std::uint32_t, std::uint32_t> Counts() {
    std::uint32_t r = 0;
    std::uint32_t h = 0;
    EXPECT_EQ(results->GetCounts(&r, &h), S_OK);
    return {r, h};
  }
  std::pair<std::uint32_t, std::uint32_t> ResourceCounts(const std::string& id) {
    std::uint32_t r = 0;
    std::uint32_t h = 0;
    EXPECT_EQ(resultsEx->GetResourceCounts(unicode::Utf16(id).c_str(), &r, &h), S_OK);
    return {r, h};
  }
  std::vector<std::string> ResultResources() {
    std::uint32_t count = 0;
    char16_t** ids = nullptr;
    EXPECT_EQ(resultsEx->GetResultResources(&count, &ids), S_OK);
    std::vector<std::string> out;
    for (std::uint32_t i = 0; i < count; ++i) {
      out.push_back(Narrow(ids[i]));
      // The caller owns both levels: each string is freed here, and the array that held them after
      // the loop.
      delete[] ids[i];
    }
    delete[] ids;
    return out;
  }
  // One column of data for results first .. first+count-1.
  std::vector<std::string> Data(const std::string& id, const char16_t* name, std::uint32_t first,
                                std::uint32_t count) {
    // The slots start as null so that those the call does not fill come out as empty strings. One
    // name is asked for, so count slots are enough; asking for more columns would need a larger
    // array.
    std::vector<char16_t*> values(count, nullptr);
    const char16_t* names[] = {name};
    EXPECT_EQ(resultsEx->GetResultData(unicode::Utf16(id).c_str(), 1, names, first, count, values.data(), 0), S_OK);
    std::vector<std::string> out;
    for (char16_t* value : values) {
      out.push_back(Narrow(value));
      // Ownership of each returned string passes to the caller. Deleting a null slot does nothing,
      // so unfilled ones need no special case.
      delete[] value;
    }
    return out;
  }
  // The XML passed in is a template: the search fills in its empty attributes and repeats its
  // elements in place, and the changed root is returned as text.
  std::string Fill(std::string xml) {
    XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    XmlDom::XmlElement root = document.GetDocumentElement();
    EXPECT_EQ(results->GetResults(&root), S_OK);
    return root.GetXml().chars();
  }

  // These pointers are borrowed from the object held by made_ and must not be used once the
  // LibrarySearch is gone.
  IQelResourceSearch* search = nullptr;
  IQelResourceSearchQuery* query = nullptr;
  IQelResourceSearchResults* results = nullptr;
  IQelResourceSearchResultsEx* resultsEx = nullptr;

 private:
  std::unique_ptr<IUnknown> made_;
};

// The locale object is a member, so it is in force from before each test's body until after it.
// The reference data is loaded once for the suite, since results name verses through it.
class ResourceSearchLibrary : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  EnglishDefaultLocale english_;
};

// Two searches over resources the catalogue lacks run at once: each worker
// writes its failures to open to the log from its own thread, and every
// line comes whole.
TEST(ResourceSearchThreadRun, TwoWorkersFailingToOpenAtOnce) {
  // This is a plain TEST without the fixture, so it has to set up the locale itself.
  EnglishDefaultLocale english;
  std::vector<std::string> missing[2];
  for (int i = 0; i < 25; ++i) {
    // The two lists share no identifier, so a line found in the log can be traced to one search.
    // With 25 each, the two workers have 50 failures to write between them.
    missing[0].push_back("VM:MISSING-A" + std::to_string(i));
    missing[1].push_back("VM:MISSING-B" + std::to_string(i));
  }
  LibrarySearch searches[2];
  // The capture begins before either worker starts and ends after both have finished, so no line
  // escapes it and no thread is writing while the output is switched back.
  testing::internal::CaptureStdout();
  for (int i = 0; i < 2; ++i) searches[i].Start(Query(WordQuery("God"), missing[i]));
  for (LibrarySearch& search : searches) search.WaitUntilFinished();
  const std::string out = testing::internal::GetCapturedStdout();

  std::map<std::string, int> lines;
  std::istringstream read(out);
  for (std::string line; std::getline(read, line);) ++lines[line];
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(searches[i].Counts(), std::make_pair(0u, 0u));
    for (const std::string& id : missing[i]) {
      // The message is matched at the end of a line, whatever comes before it. That catches lines
      // broken by the other thread, and it keeps identifiers apart: the text ending in
      // VM:MISSING-A1 does not match a line ending in VM:MISSING-A11.
      const std::string tail = "ResourceFactory: Could not open resource " + id;
      int whole = 0;
      for (const auto& [line, count] : lines) {
        if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
          whole += count;
        }
      }
      // At least one whole line is required, not exactly one, so repeated attempts to open the
      // same resource are allowed.
      EXPECT_GE(whole, 1) << id << " in:\n" << out;
    }
  }
}

TEST_F(ResourceSearchLibrary, AWordOverThreeResourcesReportsRunningTotals) {
  // The listener has to exist before the search starts, or the first notices could be missed.
  Posts posts;
  LibrarySearch made;
  // The missing resource stands second, so the test also shows that the search goes on after it.
  made.Run(Query(WordQuery("God"), {kToyOne, kMissing, kKjv, kToyTwo}));

  EXPECT_EQ(made.ResultResources(), (std::vector<std::string>{kToyOne, kKjv, kToyTwo}))
      << "the resource the catalogue lacks is passed over";
  std::uint32_t totalResults = 0;
  std::uint32_t totalHits = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> running;
  for (const char* id : {kToyOne, kKjv, kToyTwo}) {
    const auto [r, h] = made.ResourceCounts(id);
    EXPECT_GT(r, 0u) << id;
    EXPECT_GE(h, r) << id;
    totalResults += r;
    totalHits += h;
    // Notices carry totals so far, not the figures of one resource. If the first resource gave 3
    // results and the second 5, the second notice would say 8.
    running.emplace_back(totalResults, totalHits);
  }
  EXPECT_EQ(made.ResourceCounts(kToyOne), made.ResourceCounts(kToyTwo)) << "the same index finds the same";
  EXPECT_EQ(made.Counts(), std::make_pair(totalResults, totalHits));

  ASSERT_TRUE(posts.WaitForEnd());
  const auto received = posts.Received();
  // Three resources with results send one notice each, and a closing one with an empty identifier
  // repeats the totals. The missing resource sends none.
  ASSERT_EQ(received.size(), 4u);
  const char* order[] = {kToyOne, kKjv, kToyTwo};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(received[i].resource, order[i]);
    EXPECT_EQ(static_cast<std::uint32_t>(received[i].results), running[i].first) << order[i];
    EXPECT_EQ(static_cast<std::uint32_t>(received[i].hits), running[i].second) << order[i];
  }
  EXPECT_EQ(received[3].resource, "");
  EXPECT_EQ(static_cast<std::uint32_t>(received[3].results), totalResults);

  // The document form: per resource, counts and a window of results.
  const std::string filled = made.Fill(
      "<qel-search-results><results resource=\"\" count=\"\" hit-count=\"\">"
      "<result index=\"0-1\" article=\"\"/></results></qel-search-results>");
  for (const char* id : {kToyOne, kKjv, kToyTwo}) {
    const auto [r, h] = made.ResourceCounts(id);
    EXPECT_NE(filled.find("<results resource=\"" + std::string(id) + "\" count=\"" + std::to_string(r) +
                          "\" hit-count=\"" + std::to_string(h) + "\">"),
              std::string::npos)
        << filled;
  }
  // The template asked for the window 0-1 in a single element; finding index 1 with its own
  // article shows that the element was repeated for each place in the window.
  EXPECT_NE(filled.find("<result index=\"1\" article=\"HVR-AOL:"), std::string::npos) << filled;

  // The array form: a window of places past the end stays as it was.
  const auto [kjvResults, kjvHits] = made.ResourceCounts(kKjv);
  // The window starts at the last result and is one too long. With 10 results it would cover 9 and
  // 10, and slot 10 does not exist, so it keeps its null and reads as empty.
  const std::vector<std::string> places = made.Data(kKjv, u"article", kjvResults - 1, 2);
  EXPECT_EQ(places[0].rfind("HVR-AOL:", 0), 0u) << places[0];
  EXPECT_EQ(places[1], "");
}

TEST_F(ResourceSearchLibrary, AWordOverTheKjvFindsTheOraclesVerses) {
  // The oracle finds the words by scanning the source text, without the search index, so its
  // places are an independent check on the search.
  const kjvimport::Oracle oracle = kjvimport::Oracle::Scan(KjvExcerpt());
  LibrarySearch made;
  made.Run(Query(WordQuery("earth"), {kKjv}));

  // Per verse holding a form of "earth" (in verse order), the places of
  // those forms inside the verse.
  std::map<std::uint32_t, std::set<std::pair<std::uint32_t, std::uint32_t>>> expected;
  const auto& verseWords = oracle.VerseWords();
  for (std::uint32_t v = 0; v < verseWords.size(); ++v) {
    for (const kjvimport::OracleWord& word : verseWords[v]) {
      std::u16string lower(word.form);
      // Folds ASCII capitals only: A is 65 and becomes 97, which is a. That is enough to count
      // Earth along with earth.
      for (char16_t& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
      if (lower == u"earth") expected[v].insert({word.offset, word.length});
    }
  }
  ASSERT_FALSE(expected.empty());

  // Results come in place order, which is verse order; each one's hits are
  // kept relative to its place (article delta, then offset), so they must
  // be the verse's own places.
  const auto [count, hits] = made.ResourceCounts(kKjv);
  ASSERT_EQ(count, expected.size());
  const std::vector<std::string> places = made.Data(kKjv, u"article", 0, count);
  const std::vector<std::string> hitTexts = made.Data(kKjv, u"hits", 0, count);
  std::uint32_t hitTotal = 0;
  auto verse = expected.begin();
  // The results and the expected verses are walked side by side. The assertion on equal sizes
  // above keeps the verse iterator from running past the end.
  for (std::uint32_t r = 0; r < count; ++r, ++verse) {
    EXPECT_EQ(places[r].rfind("HVR-AOL:", 0), 0u) << places[r];
    std::set<std::pair<std::uint32_t, std::uint32_t>> found;
    std::size_t from = 0;
    // Hits are separated by tabs, with none after the last. For two hits HVR-AOL:0.12.5 and
    // HVR-AOL:0.40.5 the tab is at 14, so the second begins at 15; it finds no further tab, ends
    // at the size 29, and from becomes 30, which ends the loop.
    while (from < hitTexts[r].size()) {
      std::size_t end = hitTexts[r].find('\t', from);
      if (end == std::string::npos) end = hitTexts[r].size();
      unsigned delta = 0;
      unsigned offset = 0;
      unsigned length = 0;
      const std::string hit = hitTexts[r].substr(from, end - from);
      ASSERT_EQ(std::sscanf(hit.c_str(), "HVR-AOL:%u.%u.%u", &delta, &offset, &length), 3) << hit;
      EXPECT_EQ(delta, 0u) << hit;
      found.insert({offset, length});
      from = end + 1;
    }
    // Adds up distinct places, since a set drops repeats. Comparing the sum with the reported hits
    // below therefore also fails if the search counts a place twice.
    hitTotal += static_cast<std::uint32_t>(found.size());
    EXPECT_EQ(found, verse->second) << "verse " << KjvText().verses.at(verse->first).osisId;
  }
  EXPECT_EQ(hits, hitTotal);

  // A Bible's result names the verse it lies in as its reference.
  const std::vector<std::string> references = made.Data(kKjv, u"reference", 0, count);
  verse = expected.begin();
  for (std::uint32_t r = 0; r < count; ++r, ++verse) {
    const kjvimport::Verse& inVerse = KjvText().verses.at(verse->first);
    // The book is written as a number, so book 1, chapter 2, verse 3 is expected as bible.1.2.3.
    EXPECT_EQ(references[r], "bible." + std::to_string(inVerse.book) + "." + std::to_string(inVerse.chapter) + "." +
                                 std::to_string(inVerse.verse));
  }
}

// A resource whose file the system refuses is passed over without a line of
// the search's own (the driver logs what it could not open); the others are
// searched.
TEST_F(ResourceSearchLibrary, AResourceTheSystemRefusesIsPassedOverSilently) {
  LibrarySearch made;
  testing::internal::CaptureStdout();
  made.Run(Query(WordQuery("God"), {kToyOne, tarnwell_test::kRefusedId, kToyTwo}));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(made.ResultResources(), (std::vector<std::string>{kToyOne, kToyTwo}));
  // The refused resource may still leave the driver's own line in the output, so the test looks
  // for this one pattern rather than asking for empty output.
  EXPECT_EQ(out.find("error: ["), std::string::npos) << out;
}

TEST_F(ResourceSearchLibrary, AReferenceOfTheRangeNarrowsTheResults) {
  LibrarySearch whole;
  whole.Run(Query(WordQuery("earth"), {kKjv}));
  LibrarySearch narrowed;
  // Written out by hand because Query puts resources directly under the range, while here the
  // resource has to sit inside the reference that limits it.
  narrowed.Run("<qel-search-query><options><document-level name=\"verse\"/></options>" + WordQuery("earth") +
               "<range><reference ref=\"bible.1.2\"><resource resource-id=\"" + std::string(kKjv) +
               "\"/></reference></range></qel-search-query>");
  const auto [count, hits] = narrowed.ResourceCounts(kKjv);
  ASSERT_EQ(count, 1u) << "Genesis 2 holds one verse with the word";
  const auto [wholeCount, wholeHits] = whole.ResourceCounts(kKjv);
  // Results come in place order, and the excerpt's last verse with the word is the one in Genesis
  // 2. The single narrowed result must therefore equal the last result of the whole search.
  EXPECT_EQ(narrowed.Data(kKjv, u"article", 0, 1), whole.Data(kKjv, u"article", wholeCount - 1, 1));
}

TEST_F(ResourceSearchLibrary, TermListsNameTheQuerysTerms) {
  LibrarySearch made;
  // These options replace the default ones, so there is no verse level, and a result is a term of
  // the query instead of a place in the text.
  made.Run(Query(WordQuery("light"), {kToyOne}, "<options><term-list/></options>"));
  const auto [results, hits] = made.Counts();
  EXPECT_GT(results, 0u);
  EXPECT_EQ(results, hits) << "both count the terms";
  const std::string filled =
      made.Fill("<qel-search-results><terms count=\"\"><term type=\"\"/></terms></qel-search-results>");
  EXPECT_NE(filled.find("<terms count=\"" + std::to_string(results) + "\">"), std::string::npos) << filled;
  EXPECT_NE(filled.find(">light</term>"), std::string::npos) << filled;
}

TEST_F(ResourceSearchLibrary, ATypedQueryOnAnOlderResourceFindsNothingWithoutError) {
  Posts posts;
  LibrarySearch made;
  // The typed query is passed without options. The run must still reach the finished state, which
  // Run asserts, so finding nothing is kept apart from failing.
  made.Run(Query("<query type=\"hvr-string\">earth AND heaven</query>", {kKjvLegacy}, ""));
  EXPECT_EQ(made.Counts(), std::make_pair(0u, 0u));
  EXPECT_TRUE(made.ResultResources().empty());
  // The last notice goes out after the state has turned to finished.
  ASSERT_TRUE(posts.WaitForEnd());
  const auto received = posts.Received();
  // With no results there is no notice for the resource, just the closing one with a total of
  // zero.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].resource, "");
  EXPECT_EQ(received[0].results, 0);
}

TEST_F(ResourceSearchLibrary, GetQueryHandsOutTheQueryElement) {
  LibrarySearch made;
  XmlDom::XmlElement* none = nullptr;
  // Before a query is set the call succeeds and hands out null, so callers must test the pointer
  // and not the return code alone.
  EXPECT_EQ(made.query->GetQuery(0, &none), S_OK);
  EXPECT_EQ(none, nullptr);
  made.Run(Query(WordQuery("light"), {kToyOne}));
  XmlDom::XmlElement* element = nullptr;
  ASSERT_EQ(made.query->GetQuery(0, &element), S_OK);
  // The caller owns the element. It is taken over before the next assertion so that a failure
  // there still frees it.
  const std::unique_ptr<XmlDom::XmlElement> held(element);
  ASSERT_NE(held, nullptr);
  // What comes back is the query element by itself, without the options and range that surrounded
  // it in the document passed to SetQuery.
  EXPECT_STREQ(held->GetXml().chars(), "<query type=\"vestamar\"><term match=\"full\">light</term></query>");
}

}  // namespace
}  // namespace vestamar::test
