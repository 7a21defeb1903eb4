// FindResources over 10 000 resources with 500 hidden by the user and a
// related-resources file of 100 works in three copies each: with the hidden
// list current, and rebuilt for every query (the hidden-resources document
// edited in between).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/interfaces/system_cache.h"
#include "core/unicode/utf8.h"
#include "library/common_components.h"
#include "library/librarian/qel_librarian.h"
#include "library/system/qel_library_system.h"
#include "library/systemcache/qel_system_cache.h"
#include "support/data_file_tree.h"
#include "support/temp_home.h"

namespace {

constexpr int kResources = 10000;
constexpr int kHidden = 500;
constexpr int kWorks = 100;

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::string IdOf(int i) { return "RES" + std::to_string(i); }

// A library system and its user read their feature lists through the
// process's shared file manager: rooted at `home`'s data root while this
// lives, then back at its own. Left at a benchmark's root, every later data
// type manager over it found no data types.
class SharedFilesRootedAt {
 public:
  explicit SharedFilesRootedAt(vestamar::test::TempHome& home) : home_(home) {
    WideStrArrayHolder root;
    if (auto* current = InterfaceCast<IQelHasRootFolder>(GetFileManager())) current->GetRootFolder(root.receive());
    if (root.get() != nullptr) before_ = unicode::Utf8(std::u16string_view(root.get()));
    Reroot();
  }
  ~SharedFilesRootedAt() {
    if (before_.empty()) return;
    // The root folder is read from the environment.
    home_.setVariable("VESTAMAR_DATA", before_);
    Reroot();
    home_.setVariable("VESTAMAR_DATA", std::nullopt);
  }
  SharedFilesRootedAt(const SharedFilesRootedAt&) = delete;
  SharedFilesRootedAt& operator=(const SharedFilesRootedAt&) = delete;

 private:
  static void Reroot() {
    if (auto* init = InterfaceCast<IQelHasRootFolderInit>(GetFileManager())) init->InitRootFolder();
  }

  vestamar::test::TempHome& home_;
  std::string before_;
};

// A library whose catalogue holds the resources, with its librarian; made
// once and kept for the process.
struct Library {
  Library() : tree(home.dataHome() / "vestamar") {
    vestamar::test::DataFileDocument features;
    features.element = "qel-library-features";
    features.category = "LibraryFeatures/System";
    features.content = R"(<features><feature name="SystemCache" progid="SystemCache.QelSystemCache"/></features>)";
    tree.add("system.qeladd", features);
    vestamar::test::DataFileDocument related;
    related.element = "related-resources";
    related.category = "DataFiles/RelatedResources";
    related.content.clear();
    for (int work = 0; work < kWorks; ++work) {
      related.content += "<resources type='same'>";
      for (int copy = 0; copy < 3; ++copy) related.content += "<resource guid='" + IdOf(work * 3 + copy) + "'/>";
      related.content += "</resources>";
    }
    tree.add("related.qeldat", related);
    // Both feature lists are read here, by the first OpenUser and OpenFeature.
    const SharedFilesRootedAt rooted(home);

    void* user = nullptr;
    system.OpenUser(u"", IID_IUnknown, &user);
    void* feature = nullptr;
    system.OpenFeature(u"SystemCache", IID_IUnknown, &feature);
    auto* cache = dynamic_cast<SystemCache::CQelSystemCache*>(static_cast<IUnknown*>(feature));
    std::vector<std::u16string> ids;
    for (int i = 0; i < kResources; ++i) ids.push_back(U16(IdOf(i)));
    std::vector<SystemCacheResourceItem> items;
    for (const std::u16string& id : ids) items.push_back({u"KardoRes.KardoResourceDriver", id.c_str(), 0});
    cache->AddResourceInfo(kResources, items.data(), 0, nullptr);
    librarian.Initialize(static_cast<IUnknown*>(user));

    void* manager = nullptr;
    InterfaceCast<IQelLibraryFeatures>(static_cast<IUnknown*>(user))
        ->OpenFeature(u"PreferencesManager", IID_IQelPreferencesManager, &manager);
    void* document = nullptr;
    static_cast<IQelPreferencesManager*>(manager)->OpenPreferences(u"Librarian/HiddenResources", IID_IQelPreferences,
                                                                  &document);
    hidden = static_cast<IQelPreferences*>(document);
    for (int i = 0; i < kHidden; ++i) hidden->SetValue(u"ResourceIDs", U16(IdOf(i * 17)).c_str(), u"");
  }

  vestamar::test::TempHome home;
  vestamar::test::DataFileTree tree;
  LibrarySystem::CQelLibrarySystem system;
  Librarian::CQelLibrarian librarian;
  IQelPreferences* hidden = nullptr;
};

Library& SharedLibrary() {
  static Library* library = new Library;
  return *library;
}

std::uint32_t FindVisible(Librarian::CQelLibrarian& librarian) {
  void* out = nullptr;
  librarian.FindResources(nullptr, IID_IQelLibrarianResources, &out);
  std::unique_ptr<IQelLibrarianResources> resources(static_cast<IQelLibrarianResources*>(out));
  std::uint32_t count = 0;
  resources->GetCount(&count);
  return count;
}

void BM_FindResourcesHiddenListCurrent(benchmark::State& state) {
  Library& library = SharedLibrary();
  for (auto _ : state) benchmark::DoNotOptimize(FindVisible(library.librarian));
  state.counters["rebuilds"] = library.librarian.HiddenListRebuilds();
}
BENCHMARK(BM_FindResourcesHiddenListCurrent)->Unit(benchmark::kMillisecond);

void BM_FindResourcesWithRebuild(benchmark::State& state) {
  Library& library = SharedLibrary();
  int flip = 0;
  for (auto _ : state) {
    library.hidden->SetValue(u"Bench", u"Flip", (++flip % 2) != 0 ? u"1" : u"0");
    benchmark::DoNotOptimize(FindVisible(library.librarian));
  }
}
BENCHMARK(BM_FindResourcesWithRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
