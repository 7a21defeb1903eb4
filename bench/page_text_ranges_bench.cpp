// A page reading John 3 word by word through its text ranges, in process:
// it steps a range by "word" through the chapter, reads each word's text,
// then asks for the chapter's elements. Goal: the whole chapter under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/bridge/kjv_page_ranges.h"
#include "../tests/layout/article/kjv_article.h"
#include "bridge/resource_text_range.h"
#include "platform/script_context.h"

namespace {

page_range_testing::KjvPageRanges& PsalmAndJohn() {
  static page_range_testing::KjvPageRanges world(
      vestamar::kjvimport::MakeKjvResource(layout_testing::Psalm119John3(), vestamar::kjvimport::ResourceVariant::kLegacy));
  return world;
}

// The position of the article holding John 3 (Nicodemus comes by night).
std::string JohnThree(bridge::VResourceTextRanges& ranges) {
  for (int article = 0; article < 8; ++article) {
    const std::string position = "HVR-AOL:" + std::to_string(article) + ".0.0";
    auto range = ranges.createRangeFromPosition(position);
    if (!range) continue;
    range->expand("article");
    if (range->text("plain").find("Nicodemus") != std::string::npos) return ranges.convertRangeToPosition(*range);
  }
  return {};
}

void BM_PageStepsThroughJohnThreeByWord(benchmark::State& state) {
  page_range_testing::KjvPageRanges& world = PsalmAndJohn();
  const std::string chapter = JohnThree(*world.ranges());
  if (chapter.empty()) {
    state.SkipWithError("no John 3 in the cut");
    return;
  }
  platform::ScriptContext page;
  page.setGlobal("TextRanges", platform::ScriptValue::hostObject(world.ranges()));
  page.evaluate(
      "function ReadChapter(position) {"
      "  var ends = TextRanges.Constants.rdTextRangeEndToEnd;"
      "  var chapter = TextRanges.CreateRangeFromPosition(position);"
      "  var word = chapter.Duplicate(); word.Collapse(true); word.Expand('word');"
      "  var words = 0, characters = 0;"
      "  while (word && word.CompareEndPoints(ends, chapter) <= 0) {"
      "    characters += word.Text('plain').length; ++words;"
      "    word = word.Next('word');"
      "  }"
      "  var elements = chapter.GetElements(null);"
      "  return [words, characters, elements.Count];"
      "}",
      "bench.js");
  const platform::ScriptValue argument[] = {platform::ScriptValue::string(chapter)};
  for (auto _ : state) {
    const auto result = page.call("ReadChapter", argument);
    if (result.failed()) {
      state.SkipWithError(result.failure().message.c_str());
      break;
    }
    benchmark::DoNotOptimize(result);
  }
  // What one reading covered, to compare runs by.
  const auto last = page.evaluate("ReadChapter('" + chapter + "').join(' ')", "count.js");
  state.SetLabel(last.failed() ? last.failure().message : "words, characters, elements: " + last.value().asString());
  page.setGlobal("TextRanges", platform::ScriptValue::null());
}
BENCHMARK(BM_PageStepsThroughJohnThreeByWord)->Unit(benchmark::kMillisecond);

}  // namespace
