#include <benchmark/benchmark.h>
#include <libxml/xpath.h>

#include <memory>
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
// The engine's path runs beside libxml2 itself, once with the expressions
// compiled in advance (the limit) and once compiling on every call (what
// the engine did before it kept compiled expressions), on the same
// document, so the ratios can be read from one run.
constexpr int kSelections = 10000;
const char kTitle[] = "title";
const char kNote[] = "note[../@lang='en']";

struct SelectionFixture {
  std::vector<char> buffer{FiveMegabyteDocument().begin(), FiveMegabyteDocument().end()};
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 1);
  XmlDom::XmlNodeList books = document.SelectNodes("/library/book");
  unsigned count = books.GetLength();
};

const char* ExpressionFor(int i) { return i % 2 == 0 ? kTitle : kNote; }

void BM_TenThousandSelections(benchmark::State& state) {
  SelectionFixture fixture;
  for (auto _ : state) {
    unsigned found = 0;
    for (int i = 0; i < kSelections; ++i) {
      XmlDom::XmlNode book = fixture.books.GetItem(static_cast<unsigned long>(i) % fixture.count);
      found += book.SelectNodes(ExpressionFor(i)).GetLength();
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSelections);
}
BENCHMARK(BM_TenThousandSelections)->Unit(benchmark::kMillisecond);

// The same selections straight through libxml2. With `precompiled` the two
// expressions are compiled once; otherwise each call compiles its own.
void RunLibxml2Selections(benchmark::State& state, bool precompiled) {
  SelectionFixture fixture;
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
      xmlXPathNewContext(fixture.document.document()), xmlXPathFreeContext);
  using Compiled = std::unique_ptr<xmlXPathCompExpr, decltype(&xmlXPathFreeCompExpr)>;
  const Compiled title(xmlXPathCompile(BAD_CAST kTitle), xmlXPathFreeCompExpr);
  const Compiled note(xmlXPathCompile(BAD_CAST kNote), xmlXPathFreeCompExpr);
  // The handles do not give out raw nodes: walk the tree for the books.
  std::vector<xmlNodePtr> books;
  for (xmlNodePtr n = xmlDocGetRootElement(fixture.document.document())->children; n != nullptr; n = n->next)
    if (n->type == XML_ELEMENT_NODE) books.push_back(n);
  for (auto _ : state) {
    unsigned found = 0;
    for (int i = 0; i < kSelections; ++i) {
      context->node = books[static_cast<size_t>(i) % books.size()];
      xmlXPathObjectPtr result =
          precompiled ? xmlXPathCompiledEval(i % 2 == 0 ? title.get() : note.get(), context.get())
                      : xmlXPathEvalExpression(BAD_CAST ExpressionFor(i), context.get());
      if (result != nullptr && result->nodesetval != nullptr) found += static_cast<unsigned>(result->nodesetval->nodeNr);
      xmlXPathFreeObject(result);
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSelections);
}

void BM_TenThousandSelectionsLibxml2Precompiled(benchmark::State& state) { RunLibxml2Selections(state, true); }
BENCHMARK(BM_TenThousandSelectionsLibxml2Precompiled)->Unit(benchmark::kMillisecond);

void BM_TenThousandSelectionsLibxml2CompiledEachCall(benchmark::State& state) { RunLibxml2Selections(state, false); }
BENCHMARK(BM_TenThousandSelectionsLibxml2CompiledEachCall)->Unit(benchmark::kMillisecond);

}  // namespace
