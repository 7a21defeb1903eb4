// A page reading John 3 word by word through its text ranges, in process:
// it steps a range by "word" through the chapter, reads each word's text,
// then asks for the chapter's elements. Goal: the whole chapter under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../tests/bridge/kjv_page_ranges.h"
#include "bridge/resource_text_range.h"
#include "platform/script_context.h"

namespace {

// The committed cut of Psalm 119 and John 3, Strong's numbers and all, as
// the importer makes it.
page_range_testing::KjvPageRanges& PsalmAndJohn() {
  static page_range_testing::KjvPageRanges world(std::filesystem::path(VESTAMAR_BENCH_DATA_DIR) / "kjv" /
                                                 "psalm119_john3.osis.xml");
  return world;
}

// The position of the article of John 3, which opens with its heading.
std::string JohnThree(bridge::VResourceTextRanges& ranges) {
  for (int article = 0; article < 8; ++article) {
    const std::string position = "HVR-AOL:" + std::to_string(article) + ".0.0";
    auto range = ranges.createRangeFromPosition(position);
    if (!range) continue;
    range->expand("article");
    if (range->text("plain").rfind("John 3", 0) == 0) return ranges.convertRangeToPosition(*range);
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
