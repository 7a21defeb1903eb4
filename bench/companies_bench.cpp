// Start-up's reading of the library's company files: 200 fixture company
// files (a title, an "about" text and a contact in two languages, and a
// picture entry), each opened, unpacked, parsed and its texts sanitised.
// Goal: under 50 ms for all of them.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bridge/companies.h"
#include "support/company_file_writer.h"
#include "support/files.h"

namespace {

constexpr int kCompanies = 200;

struct CompanyFolder {
  CompanyFolder()
      : folder(std::filesystem::temp_directory_path() / ("vestamar_bench_companies_" + std::to_string(getpid()))) {
    for (int i = 0; i < kCompanies; ++i) {
      const std::string name = "publisher" + std::to_string(i);
      const std::string about = "<p><b>Publisher " + std::to_string(i) +
                                "</b> has published Bibles, commentaries and dictionaries "
                                "since <i>1901</i>. <a href=\"http://example.org/" +
                                name + "\">More about us</a>.</p><p>" + std::string(400, 'x') + "</p>";
      vestamar::test::writeFile(
          folder / ("group" + std::to_string(i % 10)) / (name + ".qelcmp"),
          vestamar::test::packedLibraryFile(vestamar::test::companyDocument(
              name, {{"en", "Publisher " + std::to_string(i), about, "<p>Street 1</p>", "http://example.org/news"},
                     {"de", "Verlag " + std::to_string(i), about, "<p>Strasse 1</p>", ""}})));
    }
  }
  ~CompanyFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::filesystem::path folder;
};

void BM_StartUpReadsTheCompanyFiles(benchmark::State& state) {
  static const CompanyFolder fixture;
  for (auto _ : state) {
    bridge::VCompanies companies(fixture.folder);
    if (companies.companies().size() != kCompanies || !companies.companyWithName("publisher199"))
      state.SkipWithError("the fixture companies were not all read");
    benchmark::DoNotOptimize(companies);
  }
  state.SetItemsProcessed(state.iterations() * kCompanies);
}
BENCHMARK(BM_StartUpReadsTheCompanyFiles)->Unit(benchmark::kMillisecond);

}  // namespace
