// The front end's road to a bibliography: the format by name from the
// collection, a renderer, the citation data loaded, "bibliographic"
// rendered (goal: under 1 ms in all), and Render alone on a loaded renderer
// (goal: at most 30 µs).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/interfaces/citation_formats.h"
#include "core/xml/xml_dom.h"
#include "support/data_type_file_writer.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "tools/citations/qel_citation_formats.h"

namespace {

// CitationFormatsBench puts in place what the road starts from: the format as a library data file
// in a temporary home, registered by name with a fake file manager, and a citation parsed from
// XML. One benchmark goes from the name to the finished text in each iteration; the other loads a
// renderer once and times Render. Objects and text come back through out parameters and belong to
// the caller, so the helpers wrap the objects in unique_ptr and each Render is followed by
// delete[].
constexpr const char* kBenchFormat = R"(<citation-format owner="o" creator="c" version="2006-05-01" guid="g">
  <metadata><title xml:lang="en" sort-as="Chicago">The Chicago Style</title></metadata>
  <implementation style="note">$(Field,au) ($(Field,yr))</implementation>
  <implementation style="bibliographic">
      $(Field,au,reversefirst).
      $(If,$(Eq,$(Field,bt),),,&lt;i&gt;$(Field,bt,capsig)&lt;/i&gt;. )
      $(Field,pl)$(If,$(Field,pr),: $(Field,pr))$(If,$(Field,yr),$(comma) $(Field,yr)).
      $(If,$(Field,pg), pp. $(Field,pg,diffdigitsmin2).)$(Newline)
  </implementation>
</citation-format>)";

// Every field that the bibliographic template asks for has a value, so none of its conditional
// parts drops out of the measured work.
constexpr char kBenchCitation[] = R"(<citation-data xml:lang="en">
  <field name="au">Smith, John Ronald, Jr.; Doe, Jane; Roe, Richard; Moe, Edwin</field>
  <field name="yr">1998</field><field name="bt">the acts of the apostles: a commentary</field>
  <field name="pl">Grand Rapids</field><field name="pr">Fish &amp; Loaves</field>
  <field name="pg">321-328</field>
</citation-data>)";

class CitationFormatsBench {
 public:
  CitationFormatsBench() {
    const std::filesystem::path path = home_.root() / "chicago.qelcit";
    vestamar::test::writeFile(path, vestamar::test::writeLibraryDataFile(kBenchFormat));
    files_.addFile(u"CitationFormats", u"Chicago", path.string());
    formats_.SetFileManager(static_cast<IQelFileManager*>(&files_));
    // The array's size includes the terminating null, which is no part of the XML, hence the minus
    // one.
    document_ = XmlDom::ParseXmlBytes(kBenchCitation, sizeof kBenchCitation - 1);
    citation_ = document_.GetDocumentElement();
  }

  // The void pointer must hold exactly the interface named by the IID, since static_cast from
  // void* makes no adjustment. The benchmarks dereference the result at once and so rely on the
  // name registered in the constructor.
  std::unique_ptr<IQelCitationFormat> Format() {
    void* format = nullptr;
    formats_.GetFormat(u"Chicago", IID_IQelCitationFormat, &format);
    return std::unique_ptr<IQelCitationFormat>(static_cast<IQelCitationFormat*>(format));
  }
  static std::unique_ptr<IQelCitationRenderer> Renderer(IQelCitationFormat& format) {
    void* renderer = nullptr;
    format.OpenRenderer(IID_IQelCitationRenderer, &renderer);
    return std::unique_ptr<IQelCitationRenderer>(static_cast<IQelCitationRenderer*>(renderer));
  }
  const XmlDom::XmlElement& Citation() const { return citation_; }

 private:
  // formats_ is given a pointer to files_, which refers to a file in home_. Declared in this
  // order, they are destroyed in reverse, so none outlives what it relies on. document_ likewise
  // outlives citation_, the element taken from it.
  vestamar::test::TempHome home_;
  vestamar::test::FakeFileManager files_;
  CitationFormats::CQelCitationFormats formats_;
  XmlDom::XmlDocument document_;
  XmlDom::XmlElement citation_;
};

void BM_CitationFormatWholeRoad(benchmark::State& state) {
  CitationFormatsBench bench;
  for (auto _ : state) {
    const auto format = bench.Format();
    // Declared after the format, the renderer is destroyed before it at the end of each iteration.
    const auto renderer = CitationFormatsBench::Renderer(*format);
    renderer->Load(&bench.Citation());
    char16_t* text = nullptr;
    renderer->Render(u"bibliographic", &text);
    benchmark::DoNotOptimize(text);
    delete[] text;
  }
}
BENCHMARK(BM_CitationFormatWholeRoad)->Unit(benchmark::kMicrosecond);

void BM_CitationRendererRender(benchmark::State& state) {
  CitationFormatsBench bench;
  const auto format = bench.Format();
  const auto renderer = CitationFormatsBench::Renderer(*format);
  // The citation is loaded once; each pass then renders from the same loaded data.
  renderer->Load(&bench.Citation());
  for (auto _ : state) {
    char16_t* text = nullptr;
    renderer->Render(u"bibliographic", &text);
    benchmark::DoNotOptimize(text);
    delete[] text;
  }
}
BENCHMARK(BM_CitationRendererRender)->Unit(benchmark::kMicrosecond);

}  // namespace
