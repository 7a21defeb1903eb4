// The results reporter over 25 000 results of two resources, each result
// with a stored title and three hits: filling a results document (per
// resource and merged) beside building the per-resource tree directly with
// libxml2, and GetResultData windows of 100 results.
#include <benchmark/benchmark.h>
#include <libxml/tree.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "search/reporter/search_results_reporter.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"

namespace {

// Times the reporter's fills and data windows over one in-memory result set that the benchmarks
// share. The two fill benchmarks hand a request template to one helper, which parses it afresh in
// each round and lets the reporter fill the parsed tree in place. The libxml2 counterpart first
// has the reporter fill the same template once, and enters its timed loop only if its own tree has
// as many elements and attributes. The window benchmark asks one resource for cells and frees the
// strings it gets back.
constexpr std::uint32_t kResultsPerResource = 12500;

struct ReporterBenchResults {
  ReporterBenchResults() {
    // Both resources get the same places and scores, so a merged answer meets equal scores from
    // the two.
    for (const char16_t* identifier : {u"res.alpha", u"res.beta"}) {
      auto record = std::make_unique<KardoRes::ResourceResults>(identifier);
      for (std::uint32_t n = 0; n < kResultsPerResource; ++n) {
        // Eight results share an article, 100 offsets apart: n = 13 lands in article 1 at offset
        // 500, with hits at 500, 510 and 520. The last four of the 12500 go to article 1562.
        KardoRes::SearchResult& result = record->GetResult(n / 8, (n % 8) * 100);
        // 37 has no factor in common with 10000, so a score comes back only after 10000 results,
        // and scores do not simply rise with the place: n = 270 gives 9990, n = 271 gives 27.
        result.score = static_cast<std::uint16_t>((n * 37) % 10000);
        result.title = u"Chapter & verse of the result";
        result.language = u"en";
        for (std::uint32_t h = 0; h < 3; ++h) result.AddHit(n / 8, (n % 8) * 100 + h * 10, 4, std::to_string(h));
      }
      // Has to come before the move below, which leaves `record` null.
      record->Finish();
      results.Add(std::move(record));
    }
  }
  KardoRes::SearchResults results;
  KardoRes::TermListResults terms;
};

// Built on the first call and kept until the process ends. Callers fetch it before their timed
// loop, so the building stays out of the figures.
ReporterBenchResults& Fixture() {
  static ReporterBenchResults fixture;
  return fixture;
}

void FillDocument(benchmark::State& state, const std::string& request) {
  ReporterBenchResults& fixture = Fixture();
  for (auto _ : state) {
    std::string text = "<qel-search-results>" + request + "</qel-search-results>";
    // The fill changes the document, so each round needs an unfilled one; parsing the short
    // request is therefore part of the measured time.
    XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
    XmlDom::XmlElement root = document.GetDocumentElement();
    KardoRes::CKardoSearchResultsReporter reporter(&fixture.results, &fixture.terms, false);
    // The request is taken as the root's first child, so its text must begin with the element:
    // leading white space would make that child a text node.
    benchmark::DoNotOptimize(reporter.FillRequest(XmlDom::XmlElement(root.GetFirstChild())));
  }
  state.SetItemsProcessed(state.iterations() * 2 * kResultsPerResource);
}

// BuildPerResourceDirectly writes these same elements and attributes by hand. A change here needs
// the same change there, or the shape check skips the comparison.
constexpr char kPerResourceRequest[] =
    "<results resource=\"\" count=\"\" hit-count=\"\"><result index=\"\" score=\"\" article=\"\"><title/>"
    "<hits hit-count=\"\"><hit index=\"\" pos=\"\" term-id=\"\"/></hits></result></results>";

void BM_ReporterFillPerResource(benchmark::State& state) { FillDocument(state, kPerResourceRequest); }
BENCHMARK(BM_ReporterFillPerResource)->Unit(benchmark::kMillisecond);

// Elements and attributes below a node, to tell two trees of one shape.
std::uint64_t CountNodes(const xmlNode* node) {
  std::uint64_t count = 0;
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    ++count;
    // A result with three hits adds 21: itself and 3 attributes, the title with its language and
    // span (3), the hits element with its count (2), and 3 hits of 4 each.
    for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) ++count;
    count += CountNodes(node->children);
  }
  return count;
}

// The per-resource document built straight with libxml2, attribute texts
// formatted alike: the yardstick of the reporter's fill.
xmlDocPtr BuildPerResourceDirectly(const KardoRes::SearchResults& results) {
  xmlDocPtr document = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr root = xmlNewDocNode(document, nullptr, BAD_CAST "qel-search-results", nullptr);
  xmlDocSetRootElement(document, root);
  // The temporary string lives until the end of the full expression, long enough for xmlNewProp to
  // copy it.
  const auto text = [](std::uint64_t n) { return std::to_string(n); };
  const auto place = [](std::uint32_t article, std::uint32_t offset, std::uint32_t length) {
    return "HVR-AOL:" + std::to_string(article) + "." + std::to_string(offset) + "." + std::to_string(length);
  };
  for (std::uint32_t r = 0; r < results.Count(); ++r) {
    KardoRes::ResourceResults& record = *results.At(r);
    xmlNodePtr list = xmlNewChild(root, nullptr, BAD_CAST "results", nullptr);
    const std::string id = UnicodeRangeToUTF8(record.GetIdentifier().view());
    xmlNewProp(list, BAD_CAST "resource", BAD_CAST id.c_str());
    xmlNewProp(list, BAD_CAST "count", BAD_CAST text(record.GetResultCount()).c_str());
    xmlNewProp(list, BAD_CAST "hit-count", BAD_CAST text(record.GetHitCount()).c_str());
    const std::vector<KardoRes::SearchResult*>& ordered = record.OrderedResults();
    for (std::uint32_t k = 0; k < ordered.size(); ++k) {
      const KardoRes::SearchResult& found = *ordered[k];
      xmlNodePtr result = xmlNewChild(list, nullptr, BAD_CAST "result", nullptr);
      xmlNewProp(result, BAD_CAST "index", BAD_CAST text(k).c_str());
      xmlNewProp(result, BAD_CAST "score", BAD_CAST text(found.score).c_str());
      // A result is a point, so its length is 0: article 1, offset 500 becomes "HVR-AOL:1.500.0".
      // The hits below carry their real length.
      xmlNewProp(result, BAD_CAST "article", BAD_CAST place(found.article, found.offset, 0).c_str());
      // The stored title in its language, its text in one span.
      const std::string title = UnicodeRangeToUTF8(found.title.view());
      const std::string language = UnicodeRangeToUTF8(found.language.view());
      xmlNodePtr titleNode = xmlNewChild(result, nullptr, BAD_CAST "title", nullptr);
      xmlNodeSetLang(titleNode, BAD_CAST language.c_str());
      // xmlNewTextChild escapes the "&" in the stored title; xmlNewChild would read it as the
      // start of an entity reference.
      xmlNewTextChild(titleNode, nullptr, BAD_CAST "span", BAD_CAST title.c_str());
      xmlNodePtr hits = xmlNewChild(result, nullptr, BAD_CAST "hits", nullptr);
      xmlNewProp(hits, BAD_CAST "hit-count", BAD_CAST text(found.hitCount).c_str());
      for (std::uint32_t h = 0; h < found.hits.size(); ++h) {
        xmlNodePtr hit = xmlNewChild(hits, nullptr, BAD_CAST "hit", nullptr);
        xmlNewProp(hit, BAD_CAST "index", BAD_CAST text(h).c_str());
        const KardoRes::SearchResultHit& at = found.hits[h];
        xmlNewProp(hit, BAD_CAST "pos", BAD_CAST place(at.article, at.offset, at.length).c_str());
        // Only the first term id is written. Without one the attribute is still added, empty, so
        // the node count stays the same.
        xmlNewProp(hit, BAD_CAST "term-id", BAD_CAST(at.termIds.empty() ? "" : at.termIds.begin()->c_str()));
      }
    }
  }
  // The caller owns the tree and must release it with xmlFreeDoc.
  return document;
}

void BM_ReporterFillPerResourceDirectlyWithLibxml2(benchmark::State& state) {
  ReporterBenchResults& fixture = Fixture();
  // The reporter's answer, read back by libxml2, must have the same elements
  // and attributes, or the comparison means nothing.
  std::string request = std::string("<qel-search-results>") + kPerResourceRequest + "</qel-search-results>";
  XmlDom::XmlDocument filled = XmlDom::ParseXmlMemory(request.data(), static_cast<int>(request.size()), 0);
  KardoRes::CKardoSearchResultsReporter reporter(&fixture.results, &fixture.terms, false);
  reporter.FillRequest(XmlDom::XmlElement(filled.GetDocumentElement().GetFirstChild()));
  const XmlDom::XmlString answer = filled.GetDocumentElement().GetXml();
  xmlDocPtr reread = xmlReadMemory(answer.chars(), static_cast<int>(std::strlen(answer.chars())), nullptr, nullptr, 0);
  xmlDocPtr direct = BuildPerResourceDirectly(fixture.results);
  // Only totals are compared, not names, values or text. A failed reread gives null, which counts
  // as a different shape.
  const bool sameShape = reread != nullptr && CountNodes(xmlDocGetRootElement(reread)) ==
                                                  CountNodes(xmlDocGetRootElement(direct));
  xmlFreeDoc(reread);
  xmlFreeDoc(direct);
  if (!sameShape) {
    state.SkipWithError("the direct tree's shape differs from the reporter's");
    return;
  }
  for (auto _ : state) {
    xmlDocPtr document = BuildPerResourceDirectly(fixture.results);
    benchmark::DoNotOptimize(document);
    // Freeing is timed on purpose of like with like: FillDocument's loop also destroys its
    // document in each round.
    xmlFreeDoc(document);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kResultsPerResource);
}
BENCHMARK(BM_ReporterFillPerResourceDirectlyWithLibxml2)->Unit(benchmark::kMillisecond);

void BM_ReporterFillMerged(benchmark::State& state) {
  FillDocument(state,
               "<results count=\"\"><result driver=\"KardoRes.KardoResourceDriver\" driver-index=\"\" rank=\"\" "
               "article=\"\"><title/><hits><hit pos=\"\"/></hits></result></results>");
}
BENCHMARK(BM_ReporterFillMerged)->Unit(benchmark::kMillisecond);

void BM_ReporterResultDataWindow(benchmark::State& state) {
  ReporterBenchResults& fixture = Fixture();
  const std::vector<const char16_t*> names = {u"article", u"score", u"title", u"hits", u"term-ids"};
  // One slot per name and result, 5 * 100 = 500.
  std::vector<char16_t*> values(names.size() * 100, nullptr);
  std::uint32_t first = 0;
  for (auto _ : state) {
    KardoRes::CKardoSearchResultsReporter reporter(&fixture.results, &fixture.terms, false);
    reporter.GetResultData(u"res.beta", static_cast<std::uint32_t>(names.size()), names.data(), first, 100,
                           values.data());
    for (char16_t*& value : values) {
      // The strings are the caller's to free. Resetting the slot keeps a later round from freeing
      // the same pointer again if that slot is not written.
      delete[] value;
      value = nullptr;
    }
    // 12500 is a multiple of 100, so each window is full: after 12400 the start returns to 0.
    first = (first + 100) % kResultsPerResource;
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ReporterResultDataWindow);

}  // namespace
