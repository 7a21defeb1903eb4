// Searches of the whole KJV index at the verse level (skipped without the
// packages): in process through the searcher with the index opened once,
// and the whole ixsearch program per query, run as a child, beside SWORD's
// diatheke over its own index of the same text.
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

// Runs `argv` to its end with its output thrown away; false when it cannot
// start or fails.
bool RunsToSuccess(const std::vector<std::string>& argv, char** environment) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int status = 0;
  const bool ok = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environment) == 0 &&
                  waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return ok;
}

#ifdef VESTAMAR_IXSEARCH
// The program as a user runs it: start, open, parse, search, print. Goal:
// 25 ms, and below the same search through diatheke (next). Timed by the
// clock: the time is the child's, not this process's.
void BM_KjvIxsearchProcess(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kjv_search_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto& bytes = kjv_bench::PlainKjvIndex();
  std::ofstream(folder / "kjv.ix", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(folder / "query.xml")
      << VerseQuery("<and><term match=\"stem\">love</term><term match=\"stem\">world</term></and>");
  const std::vector<std::string> argv{VESTAMAR_IXSEARCH, (folder / "kjv.ix").string(), (folder / "query.xml").string()};
  for (auto _ : state) {
    if (!RunsToSuccess(argv, environ)) {
      state.SkipWithError("ixsearch failed");
      break;
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KjvIxsearchProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// The twin: SWORD's diatheke over the same KJV module indexed by mkfastmod
// (CLucene), one process per query. Skipped without Debian's diatheke,
// libsword-utils (mkfastmod) and sword-text-kjv.
void BM_KjvDiathekeProcess(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path shipped = "/usr/share/sword";
  const std::string module = "engKJV2006eb";
  const fs::path data = fs::path("modules/texts/ztext") / module;
  if (!fs::exists(shipped / "mods.d" / (module + ".conf")) || !fs::is_directory(shipped / data)) {
    state.SkipWithError("no KJV module (sword-text-kjv)");
    return;
  }
  // A copy of the module, so that the index lands in a folder of our own.
  const fs::path root = fs::temp_directory_path() / ("kjv_diatheke_bench_" + std::to_string(getpid()));
  fs::create_directories(root / "mods.d");
  fs::create_directories(root / data);
  fs::copy_file(shipped / "mods.d" / (module + ".conf"), root / "mods.d" / (module + ".conf"));
  fs::copy(shipped / data, root / data, fs::copy_options::recursive);
  std::vector<std::string> variables;
  for (char** at = environ; *at != nullptr; ++at) {
    if (std::string(*at).rfind("SWORD_PATH=", 0) != 0 && std::string(*at).rfind("HOME=", 0) != 0)
      variables.emplace_back(*at);
  }
  variables.push_back("SWORD_PATH=" + root.string());
  variables.push_back("HOME=" + root.string());
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  if (!RunsToSuccess({"mkfastmod", module}, environment.data())) {
    state.SkipWithError("mkfastmod failed or is missing (libsword-utils)");
  } else {
    const std::vector<std::string> argv{"diatheke", "-b", module, "-s", "lucene", "-k", "love AND world"};
    for (auto _ : state) {
      if (!RunsToSuccess(argv, environment.data())) {
        state.SkipWithError("diatheke failed or is missing");
        break;
      }
    }
  }
  fs::remove_all(root);
}
BENCHMARK(BM_KjvDiathekeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
