// Scans arbitrary text for Bible references: the first byte picks a language
// list of one or two records, the rest are 16-bit units (little endian) up to
// the first NUL. ScanText must answer S_OK, and every hit must carry a
// reference text and lie inside the text.
#include <cstdint>
#include <string>

#include "datatypes/bible/bible_scan_text.h"
#include "entry_points.h"
#include "refs/records/book_name_records.h"
#include "refs/system/bible_reference_data.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(bible_scan_text)(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = refs::LoadBibleReferenceData();
  // One object for the whole run, so patterns are compiled once per language
  // text, as in the program.
  static DataTypeBibleImpl::CQelDataTypeBibleScanText scanner;
  if (!loaded || size < 1 || size > 16384) return 0;
  const auto& records = refs::BookNameRecords();
  const std::size_t first = data[0] % records.size();
  const std::size_t second = (data[0] / records.size()) % records.size();
  std::u16string language(records[first].languageTag.view());
  if (second != first) language += u' ' + std::u16string(records[second].languageTag.view());
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    text += unit;
  }

  std::uint32_t count = 0;
  DataTypeScanTextHit* hits = nullptr;
  if (scanner.ScanText(u"bible", text.c_str(), language.c_str(), &count, &hits) != S_OK) __builtin_trap();
  if ((hits == nullptr) != (count == 0)) __builtin_trap();
  for (std::uint32_t i = 0; i < count; ++i) {
    if (hits[i].reference == nullptr) __builtin_trap();
    if (hits[i].start > text.size() || hits[i].length > text.size() - hits[i].start) __builtin_trap();
    if (hits[i].quality > 100) __builtin_trap();
  }
  delete[] hits;
  return 0;
}
