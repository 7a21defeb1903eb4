// Writes MARC 21 records in the ISO 2709 structure for tests (layout:
// src/tools/metadata/marc_record.h): a leader, then control and data fields
// given as bytes, with the directory made from them. Switches break the
// record in the ways readers must survive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vestamar::test {

struct MarcField {
  int tag;
  std::string bytes;  // the field without its terminator (indicators and subfields included)
};

// A data field's bytes: two indicators, then 0x1F, code and text per subfield.
std::string MarcDataField(char ind1, char ind2, const std::vector<std::pair<char, std::string>>& subfields);

struct MarcRecordOptions {
  std::string type = "nam a";        // leader bytes 5-9
  std::string info = "a  ";          // leader bytes 17-19
  bool swapFirstTwoEntries = false;  // directory out of tag order (starts kept)
  int gapBeforeField = -1;           // a byte of filler before that field (its start moves)
  int wrongLengthField = -1;         // that field's directory length one too big
  int nonDigitInEntry = -1;          // an "x" in that entry's length
  bool shortLeader = false;          // only the first 20 bytes of the record
  int declaredExtra = 0;             // leader length larger than the bytes
  bool dropRecordTerminator = false;
};

std::string WriteMarcRecord(const std::vector<MarcField>& fields, const MarcRecordOptions& options = {});

// A record of about `size` bytes: a control field, a title and notes.
std::string WriteSizedMarcRecord(std::size_t size);

}  // namespace vestamar::test
