// The two search-results grids over a search of the KJV run through the
// engine's search agent: the KJV excerpt (or, in the scenario "real-kjv",
// the whole KJV) installed in the library, the agent working through the
// shared librarian, and a search object of the library's own resource
// search for the KJV's driver (no driver makes one for the agent yet).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/resource_text_range.h"
#include "core/interfaces/search.h"
#include "core/interfaces/search_results_grids.h"
#include "core/interfaces/utility.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_oracle.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/kjvimport_test_data.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/real_kjv.h"
#include "library/common_components.h"
#include "library/systemcache/installed_resources.h"
#include "platform/folders.h"
#include "refs/system/bible_reference_data.h"
#include "support/common_components_home.h"
#include "support/english_default_locale.h"
#include "support/files.h"

namespace search_results_grids_kjv {
namespace {

namespace fs = std::filesystem;
using vestamar::kjvimport::kKjvResourceId;

std::u16string Wide(const std::string& text) {
  const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  return std::u16string(wide.view());
}

class Catalogue final : public IInstalledResourceCatalogue {
 public:
  std::vector<InstalledResource> InstalledResources() override { return resources; }
  std::vector<InstalledResource> resources;
};

struct Library {
  Catalogue catalogue;
  std::string osis;  // the text installed, for the oracle
  // Stays empty when the text was installed; otherwise it says why the whole KJV cannot be tested
  // in this run.
  std::string skipReason;
};

Library& TheLibrary() {
  // Allocated once and not freed, so the catalogue whose address SystemCache receives stays valid
  // until TearDown withdraws it.
  static Library* library = new Library;  // for the whole program
  return *library;
}

bool WholeKjvScenario() { return vestamar::test::CommonComponentsScenario() == "real-kjv"; }

class KjvGridsHome : public testing::Environment {
 public:
  void SetUp() override {
    Library& library = TheLibrary();
    const fs::path dataRoot = platform::Folders::dataRoot();
    fs::create_directories(dataRoot);
    vestamar::test::InstallShippedFeatureLists(dataRoot);
    // As the Gospel pericope test of this program installs it.
    vestamar::test::InstallDataTypeDefinition(
        dataRoot, "bible", vestamar::test::SubtypeDefinition({""}, "DataTypeBibleImpl.QelDataTypeBibleCompare", ""));
    ASSERT_TRUE(refs::LoadBibleReferenceData());

    using namespace vestamar::kjvimport;
    vestamar::kjvimport::BibleText text;
    if (WholeKjvScenario()) {
      library.skipReason = test::RealKjvExport().skipReason;
      // Leaves before anything is written or registered. The test of the whole KJV reads the same
      // reason and skips, so it does not search a library without the resource.
      if (!library.skipReason.empty()) return;
      // The oracle later scans this same text, so the expected hits and the installed resource
      // come from one source.
      library.osis = test::RealKjvExport().osis;
      text = test::RealKjvVerses();
    } else {
      library.osis = test::Excerpt();
      text = ReadKjvVerses(library.osis);
    }
    const fs::path file = vestamar::test::CommonComponentsHome() / "resources" / "kjv.qelres";
    fs::create_directories(file.parent_path());
    vestamar::test::writeFile(file, WholeKjvScenario() ? test::RealKjvResource(ResourceVariant::kStock)
                                                       : MakeKjvResource(text, ResourceVariant::kStock));
    library.catalogue.resources.push_back(
        {Wide(kKjvResourceId), Wide(file.string()), u"King James Version", "2008-04-01T12:00:00Z", {}});
    // The catalogue is handed over by address, after its one resource has been added and the file
    // it points to has been written.
    SystemCache::SetInstalledResourceCatalogue(&library.catalogue);
  }
  void TearDown() override { SystemCache::SetInstalledResourceCatalogue(nullptr); }

 private:
  // A member rather than a local of SetUp, so it lives as long as the environment does and covers
  // the tests too.
  vestamar::test::EnglishDefaultLocale english_;
};
testing::Environment* const kKjvGridsHome = testing::AddGlobalTestEnvironment(new KjvGridsHome);

// Makes the library's own resource search for a driver.
class SearchFactory final : public Component<SearchFactory, IQelResourceSearchFactory> {
 public:
  HRESULT CreateSearch(InterfaceId iid, void** search) override {
    *search = nullptr;
    // The new object is held by a unique_ptr until QueryInterface has delivered an interface. Only
    // then does release pass ownership to the caller; if no interface comes back, the object is
    // destroyed here.
    std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceSearch));
    if (made == nullptr) return E_FAIL;
    const HRESULT hr = made->QueryInterface(iid, search);
    if (*search != nullptr) made.release();
    return hr;
  }
};

// A named array, because a string literal cannot be a template argument.
inline constexpr char kFactoryLibrarianProgId[] = "Tests.FactoryLibrarian";

// The shared librarian, whose drivers make search objects for the agent.
class FactoryLibrarian final : public Component<FactoryLibrarian, IQelLibrarian>,
                               public NotProvidedSlots<kFactoryLibrarianProgId, IQelLibrarian> {
 public:
  explicit FactoryLibrarian(IQelLibrarian& shared) : shared_(shared) {}

  HRESULT Initialize(IUnknown* user) override { return shared_.Initialize(user); }
  HRESULT GetLibraryUser(InterfaceId iid, void** out) override { return shared_.GetLibraryUser(iid, out); }
  // Ignores the resource id and answers with the one search factory for any resource. The factory
  // is a member, so the pointer handed out is valid only as long as this librarian.
  HRESULT GetResourceDriver(const char16_t*, InterfaceId iid, void** out) override {
    return factory_.QueryInterface(iid, out);
  }
  HRESULT OpenResource(const char16_t* id, InterfaceId iid, void** out) override {
    return shared_.OpenResource(id, iid, out);
  }
  HRESULT GetResourceDriverId(const char16_t* id, char16_t** driverId) override {
    return shared_.GetResourceDriverId(id, driverId);
  }
  HRESULT GetResourceTitles(const char16_t* id, char16_t** title, char16_t** sortTitle) override {
    return shared_.GetResourceTitles(id, title, sortTitle);
  }

 private:
  // Borrowed, not owned: the shared librarian must outlive this wrapper.
  IQelLibrarian& shared_;
  SearchFactory factory_;
};

// One word searched over the KJV through the agent, run to its end.
class AgentSearch {
 public:
  // The agent needs its librarian before the query, and the query before Start. The constructor
  // returns when the search has finished or the time limit has passed, so callers can read the
  // results at once.
  explicit AgentSearch(const std::string& word)
      : librarian_(*GetLibrarian()), agent_(CreateObjectByName(GetClassRegistry(), CLSID_SearchAgent_QelSearchAgent)) {
    EXPECT_NE(agent_, nullptr);
    auto* consumer = InterfaceCast<IQelLibrarianConsumer>(agent_.get());
    EXPECT_EQ(consumer->SetLibrarian(&librarian_), S_OK);
    // The word is placed in the XML without escaping, so it must not contain markup characters
    // such as an ampersand or a less-than sign.
    std::string xml = "<qel-search-query><options><document-level name=\"verse\"/></options>"
                            "<query type=\"vestamar\"><term match=\"full\">" +
                            word + "</term></query><range><resource resource-id=\"" + kKjvResourceId +
                            "\" driver=\"?\"/></range></qel-search-query>";
    // The document and its root are members because SetQuery gets the address of the root, which
    // as a local would be gone once the constructor returns.
    document_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    root_ = document_.GetDocumentElement();
    auto* query = InterfaceCast<IQelResourceSearchQuery>(agent_.get());
    EXPECT_EQ(query->SetQuery(&root_), S_OK);
    auto* search = InterfaceCast<IQelResourceSearch>(agent_.get());
    EXPECT_EQ(search->Start(), S_OK);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    std::int32_t state = -1;
    // The comma expression reads the state first and then tests it, before the clock is looked at.
    // A search that finishes just at the limit therefore still counts as finished. The starting
    // value of -1 is overwritten by the first read.
    while ((search->GetState(&state), state) != kResourceSearchFinished && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(state, kResourceSearchFinished);
  }

  // The pointer belongs to the agent, so it must not be deleted or used after this AgentSearch is
  // gone.
  IQelResourceSearchResults* Results() { return InterfaceCast<IQelResourceSearchResults>(agent_.get()); }

 private:
  // Declared before the agent so that it is destroyed after it: the agent was given a pointer to
  // this librarian.
  FactoryLibrarian librarian_;
  std::unique_ptr<IUnknown> agent_;
  XmlDom::XmlDocument document_;
  XmlDom::XmlElement root_;
};

std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  // Folds the letters A to Z only, adding 32 to reach the small letter (65 becomes 97). Other
  // characters pass unchanged.
  for (char16_t& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return lower;
}

// The oracle's hits of a word form (any letter case), and the verses that
// hold them as Bible references ("bible.43.3.16").
struct OracleHits {
  // Counts words, not verses: a verse that holds the word twice adds 2 here but appears once in
  // the list of verses.
  std::size_t hits = 0;
  std::vector<std::u16string> verses;
};

// Swaps the book name for its number and keeps the rest from the dot on: "John.3.16" splits at
// position 4, and ".3.16" follows the number 43. A book that is not found gives an empty text.
std::u16string BibleReference(const std::string& osisId) {
  // Static, so the table of book numbers is built on the first call only and reused for each verse
  // after that.
  static vestamar::kjvimport::OsisBookNumbers books(vestamar::kjvimport::test::DefaultNames());
  const std::size_t dot = osisId.find('.');
  const int book = books.Find(osisId.substr(0, dot));
  if (book == 0) return {};
  return Wide("bible." + std::to_string(book) + osisId.substr(dot));
}

// The word must be given in small letters, because only the oracle's forms are folded before the
// comparison. Verses come out in the order of the oracle's scan, which the reference grid is later
// expected to match.
OracleHits HitsOf(const std::u16string& word) {
  const auto oracle = vestamar::kjvimport::Oracle::Scan(TheLibrary().osis);
  OracleHits found;
  const auto& verses = oracle.VerseWords();
  for (std::size_t v = 0; v < verses.size(); ++v) {
    const std::size_t before = found.hits;
    for (const auto& form : verses[v]) found.hits += Lower(form.form) == word ? 1 : 0;
    // The count from before the verse shows whether it added any hit, so a verse with several is
    // listed once.
    if (found.hits != before) found.verses.push_back(BibleReference(oracle.VerseIds()[v]));
  }
  return found;
}

// The numbers of "bible.B.C.V" (empty when it is no such reference).
std::vector<int> Numbers(const std::u16string& reference) {
  std::vector<int> numbers;
  const std::u16string prefix = u"bible.";
  if (reference.rfind(prefix, 0) != 0) return numbers;
  int value = -1;
  // Runs one step past the last character so that the end of the text closes the last number as a
  // dot does. "bible.43.3.16" gives 43, 3 and 16.
  for (std::size_t i = prefix.size(); i <= reference.size(); ++i) {
    if (i == reference.size() || reference[i] == u'.') {
      numbers.push_back(value);
      value = -1;
    } else if (reference[i] >= u'0' && reference[i] <= u'9') {
      // The value -1 marks a part without digits yet. For "16" it goes from -1 to 1 and then to 1
      // * 10 + 6. An empty part is stored as -1, and a character such as the dash of a range makes
      // the whole result empty.
      value = (value < 0 ? 0 : value * 10) + (reference[i] - u'0');
    } else {
      return {};
    }
  }
  return numbers;
}

std::unique_ptr<IUnknown> Make(const char* progId) {
  return std::unique_ptr<IUnknown>(CreateObjectByName(GetClassRegistry(), progId));
}

using Rows = std::vector<std::vector<std::u16string>>;

// Asks for columns 0 to columns - 1 of all rows. The cells come back as one flat list, row after
// row, which is cut up again here.
Rows AllCells(IQelSearchResultsGrid& grid, std::uint32_t columns) {
  std::vector<std::uint32_t> indexes(columns);
  for (std::uint32_t i = 0; i < columns; ++i) indexes[i] = i;
  std::uint32_t count = 0;
  char16_t** cells = nullptr;
  EXPECT_EQ(grid.GetCells(columns, indexes.data(), 0, 0xFFFFFFFF, &count, &cells), S_OK);
  // The count is that of cells, not rows: with 4 columns, 8 cells make 2 rows. The holder frees
  // the list and its texts.
  WideStrListHolder owned(cells, count);
  Rows rows;
  for (std::uint32_t i = 0; i < owned.size(); ++i) {
    if (i % columns == 0) rows.emplace_back();
    // A null cell is read as an empty text.
    rows.back().emplace_back(owned[i] != nullptr ? owned[i] : u"");
  }
  return rows;
}

std::vector<std::u16string> References(IQelSearchResultsReferenceGrid& grid) {
  std::uint32_t count = 0;
  char16_t** texts = nullptr;
  EXPECT_EQ(grid.GetReferences(&count, &texts), S_OK);
  WideStrListHolder owned(texts, count);
  std::vector<std::u16string> references;
  for (std::uint32_t i = 0; i < owned.size(); ++i) references.emplace_back(owned[i]);
  return references;
}

// The agent's results with each result's reference in the Bible data type
// made from its article and first hit through the KJV's text ranges (the
// resource search answers no "reference" data for the imported KJV yet).
class ResultsWithReferences final
    : public Component<ResultsWithReferences, IQelResourceSearchResults, IQelResourceSearchResultsEx> {
 public:
  // The results object must also offer the extended interface, since the cast is dereferenced at
  // once. Both references point into the agent, which therefore has to outlive this wrapper.
  explicit ResultsWithReferences(IQelResourceSearchResults& results)
      : results_(results), ex_(*InterfaceCast<IQelResourceSearchResultsEx>(&results)) {
    void* opened = nullptr;
    EXPECT_EQ(GetLibrarian()->OpenResource(Wide(kKjvResourceId).c_str(), IID_IQelResource, &opened), S_OK);
    auto* resource = static_cast<IQelResource*>(opened);  // kept by its driver
    // The range interfaces are siblings of IQelResource on the same object, so a dynamic_cast is
    // needed to cross over to them.
    create_ = dynamic_cast<IQelResourceTextRangeCreate*>(resource);
    convert_ = dynamic_cast<IQelResourceTextRangeConvert*>(resource);
    EXPECT_NE(create_, nullptr);
    EXPECT_NE(convert_, nullptr);
  }

  HRESULT GetCounts(std::uint32_t* results, std::uint32_t* hits) override { return results_.GetCounts(results, hits); }
  HRESULT GetResults(XmlDom::XmlElement* element) override { return results_.GetResults(element); }
  HRESULT GetResultResources(std::uint32_t* count, char16_t*** ids) override {
    return ex_.GetResultResources(count, ids);
  }
  HRESULT GetResourceCounts(const char16_t* id, std::uint32_t* results, std::uint32_t* hits) override {
    return ex_.GetResourceCounts(id, results, hits);
  }
  HRESULT GetResultData(const char16_t* id, std::uint32_t nameCount, const char16_t* const* names,
                        std::uint32_t first, std::uint32_t count, char16_t** values, std::uint32_t reserved) override {
    // Works on a copy of the names: the substitution must not reach the caller's array, and the
    // untouched names tell later which columns to replace.
    std::vector<const char16_t*> asked(names, names + nameCount);
    for (const char16_t*& name : asked) {
      if (std::u16string_view(name) == u"reference:bible") name = u"hits";  // replaced below
    }
    const HRESULT hr = ex_.GetResultData(id, nameCount, asked.data(), first, count, values, reserved);
    if (hr != S_OK) return hr;
    // The articles are fetched in a call of their own, because the caller need not have asked for
    // them.
    std::vector<char16_t*> articles(count, nullptr);
    const char16_t* article[] = {u"article"};
    if (ex_.GetResultData(id, 1, article, first, count, articles.data(), 0) != S_OK) return E_FAIL;
    for (std::uint32_t n = 0; n < nameCount; ++n) {
      if (std::u16string_view(names[n]) != u"reference:bible") continue;
      for (std::uint32_t r = 0; r < count; ++r) {
        // Values lie result by result: with 3 names, name 1 of result 2 is in slot 2 * 3 + 1 = 7.
        char16_t*& slot = values[r * nameCount + n];
        const std::u16string hits(slot != nullptr ? slot : u"");
        // The hits text was copied above, so its buffer can go. Setting the slot to null keeps the
        // caller from getting a dangling pointer when no range or reference can be made.
        delete[] slot;
        slot = nullptr;
        IUnknown* range = nullptr;
        // Hits are separated by tabs and the first one stands for the result. Without a tab, find
        // returns npos and the whole text is taken.
        const std::u16string hit = hits.substr(0, hits.find(u'\t'));
        if (create_->CreateFromSearchArticle(articles[r], hit.c_str(), 0, &range) == S_OK && range != nullptr) {
          convert_->ToReference(range, u"bible", 0, &slot);
          // The range was made for this one conversion and is owned here.
          delete range;
        }
      }
    }
    for (char16_t* text : articles) delete[] text;
    return S_OK;
  }

 private:
  IQelResourceSearchResults& results_;
  IQelResourceSearchResultsEx& ex_;
  IQelResourceTextRangeCreate* create_ = nullptr;
  IQelResourceTextRangeConvert* convert_ = nullptr;
};

// The whole flow for one word: the grid of the hits, sorted by reference,
// and the reference grid with and without a chapter filter.
void CheckGridsOf(const std::string& word) {
  const OracleHits oracle = HitsOf(Wide(word));
  // Without a hit the comparisons below would prove nothing, and there would be no middle verse to
  // take the chapter from.
  ASSERT_GT(oracle.hits, 0u) << word;
  AgentSearch search(word);
  IQelResourceSearchResults* results = search.Results();
  ASSERT_NE(results, nullptr);

  const std::unique_ptr<IUnknown> gridObject = Make(CLSID_LibraryTools_QelSearchResultsGrid);
  auto* grid = InterfaceCast<IQelSearchResultsGrid>(gridObject.get());
  ASSERT_NE(grid, nullptr);
  const char16_t* names[] = {u"ResourceTitle", u"Reference", u"SearchHit", u"StrongsNumber"};
  ASSERT_EQ(grid->ProcessResults(results, nullptr, u"en", 4, names), S_OK);
  std::uint32_t rowCount = 0;
  ASSERT_EQ(grid->GetRowCount(&rowCount), S_OK);
  // One hit can fill several rows, for instance when its word carries two Strong's numbers, so the
  // row count is only bounded from below.
  EXPECT_GE(rowCount, oracle.hits);
  // Column 1 is "Reference" in the list of names above.
  const std::uint32_t byReference[] = {1};
  ASSERT_EQ(grid->Sort(1, byReference, 0, nullptr), S_OK);
  const Rows rows = AllCells(*grid, 4);
  ASSERT_EQ(rows.size(), rowCount);
  // The title the shared librarian gives the resource.
  WideStrArrayHolder titleText;
  WideStrArrayHolder sortTitle;
  ASSERT_EQ(GetLibrarian()->GetResourceTitles(Wide(kKjvResourceId).c_str(), titleText.receive(), sortTitle.receive()),
            S_OK);
  const std::u16string title(titleText.view());
  // Hit tokens are places relative to their verse: a hit is its verse and
  // its token.
  std::vector<std::pair<std::u16string, std::u16string>> hits;
  std::vector<int> previous;
  for (const auto& row : rows) {
    EXPECT_EQ(row[0], title);
    const std::vector<int> numbers = Numbers(row[1]);
    ASSERT_EQ(numbers.size(), 3u) << UnicodeRangeToUTF8(row[1]);
    // Vectors compare number by number, so 43.3.16 comes before 43.10.1, which a comparison of the
    // texts would reverse. The empty vector of the first round is less than any reference.
    EXPECT_LE(previous, numbers) << "canonical order";
    previous = numbers;
    hits.emplace_back(row[1], row[2]);
  }
  // Sorting brings the repeated rows of one hit together, which std::unique needs because it
  // removes only neighbours.
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  EXPECT_EQ(hits.size(), oracle.hits) << "one hit token per word the oracle finds";

  // Regrouped by verse: each verse with a hit once, in canonical order.
  const std::unique_ptr<IUnknown> referenceObject = Make(CLSID_LibraryTools_QelSearchResultsReferenceGrid);
  auto* references = InterfaceCast<IQelSearchResultsReferenceGrid>(referenceObject.get());
  ASSERT_NE(references, nullptr);
  ResultsWithReferences withReferences(*results);
  ASSERT_EQ(references->ProcessResults(&withReferences, GetDataTypeManager(), u"bible", nullptr, -1), S_OK);
  // No filter was given, so the list must hold all verses of the oracle, in the same order and
  // without repeats.
  EXPECT_EQ(References(*references), oracle.verses);
  char16_t* article = nullptr;
  ASSERT_EQ(references->GetReferenceArticle(0, 0, &article), S_OK);
  EXPECT_NE(article, nullptr);
  delete[] article;

  // A chapter with a hit: that of the middle verse.
  const std::u16string& middle = oracle.verses[oracle.verses.size() / 2];
  // Cuts the verse off at the last dot: "bible.43.3.16" becomes "bible.43.3".
  const std::u16string chapter = middle.substr(0, middle.rfind(u'.'));
  const std::unique_ptr<IUnknown> filterObject = Make(CLSID_Utility_QelStrings);
  auto* filter = InterfaceCast<IQelStrings>(filterObject.get());
  const char16_t* chapterText = chapter.c_str();
  ASSERT_EQ(filter->SetStrings(0, 0, 1, &chapterText), S_OK);
  // The same grid is filled a second time, so this also checks that new results replace the
  // earlier ones.
  ASSERT_EQ(references->ProcessResults(&withReferences, GetDataTypeManager(), u"bible", filter, -1), S_OK);
  std::vector<std::u16string> inChapter;
  for (const auto& verse : oracle.verses) {
    // The added dot keeps chapter 1 from matching chapter 10: "bible.43.10.2" does not start with
    // "bible.43.1.".
    if (verse.rfind(chapter + u".", 0) == 0) inChapter.push_back(verse);
  }
  ASSERT_FALSE(inChapter.empty());
  EXPECT_EQ(References(*references), inChapter) << UnicodeRangeToUTF8(chapter);
}

TEST(KjvSearchResultsGrids, AWordOfTheExcerptByHitAndByVerse) {
  if (WholeKjvScenario()) GTEST_SKIP() << "the excerpt's case";
  CheckGridsOf("earth");
}

TEST(RealKjvSearchResultsGrids, LoveByHitAndByVerse) {
  if (!WholeKjvScenario()) GTEST_SKIP() << "runs in the CTest entry of the whole KJV (scenario real-kjv)";
  // With a skip reason set, SetUp returned before registering the catalogue, so there is no KJV to
  // search.
  if (!TheLibrary().skipReason.empty()) GTEST_SKIP() << TheLibrary().skipReason;
  CheckGridsOf("love");
}

}  // namespace
}  // namespace search_results_grids_kjv
