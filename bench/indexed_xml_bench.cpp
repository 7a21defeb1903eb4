// Package searches run on the caller's thread, as pages start them: the
// fixed cost of one run over a two-article package (goal: 1 ms) and a
// one-word query over 1 000 articles.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/indexed_xml.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/builder.h"
#include "ixbuild/laid_nodes.h"
#include "support/files.h"
#include "support/indexed_xml_package_writer.h"
#include "tools/indexed_xml/qel_indexed_xml.h"
#include "tools/indexed_xml/qel_indexed_xml_file_search.h"

namespace {
namespace indexed_xml_bench {

using vestamar::test::PackageArticle;

// The entry object's services without the process's shared objects.
class NoServices final : public Component<NoServices, IQelServiceProvider> {
 public:
  // S_FALSE counts as success for the SUCCEEDED test, so a caller must look at the pointer, which
  // is cleared here, to learn that there is no service.
  HRESULT QueryService(const char16_t*, InterfaceId, void** out) override {
    if (out != nullptr) *out = nullptr;
    return S_FALSE;
  }
};

struct BenchPackage {
  // Indexes the articles' texts, writes them with that index as a package to a temporary file,
  // opens the file through the entry object and parses the query. All of this happens once, before
  // the timed runs.
  explicit BenchPackage(const std::vector<PackageArticle>& articles) {
    std::vector<std::vector<std::u16string>> nodes;
    for (const auto& article : articles) {
      std::vector<std::u16string> texts;
      // The index builder takes UTF-16 while the articles are in UTF-8, so each node is converted.
      // Nodes stay grouped by article and in order, as in the package written below.
      for (const auto& node : article.nodes) texts.emplace_back(UTF8ToUString(node.data(), node.size()).view());
      nodes.push_back(std::move(texts));
    }
    const auto index = vestamar::ixbuild::BuildIndex(vestamar::ixbuild::LaidNodesCorpus(nodes, 1000), {});
    vestamar::test::PackageOptions options;
    // The index is binary, so it is copied by its range; a copy as a C string would stop at the
    // first zero byte.
    options.index = std::string(index.begin(), index.end());
    // The process id keeps processes that run at the same time apart, and the article count
    // separates the two packages of this benchmark, which end in _2 and _1000.
    path = std::filesystem::temp_directory_path() /
           ("vestamar_bench_indexed_xml_" + std::to_string(getpid()) + "_" + std::to_string(articles.size()));
    vestamar::test::writeFile(path, vestamar::test::writeIndexedXmlPackage(articles, options));
    const std::string text = path.string();
    wide = std::u16string(UTF8ToUString(text.data(), text.size()).view());
    void* out = nullptr;
    entry.OpenFilePath(wide.c_str(), IID_IQelIndexedXmlFile, &out);
    // The interface pointer comes back untyped and is owned by the unique_ptr from here on.
    file.reset(static_cast<IQelIndexedXmlFile*>(out));
    std::string xml =
        "<qel-search-query><query type=\"vestamar\"><term match=\"full\">grace</term></query></qel-search-query>";
    query = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    root = query.GetDocumentElement();
  }
  ~BenchPackage() {
    // The package is let go before its file is removed. The error code overload keeps a failed
    // removal from throwing out of the destructor.
    file.reset();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  // One synchronous run; the number of results.
  std::uint32_t Run() {
    // A new search per run, so attaching the file and setting the query are part of the measured
    // cost.
    LibraryTools::CQelIndexedXmlFileSearch search;
    search.Attach(file.get(), &services, unicode::ustring(wide.c_str()));
    search.SetQuery(&root);
    // False asks for a run on this thread, so the count read next is final and no waiting is
    // needed.
    search.Start(false);
    std::uint32_t count = 0;
    search.GetResultCount(&count);
    // The count sizes the buffer before the results are fetched; GetResults then tells how many
    // records it filled.
    std::vector<ResultRecord> records(count);
    std::uint32_t written = 0;
    search.GetResults(0, count, records.data(), &written);
    // The hits of each record belong to the caller and are released with free, not delete. Just
    // the records reported as written are visited.
    for (std::uint32_t i = 0; i < written; ++i) std::free(records[i].hits);
    return count;
  }

  std::filesystem::path path;
  std::u16string wide;
  // Declared before file, so that the entry object outlives the file it opened.
  LibraryTools::CQelIndexedXml entry;
  std::unique_ptr<IQelIndexedXmlFile> file;
  NoServices services;
  XmlDom::XmlDocument query;
  XmlDom::XmlElement root;
};

void BM_IndexedXmlSynchronousRun(benchmark::State& state) {
  // The query word grace occurs once in each of the two articles, so a run has matches to collect
  // and not just an empty answer.
  BenchPackage package({{"one.xml", {"grace and peace", "to you"}}, {"two.xml", {"amazing grace"}}});
  for (auto _ : state) benchmark::DoNotOptimize(package.Run());
}
BENCHMARK(BM_IndexedXmlSynchronousRun)->Unit(benchmark::kMicrosecond);

void BM_IndexedXmlOneWordOverThousandArticles(benchmark::State& state) {
  std::vector<PackageArticle> articles;
  for (int i = 0; i < 1000; ++i) {
    // The number makes each article's first text different, while the second holds the query word
    // twice, so the word occurs 2000 times in the package.
    articles.push_back({"a" + std::to_string(i) + ".xml",
                        {"the lord is my shepherd " + std::to_string(i), "grace upon grace", "still waters"}});
  }
  BenchPackage package(articles);
  std::uint32_t results = 0;
  for (auto _ : state) results = package.Run();
  // The count of the last run is shown beside the time, so a query that finds nothing is not
  // mistaken for a fast one.
  state.counters["results"] = results;
}
BENCHMARK(BM_IndexedXmlOneWordOverThousandArticles)->Unit(benchmark::kMillisecond);

}  // namespace indexed_xml_bench
}  // namespace
