// A contents page over the whole KJV (Debian's sword-text-kjv through
// mod2osis; skipped without the packages): from a fresh resource object, a
// script reads the label and position of every book and chapter, in process.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/resource_impl.h"
#include "kjv_index_fixture.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "platform/script_context.h"
#include "refs/names/bible_name_map.h"
#include "shell/file_record.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

using namespace vestamar;

struct KjvFile {
  KjvFile() {
    static const auto names = kjvimport::LoadBookNames(kjvimport::DefaultBookNamesPath());
    kjvimport::OsisBookNumbers books(*names);
    const std::vector<std::uint8_t> bytes = kjvimport::MakeKjvResource(
        kjvimport::ReadOsisExport(kjv_bench::KjvOsis(), books), kjvimport::ResourceVariant::kStock);
    // The file lies in the temporary home, so it can be used only while this object lives.
    path = home.root() / "KJV.qelhvr";
    test::writeFile(path, std::string(bytes.begin(), bytes.end()));
  }
  test::TempHome home;
  std::filesystem::path path;
};

void BM_ContentsPageWalksTheKjv(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  // The library may call this function several times to settle the iteration count; the static
  // converts the Bible once, and only after the skip check has passed.
  static KjvFile file;
  platform::ScriptContext page;
  // Walk looks up the global Kjv when it is called, so one compiled script serves a new object in
  // each iteration. The lengths are summed merely to read every label and position; the result is
  // the number of books.
  page.evaluate(
      "function Walk() {"
      "  var books = Kjv.Contents.RootEntry.Children, read = 0;"
      "  for (var b = 0; b < books.Count; ++b) {"
      "    var book = books.Item(b), chapters = book.Children;"
      "    read += book.Label.length + book.Position.length;"
      "    for (var c = 0; c < chapters.Count; ++c) read += chapters.Item(c).Label.length + chapters.Item(c).Position.length;"
      "  }"
      "  return books.Count;"
      "}",
      "bench.js");
  double bookCount = 0;
  for (auto _ : state) {
    // A new object for each pass keeps contents held by the previous object from shortening the
    // walk.
    auto kjv = std::make_shared<bridge::VResourceImpl>(std::make_shared<test::FileRecord>("SAMPLE:KJV", file.path.string()));
    page.setGlobal("Kjv", platform::ScriptValue::hostObject(kjv));
    const auto walked = page.call("Walk", {});
    // Clearing the global comes before the failure check, so the page lets go of the object on
    // both paths.
    page.setGlobal("Kjv", platform::ScriptValue::null());
    if (walked.failed()) {
      state.SkipWithError(walked.failure().message.c_str());
      break;
    }
    bookCount = walked.value().asNumber();
  }
  state.counters["books"] = bookCount;
}
BENCHMARK(BM_ContentsPageWalksTheKjv)->Unit(benchmark::kMillisecond);

}  // namespace
