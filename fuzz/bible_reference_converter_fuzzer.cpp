// Drives the Bible reference converter with arbitrary texts and keys over the
// shipped reference maps. The input is 8 bytes of two keys (little endian),
// then 16-bit units (little endian) of a reference text, a NUL, and a target
// or map-name text. A result that breaks the converter's contract traps.
#include <cstdint>
#include <string>

#include "core/com/wide_str.h"
#include "entry_points.h"
#include "refs/convert/bible_data_type_reference_converter.h"
#include "refs/system/bible_reference_data.h"

namespace {

bool Loaded() {
  static const bool loaded = refs::LoadBibleReferenceData();
  return loaded;
}

void CheckText(HRESULT result, char16_t* text) {
  const WideStrArrayHolder held(text);
  if (result == S_OK && (text == nullptr || !held.view().starts_with(u"bible"))) __builtin_trap();
  if (result != S_OK && (result != S_FALSE || text != nullptr)) __builtin_trap();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(bible_reference_converter)(const std::uint8_t* data, std::size_t size) {
  if (!Loaded() || size < 8 || size > 4096) return 0;
  const uint32_t firstKey = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
  const uint32_t secondKey = data[4] | data[5] << 8 | data[6] << 16 | static_cast<uint32_t>(data[7]) << 24;
  std::u16string texts[2];
  int which = 0;
  for (std::size_t i = 8; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) {
      if (++which == 2) break;
      continue;
    }
    texts[which] += unit;
  }

  // Holds no state of its own, so one serves every input.
  static KardoRes::CKardoBibleDataTypeReferenceConverter converter;
  uint32_t start = 1;
  uint32_t end = 1;
  const HRESULT keys = converter.ConvertReferenceToKeys(texts[0].c_str(), &start, &end);
  if (keys != S_OK && (keys != S_FALSE || start != 0 || end != 0)) __builtin_trap();
  if (keys == S_OK) {
    // Keys read back into a reference that reads as keys again.
    char16_t* text = nullptr;
    const HRESULT back = converter.ConvertKeysToReference(u"", start, end, &text);
    const WideStrArrayHolder held(text);
    if (back != S_OK || text == nullptr) __builtin_trap();
    uint32_t again = 0;
    uint32_t againEnd = 0;
    if (converter.ConvertReferenceToKeys(text, &again, &againEnd) != S_OK) __builtin_trap();
  }

  // The result first: argument order is unspecified.
  char16_t* converted = nullptr;
  const HRESULT conversion = converter.ConvertBibleReference(texts[0].c_str(), texts[1].c_str(), &converted);
  CheckText(conversion, converted);
  char16_t* placed = nullptr;
  const HRESULT placing = converter.ConvertKeysToReference(texts[1].c_str(), firstKey, secondKey, &placed);
  CheckText(placing, placed);
  return 0;
}
