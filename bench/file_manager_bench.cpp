// The file manager over 5 000 data files in 10 categories (half plain XML,
// half data type containers): a refresh that reads every file, an unchanged
// update that only lists the folders, and GetFiles by guid, by category and
// by name.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "library/filemanager/file_catalogue.h"
#include "library/filemanager/file_query.h"
#include "library/filemanager/qel_file_manager.h"
#include "platform/folders.h"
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

// The yardstick of a refresh: listing the same folders and reading every
// file's bytes, checked to meet as many files as the catalogue holds.
void BM_FileManagerReadBytesAlternative(benchmark::State& state) {
  Library& library = SharedLibrary();
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    std::size_t files = 0;
    std::size_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(library.tree.root())) {
      if (!entry.is_regular_file()) continue;
      const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
      if (fd == -1) continue;
      for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes += static_cast<std::size_t>(got);
      ::close(fd);
      ++files;
    }
    if (files != library.catalogue.Files().size()) state.SkipWithError("not the catalogue's files");
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_FileManagerReadBytesAlternative)->Unit(benchmark::kMillisecond);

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

// A start of the three file managers of a running program (the shared one
// and the two "FileManager" features) over the same 5 000 files: with the
// cache each reads only the cache text and lists the folders, without it
// each reads every file.
namespace {

void RunStarts(benchmark::State& state, bool warm) {
  Library& library = SharedLibrary();
  library.home.setVariable("VESTAMAR_DATA", library.tree.root().string());
  const std::filesystem::path cacheFile = platform::Folders::caches() / "FileManager_Cache.txt";
  { FileManager::CQelFileManager first; }  // writes the cache
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      if (!warm) std::filesystem::remove(cacheFile);
      FileManager::CQelFileManager fileManager;
      benchmark::DoNotOptimize(fileManager.Catalogue().Files().size());
    }
  }
}

void BM_FileManagerColdStarts(benchmark::State& state) { RunStarts(state, false); }
BENCHMARK(BM_FileManagerColdStarts)->Unit(benchmark::kMillisecond);

void BM_FileManagerWarmStarts(benchmark::State& state) { RunStarts(state, true); }
BENCHMARK(BM_FileManagerWarmStarts)->Unit(benchmark::kMillisecond);

}  // namespace
