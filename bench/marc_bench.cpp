#include <benchmark/benchmark.h>

#include <string>

#include "support/marc_writer.h"
#include "tools/metadata/marc_record.h"
#include "tools/metadata/marc_xml.h"

namespace {

// Goal: a 2 KB record parsed and turned into "qel-marc-xml" within 50 µs.
void BM_MarcRecordToXml(benchmark::State& state) {
  const std::string bytes = vestamar::test::WriteSizedMarcRecord(2048);
  const std::u16string text = MarcUtil::MarcTextFromBytes(bytes, false);
  for (auto _ : state) {
    const XmlDom::XmlElement marc = MarcUtil::ConvertMarcToXml(text.c_str(), false);
    benchmark::DoNotOptimize(marc.IsNull());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MarcRecordToXml)->Unit(benchmark::kMicrosecond);

void BM_MarcXmlToRecord(benchmark::State& state) {
  const std::string bytes = vestamar::test::WriteSizedMarcRecord(2048);
  const XmlDom::XmlElement marc = MarcUtil::ConvertMarcToXml(MarcUtil::MarcTextFromBytes(bytes, false).c_str(), false);
  for (auto _ : state) {
    std::string written;
    benchmark::DoNotOptimize(MarcUtil::XmlToRecordBytes(marc, written));
  }
}
BENCHMARK(BM_MarcXmlToRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
