// Building the metadata document of the KJV title, which happens at every
// open of an older-format resource (skipped without Debian's sword-text-kjv
// and mod2osis).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kjv_title_fixture.h"
#include "layout/resource_document/resource_document_builder.h"
#include "layout/title/title_fixture.h"
#include "refs/system/bible_reference_data.h"

namespace {

void BM_BuildResourceDocumentOfKjv(benchmark::State& state) {
  refs::LoadBibleReferenceData();
  static const bench_kjv::KjvAsTitle source;
  if (!source.missing.empty()) {
    state.SkipWithError(source.missing.c_str());
    return;
  }
  title_testing::TitleFiles files(source.kjv.title, source.kjv.index);
  if (!files.object->Open()) {
    state.SkipWithError("the KJV title did not open");
    return;
  }
  const std::vector<unicode::ustring> dataTypes{unicode::ustring(u"bible+kjv"), unicode::ustring(u"bible"),
                                                unicode::ustring(u"text+en")};
  for (auto _ : state) {
    XmlDom::XmlElement root = HvrUtil::BuildResourceDocument(files.object.get(), &dataTypes);
    if (root.IsNull()) state.SkipWithError("no document");
    benchmark::DoNotOptimize(root);
  }
}
BENCHMARK(BM_BuildResourceDocumentOfKjv)->Unit(benchmark::kMicrosecond);

}  // namespace
