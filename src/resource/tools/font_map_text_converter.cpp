/*
 * Converts text between Unicode and the byte encoding of a named font, and lists the names of the
 * known font maps. Both conversions look up the map by font name; with no usable map, or one that
 * passes text through, they return an unchanged copy and S_FALSE. Font bytes travel in 16-bit
 * strings, one byte to a unit, so each direction narrows or widens around the map's own call.
 * Returned strings and the list pass to the caller.
 */
#include "resource/tools/font_map_text_converter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <strings.h>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "text/fontmaps/font_map_list.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/langtable/language.h"

namespace KardoRes {
namespace {

// Constructed during static initialization, which ties the class to its CLSID; nothing else here
// refers to it by name.
const ClassRegistration<CQelKardoFontMapTextConverter> kRegisterConverter(
    CLSID_KardoRes_QelKardoFontMapTextConverter);

constexpr char kTraceCategory[] = "FontMapTextConverter";
// Texts whose work buffers still fit the conversions' int counts.
constexpr std::size_t kLongestText = std::numeric_limits<int>::max() / 5;

// One trace entry of an operation, under the operation's name.
void Trace(const char* operation, std::string_view text) {
  loglib::Logger& logger = loglib::Logger::instance();
  // Leaves before an entry is built when tracing is off.
  if (!logger.traceOn()) return;
  loglib::Entry entry(logger, loglib::Entry::kTrace, __FILE__, __LINE__, operation);
  entry.writeHeader(kTraceCategory);
  if (entry.enabled()) entry.stream() << text << "\n";
}

// The map of the font, null when there is none to convert with: the list
// answers its UTF-8 map while empty, which only "UTF8" asks for.
CUnicodeFontMap* MapOfFont(const char16_t* fontName) {
  // A null font name is looked up as an empty one, since the view cannot be built from null.
  const std::string name = fontName != nullptr ? UnicodeRangeToUTF8(std::u16string_view(fontName)) : std::string();
  CUnicodeFontMap* map = FindUnicodeFontMap(name.c_str());
  if (map != nullptr && map->IsUtf8() && fontmap::FontMapCount() == 0 && strcasecmp(name.c_str(), "UTF8") != 0) return nullptr;
  return map;
}

// Throws instead of returning null, so the converters can store the result unchecked. The caller
// of the interface method owns the copy.
char16_t* NewCopy(std::u16string_view text) {
  char16_t* copy = WideStrDupSized(text.data(), text.size());
  if (copy == nullptr) throw std::bad_alloc();
  return copy;
}

}  // namespace

HRESULT CQelKardoFontMapTextConverter::ConvertToUnicode(const char16_t* text, const char16_t* fontName,
                                                        char16_t** converted) {
  return MethodFrame([&]() -> HRESULT {
    // Set up before the text is checked, so a rejected argument does not leave an old pointer in
    // the caller's variable.
    InitOutPointer(converted);
    CheckArgument(text != nullptr);
    const std::u16string_view input(text);
    CUnicodeFontMap* map = MapOfFont(fontName);
    // Even unconverted text is handed out as a new copy, so the caller frees the result the same
    // way in both cases. S_FALSE tells that nothing was converted.
    if (map == nullptr || map->PassesThrough()) {
      Trace("ConvertToUnicode", "  5  ");
      *converted = NewCopy(input);
      return S_FALSE;
    }
    Trace("ConvertToUnicode", " text = " + UnicodeRangeToUTF8(input));
    Trace("ConvertToUnicode", "  3  ");
    // The text carries the font's bytes one to a unit: the map reads bytes.
    std::string bytes(input.size(), '\0');
    // Only the low byte of each unit is kept: 0xF041 and 0x0041 both become 0x41.
    std::transform(input.begin(), input.end(), bytes.begin(),
                   [](char16_t unit) { return static_cast<char>(static_cast<unsigned char>(unit & 0xFF)); });
    // The map's conversions count in int.
    CheckArgument(input.size() <= kLongestText);
    // Allows five units for each byte: 3 bytes get 15. Empty input still gets 1, so the buffer is
    // not empty and `capacity - 1` below cannot wrap. At the longest text allowed, 429,496,729,
    // the product is 2,147,483,645 and still fits an int.
    const std::size_t capacity = std::max<std::size_t>(5 * input.size(), 1);
    std::vector<char16_t> work(capacity, u'\0');
    const int written = map->ToUnicode(work.data(), static_cast<int>(capacity), bytes.data(),
                                       static_cast<int>(bytes.size()));
    Trace("ConvertToUnicode", "  4 ");
    // The reported count is held between 0 and capacity - 1: with capacity 15, a result of -1
    // gives 0 and a result of 20 gives 14.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(written, 0)), capacity - 1);
    *converted = NewCopy(std::u16string_view(work.data(), count));
    return S_OK;
  });
}

HRESULT CQelKardoFontMapTextConverter::ConvertFromUnicode(const char16_t* text, const char16_t* fontName,
                                                          char16_t** converted) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(converted);
    CheckArgument(text != nullptr);
    CUnicodeFontMap* map = MapOfFont(fontName);
    if (map == nullptr || map->PassesThrough()) {
      *converted = NewCopy(text);
      return S_FALSE;
    }
    // A private copy, because the reversal below works in place and the caller's text is const.
    std::u16string copy(text);
    const CLanguage* language = CLanguage::FindLanguageByName(map->LanguageName().c_str());
    // Text of a right-to-left language is reversed before the map sees it. When the map's language
    // is not found, the order stays as it is.
    if (language != nullptr && language->GetDirection() == CLanguage::kRightToLeft)
      CLanguage::ReverseText(copy.data(), static_cast<int>(copy.size()));
    CheckArgument(copy.size() <= kLongestText);
    // Two bytes for each unit and one spare: 3 units get 7 bytes, of which at most 6 are used. The
    // spare keeps the size above 0 for empty text.
    const std::size_t capacity = 2 * copy.size() + 1;
    std::string bytes(capacity, '\0');
    const int written =
        map->FromUnicode(bytes.data(), static_cast<int>(capacity), copy.data(), static_cast<int>(copy.size()));
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(written, 0)), capacity - 1);
    std::u16string units(count, u'\0');
    // Goes through unsigned char so that a byte above 0x7F is not sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    std::transform(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count), units.begin(),
                   [](char byte) { return static_cast<char16_t>(static_cast<unsigned char>(byte)); });
    *converted = NewCopy(units);
    return S_OK;
  });
}

HRESULT CQelKardoFontMapTextConverter::GetFontMapNames(IQelStrings** names) {
  return MethodFrame([&] {
    InitOutPointer(names);
    // Owns the list until it is handed out, so a throw in any step below destroys it. `strings` is
    // a second pointer to the same object and owns nothing.
    std::unique_ptr<IUnknown> list(CreateObjectByName(GetClassRegistry(), CLSID_Utility_QelStrings));
    IQelStrings* strings = InterfaceCast<IQelStrings>(list.get());
    if (strings == nullptr) ThrowResult(E_FAIL);

    std::vector<std::u16string> found;
    found.reserve(fontmap::FontMapCount());
    for (std::size_t i = 0; i < fontmap::FontMapCount(); ++i) {
      const std::string& name = fontmap::FontMapAt(i)->FontName();
      std::u16string wide;
      // The first character marks the map; it is not part of the name.
      if (!name.empty())
        for (auto byte = name.begin() + 1; byte != name.end(); ++byte)
          wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*byte)));
      found.push_back(std::move(wide));
    }
    // Sorted after the leading character is removed, so that character has no influence on the
    // order.
    std::sort(found.begin(), found.end(),
              [](const std::u16string& a, const std::u16string& b) { return UStrCmp(a.c_str(), b.c_str()) < 0; });

    // These pointers lead into the strings of `found`. They are taken after the sort, which moves
    // the strings, and `found` must not change until SetStrings returns.
    std::vector<const char16_t*> texts;
    texts.reserve(found.size());
    for (const std::u16string& name : found) texts.push_back(name.c_str());
    ThrowIfFailed(strings->SetStrings(0, 0xFFFFFFFFu, static_cast<std::uint32_t>(texts.size()), texts.data()));
    // Given up only once SetStrings has succeeded; from here the caller owns the list.
    list.release();
    *names = strings;
  });
}

}  // namespace KardoRes
