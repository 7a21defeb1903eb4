// Serving a 200 KB picture from a title's bag (expanded on each request) and a
// text picture of 20 characters. Goal: each well under 5 ms, so that a
// page's pictures appear with the page.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"
#include "support/picture_stream_writer.h"
#include "support/temp_home.h"
#include "support/url_library_writer.h"

namespace {

namespace fs = std::filesystem;
namespace test = vestamar::test;

struct BenchSources final : shell::urls::UrlSources {
  std::vector<std::string> resources;
  std::vector<std::string> resourceFilePaths() const override { return resources; }
  std::vector<fs::path> dataRoots() const override { return {}; }
  fs::path systemData() const override { return {}; }
};

void BM_BagPicture200KB(benchmark::State& state) {
  test::TempHome home;
  const fs::path file = home.root() / "Resources" / "Pictures.qelhvr";
  const std::vector<std::uint8_t> picture = test::smallPng(16, 16, 200 * 1024);
  test::writeBagResource(file, test::bagChunk({{"Large.png", picture, {}}}, true, 4096));
  BenchSources sources;
  sources.resources = {file.string()};
  const std::string url = shell::urls::formatQelresUrl(file.string(), "large.png");
  for (auto _ : state) {
    const web::Response answer = shell::urls::serveUri(url, sources);
    if (answer.bytes.size() != picture.size()) state.SkipWithError("wrong answer");
    benchmark::DoNotOptimize(answer.bytes.data());
  }
}
BENCHMARK(BM_BagPicture200KB)->Unit(benchmark::kMillisecond);

void BM_TextPicture20Characters(benchmark::State& state) {
  BenchSources sources;
  const std::string url = shell::urls::formatTextImageUrl("1 Corinthians 13:4-7");
  for (auto _ : state) {
    const web::Response answer = shell::urls::serveUri(url, sources);
    if (!answer.ok()) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(answer.bytes.data());
  }
}
BENCHMARK(BM_TextPicture20Characters)->Unit(benchmark::kMillisecond);

}  // namespace
