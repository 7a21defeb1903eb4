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
constexpr std::string_view kLastChild = "3000";
constexpr size_t kMaxValueDigits = 19;
constexpr uint32_t kLargestOrdinal = 0xFFFF;

// A Bible data-type text read as a passage: "bible" or "bible+<map>", then
// the start's values after "." and, after "-", the end's values.
struct BiblePassage {
  std::string name;  // "bible" or "bible+<map>" as written
  std::vector<std::string_view> start;
  std::vector<std::string_view> end;
  bool range = false;
};

// Values separated by "." up to the end of `text`: each 1 to 19 decimal
// digits. Empty when any is not.
std::vector<std::string_view> ReadValues(std::string_view text) {
  std::vector<std::string_view> values;
  for (;;) {
    const size_t dot = std::min(text.find('.'), text.size());
    const std::string_view value = text.substr(0, dot);
    if (value.empty() || value.size() > kMaxValueDigits ||
        !std::all_of(value.begin(), value.end(), refs::IsAsciiDigit)) {
      return {};
    }
    values.push_back(value);
    if (dot == text.size()) return values;
    text.remove_prefix(dot + 1);
  }
}

// Nullopt for a text that is no Bible reference. The values point into `text`. A passage without values
// is a bare data-type name ("bible+synodal").
std::optional<BiblePassage> ReadBiblePassage(std::string_view text) {
  if (!refs::StartsWithIgnoringAsciiCase(text, kBible)) return std::nullopt;
  const size_t dot = std::min(text.find('.'), text.size());
  if (dot != kBible.size() && text[kBible.size()] != '+') return std::nullopt;
  BiblePassage passage;
  passage.name = std::string(text.substr(0, dot));
  if (dot == text.size()) return passage;  // a "-" here belongs to the map name
  std::string_view values = text.substr(dot + 1);
  const size_t dash = values.find('-');
  if (dash != std::string_view::npos) {
    passage.end = ReadValues(values.substr(dash + 1));
    passage.range = !passage.end.empty();
    values = values.substr(0, dash);
  }
  passage.start = ReadValues(values);
  if (passage.start.empty()) return std::nullopt;
  return passage;
}

std::string ReferenceText(const std::string& name, const std::vector<std::string_view>& values) {
  std::string text = name;
  for (const std::string_view value : values) text.append(".").append(value);
  return text;
}

// The map name of a data-type name ("Test-Map" in "bible+Test-Map"), empty
// for the default map.
std::string_view MapNameOf(std::string_view name) {
  const size_t plus = name.find('+');
  return plus == std::string_view::npos ? std::string_view() : name.substr(plus + 1);
}

// The data-type text, in the map named as in data-type names, of the
// verse `ordinal`; nullopt when that map has no verse with the ordinal.
std::optional<std::string> FormatInMap(refs::RefNumber ordinal, std::string_view mapName) {
  std::string lookup(mapName);
  std::replace(lookup.begin(), lookup.end(), '-', ' ');
  std::string text;
  if (!refs::CRef(ordinal).FormatDataTypeReference(text, lookup)) return std::nullopt;
  // The text names the map as data-type names do.
  std::string written(mapName);
  std::replace(written.begin(), written.end(), ' ', '-');
  return written.empty() ? text : "bible+" + written + text.substr(text.find('.', kBible.size()));
}

// One reference text of the source's map converted into the target map.
std::optional<std::string> ConvertOne(const std::string& text, std::string_view targetMap) {
  refs::CRef ref;
  if (ref.SetFromText(text) == refs::kRefFailed) return std::nullopt;
  return FormatInMap(ref.GetNumber(), targetMap);
}

// Fills a part reference up to book, chapter and verse with last children.
std::vector<std::string_view> LastDescendant(std::vector<std::string_view> values) {
  while (values.size() < kBibleFields) values.push_back(kLastChild);
  return values;
}

std::optional<uint32_t> KeyOf(const std::string& text) {
  refs::CRef ref;
  const int32_t placement = ref.PlaceFromText(text);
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

HRESULT CKardoBibleDataTypeReferenceConverter::ConvertBibleReference(const char16_t* reference,
                                                                     const char16_t* target,
                                                                     char16_t** converted) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(converted);
    // The passages' values point into these texts.
    const std::string sourceText = Utf8(reference);
    const std::string targetText = Utf8(target);
    const std::optional<BiblePassage> source = ReadBiblePassage(sourceText);
    const std::optional<BiblePassage> into = ReadBiblePassage(targetText);
    if (!source || !into) return S_FALSE;
    const std::string_view targetMap = MapNameOf(into->name);
    std::optional<std::string> text = ConvertOne(ReferenceText(source->name, source->start), targetMap);
    if (!text) return S_FALSE;
    if (source->range) {
      const std::optional<std::string> end = ConvertOne(ReferenceText(source->name, source->end), targetMap);
      if (!end) return S_FALSE;
      const size_t dot = end->find('.');
      if (dot != std::string::npos) text->append("-").append(end->substr(dot + 1));
    }
    *converted = NewWideText(*text);
    return S_OK;
  });
}

HRESULT CKardoBibleDataTypeReferenceConverter::ConvertReferenceToKeys(const char16_t* reference, uint32_t* startKey,
                                                                      uint32_t* endKey) {
  return MethodFrame([&]() -> HRESULT {
    InitOutValue(startKey);
    InitOutValue(endKey);
    const std::string text = Utf8(reference);  // the passage's values point into it
    const std::optional<BiblePassage> passage = ReadBiblePassage(text);
    if (!passage || passage->start.empty()) return S_FALSE;
    // A reference short of a verse runs to its last verse.
    const std::vector<std::string_view> end =
        passage->range ? LastDescendant(passage->end) : LastDescendant(passage->start);
    const std::optional<uint32_t> first = KeyOf(ReferenceText(passage->name, passage->start));
    const std::optional<uint32_t> last = KeyOf(ReferenceText(passage->name, end));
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
        LOGLIB_EVENT("ReferenceConverter", "ReferenceConverter ," << " Dubious Subtype specified: " << name);
      }
      return S_FALSE;
    }
    auto placed = [&](uint32_t key) {
      refs::CExtRef ref(DecodeReferenceKey(key), map);
      ref.SnapToValid(map);
      return ref.GetNumber();
    };
    const refs::RefNumber first = placed(startKey);
    std::optional<std::string> text = FormatInMap(first, name);
    if (!text) return S_FALSE;
    if (endKey != startKey) {
      const refs::RefNumber last = placed(endKey);
      // The end is taken only when it lies after the start.
      if (last > first) {
        const std::optional<std::string> end = FormatInMap(last, name);
        if (end) text->append("-").append(end->substr(end->find('.') + 1));
      }
    }
    *reference = NewWideText(*text);
    return S_OK;
  });
}

namespace {
const ClassRegistration<CKardoBibleDataTypeReferenceConverter> kRegisterConverter(
    CLSID_KardoRes_KardoBibleDataTypeReferenceConverter);
}  // namespace

}  // namespace KardoRes
