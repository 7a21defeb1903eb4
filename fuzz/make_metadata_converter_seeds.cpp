// Writes records and XML into <folder>/metadata_converter as the starting
// corpus of fuzz_metadata_converter; the first byte picks the input form as
// the fuzzer reads it.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "support/marc_writer.h"

namespace {

std::vector<std::uint8_t> MetadataSeed(std::uint8_t mode, const std::string& text) {
  // Sized at once: g++ 12 misreads an insert after one element (-Warray-bounds).
  std::vector<std::uint8_t> bytes(1 + text.size());
  bytes[0] = mode;
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
    if (i / 3 % 19 == 18) out += "\r\n";
  }
  return out;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_metadata_converter_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_metadata_converter_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "metadata_converter";
  const std::vector<MarcField> fields = {
      {1, "ocm00012345"},
      {8, "850101s1985    nyu"},
      {100, MarcDataField('1', ' ',
                          {{'a',
                            "\xA1\xE2"
                            "od\xE8z, Jan,"},
                           {'d', "1900-"}})},
      {245, MarcDataField('1', '0',
                          {{'a', "Hamlet [computer file] :"},
                           {'b', "a tragedy /"},
                           {'c',
                            "\xE2"
                            "e"}})},
      {650, MarcDataField(' ', '0', {{'a', "Tragedies."}, {'x', "History"}})},
  };
  // What the bibliographic mappings read: roles, levels, genres, schemes,
  // languages and imprint.
  const std::vector<MarcField> bibliographic = {
      {8, "850101s1998    enk           000 0 eng d"},
      {20, MarcDataField(' ', ' ', {{'a', "0195283481"}})},
      {24, MarcDataField('7', ' ', {{'a', "10.1000/1"}, {'2', "doi"}})},
      {41, MarcDataField('1', ' ', {{'a', "engger"}, {'h', "heb"}})},
      {130, MarcDataField('4', ' ', {{'a', "The Psalms."}})},
      {245, MarcDataField('1', '4', {{'a', "The Bible :"}, {'b', "a translation /"}, {'n', "Part 2,"}})},
      {250, MarcDataField(' ', ' ', {{'a', "2nd ed."}})},
      {260, MarcDataField(' ', ' ', {{'a', "[Oxford] :"}, {'b', "Clarendon,"}, {'c', "c1998."}})},
      {440, MarcDataField(' ', '0', {{'a', "Studies ;"}, {'n', "Part 1,"}, {'v', "v. 12"}})},
      {650, MarcDataField(' ', '7', {{'a', "Bible"}, {'x', "Criticism"}, {'z', "Israel."}, {'2', "fast"}})},
      {655, MarcDataField(' ', '7', {{'a', "information"}})},
      {700, MarcDataField('1', ' ', {{'a', "Doe, Jane,"}, {'e', "editor and translator."}})},
      {700, MarcDataField('1', ' ', {{'a', "Roe, R."}})},
      {710, MarcDataField('2', ' ', {{'a', "Society,"}, {'b', "Press."}, {'e', "contributor"}})},
  };
  const std::string record = WriteMarcRecord(fields);
  writeFile(folder / "record", MetadataSeed(0, record));
  MarcRecordOptions outOfOrder;
  outOfOrder.swapFirstTwoEntries = true;
  outOfOrder.gapBeforeField = 2;
  writeFile(folder / "record_out_of_order", MetadataSeed(0, WriteMarcRecord(fields, outOfOrder)));
  MarcRecordOptions truncated;
  truncated.declaredExtra = 100;
  writeFile(folder / "record_declared_longer", MetadataSeed(0, WriteMarcRecord(fields, truncated)));
  writeFile(folder / "base64", MetadataSeed(1, Base64(record)));
  MarcRecordOptions serial;
  serial.type = "nas a";
  const std::string bibliographicRecord = WriteMarcRecord(bibliographic, serial);
  writeFile(folder / "bibliographic_basic", MetadataSeed(0, bibliographicRecord));
  writeFile(folder / "bibliographic_full", MetadataSeed(4, bibliographicRecord));
  writeFile(folder / "bibliographic_base64_full", MetadataSeed(5, Base64(bibliographicRecord)));
  writeFile(folder / "marc_xml", MetadataSeed(2,
                                      "<marc><record type='nam a' info='a'><control-field tag='001'>id</control-field>"
                                      "<data-field tag='245' ind1='1'><subfield code='a'>T\xC3\xADtulo</subfield>"
                                      "<subfield code='c'>\xC5\x81\xC3\xB3"
                                      "d\xC5\xBA</subfield></data-field></record></marc>"));
  writeFile(folder / "dc_qel", MetadataSeed(3,
                                    "<dc-metadata><dc-element name='dc.title' file-as='Hamlet'>The Hamlet</dc-element>"
                                    "<dc-element>nameless</dc-element><dc-element name='dc.subject' scheme='lcsh'>Drama"
                                    "</dc-element></dc-metadata>"));
  writeFile(folder / "dc_to_citation", MetadataSeed(3,
                                            "<dc-metadata><dc-element name='dc.creator'>Doe, Jane</dc-element>"
                                            "<dc-element name='dc.title.abbrev'>B</dc-element>"
                                            "<dc-element name='dc.title'>Bible|sort</dc-element>"
                                            "<dc-element name='dc.date'>1998</dc-element></dc-metadata>"));
  return 0;
}
