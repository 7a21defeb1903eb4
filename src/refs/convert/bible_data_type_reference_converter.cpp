#include "refs/convert/bible_data_type_reference_converter.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/datatypes/data_type_reference.h"
#include "core/log/loglib.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "refs/maps/ref_maps.h"
#include "refs/names/book_name_text.h"
#include "refs/ref/ext_ref.h"
#include "refs/system/bible_reference_data.h"

namespace KardoRes {

namespace {

constexpr std::string_view kBible = "bible";
constexpr int kBibleFields = 3;
constexpr int32_t kLastChild = 3000;
constexpr uint32_t kLargestOrdinal = 0xFFFF;

// A Bible reference text ("bible" or "bible+<map>" in any case, then
// values); nullopt for any other text. A bare data-type name
// ("bible+synodal") is read too when `nameAlone` allows it.
std::optional<DataTypeReference> ReadBibleReference(const std::string& text, bool nameAlone = false) {
  std::optional<DataTypeReference> reference = DataTypeReference::Parse(text);
  if (!reference && nameAlone) reference = DataTypeReference::ParseName(text);
  if (!reference || !refs::EqualIgnoringAsciiCase(reference->type, kBible)) return std::nullopt;
  return reference;
}

// The start, or the end, of a reference as a reference of its own.
DataTypeReference Side(const DataTypeReference& reference, const std::vector<DataTypeReferenceValue>& values) {
  return {reference.type, reference.qualifier, values, {}};
}

// The map name of a reference as data-type names write it ("Test-Map" in
// "bible+Test-Map"), empty for the default map.
std::string MapNameOf(const DataTypeReference& reference) { return reference.qualifier.value_or(std::string()); }

// The verse `ordinal` in the map named as in data-type names; nullopt when
// that map has no verse with the ordinal.
std::optional<DataTypeReference> InMap(refs::RefNumber ordinal, std::string_view mapName) {
  std::string lookup(mapName);
  std::replace(lookup.begin(), lookup.end(), '-', ' ');
  const refs::CRefMap* map = refs::TheRefMaps().FindMap(lookup);
  const refs::CRef ref(ordinal);
  DataTypeReference reference{std::string(kBible), std::nullopt, {}, {}};
  // The text names the map as data-type names do.
  if (!mapName.empty()) {
    reference.qualifier = std::string(mapName);
    std::replace(reference.qualifier->begin(), reference.qualifier->end(), ' ', '-');
  }
  for (const int part : {ref.GetBook(map), ref.GetChapter(map), ref.GetVerse(map)}) {
    if (part == refs::kNoPart) return std::nullopt;
    reference.start.push_back(DataTypeReferenceValue::FromNumber(part));
  }
  return reference;
}

// One reference of the source's map converted into the target map.
std::optional<DataTypeReference> ConvertOne(const DataTypeReference& side, std::string_view targetMap) {
  refs::CRef ref;
  if (ref.SetFromReference(side) == refs::kRefFailed) return std::nullopt;
  return InMap(ref.GetNumber(), targetMap);
}

// Fills a part reference up to book, chapter and verse with last children.
std::vector<DataTypeReferenceValue> LastDescendant(std::vector<DataTypeReferenceValue> values) {
  while (values.size() < kBibleFields) values.push_back(DataTypeReferenceValue::FromNumber(kLastChild));
  return values;
}

std::optional<uint32_t> KeyOf(const DataTypeReference& side) {
  refs::CRef ref;
  const int32_t placement = ref.PlaceFromReference(side);
  if (placement == refs::kRefFailed) return std::nullopt;
  return EncodeReferenceKey(ref.GetNumber(), placement);
}

std::string Utf8(const char16_t* text) {
  const std::u16string_view view = WideStrView(text);
  return UnicodeRangeToUTF8(view.data(), view.data() + view.size());
}

}  // namespace

uint32_t EncodeReferenceKey(refs::RefNumber ordinal, int32_t placement) {
  const uint32_t code = static_cast<uint32_t>(placement);
  const uint32_t shift = placement < refs::kPlaceExact ? 0 : placement == refs::kPlaceExact ? 1 : 2;
  return (static_cast<uint32_t>(ordinal) + shift) * 7u + code;
}

refs::RefNumber DecodeReferenceKey(uint32_t key) {
  const uint32_t remainder = key % 7u;
  const uint32_t shift = remainder < 3 ? 0 : remainder == 3 ? 1 : 2;
  const uint32_t quotient = key / 7u;
  // Keys of codes 3 to 6 below their smallest value name nothing; take 0.
  const uint32_t ordinal = quotient < shift ? 0 : quotient - shift;
  return static_cast<refs::RefNumber>(std::min(ordinal, kLargestOrdinal));
}

HRESULT CKardoBibleDataTypeReferenceConverter::ConvertBibleReference(const char16_t* reference, const char16_t* target,
                                                                     char16_t** converted) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(converted);
    const std::optional<DataTypeReference> source = ReadBibleReference(Utf8(reference));
    const std::optional<DataTypeReference> into = ReadBibleReference(Utf8(target), true);
    if (!source || !into) return S_FALSE;
    const std::string targetMap = MapNameOf(*into);
    std::optional<DataTypeReference> result = ConvertOne(Side(*source, source->start), targetMap);
    if (!result) return S_FALSE;
    if (!source->end.empty()) {
      const std::optional<DataTypeReference> end = ConvertOne(Side(*source, source->end), targetMap);
      if (!end) return S_FALSE;
      result->end = end->start;
    }
    *converted = NewWideText(result->Format());
    return S_OK;
  });
}

HRESULT CKardoBibleDataTypeReferenceConverter::ConvertReferenceToKeys(const char16_t* reference, uint32_t* startKey,
                                                                      uint32_t* endKey) {
  return MethodFrame([&]() -> HRESULT {
    InitOutValue(startKey);
    InitOutValue(endKey);
    const std::optional<DataTypeReference> read = ReadBibleReference(Utf8(reference));
    if (!read) return S_FALSE;
    // A reference short of a verse runs to its last verse.
    const std::vector<DataTypeReferenceValue> end = LastDescendant(read->end.empty() ? read->start : read->end);
    const std::optional<uint32_t> first = KeyOf(Side(*read, read->start));
    const std::optional<uint32_t> last = KeyOf(Side(*read, end));
    if (!first || !last) return S_FALSE;
    *startKey = *first;
    *endKey = *last;
    return S_OK;
  });
}

HRESULT CKardoBibleDataTypeReferenceConverter::ConvertKeysToReference(const char16_t* mapName, uint32_t startKey,
                                                                      uint32_t endKey, char16_t** reference) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(reference);
    const std::string name = Utf8(mapName);
    std::string lookup = name;
    std::replace(lookup.begin(), lookup.end(), '-', ' ');
    const refs::CRefMap* map = refs::TheRefMaps().FindMap(lookup);
    if (map == nullptr) {
      if (!name.empty()) {
        LOGLIB_EVENT("ReferenceConverter", "ReferenceConverter ,"
                                               << " Dubious Subtype specified: " << name);
      }
      return S_FALSE;
    }
    auto placed = [&](uint32_t key) {
      refs::CExtRef ref(DecodeReferenceKey(key), map);
      ref.SnapToValid(map);
      return ref.GetNumber();
    };
    const refs::RefNumber first = placed(startKey);
    std::optional<DataTypeReference> result = InMap(first, name);
    if (!result) return S_FALSE;
    if (endKey != startKey) {
      const refs::RefNumber last = placed(endKey);
      // The end is taken only when it lies after the start.
      if (last > first) {
        if (const std::optional<DataTypeReference> end = InMap(last, name)) result->end = end->start;
      }
    }
    *reference = NewWideText(result->Format());
    return S_OK;
  });
}

namespace {
const ClassRegistration<CKardoBibleDataTypeReferenceConverter> kRegisterConverter(
    CLSID_KardoRes_KardoBibleDataTypeReferenceConverter);
}  // namespace

}  // namespace KardoRes
