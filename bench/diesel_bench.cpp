// Expanding a citation template the way hosts do (ExpandText, which keeps
// what it parsed), beside the same template parsed call by call on every
// expansion (as before templates were kept) and a hand-parsed evaluation
// (calls parsed once by the benchmark, then only evaluated), in one run.
// Each reports its heap allocations per expansion.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"

#include "core/unicode/ustring.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/macros/character_macros.h"
#include "diesel/macros/core_macros.h"
#include "diesel/macros/integer_macros.h"
#include "diesel/macros/loop_macros.h"
#include "diesel/macros/string_macros.h"
#include "diesel/macros/user_macros.h"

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

void AddMacros(Diesel::DieselParserBase& parser) {
  Diesel::AddDieselCoreMacros(parser);
  Diesel::AddDieselIntegerMacros(parser);
  Diesel::AddDieselCharacterMacros(parser);
  SetFields(parser);
}

const char kExpected[] =
    "Smith, John. A Commentary on the Gospels. 2nd ed. London: Example Press, 1998, vol. 3, pp. 114-127 [14 pages].";

// Runs expand once per iteration on a fresh copy of the template; checks
// the result once and reports allocations per expansion.
template <class Expand>
void RunCitation(benchmark::State& state, Expand expand) {
  const unicode::ustring source(kCitationTemplate);
  {
    unicode::ustring text = source;
    expand(text);
    if (text != unicode::ustring(kExpected)) {
      state.SkipWithError("wrong expansion");
      return;
    }
  }
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    unicode::ustring text = source;
    expand(text);
    benchmark::DoNotOptimize(text);
  }
  state.counters["allocations"] =
      static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

void BM_DieselCitation(benchmark::State& state) {
  Diesel::DieselParserBase parser;
  AddMacros(parser);
  RunCitation(state, [&](unicode::ustring& text) { parser.ExpandText(text); });
}
BENCHMARK(BM_DieselCitation)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// Parses each call as it comes and evaluates it, every time.
void BM_DieselCitationParsedEveryTime(benchmark::State& state) {
  Diesel::DieselParserBase parser;
  AddMacros(parser);
  RunCitation(state, [&](unicode::ustring& text) {
    unicode::ustring expanded;
    using size_type = unicode::ustring::size_type;
    size_type copied = 0;
    for (int32_t found = text.find(u"$(", 0); found >= 0; found = text.find(u"$(", copied)) {
      const auto callStart = static_cast<size_type>(found);
      expanded.append(text, copied, callStart - copied);
      size_type pos = callStart;
      const std::unique_ptr<Diesel::DieselCallBase> call = parser.ParseCode(text, pos);
      parser.EvalCall(*call, expanded);
      copied = pos;
    }
    expanded.append(text, copied);
    text = std::move(expanded);
  });
}
BENCHMARK(BM_DieselCitationParsedEveryTime)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// The calls parsed once outside the loop; each expansion only evaluates.
void BM_DieselCitationHandParsed(benchmark::State& state) {
  Diesel::DieselParserBase parser;
  AddMacros(parser);
  const unicode::ustring source(kCitationTemplate);
  std::vector<std::unique_ptr<Diesel::DieselCallBase>> calls;
  for (unicode::ustring::size_type pos = 0; pos < source.size();) {
    calls.push_back(parser.ParseCode(source, pos));  // the template is calls only
  }
  RunCitation(state, [&](unicode::ustring& text) {
    unicode::ustring expanded;
    expanded.reserve(text.size());
    for (const auto& call : calls) parser.EvalCall(*call, expanded);
    text = std::move(expanded);
  });
}
BENCHMARK(BM_DieselCitationHandParsed)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// The yardstick: the same text built by hand in C++ from the parser's
// variables, the conditionals and the arithmetic written out.
void BM_DieselCitationHandBuiltAlternative(benchmark::State& state) {
  Diesel::DieselParserBase parser;
  AddMacros(parser);
  const unicode::ustring names[] = {unicode::ustring("author"), unicode::ustring("title"), unicode::ustring("edition"),
                                    unicode::ustring("city"),   unicode::ustring("publisher"), unicode::ustring("year"),
                                    unicode::ustring("volume"), unicode::ustring("first"), unicode::ustring("last"),
                                    unicode::ustring("style")};
  unicode::ustring field[10];
  RunCitation(state, [&](unicode::ustring& text) {
    for (int i = 0; i < 10; ++i) parser.GetVariable(names[i], field[i]);
    const auto& [author, title, edition, city, publisher, year, volume, first, last, style] = field;
    unicode::ustring out;
    out.reserve(128);
    if (!author.empty()) out.append(author).append(u". ");
    if (!title.empty()) out.append(title).append(u". ");
    if (!edition.empty()) out.append(edition).append(u" ed. ");
    if (!city.empty()) out.append(city).append(u": ");
    out.append(publisher);
    if (!year.empty()) out.append(u", ").append(year);
    if (!volume.empty()) out.append(u", vol. ").append(volume);
    const auto number = [](const unicode::ustring& digits) {
      int value = 0;
      for (const char16_t unit : digits.view()) value = value * 10 + (unit - u'0');
      return value;
    };
    const int from = number(first);
    const int to = number(last);
    if (!first.empty()) {
      if (to > from) {
        out.append(u", pp. ").append(first).append(u"-").append(last);
      } else {
        out.append(u", p. ").append(first);
      }
    }
    if (style == unicode::ustring("full")) {
      const std::string pages = std::to_string(to - from + 1);
      out.append(u" [").append(unicode::ustring(pages.c_str())).append(u" pages]");
    }
    out.append(u".");
    text = std::move(out);
  });
}
BENCHMARK(BM_DieselCitationHandBuiltAlternative)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// How long a runaway template from a data file runs before its budget
// ends it (the expansion must fail with the budget's error).
void RunawayTemplate(benchmark::State& state, const char* templateText) {
  Diesel::DieselParserBase parser;
  AddMacros(parser);
  Diesel::AddDieselStringMacros(parser);
  Diesel::AddDieselLoopMacros(parser);
  Diesel::AddDieselDefineMacros(parser);
  for (auto _ : state) {
    unicode::ustring text(templateText);
    try {
      parser.ExpandText(text);
      state.SkipWithError("the template did not fail");
      return;
    } catch (const Diesel::DieselException& error) {
      if (error.GetCode() != Diesel::kDieselTooManyIterations) {
        state.SkipWithError(error.what());
        return;
      }
    }
  }
}

void BM_DieselRunawayNestedRepeat(benchmark::State& state) {
  RunawayTemplate(state, "$(Repeat,100000,$(Repeat,100000,x))");
}
BENCHMARK(BM_DieselRunawayNestedRepeat)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DieselRunawaySelfCalls(benchmark::State& state) {
  RunawayTemplate(state, "$(Define,t,$(If,$(Argv,1),$(t,$(-,$(Argv,1),1))$(t,$(-,$(Argv,1),1)),x))$(t,40)");
}
BENCHMARK(BM_DieselRunawaySelfCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DieselRunawayDoubling(benchmark::State& state) {
  RunawayTemplate(state, "$(Set,s,a)$(Repeat,40,$(Set,s,$(ReplaceAll,$(Get,s),a,aa)))");
}
BENCHMARK(BM_DieselRunawayDoubling)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DieselRunawayRewrite(benchmark::State& state) { RunawayTemplate(state, "$(ReplaceAll,aab,ab,bbaa)"); }
BENCHMARK(BM_DieselRunawayRewrite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
