/*
 * Builds the resources the tests search, installs them in the shared catalogue before the first
 * test, and gives two views of a search that can be compared. The environment's SetUp fills one
 * program-wide record with the index bytes and scenario outcome, and the accessors read it, so
 * they mean something only after SetUp has run. The plain searcher runs directly over the kept
 * bytes, while the background searcher's results are copied under its lock; both end up as the
 * same map of places to relative hits. A notification log records, from whatever thread posts,
 * what one search announces.
 */
#include "tarnwell_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "core/interfaces/library.h"
#include "core/unicode/utf8.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "kjvimport/kjv_corpus.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/kjvimport_test_data.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/real_kjv.h"
#include "library/systemcache/installed_resources.h"
#include "platform/folders.h"
#include "search/background/tarnwell_searcher.h"
#include "search/notifications/search_notifications.h"
#include "search/results/resource_results.h"
#include "searchindex/query/query_result.h"
#include "searchindex/searcher.h"
#include "shared_catalogue.h"
#include "support/common_components_home.h"
#include "support/english_default_locale.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"

namespace tarnwell_test {
namespace {

namespace fs = std::filesystem;

std::u16string Wide(const std::string& text) {
  const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  return std::u16string(wide.view());
}

// Filled once by SetUp and only read afterwards. The installed counter also names the files, so it
// must grow for each file put in the folder.
struct Library {
  std::size_t installed = 0;
  std::map<std::string, std::vector<std::uint8_t>> indexes;
  bool wholeKjv = false;
  std::string wholeKjvSkipReason;
  std::string refusedPath;
};

// Never deleted, so references handed out by the accessors stay valid until the process ends.
Library& TheLibrary() {
  static Library* library = new Library;  // for the whole program
  return *library;
}

// The minimal resource writer's description of a file.
using ToyShape = decltype(vestamar::test::kjvShapedResource());

// A resource of three articles around the given search index bytes.
std::vector<std::uint8_t> ToyResource(const std::string& id, std::vector<std::uint8_t> index) {
  // The ID doubles as GUID and title, which keeps the toy resources distinct although their
  // articles come from the same writer.
  ToyShape shape;
  shape.guid = id;
  shape.title = id;
  shape.searchIndexVersion = "2";
  vestamar::test::ResourceFileWriter writer = vestamar::test::minimalResource(shape);
  writer.searchIndexData = std::move(index);
  return writer.build();
}

class TarnwellLibraryHome : public testing::Environment {
 public:
  void SetUp() override {
    Library& library = TheLibrary();
    const fs::path folder = vestamar::test::CommonComponentsHome() / "resources";
    fs::create_directories(folder);
    const fs::path dataRoot = platform::Folders::dataRoot();
    fs::create_directories(dataRoot);
    vestamar::test::InstallShippedFeatureLists(dataRoot);
    // Writes the bytes under the next free number and lists the file: the KJV becomes 0.qelres,
    // the toys 1 and 2, the broken one 3.
    const auto install = [&](const std::string& id, const std::vector<std::uint8_t>& bytes) {
      const fs::path file = folder / (std::to_string(library.installed++) + ".qelres");
      vestamar::test::writeFile(file, bytes);
      search_components_testing::TheSharedCatalogue().Add(
          {Wide(id), Wide(file.string()), Wide(id), "2008-04-01T12:00:00Z", {}});
    };

    // The KJV: the excerpt, or the whole text in its own scenario.
    using namespace vestamar::kjvimport;
    const BibleText* kjv = nullptr;
    // Declared outside the branch below because kjv may point to it until the index has been
    // built.
    BibleText excerpt;
    if (vestamar::test::CommonComponentsScenario() == "real-kjv") {
      library.wholeKjvSkipReason = test::RealKjvExport().skipReason;
      library.wholeKjv = library.wholeKjvSkipReason.empty();
      if (library.wholeKjv) kjv = &test::RealKjvVerses();
    }
    // Reached in the ordinary scenario and also when the whole text is missing, so kKjvId is
    // installed either way and only wholeKjv tells which text it holds.
    if (kjv == nullptr) {
      excerpt = ReadKjvVerses(test::Excerpt());
      kjv = &excerpt;
    }
    install(kKjvId, library.wholeKjv ? test::RealKjvResource(ResourceVariant::kStock)
                                     : MakeKjvResource(*kjv, ResourceVariant::kStock));
    library.indexes[kKjvId] =
        library.wholeKjv ? test::RealKjvIndex() : vestamar::ixbuild::BuildIndex(MakeCorpus(*kjv), {});

    const vestamar::ixbuild::Corpus toy = vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt");
    library.indexes[kToyTwoId] = vestamar::ixbuild::BuildIndex(toy, {.version = 2});
    library.indexes[kToyOneId] = vestamar::ixbuild::BuildIndex(toy, {.version = 1});
    install(kToyTwoId, ToyResource(kToyTwoId, library.indexes[kToyTwoId]));
    install(kToyOneId, ToyResource(kToyOneId, library.indexes[kToyOneId]));
    // "IX" of an unknown version: the header does not read.
    library.indexes[kBrokenId] = {'I', 'X', 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    install(kBrokenId, ToyResource(kBrokenId, library.indexes[kBrokenId]));
    // A device has no bytes to map: the system refuses it to every user.
    const fs::path refused = folder / (std::to_string(library.installed++) + ".qelres");
    // A link left by an earlier run in the same home would make create_symlink throw.
    fs::remove(refused);
    fs::create_symlink("/dev/null", refused);
    library.refusedPath = refused.string();
    // Added by hand, since install would write bytes to the path instead of leaving the link
    // there.
    search_components_testing::TheSharedCatalogue().Add(
        {Wide(kRefusedId), Wide(refused.string()), Wide(kRefusedId), "2008-04-01T12:00:00Z", {}});
  }
  void TearDown() override { SystemCache::SetInstalledResourceCatalogue(nullptr); }

 private:
  // The searches stem and fold the way English text is read.
  vestamar::test::EnglishDefaultLocale english_;
};
// Registered during static initialization, before the tests are run; GoogleTest takes ownership
// and deletes the object.
testing::Environment* const kTarnwellLibraryHome = testing::AddGlobalTestEnvironment(new TarnwellLibraryHome);

}  // namespace

std::string RefusedPath() { return TheLibrary().refusedPath; }

namespace {

class PlacesSearcher final : public SearchUtil::CSearcher {
 public:
  explicit PlacesSearcher(Places& places) : places_(places) {}

 protected:
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t) override {
    // Indexing creates the entry even when the result has no hits, so the place itself still
    // counts in a comparison.
    Hits& hits = places_[{result.unit, result.offset}];
    for (const SearchUtil::CQueryHit& hit : result.hits) {
      // Hits are stored relative to their result: a result at offset 40 with a hit at position 43
      // of length 5 gives (3, 5). A position before the offset would wrap around in the unsigned
      // subtraction, hence the marker pair.
      if (hit.unit != result.unit || hit.position < result.offset)
        hits.insert({UINT32_MAX, UINT32_MAX});  // outside its result: never kept so
      else
        hits.insert({hit.position - result.offset, hit.length});
    }
    return true;
  }

 private:
  Places& places_;
};

}  // namespace

bool WholeKjv() { return TheLibrary().wholeKjv; }

// Empty when the whole KJV was loaded; outside its scenario the fixed text is returned, whatever
// SetUp did.
const std::string& WholeKjvSkipReason() {
  static const std::string notInScenario = "runs in the CTest entry of the whole KJV (scenario real-kjv)";
  return vestamar::test::CommonComponentsScenario() == "real-kjv" ? TheLibrary().wholeKjvSkipReason : notInScenario;
}

// Throws std::out_of_range for an ID without stored bytes, such as kUnknownId or kRefusedId.
const std::vector<std::uint8_t>& IndexBytes(const std::string& id) { return TheLibrary().indexes.at(id); }

// The IDs and the query are pasted in unescaped, so they must already be valid XML text. Blanks
// are kept by the parse, and a document that does not parse throws here rather than reaching a
// searcher as null.
XmlDom::XmlDocument QueryOver(const std::string& query, const std::vector<std::string>& ids) {
  std::string xml = "<qel-search-query>" + query + "<range>";
  for (const std::string& id : ids) xml += "<resource resource-id=\"" + id + "\"/>";
  xml += "</range></qel-search-query>";
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
  if (document.IsNull()) throw std::runtime_error("query does not parse: " + xml);
  return document;
}

std::string WordQuery(const std::string& word) {
  return "<options><document-level name=\"verse\"/></options><query type=\"vestamar\"><term match=\"full\">" + word +
         "</term></query>";
}

Places SearcherPlaces(const std::string& id, const XmlDom::XmlDocument& query) {
  // Each index is opened once and reused by later calls for the same ID. The map has no lock, so
  // call this from one thread at a time.
  static std::map<std::string, std::unique_ptr<vestamar::ixbuild::testing::OpenedIndex>> opened;
  std::unique_ptr<vestamar::ixbuild::testing::OpenedIndex>& index = opened[id];
  if (index == nullptr) index = std::make_unique<vestamar::ixbuild::testing::OpenedIndex>(IndexBytes(id));
  Places places;
  PlacesSearcher searcher(places);
  const XmlDom::XmlElement root = query.GetDocumentElement();
  SearchUtil::CSearchRequest request;
  request.manager = &index->manager;
  request.query = &root;
  // A failed search is reported without stopping the test, and the places collected up to then are
  // still returned.
  EXPECT_TRUE(searcher.Search(request)) << searcher.ErrorText();
  return places;
}

Places KeptPlaces(KardoRes::CTarnwellSearcher& searcher, const std::string& id) {
  // Held until the copy is complete, because the results are read through pointers into the
  // searcher's own storage.
  const std::unique_lock<std::mutex> lock = searcher.LockResults();
  Places places;
  const KardoRes::ResourceResults* results = searcher.GetSearchResults().Find(UTF8ToUString(id.data(), id.size()));
  if (results == nullptr) return places;
  for (const KardoRes::SearchResult* result : results->OrderedResults()) {
    Hits& hits = places[{result->article, result->offset}];
    for (const KardoRes::SearchResultHit& hit : result->hits)
      hits.insert(hit.article != 0 ? std::pair(UINT32_MAX, UINT32_MAX) : std::pair(hit.offset, hit.length));
  }
  return places;
}

NotificationLog::NotificationLog(const std::string& searchId) {
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  // Both observers capture this and run on the posting thread, so everything they touch goes
  // through Add and its lock. Create the log before starting the search, or early notifications
  // are missed.
  resultChanged_ = center.addObserver(KardoRes::kSearchResultChangedNotification, searchId,
                                      platform::NotificationDelivery::PostingThread,
                                      [this](const platform::Notification& notification) {
                                        const auto& info = notification.userInfo;
                                        const std::string resource =
                                            std::get<std::string>(info.at(KardoRes::kResourceIdKey));
                                        // Three results with five hits in kToyTwoId read "changed
                                        // VM:TOY-2 3/5". The closing notification has an empty
                                        // resource, which leaves two blanks after "changed" and
                                        // marks the log as ended.
                                        Add("changed " + resource + " " +
                                                std::to_string(std::get<std::int32_t>(info.at(KardoRes::kResultCountKey))) +
                                                "/" +
                                                std::to_string(std::get<std::int32_t>(info.at(KardoRes::kHitCountKey))),
                                            resource.empty());
                                      });
  progress_ = center.addObserver(KardoRes::kSearchResultProgressNotification, searchId,
                                 platform::NotificationDelivery::PostingThread,
                                 [this](const platform::Notification&) { Add("progress", false); });
}

void NotificationLog::Add(std::string line, bool last) {
  {
    // The line and the end flag change under one lock, so a waiter that sees the end also finds
    // the last line. The lock is released before waking waiters, which need it to go on.
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::move(line));
    if (last) ended_ = true;
  }
  changed_.notify_all();
}

std::vector<std::string> NotificationLog::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy, since a posting thread may append as soon as the lock is released.
  return lines_;
}

bool NotificationLog::WaitForEnd(std::chrono::seconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate covers spurious wake-ups and an end that came before the wait; on a timeout its
  // current value is returned.
  return changed_.wait_for(lock, limit, [this] { return ended_; });
}

bool NotificationLog::Ended() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ended_;
}

}  // namespace tarnwell_test
