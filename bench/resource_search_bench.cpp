// The resource search by its ProgID: one word query over three toy
// resources of the library's catalogue, from Start to state 4 (each
// resource opened by the run's own driver, searched through its index, the
// totals reported and posted).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/search.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "library/common_components.h"
#include "library/systemcache/installed_resources.h"
#include "platform/folders.h"
#include "refs/system/bible_reference_data.h"
#include "support/common_components_home.h"
#include "support/english_default_locale.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/temp_home.h"

namespace {

// Times a complete search run over resources generated for the purpose. A global catalogue
// registers itself before main and writes its files when first asked for its list, while a static
// SearchLibrary prepares the data root and the shared components once. Each pass then creates a
// new search object, gives it the query, starts it, polls its state until it has finished and
// reads the counts. The IDs in this table tie the two sides together: the catalogue lists them and
// the query's range names them.
const char* const kToyIds[] = {"VM:BENCH-TOY-1", "VM:BENCH-TOY-2", "VM:BENCH-TOY-3"};

std::u16string Wide(const std::string& text) {
  const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  return std::u16string(wide.c_str(), wide.size());
}

// The toy resources, written on the first request into a folder of their
// own. Installed at start-up: the shared components read the catalogue once,
// whichever benchmark first reaches them.
class ToyCatalogue final : public IInstalledResourceCatalogue {
 public:
  ToyCatalogue() { SystemCache::SetInstalledResourceCatalogue(this); }
  // The catalogue is withdrawn before its folder is deleted, so it is no longer installed once its
  // files are gone. An empty folder path means nothing was ever written, and the error code keeps
  // a failed removal from throwing.
  ~ToyCatalogue() override {
    SystemCache::SetInstalledResourceCatalogue(nullptr);
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  std::vector<InstalledResource> InstalledResources() override {
    if (resources_.empty()) Write();
    return resources_;
  }

 private:
  void Write() {
    // The process ID keeps benchmark runs going on at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("vestamar-search-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const vestamar::ixbuild::Corpus corpus =
        vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_BENCH_DATA_DIR) + "/ixbuild/toy_corpus.txt");
    vestamar::ixbuild::BuildOptions options;
    // Must agree with the searchIndexVersion text given to each resource below.
    options.version = 2;
    // Built once and put into all three resources, which therefore hold the same index under
    // different IDs.
    const std::vector<std::uint8_t> index = vestamar::ixbuild::BuildIndex(corpus, options);
    for (const char* id : kToyIds) {
      vestamar::test::MinimalResourceSpec shape;
      shape.guid = id;
      // Gives the resource as many articles as the corpus the index was built from.
      shape.articles = static_cast<int>(corpus.articles.size());
      shape.searchIndexVersion = "2";
      vestamar::test::ResourceFileWriter writer = vestamar::test::minimalResource(shape);
      writer.searchIndexData = index;
      // Skips the three characters "VM:", so "VM:BENCH-TOY-1" becomes "BENCH-TOY-1.qelres". A new
      // ID needs a prefix of the same length.
      const std::filesystem::path file = folder_ / (std::string(id + 3) + ".qelres");
      vestamar::test::writeFile(file.string(), writer.build());
      InstalledResource resource;
      resource.id = Wide(id);
      resource.path = Wide(file.string());
      resource.title = resource.id;
      resources_.push_back(resource);
    }
  }

  std::filesystem::path folder_;
  std::vector<InstalledResource> resources_;
};
ToyCatalogue g_toyCatalogue;

// A data root of our own with the shipped feature lists, unless another
// benchmark set the shared components up before.
struct SearchLibrary {
  // The home and locale members are built before this body runs. The librarian is requested last,
  // after the folder, feature lists and reference data are in place.
  SearchLibrary() {
    std::filesystem::create_directories(platform::Folders::dataRoot());
    vestamar::test::InstallShippedFeatureLists(platform::Folders::dataRoot());
    refs::LoadBibleReferenceData();
    GetLibrarian();
  }
  vestamar::test::TempHome home;
  vestamar::test::EnglishDefaultLocale english;
};

void BM_ResourceSearchStartToEnd(benchmark::State& state) {
  // Static, so repeated calls of this function share one setup, and never deleted, so the
  // temporary home is not torn down at exit.
  static SearchLibrary* library = new SearchLibrary;
  benchmark::DoNotOptimize(library);
  std::string xml = "<qel-search-query><options><document-level name=\"verse\"/></options>"
                    "<query type=\"vestamar\"><term match=\"full\">God</term></query><range>";
  for (const char* id : kToyIds) xml += "<resource resource-id=\"" + std::string(id) + "\"/>";
  xml += "</range></qel-search-query>";
  // Parsed once outside the timing. The document and its root outlive every pass, as each search
  // is handed a pointer to the root.
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  const XmlDom::XmlElement root = document.GetDocumentElement();
  std::uint32_t results = 0;
  for (auto _ : state) {
    // Owns the search object for one pass; the interface pointers taken from it below must not be
    // used after that.
    const std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceSearch));
    auto* query = InterfaceCast<IQelResourceSearchQuery>(made.get());
    auto* search = InterfaceCast<IQelResourceSearch>(made.get());
    query->SetQuery(&root);
    search->Start();
    // The wait ends when the finished state is reported or when GetState returns anything but
    // S_OK.
    std::int32_t current = 0;
    while (search->GetState(&current) == S_OK && current != kResourceSearchFinished) std::this_thread::yield();
    std::uint32_t hits = 0;
    InterfaceCast<IQelResourceSearchResults>(made.get())->GetCounts(&results, &hits);
  }
  // Shows the count from the last pass, not a sum over all passes.
  state.counters["results"] = results;
}
// Wall time covers the whole wait from Start to the finished state, whichever thread does the
// work.
BENCHMARK(BM_ResourceSearchStartToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
