// Searches of the whole KJV index at the verse level (skipped without the
// packages): in process through the searcher with the index opened once,
// and the whole ixsearch program per query, run as a child.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "ixbuild/opened_index.h"
#include "kjv_index_fixture.h"
#include "searchindex/searcher.h"

extern char** environ;

namespace {

using vestamar::ixbuild::testing::OpenedIndex;

std::string VerseQuery(const std::string& node) {
  return "<qel-search-query><options><document-level name=\"verse\"/></options><query type=\"vestamar\">" + node +
         "</query></qel-search-query>";
}

class CountingSearcher final : public SearchUtil::CSearcher {
 public:
  std::size_t results = 0;

 protected:
  bool OnResult(const SearchUtil::CQueryResult&, std::int32_t) override {
    ++results;
    return true;
  }
};

void BM_KjvSearch(benchmark::State& state, const char* node) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  OpenedIndex index(kjv_bench::PlainKjvIndex());
  vestamar::ixbuild::testing::LoadEverySubIndex(index.manager);
  std::string xml = VerseQuery(node);
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
  const XmlDom::XmlElement root = document.GetDocumentElement();
  SearchUtil::CSearchRequest request;
  request.manager = &index.manager;
  request.query = &root;
  CountingSearcher searcher;
  for (auto _ : state) {
    searcher.results = 0;
    benchmark::DoNotOptimize(searcher.Search(request));
  }
  state.counters["results"] = static_cast<double>(searcher.results);
}
BENCHMARK_CAPTURE(BM_KjvSearch, love_and_world,
                  "<and><term match=\"stem\">love</term><term match=\"stem\">world</term></and>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KjvSearch, strongs_g25, "<term type=\"reference\">strongs+g.25</term>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KjvSearch, strongs_h430, "<term type=\"reference\">strongs+h.430</term>")
    ->Unit(benchmark::kMillisecond);

// Strong's numbers as words of the field "lemma".
BENCHMARK_CAPTURE(BM_KjvSearch, lemma_g0025,
                  "<term id=\"l\" match=\"full\">G0025</term>"
                  "<constraints><and><field terms=\"l\" name=\"lemma\"/></and></constraints>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KjvSearch, lemma_h0430,
                  "<term id=\"l\" match=\"full\">H0430</term>"
                  "<constraints><and><field terms=\"l\" name=\"lemma\"/></and></constraints>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KjvSearch, phrase_in_the_beginning, "<term match=\"full\">in the beginning</term>")
    ->Unit(benchmark::kMillisecond);

#ifdef VESTAMAR_IXSEARCH
// The program as a user runs it: start, open, parse, search, print.
void BM_KjvIxsearchProcess(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kjv_search_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto& bytes = kjv_bench::PlainKjvIndex();
  std::ofstream(folder / "kjv.ix", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(folder / "query.xml")
      << VerseQuery("<and><term match=\"stem\">love</term><term match=\"stem\">world</term></and>");
  const std::string program = VESTAMAR_IXSEARCH, index = (folder / "kjv.ix").string(),
                    query = (folder / "query.xml").string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(index.c_str()),
                  const_cast<char*>(query.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("ixsearch failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KjvIxsearchProcess)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
