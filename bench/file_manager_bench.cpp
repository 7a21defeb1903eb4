// The file manager over 5 000 data files in 10 categories (half plain XML,
// half data type containers): a refresh that reads every file, an unchanged
// update that only lists the folders, and GetFiles by guid, by category and
// by name.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "library/filemanager/file_catalogue.h"
#include "library/filemanager/file_query.h"
#include "support/data_file_tree.h"
#include "support/temp_home.h"

namespace {

constexpr int kFiles = 5000;
constexpr int kCategories = 10;

struct Library {
  Library() : tree(home.root() / "data") {
    for (int i = 0; i < kFiles; ++i) {
      vestamar::test::DataFileDocument document;
      document.category = "Category" + std::to_string(i % kCategories);
      document.guid = "{guid-" + std::to_string(i) + "}";
      document.version = "2006-01-01";
      document.name = "File " + std::to_string(i);
      document.language = "en";
      document.creator = "Creator";
      document.owner = "Owner";
      tree.add("file" + std::to_string(i) + (i % 2 ? ".qelcol" : ".qeladd"), document);
    }
    catalogue.SetRootFolder(tree.root().string());
    catalogue.Update(true);
  }
  vestamar::test::TempHome home;
  vestamar::test::DataFileTree tree;
  FileManager::FileManagerData catalogue;
};

Library& SharedLibrary() {
  static Library library;
  return library;
}

void BM_FileManagerRefresh(benchmark::State& state) {
  Library& library = SharedLibrary();
  for (auto _ : state) library.catalogue.Update(true);
}
BENCHMARK(BM_FileManagerRefresh)->Unit(benchmark::kMillisecond);

void BM_FileManagerUnchangedUpdate(benchmark::State& state) {
  Library& library = SharedLibrary();
  for (auto _ : state) library.catalogue.Update(false);
}
BENCHMARK(BM_FileManagerUnchangedUpdate)->Unit(benchmark::kMillisecond);

void RunQuery(benchmark::State& state, FileQueryField field, const char16_t* text) {
  Library& library = SharedLibrary();
  FileQueryRecord criteria;
  criteria.setText(field, WideStrDupOrThrow(text));
  for (auto _ : state) {
    FileQueryResults results;
    std::int32_t date = 0;
    FileManager::RunFileQuery(library.catalogue, FileQueryBit(field), &criteria, 0,
                              FileQueryBit(kFileQueryName) | FileQueryBit(kFileQueryPath), results.countSlot(),
                              results.recordsSlot(), &date, 0);
    if (results.size() == 0) state.SkipWithError("no file found");
  }
  criteria.clearTexts();
}

void BM_GetFilesByGuid(benchmark::State& state) { RunQuery(state, kFileQueryGuid, u"{guid-4321}"); }
BENCHMARK(BM_GetFilesByGuid)->Unit(benchmark::kMicrosecond);

void BM_GetFilesByCategory(benchmark::State& state) { RunQuery(state, kFileQueryCategory, u"Category3"); }
BENCHMARK(BM_GetFilesByCategory)->Unit(benchmark::kMicrosecond);

void BM_GetFilesByName(benchmark::State& state) { RunQuery(state, kFileQueryName, u"File 4321"); }
BENCHMARK(BM_GetFilesByName)->Unit(benchmark::kMicrosecond);

}  // namespace
