/*
 * Times three MARC conversions: record text to XML, XML back to record bytes, and base64 text to a
 * citation. The first two call the MarcUtil functions directly on a generated record of a
 * requested 2048 bytes. The third takes a hand-written catalogue record through the metadata
 * converter made by the class registry, so it also covers the interface call and the release of
 * the result. Each benchmark prepares its input before its loop, and they share no state, so they
 * can run in any order.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/metadata_converter.h"
#include "support/marc_writer.h"
#include "tools/metadata/marc_record.h"
#include "tools/metadata/marc_xml.h"

namespace {

// Goal: a 2 KB record parsed and turned into "qel-marc-xml" within 50 µs.
void BM_MarcRecordToXml(benchmark::State& state) {
  const std::string bytes = vestamar::test::WriteSizedMarcRecord(2048);
  // The bytes are widened to UTF-16 once, out of the timing; false asks for plain text, where the
  // citation benchmark passes true for base64.
  const std::u16string text = MarcUtil::MarcTextFromBytes(bytes, false);
  for (auto _ : state) {
    const XmlDom::XmlElement marc = MarcUtil::ConvertMarcToXml(text.c_str(), false);
    benchmark::DoNotOptimize(marc.IsNull());
  }
  // Throughput is counted in bytes of the original record, not of the UTF-16 text, which takes two
  // bytes for each code unit.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MarcRecordToXml)->Unit(benchmark::kMicrosecond);

void BM_MarcXmlToRecord(benchmark::State& state) {
  const std::string bytes = vestamar::test::WriteSizedMarcRecord(2048);
  // The temporary string lives until the end of this full expression, so its c_str() stays valid
  // for the whole call.
  const XmlDom::XmlElement marc = MarcUtil::ConvertMarcToXml(MarcUtil::MarcTextFromBytes(bytes, false).c_str(), false);
  for (auto _ : state) {
    // A fresh string each pass keeps output from piling up and makes its allocation part of the
    // measured cost.
    std::string written;
    benchmark::DoNotOptimize(MarcUtil::XmlToRecordBytes(marc, written));
  }
}
BENCHMARK(BM_MarcXmlToRecord)->Unit(benchmark::kMicrosecond);

// A catalogue record of about 1 KB as libraries write them: identifiers,
// languages, classes, names with roles, title, edition, imprint, series,
// notes and subjects.
std::string TypicalMarcRecord() {
  using vestamar::test::MarcDataField;
  // Tags 1 and 8 are control fields, given as bare text; the others carry two indicators and coded
  // subfields. Tags 650 and 700 occur twice, and 260 has two subfields a, so repeats are covered.
  // The second indicator 4 of 245 counts the characters of "The " that sorting skips.
  return vestamar::test::WriteMarcRecord({
      {1, "ocm38468254"},
      {8, "980227s1998    enk      b    001 0 eng d"},
      {20, MarcDataField(' ', ' ', {{'a', "0195283481 (alk. paper)"}})},
      {41, MarcDataField('1', ' ', {{'a', "enggrc"}, {'h', "heb"}})},
      {50, MarcDataField('0', '0', {{'a', "BS191.5.A1 1998"}, {'b', ".O94"}})},
      {82, MarcDataField('0', '0', {{'a', "220.5/2"}, {'2', "21"}})},
      {100, MarcDataField('1', ' ', {{'a', "Smith, John,"}, {'d', "1950-"}, {'e', "author."}})},
      {245, MarcDataField('1', '4',
                          {{'a', "The Holy Bible :"},
                           {'b', "a new translation from the original tongues /"},
                           {'c', "translated by John Smith ; edited by Jane Doe."}})},
      {250, MarcDataField(' ', ' ', {{'a', "2nd ed."}})},
      {260,
       MarcDataField(' ', ' ',
                     {{'a', "Oxford ;"}, {'a', "New York :"}, {'b', "Oxford University Press,"}, {'c', "c1998."}})},
      {300, MarcDataField(' ', ' ', {{'a', "xxiv, 1284 p. ;"}, {'c', "24 cm."}})},
      {440, MarcDataField(' ', '0', {{'a', "Oxford world's classics ;"}, {'v', "v. 12"}})},
      {500, MarcDataField(' ', ' ', {{'a', "Includes the Apocrypha."}})},
      {504, MarcDataField(' ', ' ', {{'a', "Includes bibliographical references (p. 1251-1260) and index."}})},
      {520, MarcDataField(' ', ' ',
                          {{'a',
                            "A fresh translation of the whole Bible from the best texts in the "
                            "original languages, with notes on readings and an index of names."}})},
      {650, MarcDataField(' ', '0', {{'a', "Bible"}, {'x', "Translations"}, {'z', "England."}})},
      {650, MarcDataField(' ', '0', {{'a', "Bible"}, {'x', "Criticism, interpretation, etc."}})},
      {651, MarcDataField(' ', '0', {{'a', "Palestine"}, {'x', "Antiquities."}})},
      {700, MarcDataField('1', ' ', {{'a', "Doe, Jane,"}, {'d', "1960-"}, {'e', "editor."}})},
      {700, MarcDataField('1', ' ', {{'a', "Roe, Richard."}, {'e', "translator."}})},
      {710, MarcDataField('2', ' ', {{'a', "Oxford University Press."}})},
  });
}

// Goal: "usmarc-base64" to "citation-qel" of a 1 KB record within 100 µs.
void BM_MarcBase64ToCitation(benchmark::State& state) {
  const std::string bytes = TypicalMarcRecord();
  const std::u16string base64 = MarcUtil::MarcTextFromBytes(bytes, true);
  // This pointer owns the converter object; the interface pointer taken from it below is only
  // borrowed and must not be deleted.
  const std::unique_ptr<IUnknown> object(
      CreateObjectByName(GetClassRegistry(), CLSID_MetadataConverter_QelMetadataConverter));
  auto* converter = InterfaceCast<IQelMetadataConverter>(object.get());
  for (auto _ : state) {
    void* out = nullptr;
    // Only S_OK passes: another success code, such as S_FALSE, also ends the run with an error.
    if (converter->Convert(u"usmarc-base64", base64.c_str(), u"citation-qel", u"basic", &out) != S_OK) {
      state.SkipWithError("the conversion failed");
      break;
    }
    // The caller owns the result. It arrives as a void pointer and has to be cast back to its real
    // type for the destructor to run; the deletion is timed too.
    delete static_cast<XmlDom::XmlElement*>(out);
  }
  // Counts the raw record, not its base64 text, which is about a third longer: 1024 bytes become
  // 1368 characters.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["record_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_MarcBase64ToCitation)->Unit(benchmark::kMicrosecond);

}  // namespace
