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
#include "support/files.h"
#include "support/temp_home.h"

namespace {

using namespace vestamar;

// The catalogue's record of the file, as far as the contents need it.
class KjvRecord final : public shell::Resource {
 public:
  explicit KjvRecord(std::string path) : path_(std::move(path)) {}
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptClass kClass{"KjvRecord", {}, {}};
    return kClass;
  }
  const std::string& resourceID() const override { return id_; }
  const std::string& version() const override { return empty_; }
  const std::string& fullPathToFile() const override { return path_; }
  const std::string& preferredTitle() const override { return id_; }
  const std::string& preferredSortTitle() const override { return id_; }
  const std::string& abbreviatedResourceTitle() const override { return empty_; }
  const std::vector<std::string>& resourceTypes() const override { return types_; }
  const std::vector<shell::VResourceDataType>& supportedDataTypes() const override { return dataTypes_; }
  const std::string& metadataXML() const override { return empty_; }
  bool hasResourceTypeWithPrefix(std::string_view, bool) const override { return false; }

 private:
  std::string id_ = "SAMPLE:KJV";
  std::string path_;
  std::string empty_;
  std::vector<std::string> types_;
  std::vector<shell::VResourceDataType> dataTypes_;
};

struct KjvFile {
  KjvFile() {
    static const auto names = kjvimport::LoadBookNames(kjvimport::DefaultBookNamesPath());
    kjvimport::OsisBookNumbers books(*names);
    const std::vector<std::uint8_t> bytes = kjvimport::MakeKjvResource(
        kjvimport::ReadOsisExport(kjv_bench::KjvOsis(), books), kjvimport::ResourceVariant::kStock);
    path = home.root() / "KJV.qelhvr";
    test::writeFile(path, std::string(bytes.begin(), bytes.end()));
  }
  test::TempHome home;
  std::filesystem::path path;
};

void BM_ContentsPageWalksTheKjv(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  static KjvFile file;
  platform::ScriptContext page;
  page.evaluate(
      "function Walk(kjv) {"
      "  var books = kjv.Contents.RootEntry.Children, read = 0;"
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
    auto kjv = std::make_shared<bridge::VResourceImpl>(std::make_shared<KjvRecord>(file.path.string()));
    const platform::ScriptValue argument[] = {platform::ScriptValue::hostObject(kjv)};
    const auto walked = page.call("Walk", argument);
    bookCount = walked.failed() ? -1 : walked.value().asNumber();
  }
  state.counters["books"] = bookCount;
}
BENCHMARK(BM_ContentsPageWalksTheKjv)->Unit(benchmark::kMillisecond);

}  // namespace
