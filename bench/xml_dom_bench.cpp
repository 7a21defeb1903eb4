#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/xml/xml_dom.h"

namespace {

// About 5 MB of catalogue-like XML: books with attributes, titles and notes.
const std::string& FiveMegabyteDocument() {
  static const std::string text = [] {
    std::string t = "<?xml version='1.0' encoding='UTF-8'?>\n<library>\n";
    for (int i = 0; t.size() < 5 * 1024 * 1024; ++i) {
      const std::string n = std::to_string(i);
      t += "  <book id='b" + n + "' lang='en'><title>Commentary on Book " + n +
           "</title><author>Author " + n + "</author><note>Lorem ipsum dolor sit amet, consectetur " + n +
           " adipiscing elit.</note></book>\n";
    }
    return t + "</library>\n";
  }();
  return text;
}

void BM_ParseFiveMegabytes(benchmark::State& state) {
  const std::string& text = FiveMegabyteDocument();
  std::vector<char> buffer;
  for (auto _ : state) {
    state.PauseTiming();
    buffer.assign(text.begin(), text.end());  // the namespace step writes to it
    state.ResumeTiming();
    XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 1);
    benchmark::DoNotOptimize(document.IsNull());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseFiveMegabytes)->Unit(benchmark::kMillisecond);

// 10 000 selections on the parsed document, as the engine's readers do them:
// one relative path per element, plus an absolute path with a predicate.
void BM_TenThousandSelections(benchmark::State& state) {
  std::vector<char> buffer(FiveMegabyteDocument().begin(), FiveMegabyteDocument().end());
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 1);
  XmlDom::XmlNodeList books = document.SelectNodes("/library/book");
  const unsigned count = books.GetLength();
  for (auto _ : state) {
    unsigned found = 0;
    books.Reset();
    for (int i = 0; i < 10000; ++i) {
      XmlDom::XmlNode book = books.GetItem(static_cast<unsigned long>(i) % count);
      found += book.SelectNodes(i % 2 == 0 ? "title" : "note[../@lang='en']").GetLength();
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_TenThousandSelections)->Unit(benchmark::kMillisecond);

}  // namespace
