/*
 * Measures two uses of VXmlDocument: an XPath selection over a large document and an XSLT
 * transform of a small one. Each benchmark builds its input as text and parses it before the timed
 * loop, so that parsing stays out of the figures, and then repeats just the selection or the
 * transform on the same document.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/script/script_xml.h"

// About 1 MB of XML shaped like a results list: 8000 hits with attributes
// and text.
static std::shared_ptr<VXmlDocument> ResultsDocument() {
  std::string text = "<results>";
  // The size is tested before each hit, so the hits pass 1 << 20 bytes by less than one hit.
  // Scores cycle through 0 to 99: the test for more than 90 holds for 91 to 99, nine hits in every
  // hundred.
  for (int i = 0; text.size() < (1u << 20); ++i) {
    text += "<hit ref=\"bible.43.3." + std::to_string(i % 36 + 1) + "\" score=\"" + std::to_string(i % 100) +
            "\"><resource>KJV</resource><text>For God so loved the world, that he gave his only begotten Son" +
            "</text></hit>";
  }
  text += "</results>";
  auto document = std::make_shared<VXmlDocument>();
  document->loadXml(text);
  return document;
}

// A selection with a predicate over the whole document, as a results page
// filters its hits.
static void BM_ScriptXmlSelectNodesOneMegabyte(benchmark::State& state) {
  const auto document = ResultsDocument();
  for (auto _ : state) {
    const auto list = document->selectNodes("hit[@score > 90]");
    benchmark::DoNotOptimize(list->length());
  }
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_ScriptXmlSelectNodesOneMegabyte)->Unit(benchmark::kMillisecond);

// A report-sized stylesheet (grouping, sorting, a parameter, HTML output)
// over a few hundred entries, compiled anew each time as pages do.
static void BM_ScriptXmlTransformReport(benchmark::State& state) {
  std::string input = "<report>";
  // Books run from 40 to 66, which makes 27 groups: 400 is 14 * 27 + 22, so books 40 to 61 have
  // fifteen entries each and 62 to 66 fourteen.
  for (int i = 0; i < 400; ++i) {
    input += "<entry book=\"" + std::to_string(i % 27 + 40) + "\" verse=\"" + std::to_string(i) +
             "\"><title>Entry " + std::to_string(i) + "</title><body>Text of the entry with <b>marks</b>.</body>" +
             "</entry>";
  }
  input += "</report>";
  auto document = std::make_shared<VXmlDocument>();
  document->loadXml(input);
  auto stylesheet = std::make_shared<VXmlDocument>();
  // The outer loop keeps an entry only when it is the first one its key returns, so each book
  // yields one heading; the inner loop then takes every entry under that key.
  stylesheet->loadXml(
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"html\"/><xsl:param name=\"heading\"/>"
      "<xsl:key name=\"byBook\" match=\"entry\" use=\"@book\"/>"
      "<xsl:template match=\"/report\"><html><body><h1><xsl:value-of select=\"$heading\"/></h1>"
      "<xsl:for-each select=\"entry[generate-id() = generate-id(key('byBook', @book)[1])]\">"
      "<xsl:sort select=\"@book\" data-type=\"number\"/>"
      "<h2>Book <xsl:value-of select=\"@book\"/></h2><table>"
      "<xsl:for-each select=\"key('byBook', @book)\"><xsl:sort select=\"@verse\" data-type=\"number\"/>"
      "<tr><td><xsl:value-of select=\"title\"/></td><td><xsl:copy-of select=\"body/node()\"/></td></tr>"
      "</xsl:for-each></table></xsl:for-each></body></html></xsl:template></xsl:stylesheet>");
  // The stylesheet declares heading without a default, so without this value the h1 would be
  // empty.
  stylesheet->updateXslParameter("heading", "Passage guide");
  for (auto _ : state) benchmark::DoNotOptimize(document->transformNode(*stylesheet));
}
BENCHMARK(BM_ScriptXmlTransformReport)->Unit(benchmark::kMillisecond);
