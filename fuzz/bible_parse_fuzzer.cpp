// Parses arbitrary text as Bible reference input: the first byte picks a
// language list of one or two records (so that a failed reading is retried),
// the second the requested data type ("bible" or "bible+Synodal"), the rest
// are 16-bit units (little endian) up to the first NUL. Parse and MultiParse
// must answer S_OK (or E_FAIL when the converter refuses a text), a score
// from 0 to 100, and a full array of texts.
#include <cstdint>
#include <string>

#include "core/com/wide_str.h"
#include "datatypes/bible/bible_parse_render.h"
#include "entry_points.h"
#include "refs/records/book_name_records.h"
#include "refs/system/bible_reference_data.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(bible_parse)(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = refs::LoadBibleReferenceData();
  if (!loaded || size < 2 || size > 4096) return 0;
  const auto& records = refs::BookNameRecords();
  const std::size_t first = data[0] % records.size();
  const std::size_t second = (data[0] / records.size()) % records.size();
  std::u16string language(records[first].languageTag.view());
  if (second != first) language += u' ' + std::u16string(records[second].languageTag.view());
  const char16_t* dataType = data[1] % 2 == 0 ? u"bible" : u"bible+Synodal";
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    text += unit;
  }

  DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
  WideStrArrayHolder reference;
  int32_t score = -1;
  const HRESULT parsed = component.Parse(dataType, text.c_str(), language.c_str(), reference.receive(), &score);
  if (parsed != S_OK && parsed != E_FAIL) __builtin_trap();
  if (score < 0 || score > 100) __builtin_trap();
  if (parsed == S_OK && !text.empty() && reference.get() == nullptr) __builtin_trap();

  WideStrListHolder list;
  score = -1;
  const HRESULT multi =
      component.MultiParse(dataType, text.c_str(), language.c_str(), list.countSlot(), list.textsSlot(), &score);
  if (multi != S_OK && multi != E_FAIL) __builtin_trap();
  if (score < 0 || score > 100) __builtin_trap();
  if (list.size() > text.size() + 1) __builtin_trap();
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] == nullptr) __builtin_trap();
  }
  return 0;
}
