// A bibliographic citation of six fields with a four-name author list,
// expanded again and again on one citation parser as a format renders its
// citations (goal: at most 20 µs an expansion), and the name-list rule alone
// over 20 names.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "core/unicode/ustring.h"
#include "tools/citations/citation_diesel_parser.h"
#include "tools/citations/citation_field.h"
#include "tools/citations/citation_text_rules.h"

namespace {

// The fields reach the parser through BenchCitationFields, an in-memory source that answers a name
// with its text, or with null when it has none. The template benchmark sets up one parser with the
// macro library and this source, then expands a fresh copy of the template per iteration. The
// name-list benchmark calls the formatting function directly, without parser or fields.
class BenchCitationFields : public CitationFormats::CitationFieldSource {
 public:
  BenchCitationFields() {
    fields_[u"au"] = u"Smith, John Ronald, Jr.; Doe, Jane; Roe, Richard; Moe, Edwin";
    fields_[u"ti"] = u"the acts of the apostles: a commentary on the greek text";
    fields_[u"pl"] = u"Grand Rapids";
    fields_[u"pb"] = u"Fish & Loaves";
    fields_[u"dt"] = u"1998";
    fields_[u"pg"] = u"321-328";
  }
  // The pointer leads into the map, so it stays good only while the entry exists. The map is
  // filled in the constructor and not changed afterwards.
  const unicode::ustring* FindField(const unicode::ustring& name) const override {
    const auto found = fields_.find(std::u16string(name.view()));
    return found != fields_.end() ? &found->second : nullptr;
  }

 private:
  std::map<std::u16string, unicode::ustring> fields_;
};

constexpr char16_t kBibliographyTemplate[] =
    u"$(Field,au,reversefirst). "
    u"$(If,$(Eq,$(Field,ti),),,<i>$(Field,ti,capsig)</i>. )"
    u"$(Field,pl)$(If,$(Field,pb),: $(Field,pb))$(If,$(Field,dt),$(comma) $(Field,dt)). "
    u"$(If,$(Field,pg),pp. $(Field,pg,diffdigitsmin2).)$(Newline)";

void BM_CitationTemplateExpansion(benchmark::State& state) {
  CitationFormats::CCitationDieselParser parser;
  parser.AddMacroLibrary();
  const BenchCitationFields fields;
  parser.SetRenderer(&fields);
  for (auto _ : state) {
    // ExpandText replaces the text in place, so each iteration needs a new copy; otherwise the
    // second one would work on finished output.
    unicode::ustring text(kBibliographyTemplate);
    parser.ExpandText(text);
    benchmark::DoNotOptimize(text.c_str());
  }
}
BENCHMARK(BM_CitationTemplateExpansion)->Unit(benchmark::kMicrosecond);

void BM_CitationNameListOfTwenty(benchmark::State& state) {
  unicode::ustring names;
  for (int i = 0; i < 20; ++i) {
    if (i > 0) names.append(u"; ");
    names.append(u"Author");
    // The letters run from A to T for i = 0 to 19, which makes twenty different surnames:
    // "AuthorA, Given Middle, Jr.; AuthorB, ..."
    names.push_back(static_cast<char16_t>(u'A' + i));
    names.append(u", Given Middle, Jr.");
  }
  const unicode::ustring form(u"reversefirst");
  const unicode::ustring options(u"periodspace//,//,//,//,//and//,//0//1//et al.");
  for (auto _ : state) {
    unicode::ustring list = CitationFormats::FormatNameList(names, form, options);
    benchmark::DoNotOptimize(list.c_str());
  }
}
BENCHMARK(BM_CitationNameListOfTwenty)->Unit(benchmark::kMicrosecond);

}  // namespace
