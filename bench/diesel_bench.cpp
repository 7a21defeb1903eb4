#include <benchmark/benchmark.h>

#include "core/unicode/ustring.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/macros/character_macros.h"
#include "diesel/macros/core_macros.h"
#include "diesel/macros/integer_macros.h"

namespace {

// A book citation of the kind the citation formats build: conditionals on
// fields, punctuation through the character macros, a little arithmetic.
const char kCitationTemplate[] =
    "$(If,$(Get,author),$(Get,author)$(period) )"
    "$(If,$(Get,title),$(Get,title)$(period) )"
    "$(If,$(Get,edition),$(Get,edition) ed$(period) )"
    "$(If,$(Get,city),$(Get,city)$(colon) )$(Get,publisher)"
    "$(If,$(Get,year),$(comma) $(Get,year))"
    "$(If,$(Get,volume),$(comma) vol$(period) $(Get,volume))"
    "$(If,$(Get,first),$(comma) $(If,$(>,$(Get,last),$(Get,first)),pp$(period) $(Get,first)$(dash)$(Get,last),"
    "p$(period) $(Get,first)))"
    "$(If,$(Eq,$(Get,style),full), [$(+,$(-,$(Get,last),$(Get,first)),1) pages])$(period)";

void SetFields(Diesel::DieselParserBase& parser) {
  const char* fields[][2] = {
      {"author", "Smith, John"}, {"title", "A Commentary on the Gospels"}, {"edition", "2nd"},
      {"city", "London"},        {"publisher", "Example Press"},         {"year", "1998"},
      {"volume", "3"},           {"first", "114"},                       {"last", "127"},
      {"style", "full"},
  };
  for (const auto& field : fields) parser.SetVariable(unicode::ustring(field[0]), unicode::ustring(field[1]));
}

void BM_DieselCitation(benchmark::State& state) {
  Diesel::DieselParserBase parser;
  Diesel::AddDieselCoreMacros(parser);
  Diesel::AddDieselIntegerMacros(parser);
  Diesel::AddDieselCharacterMacros(parser);
  SetFields(parser);
  const unicode::ustring source(kCitationTemplate);
  for (auto _ : state) {
    unicode::ustring text = source;
    parser.ExpandText(text);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DieselCitation)->Iterations(100000)->Unit(benchmark::kMillisecond);

}  // namespace
