/*
 * Assembles a record from back to front: field data and directory entries first, then the leader,
 * whose length and base address depend on both. The options change single values along the way, so
 * that the rest of the record stays consistent. WriteSizedMarcRecord feeds the same path with
 * made-up notes.
 */
#include "support/marc_writer.h"

#include <cstdio>

namespace vestamar::test {
namespace {

// Pads with zeros: 42 at width 5 gives "00042". The width is a minimum, so a larger value would
// lengthen the entry and shift what follows.
std::string Digits(std::size_t value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*zu", width, value);
  return buffer;
}

}  // namespace

std::string MarcDataField(char ind1, char ind2, const std::vector<std::pair<char, std::string>>& subfields) {
  std::string bytes{ind1, ind2};
  for (const auto& [code, text] : subfields) {
    bytes += '\x1F';
    bytes += code;
    bytes += text;
  }
  return bytes;
}

std::string WriteMarcRecord(const std::vector<MarcField>& fields, const MarcRecordOptions& options) {
  std::string directory, data;
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (static_cast<int>(i) == options.gapBeforeField) data += ' ';
    const std::size_t start = data.size();
    // The directory length includes the terminator. An 11-byte field 001 at the start gives the
    // entry "001" "0012" "00000", and the next field starts at 12.
    std::size_t length = fields[i].bytes.size() + 1;
    data += fields[i].bytes;
    data += '\x1E';
    if (static_cast<int>(i) == options.wrongLengthField) ++length;
    std::string entry = Digits(static_cast<std::size_t>(fields[i].tag), 3) + Digits(length, 4) + Digits(start, 5);
    // Index 4 is the second of the four length digits, which follow the three of the tag.
    if (static_cast<int>(i) == options.nonDigitInEntry) entry[4] = 'x';
    entries.push_back(entry);
  }
  if (options.swapFirstTwoEntries && entries.size() >= 2) std::swap(entries[0], entries[1]);
  for (const std::string& entry : entries) directory += entry;
  directory += '\x1E';
  // The data begins after the 24-byte leader and the directory with its terminator: two fields
  // give 24 + 24 + 1 = 49.
  const std::size_t base = 24 + directory.size();
  std::string tail = data;
  if (!options.dropRecordTerminator) tail += '\x1D';
  const std::size_t length = base + tail.size();
  std::string leader = Digits(length + static_cast<std::size_t>(options.declaredExtra), 5);
  // Padding and cutting keep the leader at 5 + 5 + 2 + 5 + 3 + 4 = 24 bytes whatever the option's
  // length.
  leader += (options.type + "     ").substr(0, 5);
  leader += "22";
  leader += Digits(base, 5);
  leader += (options.info + "   ").substr(0, 3);
  leader += "4500";
  std::string record = leader + directory + tail;
  if (options.shortLeader) record.resize(20);
  return record;
}

std::string WriteSizedMarcRecord(std::size_t size) {
  std::vector<MarcField> fields = {
      {1, "ocm12345678"},
      {8, "850101s1985    nyu           000 0 eng d"},
      {100, MarcDataField('1', ' ', {{'a', "Smith, John,"}, {'d', "1900-1980."}})},
      {245,
       MarcDataField('1', '0', {{'a', "A history of everything :"}, {'b', "the short form /"}, {'c', "John Smith."}})},
  };
  std::size_t total = 200;
  for (int note = 0; total < size; ++note) {
    std::string text = "Note " + std::to_string(note) + ": ";
    while (text.size() < 70) text += "text of a general note ";
    fields.push_back({500, MarcDataField(' ', ' ', {{'a', text}})});
    // Beyond its text a note costs 17 bytes: 12 in the directory, two indicators, the subfield
    // mark and code, and the terminator.
    total += text.size() + 17;
  }
  return WriteMarcRecord(fields);
}

}  // namespace vestamar::test
