// The grammar of older-format code texts: field codes, jump texts, mark
// texts, Bible reference texts and language texts.
#include <cstring>
#include <string>
#include <string_view>

#include "core/collections/name_value_map.h"
#include "core/com/wide_str.h"
#include "core/datatypes/data_type_names.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/unknown.h"
#include "core/log/log.h"
#include "core/params/parameter_text.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/windows_1252.h"
#include "datatypes/stock/string_reference_text.h"
#include "layout/references/data_type_name_maps.h"
#include "layout/title/parsed_references.h"
#include "layout/title/resource_identity.h"
#include "layout/title/title.h"
#include "refs/maps/ref_maps.h"
#include "refs/names/bible_name_maps.h"
#include "refs/passage/passage.h"
#include "refs/system/bible_reference_data.h"
#include "text/langtable/language_list.h"
#include "text/lstring/lstring.h"
#include "text/tags/plane14.h"

namespace HvrUtil {
namespace {

// Longest number or lemma, and longest morphology code, kept from a code.
constexpr std::size_t kMostNumberChars = 255;
constexpr std::size_t kMostMorphChars = 64;

constexpr std::uint16_t kFlagNumberLanguage = 0x8000;
constexpr std::uint32_t kTitleFlagDataTypeRefs = 0x4;
constexpr std::int16_t kAramaicLemmaLanguage = 4800;

unicode::ustring Widen(std::string_view bytes) { return unicode::ustring(bytes.data(), bytes.size()); }

// AddReference never makes a reference with language -1 primary; with 0 the title's
// IsHyperlinkDataType decides.
std::int16_t NumberLanguage(std::uint16_t flags) { return (flags & kFlagNumberLanguage) != 0 ? -1 : 0; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits at every `separator`; runs of separators give no empty item.
std::vector<unicode::ustring> SplitAt(std::u16string_view text, char16_t separator) {
  std::vector<unicode::ustring> items;
  std::size_t begin = 0;
  // The last item moves begin to size + 1, which ends the loop. With a comma as separator, "a,,b"
  // gives "a" and "b", and an empty text gives nothing.
  while (begin <= text.size()) {
    std::size_t end = text.find(separator, begin);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > begin) items.emplace_back(text.data() + begin, end - begin);
    begin = end + 1;
  }
  return items;
}

// The fallback serves only when there is no title. A 0 from a title is passed on, and
// AddMarkReferences then looks for no name mark.
char CodeCharacter(CTitle* title, int index, char fallback) {
  return title != nullptr ? title->GetMarkerCharacter(index) : fallback;
}

bool IsTrimmable(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only ASCII letters are lowered and only plain spaces dropped, so "Ab C" becomes "abc" while a
// tab stays.
void AppendLowerNoSpaces(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == ' ') continue;
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
}

// Reads the text with the passage parser and adds one item for each element until the parser
// returns something other than 0. Without a name map nothing is added.
void ParseWithPassage(std::string_view text, const std::string& mapName, std::vector<unicode::ustring>& items) {
  const refs::CBibleNameMap* names = refs::TheBibleNameMaps().FindMap();
  if (names == nullptr) return;
  refs::CPassage passage;
  passage.SetMap(mapName);
  passage.Parse(text, 0, passage.GetMap(), *names);
  std::int32_t position = 0;
  refs::CRef start;
  refs::CRef end;
  int read = refs::ParseFirstPassageElement(passage, position, start, end);
  while (read == 0) {
    std::string item;
    start.FormatDataTypeReference(item, mapName);
    // An element becomes a range only when its two ends differ. The end loses everything up to its
    // first point, since the start already names the data type: an end of "bible.1.2.5" would add
    // "-1.2.5".
    if (end.GetNumber() != start.GetNumber()) {
      std::string last;
      end.FormatDataTypeReference(last, mapName);
      const std::size_t point = last.find('.');
      item += '-';
      item += point == std::string::npos ? last : last.substr(point + 1);
    }
    items.push_back(Widen(item));
    read = refs::ParsePassageElement(passage, position, start, end);
  }
}

// True only when at least one reference was stored. A missing manager or parser, a failed call and
// an empty result all give false, which the caller turns into a BADREF item.
bool ParseWithManager(CTitle& title, const std::string& text, const std::string& mapName,
                      std::vector<unicode::ustring>& items) {
  IQelDataTypeManager* manager = title.GetDataTypeManager();
  if (manager == nullptr) return false;
  IQelDataTypeParseRender* parser = nullptr;
  if (QueryInterfaceAs(manager, &parser) < 0 || parser == nullptr) return false;
  unicode::ustring dataType(u"bible");
  // The map name becomes the part after the plus sign, as in "bible+abc"; without one the type
  // stays plain "bible".
  if (!mapName.empty()) {
    dataType.push_back(u'+');
    dataType.append(Widen(mapName));
  }
  const unicode::ustring input = Widen(text);
  WideStrListHolder references;
  std::int32_t score = 0;
  const HRESULT hr = parser->MultiParse(dataType.c_str(), input.c_str(), title.GetDataTypeLanguage(),
                                        references.countSlot(), references.textsSlot(), &score);
  if (hr < 0 || references.size() == 0) return false;
  for (std::uint32_t i = 0; i < references.size(); ++i) {
    if (references.get()[i] != nullptr) items.emplace_back(references.get()[i]);
  }
  return !items.empty();
}

}  // namespace

// Compares the whole name, case included, so "strongs" without its "+h" or "+g" is not an inline
// number. Both the colour rule and the language choice in AddMarkReferences depend on this list.
bool IsInlineNumberType(const unicode::ustring& dataType) {
  static const std::set<unicode::ustring> kTypes = {u"strongs+h", u"strongs+g", u"gk+h", u"gk+g", u"tvm", u"louw"};
  return kTypes.count(dataType) != 0;
}

// Spaces, U+FEFF and zero units count as blank, and so does an empty text. Tabs and line breaks do
// not.
bool IsBlankText(const char16_t* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t unit = units[i];
    if (unit != u' ' && unit != 0xFEFF && unit != 0) return false;
  }
  return true;
}

// Cuts at the first point only, so "bible.1.2" gives "bible" and "1.2". Without a point the tail
// is left as it was, so callers pass in an empty one.
void SplitAtPoint(const unicode::ustring& text, unicode::ustring& head, unicode::ustring& tail) {
  const std::u16string_view view = text.view();
  const std::size_t point = view.find(u'.');
  if (point == std::u16string_view::npos) {
    head = text;
    return;
  }
  head = unicode::ustring(view.data(), point);
  tail = unicode::ustring(view.data() + point + 1, view.size() - point - 1);
}

// Peels off an optional "[map]" in front and an optional "(resource)" at the end, then reads what
// is left by one of three routes. "[Ab C] x 1 (res)" gives the map "abc", the resource "res" and
// the text " x 1 ". The result is the size of items, so it also counts whatever the caller had put
// there before.
int ParseBibleReferenceText(CTitle* title, const char* text, std::vector<unicode::ustring>& items,
                            unicode::ustring* resourceName) {
  if (text == nullptr || *text == '\0') return 0;
  const std::string original(text);
  std::string mapName = title != nullptr ? std::string(title->GetRefMapName()) : std::string();
  std::string_view rest(original);
  while (!rest.empty() && IsTrimmable(rest.front())) rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    // A bracket that is never closed stays in the text, and the title's own map name remains in
    // force.
    if (close != std::string_view::npos) {
      mapName.clear();
      AppendLowerNoSpaces(mapName, rest.substr(1, close - 1));
      rest.remove_prefix(close + 1);
    }
  }
  while (!rest.empty() && IsTrimmable(rest.back())) rest.remove_suffix(1);
  if (!rest.empty() && rest.back() == ')') {
    // The search runs from the end, so only the last parenthesis is taken as the resource name and
    // earlier ones stay in the reference.
    const std::size_t open = rest.rfind('(');
    if (open != std::string_view::npos) {
      if (resourceName != nullptr) *resourceName = Widen(rest.substr(open + 1, rest.size() - open - 2));
      rest = rest.substr(0, open);
    }
  }

  // Without the title flag the passage parser does the work, and a text it can't read simply gives
  // no item.
  if (title == nullptr || (title->GetTitleFlags() & kTitleFlagDataTypeRefs) == 0) {
    ParseWithPassage(rest, mapName, items);
    return static_cast<int>(items.size());
  }
  // A text that already names a Bible data type is passed on whole, with its brackets and
  // parentheses. The bare word "bible" has no value to refer to, so it goes to the parser instead.
  if (IsBibleDataType(original) && original != "bible") {
    items.push_back(Widen(original));
    return static_cast<int>(items.size());
  }
  if (!ParseWithManager(*title, std::string(rest), mapName, items)) {
    if (LogLevelEnabled(kLogError)) {
      LogMessage(kLogError, "ParsedReferences", "Unable to parse =r reference using the data type manager (from '%s')",
                 original.c_str());
    }
    items.clear();
    // The point after BADREF lets SplitAtPoint make it the data type and the entire original text
    // its value, so an unreadable reference still shows up in the list.
    items.push_back(Widen("BADREF." + original));
  }
  return static_cast<int>(items.size());
}

// Builds the "text+tag" type and the encoded text for a piece of text in a known language. Both
// outputs are cleared first, so an empty type tells the caller that there was no text.
void MakeLanguageTextReference(const unicode::ustring& text, std::uint16_t languageId, unicode::ustring& type,
                               unicode::ustring& outText) {
  type.clear();
  outText.clear();
  if (text.empty()) return;
  const char* found = GetLanguageTagById(languageId);
  std::string tag = found != nullptr ? found : "";
  const std::size_t dash = tag.find('-');
  // Only the primary subtag is kept, so "en-US" becomes "en". A private tag starting with "x-"
  // would lose its meaning that way and stays whole.
  if (dash != std::string::npos && dash != 0 && tag.compare(0, 2, "x-") != 0) tag.resize(dash);
  type = unicode::ustring(u"text+");
  type.append(Widen(tag));
  unicode::ustring marked;
  // A known tag is also written into the text itself, as plane 14 tag characters before it and a
  // cancel tag after it. With no tag the type is "text+" and the text goes in unmarked.
  if (!tag.empty()) {
    plane14::AppendLanguageTag(marked);
    for (char c : tag) plane14::AppendTagCharacter(marked, static_cast<unsigned char>(c));
    marked.append(text);
    plane14::AppendCancelTag(marked);
  } else {
    marked = text;
  }
  outText = DataTypeStockImpl::EncodeStringReferenceText(marked.view());
}

int ParsedReferences::addTextReference(const char* type, const unicode::ustring& text, std::uint32_t fieldBits) {
  return AddReference(Widen(type), text, 0, fieldBits) != nullptr ? 1 : 0;
}

// Chooses the reader by the first character, and the order of the tests matters. The title's own
// marker comes after ">" but before "=" and "!", so a title that uses one of those two as its
// marker gets morphology codes. The numbered form is known only by the words inside it, and what
// is left over is a link text.
int ParsedReferences::ParseFieldCode(const char* code, std::uint32_t fieldBits, std::uint16_t flags,
                                     std::uint16_t flags2) {
  if (code == nullptr || *code == '\0') return 0;
  const char first = code[0];
  if (first == '>') return parseInlineNumbers(code, fieldBits, flags);
  if (m_pTitle != nullptr && first == m_pTitle->GetMarkerCharacter(0)) return parseMorphologyCode(code, fieldBits);
  if (first == '=') return parseEqualsCode(code, fieldBits, flags, flags2);
  if (first == '!') return parseMacro(code, fieldBits);
  const std::string_view view(code);
  if (view.find("@STRONGS") != std::string_view::npos || view.find("@TVM") != std::string_view::npos) {
    return parseNumberedCode(code, fieldBits, flags);
  }
  // The run's flags serve as link flags here, so the bits 0x100 and 0x2 decide between a popup and
  // a plain link.
  return ParseLinkText(code, flags);
}

// Reads a chain of numbers after the ">", each with a kind character in front and at most one
// letter from a to f behind. ">[1254a]976" gives strongs+h "1254a" and strongs+g "976". The first
// unknown character ends the chain, and the references added before it are kept.
int ParsedReferences::parseInlineNumbers(const char* code, std::uint32_t fieldBits, std::uint16_t flags) {
  int added = 0;
  const std::size_t size = std::strlen(code);
  std::size_t i = 1;
  while (i < size) {
    const char kind = code[i];
    const char16_t* type = nullptr;
    if (kind == '[') {
      type = u"strongs+h";
    } else if (kind == ']') {
      type = u"strongs+g";
    } else if (kind == '@') {
      type = u"tvm";
    } else if (kind == ';') {
      type = u"tvm";
      ++i;  // the character after ";" belongs to the kind
    } else if (kind == '#') {
      // With a title a "#" ends the chain; without one it is stepped over.
      if (m_pTitle != nullptr) break;
      ++i;
      continue;
    } else {
      break;
    }
    ++i;
    std::string number;
    while (i < size && IsDigit(code[i])) {
      // Digits beyond the limit are read but not kept, so the scan still arrives at the next kind
      // character.
      if (number.size() < kMostNumberChars) number.push_back(code[i]);
      ++i;
    }
    if (i < size && code[i] >= 'a' && code[i] <= 'f') {
      if (number.size() < kMostNumberChars) number.push_back(code[i]);
      ++i;
    }
    // A kind without a number adds nothing, and a reference refused by the filters isn't counted.
    if (!number.empty() && AddReference(unicode::ustring(type), Widen(number), NumberLanguage(flags), fieldBits)) {
      ++added;
    }
  }
  return added;
}

int ParsedReferences::parseNumberedCode(const char* code, std::uint32_t fieldBits, std::uint16_t flags) {
  std::uint64_t value = 0;
  for (const char* p = code; IsDigit(*p); ++p) {
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    // The clamp holds the value within 32 bits, so the next multiplication by ten can't overflow
    // the 64-bit value however many digits follow.
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;  // large enough for either limit
  }
  const bool leadingZero = code[0] == '0';
  // A leading zero marks a Hebrew number, and a value above the last Strong's number of its
  // language is a tvm number. So 0430 is strongs+h, 08799 is tvm because 8799 is above 8679, 5626
  // is strongs+g and 5627 is tvm.
  const char16_t* type = leadingZero ? (value > 8679 ? u"tvm" : u"strongs+h") : (value > 5626 ? u"tvm" : u"strongs+g");
  const unicode::ustring text = Widen(leadingZero ? std::string_view(code + 1) : std::string_view(code));
  return AddReference(unicode::ustring(type), text, NumberLanguage(flags), fieldBits) != nullptr ? 1 : 0;
}

// Splits the code into lemma, morphology and gloss at characters that the title defines. If "%"
// were the Hebrew mark and "&" the gloss mark, the text "lem%Vqp&say" after the marker would give
// "lem", "Vqp" and "say". ParseFieldCode calls this only when there is a title, so the pointer
// isn't tested here.
int ParsedReferences::parseMorphologyCode(const char* code, std::uint32_t fieldBits) {
  CTitle& title = *m_pTitle;
  const char hebrew = title.GetMarkerCharacter(2);
  const char aramaic = title.GetMarkerCharacter(3);
  const char greek = title.GetMarkerCharacter(1);
  const char glossMark = title.GetMarkerCharacter(4);
  const std::string_view view(code + 1);

  // The lemma ends at the first delimiter of the three, tried in this order.
  std::size_t end = std::string_view::npos;
  const char16_t* morphType = nullptr;
  const std::pair<char, const char16_t*> delimiters[] = {
      {hebrew, u"hvr-morph+he"}, {aramaic, u"hvr-morph+x-arc"}, {greek, u"hvr-morph+el"}};
  for (const auto& [mark, type] : delimiters) {
    if (mark == '\0') continue;
    const std::size_t at = view.find(mark);
    if (at != std::string_view::npos) {
      end = at;
      morphType = type;
      break;
    }
  }
  // With no delimiter found, end is npos and the whole text is the lemma; morphology and gloss
  // stay empty.
  std::string_view lemma = view.substr(0, end);
  std::string_view morph;
  std::string_view gloss;
  if (end != std::string_view::npos) {
    std::string_view rest = view.substr(end + 1);
    const std::size_t glossAt = glossMark != '\0' ? rest.find(glossMark) : std::string_view::npos;
    morph = rest.substr(0, glossAt);
    if (glossAt != std::string_view::npos) gloss = rest.substr(glossAt + 1);
  }
  // The limits count bytes of the code, before the font map turns them into Unicode.
  if (lemma.size() > kMostNumberChars) lemma = lemma.substr(0, kMostNumberChars);
  if (morph.size() > kMostMorphChars) morph = morph.substr(0, kMostMorphChars);

  const CTitle::FontMaps maps = title.GetFontMaps();
  // Turns font-mapped bytes into Unicode text with final forms and typographic punctuation. The
  // language is set again at the end, so the result carries it whatever the steps between did.
  auto decode = [](std::string_view bytes, std::uint16_t language, CUnicodeFontMap* map) {
    CLString text;
    text.SetLanguage(language);
    if (!bytes.empty()) {
      text.SetMapped(std::string(bytes).c_str(), map);
      text.MakeUnicode(text.GetTag());
      text.ApplyTypography(CLString::kTypographicPunctuation | CLString::kFinalForms);
      text.SetLanguage(language);
    }
    return text;
  };
  CLString lemmaText = decode(lemma, maps.lemmaLanguage, maps.lemmaMap);
  CLString glossText = decode(gloss, maps.glossLanguage, maps.glossMap);

  int added = 0;
  if (!morph.empty() && morphType != nullptr) {
    if (AddReference(unicode::ustring(morphType), Widen(morph), 0, fieldBits) != nullptr) ++added;
    // One title language serves for all lemmas, so a lemma that stands before an Aramaic
    // morphology code needs its language replaced before it is added below.
    if (std::u16string_view(morphType) == u"hvr-morph+x-arc" && !lemmaText.IsEmpty()) {
      lemmaText.SetLanguage(kAramaicLemmaLanguage);
    }
  }
  // Lemma and gloss get field bits of their own on top of the run's, so a field filter can tell
  // them apart.
  if (!lemmaText.IsEmpty()) added += AddLanguageTextReferences(lemmaText, fieldBits | title.GetFieldBitAdd("lemma"));
  if (!glossText.IsEmpty()) added += AddLanguageTextReferences(glossText, fieldBits | title.GetFieldBitAdd("gloss"));
  return added;
}

// The letter after "=" chooses the form, and the text starts at the third character. An unknown
// letter adds nothing.
int ParsedReferences::parseEqualsCode(const char* code, std::uint32_t fieldBits, std::uint16_t flags,
                                      std::uint16_t flags2) {
  const char letter = code[1];
  if (letter == '\0') return 0;
  const char* text = code + 2;
  switch (letter) {
    case '*':
      return addTextReference("text", Widen(text), fieldBits);
    case 'e':
      return addTextReference("cmd", Widen(text), fieldBits);
    case 'i':
      // ParseLinkText tests the bits 0x102: 257 is 0x101 and 3 contains 0x2, so "=i" and "=t" give
      // popups, while the 1 of "=j" gives a plain link.
      return ParseLinkText(text, 257);
    case 'j':
      return ParseLinkText(text, 1);
    case 't':
      return ParseLinkText(text, 3);
    case 'd': {
      unicode::ustring decoded;
      decoded.assign_utf8(text, std::strlen(text));
      // The next step reads the first character, so an empty list has to leave here.
      if (decoded.empty()) return 0;
      const std::u16string_view view = decoded.view();
      // The first character of the text is the separator for the rest: "=d|a.1|b.2" gives "a.1"
      // and "b.2".
      const std::vector<unicode::ustring> items = SplitAt(view.substr(1), view.front());
      return items.empty() ? 0 : AddMarkReferences(items, fieldBits, flags, flags2);
    }
    case 'r': {
      std::vector<unicode::ustring> items;
      unicode::ustring resourceName;
      ParseBibleReferenceText(m_pTitle, text, items, &resourceName);
      int added = 0;
      // A resource in parentheses adds a link for each item, in addition to the data-type
      // references that follow.
      if (!resourceName.empty()) added += AddLinkReferences(items, resourceName);
      return added + AddMarkReferences(items, fieldBits, flags, flags2);
    }
    case 's':
      return ParseMarkText(text, fieldBits, flags, flags2);
    default:
      return 0;
  }
}

int ParsedReferences::parseMacro(const char* code, std::uint32_t fieldBits) {
  NameValueMap map;
  if (m_pTitle != nullptr) map.Set(unicode::ustring(u"res"), GetTitleResourceId(*m_pTitle));
  map.Set(unicode::ustring(u"data"), Widen(code + 1));
  return addTextReference("hvrmacro", FormatNameValuePairs(map), fieldBits);
}

// Reads "position@resource", split at the first "@". Without an "@" the whole text is a position
// in the title's own resource, and without a title that resource is empty. An empty text still
// adds a link, with an empty position.
int ParsedReferences::ParseLinkText(const char* text, std::uint16_t linkFlags) {
  if (text == nullptr) return 0;
  const std::u16string wide = unicode::Windows1252ToUtf16(text);
  NameValueMap map;
  const std::size_t at = wide.find(u'@');
  if (at != std::u16string::npos) {
    const unicode::ustring resource(wide.data() + at + 1, wide.size() - at - 1);
    map.Set(unicode::ustring(u"res"), NormalizeHvrResourceId(resource.c_str()));
    map.Set(unicode::ustring(u"pos"), unicode::ustring(wide.data(), at));
  } else {
    map.Set(unicode::ustring(u"res"), m_pTitle != nullptr ? GetTitleResourceId(*m_pTitle) : unicode::ustring());
    map.Set(unicode::ustring(u"pos"), unicode::ustring(wide.data(), wide.size()));
  }
  const bool popup = (linkFlags & 0x102) != 0;
  if (popup) map.Set(unicode::ustring(u"type"), unicode::ustring(u"jump"));
  return AddReference(unicode::ustring(popup ? u"popup" : u"link"), FormatNameValuePairs(map), 0, 0) != nullptr ? 1
                                                                                                              : 0;
}

// Reads one data-type reference with an optional "(resource)" behind it. The name is lowered and
// then passed through ToNewDataTypeName, and whatever follows the "(" never becomes part of it.
int ParsedReferences::ParseMarkText(const char* text, std::uint32_t fieldBits, std::uint16_t flags,
                                    std::uint16_t flags2) {
  if (text == nullptr || *text == '\0') return 0;
  const unicode::ustring wide = Widen(text);
  const std::u16string_view view = wide.view();
  const std::size_t open = view.find(u'(');
  unicode::ustring name(view.data(), open == std::u16string_view::npos ? view.size() : open);
  unicode::ustring resourceName;
  if (open != std::u16string_view::npos) {
    const std::size_t close = view.find(u')', open + 1);
    // Empty parentheses name no resource, so they give no link.
    if (close != std::u16string_view::npos && close > open + 1) {
      resourceName = unicode::ustring(view.data() + open + 1, close - open - 1);
    }
  }
  std::u16string lower(name.view());
  WideStrLowerInPlace(lower.data());
  name = ToNewDataTypeName(unicode::ustring(lower.c_str()));
  if (name.empty()) return 0;
  const std::vector<unicode::ustring> items{name};
  int added = 0;
  if (!resourceName.empty()) added += AddLinkReferences(items, resourceName);
  return added + AddMarkReferences(items, fieldBits, flags, flags2);
}

// Adds an item of the form "names:type.value", where the names part is optional. With the fallback
// characters, "a,b:strongs+h.12" gives the type strongs+h, the value "12" and the field names "a"
// and "b".
int ParsedReferences::AddMarkReferences(const std::vector<unicode::ustring>& items, std::uint32_t fieldBits,
                                        std::uint16_t flags, std::uint16_t flags2) {
  const bool a = (flags & 0x8000) != 0 && (flags2 & 0x200) == 0;
  const bool b = (flags & 0x1) != 0 && (flags2 & 0x1) != 0;
  // The step through unsigned char keeps a marker above 0x7F from being sign-extended into a
  // different UTF-16 unit.
  const char16_t nameMark = static_cast<unsigned char>(CodeCharacter(m_pTitle, 9, ':'));
  const char16_t nameSeparator = static_cast<unsigned char>(CodeCharacter(m_pTitle, 8, ','));
  int added = 0;
  for (const unicode::ustring& item : items) {
    unicode::ustring head;
    unicode::ustring tail;
    SplitAtPoint(item, head, tail);
    // An item without a point or with nothing behind it has no value and is skipped.
    if (tail.empty()) continue;
    unicode::ustring dataType = head;
    unicode::ustring namesText;
    if (nameMark != 0) {
      const std::size_t at = head.view().find(nameMark);
      if (at != std::u16string_view::npos) {
        namesText = unicode::ustring(head.view().data(), at);
        dataType = unicode::ustring(head.view().data() + at + 1, head.size() - at - 1);
      }
    }
    const bool inline_ = (a || b) && IsInlineNumberType(dataType);
    // Repeats are dropped only when this state bit is set; otherwise the same reference may be in
    // the list several times.
    if ((flags2 & 0x1000) != 0 && HasSameReference(dataType, tail)) continue;
    // For inline numbers -2 makes AddReference treat the reference as primary and -1 keeps it from
    // being primary; when both conditions hold, -2 wins. Other types get 0.
    const std::int16_t language = b && inline_ ? -2 : (a && inline_ ? -1 : 0);
    std::vector<unicode::ustring> names;
    if (!namesText.empty()) names = SplitAt(namesText.view(), nameSeparator);
    if (AddReference(dataType, tail, language, fieldBits, &names) != nullptr) ++added;
  }
  return added;
}

int ParsedReferences::AddLinkReferences(const std::vector<unicode::ustring>& items,
                                        const unicode::ustring& resourceName) {
  if (m_pTitle == nullptr || resourceName.empty()) return 0;
  const std::string own(m_pTitle->GetResourceNameText());
  // Case is ignored in this comparison. A link into the title's own resource uses the title's id,
  // and only a link to another resource carries the "wordlink" entry.
  const bool other = UStrCompareNoCase(Widen(own).view(), resourceName.view()) != 0;
  int added = 0;
  for (const unicode::ustring& item : items) {
    NameValueMap map;
    map.Set(unicode::ustring(u"ref"), item);
    if (other) {
      map.Set(unicode::ustring(u"res"), NormalizeHvrResourceId(resourceName.c_str()));
      map.Set(unicode::ustring(u"wordlink"), unicode::ustring(u"yes"));
    } else {
      map.Set(unicode::ustring(u"res"), GetTitleResourceId(*m_pTitle));
    }
    if (AddReference(unicode::ustring(u"link"), FormatNameValuePairs(map), 0, 0) != nullptr) ++added;
  }
  return added;
}

// Works on a copy because the change to Unicode alters the string, and reads the language before
// that change.
int ParsedReferences::AddLanguageTextReferences(const CLString& text, std::uint32_t fieldBits) {
  if (text.IsEmpty()) return 0;
  CLString copy(text);
  const std::uint16_t language = copy.GetLanguageId();
  copy.MakeUnicode(copy.GetTag());
  const auto* units = static_cast<const char16_t*>(copy.GetBuffer());
  std::size_t count = static_cast<std::size_t>(copy.GetLength());
  if (units == nullptr || IsBlankText(units, count)) return 0;
  std::size_t begin = 0;
  auto isBreak = [](char16_t unit) { return unit == u'\r' || unit == u'\n' || unit == 0x2028 || unit == 0x2029; };
  while (begin < count && isBreak(units[begin])) ++begin;
  while (count > begin && isBreak(units[count - 1])) --count;
  unicode::ustring type;
  unicode::ustring value;
  MakeLanguageTextReference(unicode::ustring(units + begin, count - begin), language, type, value);
  // A text of nothing but line breaks passes the blank test, is trimmed to nothing above, and ends
  // here with an empty type.
  if (type.empty()) return 0;
  return AddReference(type, value, static_cast<std::int16_t>(language), fieldBits) != nullptr ? 1 : 0;
}

}  // namespace HvrUtil
