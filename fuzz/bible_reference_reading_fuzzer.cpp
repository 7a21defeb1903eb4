// Reads arbitrary text as Bible reference input in one of the compiled-in
// records: the first byte picks the record, the rest are 16-bit units (little
// endian). Native numerals are converted, then the text is read whole and as
// the pieces a list and a range would give, with one context, as a parse
// does. A reading that breaks its own contract traps.
#include <cstdint>
#include <string>

#include "datatypes/bible/bible_language.h"
#include "datatypes/bible/native_numerals.h"
#include "datatypes/bible/read_one_reference.h"
#include "entry_points.h"

namespace {

bool IsTrimmed(char16_t unit) { return unit == u' ' || unit == u'\n' || unit == u'\t' || unit == u'\r'; }

void Read(const refs::BookNameRecord& record, std::u16string_view piece,
          DataTypeBibleImpl::ReferenceParseContext& context) {
  const auto read = DataTypeBibleImpl::ReadOneReference(u"bible", record, piece, context);
  if (read.score == 100) {
    if (!read.text.starts_with(u"bible")) __builtin_trap();
  } else if (read.score == 0) {
    // A piece that names no book comes back trimmed.
    while (!piece.empty() && IsTrimmed(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsTrimmed(piece.back())) piece.remove_suffix(1);
    if (read.text != piece) __builtin_trap();
  } else {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(bible_reference_reading)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  const auto& records = refs::BookNameRecords();
  const refs::BookNameRecord& record = records[data[0] % records.size()];
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;  // input texts end at their first NUL
    text += unit;
  }
  DataTypeBibleImpl::ConvertNativeNumerals(text, record.languageTag.view());

  DataTypeBibleImpl::ReferenceParseContext whole;
  Read(record, text, whole);

  // The pieces of a list, each cut again at a range separator.
  const std::u16string separators =
      DataTypeBibleImpl::SeparatorSetsFor(record).listSeparators + std::u16string(DataTypeBibleImpl::kRangeSeparators);
  DataTypeBibleImpl::ReferenceParseContext context;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::u16string::npos) end = text.size();
    Read(record, std::u16string_view(text).substr(start, end - start), context);
    start = end + 1;
  }
  return 0;
}
