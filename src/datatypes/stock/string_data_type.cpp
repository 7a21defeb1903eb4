/*
 * Turns free text into references and back, orders references by their decoded text, and supplies
 * a do-nothing counterpart for the same interfaces. A reference is first cut at its first '.' by
 * EncodedTextOf and then decoded by Decode; Parse goes the other way and writes the prefix itself.
 * Init fills the per-language lists that Render and MultiRender consult through BestText, so
 * quotation marks and delimiters appear only after Init has run with an element that defines them.
 */
#include "datatypes/stock/string_data_type.h"

#include <string_view>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"
#include "datatypes/stock/string_reference_text.h"
#include "diesel/xml/template_xml.h"
#include "text/language/language_match.h"
#include "text/richtext/escape_xml.h"

namespace DataTypeStockImpl {

namespace {

using LanguageText = CQelDataTypeStringImpl::LanguageText;

// The match is case-sensitive: "text+en.a" gets a span with language "en", while "Text+en.a" gets
// no span.
constexpr std::u16string_view kTextPrefix = u"text+";

// The encoded text of a reference: everything after its first '.'. False for
// a reference that is null, empty or has no '.'.
bool EncodedTextOf(const char16_t* reference, std::u16string_view& encoded) {
  // The view handed back points into the caller's string, so it must not outlive `reference`.
  // Render also depends on this when it finds the name by pointer subtraction.
  const std::u16string_view whole = WideStrView(reference);
  const size_t dot = whole.find(u'.');
  if (dot == std::u16string_view::npos) return false;
  // For "text.a.b" the dot is at 4 and the result is "a.b"; for "text." it is an empty view, which
  // still counts as success.
  encoded = whole.substr(dot + 1);
  return true;
}

// A blank in the encoded text is logged as an error but does not fail the call, since decoding
// puts a '*' in its place and goes on. The UTF-8 copy is made only when that log level is on.
unicode::ustring Decode(std::u16string_view encoded) {
  bool foundBlank = false;
  unicode::ustring text = DecodeStringReferenceText(encoded, foundBlank);
  if (foundBlank && LogLevelEnabled(kLogError)) {
    const std::string utf8 = UnicodeRangeToUTF8(encoded.data(), encoded.data() + encoded.size());
    LogMessage(kLogError, "DataTypeStringImpl", "Found space in string reference: %s", utf8.c_str());
  }
  return text;
}

// The entry of a list that fits the language request best; null for an
// empty list.
const unicode::ustring* BestText(const std::vector<LanguageText>& entries, const char16_t* language) {
  const auto best = BestLanguageMatchForList(WideStrView(language), entries.begin(), entries.end(),
                                             [](const LanguageText& entry) { return entry.language.view(); });
  // The pointer leads into the list itself, so it holds only until Init next clears or refills
  // that list.
  return best == entries.end() ? nullptr : &best->text;
}

// Keeps the order of the node list and does not merge entries that repeat a language; the choice
// between them is left to the matcher.
std::vector<LanguageText> ReadEntries(const XmlDom::XmlElement& element, const char* name) {
  std::vector<LanguageText> entries;
  XmlDom::XmlNodeList nodes = element.SelectNodes(name);
  for (unsigned i = 0; i < nodes.GetLength(); ++i) {
    const XmlDom::XmlElement entry(nodes.GetItem(i));
    entries.push_back({GetXmlLang(entry), XmlStringToText(entry.GetText())});
  }
  return entries;
}

}  // namespace

HRESULT CQelDataTypeStringImpl::Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                                        uint32_t* relations) {
  return MethodFrame([&] {
    InitOutValue(relations);
    std::u16string_view leftEncoded;
    std::u16string_view rightEncoded;
    if (!EncodedTextOf(left, leftEncoded) || !EncodedTextOf(right, rightEncoded)) return;
    // The decoded texts must be compared, because encoding changes the order: "a b" comes before
    // "aBc", as a blank is smaller than 'B', but its encoded form "a_b" would come after, as '_'
    // is greater than 'B'.
    const int order = Decode(leftEncoded).view().compare(Decode(rightEncoded).view());
    *relations = mask & (order < 0 ? kCompareOrderedBefore : order == 0 ? kCompareOrderedEqual : kCompareOrderedAfter);
  });
}

HRESULT CQelDataTypeStringImpl::Parse(const char16_t* dataType, const char16_t* input, const char16_t*,
                                      char16_t** reference, int32_t* score) {
  return MethodFrame([&] {
    InitOutPointer(reference);
    InitOutSigned(score);
    // A null data type gives a reference that starts with '.', which EncodedTextOf still accepts.
    unicode::ustring text(dataType != nullptr ? dataType : u"");
    text.push_back(u'.');
    // A '.' in the input is not escaped: "a.b c" under "text" becomes "text.a.b_c". Cutting at the
    // first '.' gives the whole input back provided the data type name has no '.' of its own.
    text.append(EncodeStringReferenceText(WideStrView(input)));
    *reference = WideStrDupOrThrow(text.c_str());
    *score = 50;
  });
}

HRESULT CQelDataTypeStringImpl::Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                                       char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    std::u16string_view encoded;
    // A reference without a '.' is no error here: the call ends with the output as InitOutPointer
    // left it, and MultiRender has to cope with that.
    if (!EncodedTextOf(reference, encoded)) return;
    unicode::ustring rendering;
    const bool display = WideStrView(style) == u"display";
    // The quotation marks follow the requested language, whereas the span further down follows the
    // language named in the reference.
    const unicode::ustring* startQuote = display ? BestText(startQuotes_, language) : nullptr;
    const unicode::ustring* endQuote = display ? BestText(endQuotes_, language) : nullptr;
    if (startQuote != nullptr) rendering.append(*startQuote);
    rendering.append(Decode(encoded));
    if (endQuote != nullptr) rendering.append(*endQuote);

    // The name before the first '.' says the text's language after "text+".
    const std::u16string_view name = WideStrView(reference).substr(0, encoded.data() - 1 - reference);
    // `encoded` starts one past the '.', so stepping back one and subtracting the start gives the
    // length of the name: 7 for "text+en.a", which leaves "en" after the prefix.
    if (name.starts_with(kTextPrefix)) {
      const unicode::ustring textLanguage(name.data() + kTextPrefix.size(),
                                          static_cast<unicode::ustring::size_type>(name.size() - kTextPrefix.size()));
      EscapeXml(rendering, u"span", textLanguage.c_str(), 1);
    } else {
      EscapeXml(rendering, nullptr, nullptr, 0);
    }
    *text = WideStrDupOrThrow(rendering.c_str());
  });
}

HRESULT CQelDataTypeStringImpl::MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t* count,
                                           char16_t*** references, int32_t* score) {
  return MethodFrame([&] {
    // The outputs are cleared before the error is returned, so a caller that looks at them anyway
    // finds no stale values.
    ClearOutParams(references, count);
    InitOutSigned(score);
    return E_NOTIMPL;
  });
}

HRESULT CQelDataTypeStringImpl::MultiRender(uint32_t count, const char16_t* const* references,
                                            const char16_t* language, const char16_t* style, char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    // This comes before the argument check, so a null array is accepted when the count is 0.
    if (count == 0) return;
    CheckArgument(references != nullptr);
    const unicode::ustring* delimiter = BestText(delimiters_, language);
    unicode::ustring joined;
    for (uint32_t i = 0; i < count; ++i) {
      char16_t* rendering = nullptr;
      // A reference that fails to render is skipped together with its delimiter, and its error
      // code is dropped; the others are still joined.
      if (Render(references[i], language, style, &rendering) < 0) continue;
      const WideStrArrayHolder held(rendering);
      // The delimiter goes in even before a reference that renders as nothing.
      if (!joined.empty() && delimiter != nullptr) joined.append(*delimiter);
      // With the delimiter ", ", renderings "a", nothing and "b" give "a, , b". If the first one
      // renders as nothing, `joined` is still empty and no delimiter goes in before the second.
      if (rendering != nullptr) joined.append(rendering);
    }
    *text = WideStrDupOrThrow(joined.c_str());
  });
}

HRESULT CQelDataTypeStringImpl::Init(IUnknown*, const XmlDom::XmlElement* element) {
  return MethodFrame([&] {
    // Clearing comes before the element check, so a repeated Init without an element drops the
    // earlier settings instead of keeping them.
    splits_.clear();
    delimiters_.clear();
    startQuotes_.clear();
    endQuotes_.clear();
    if (element == nullptr || element->IsNull()) return;
    splits_ = ReadEntries(*element, "multi-parse-split");
    delimiters_ = ReadEntries(*element, "multi-render-delim");
    startQuotes_ = ReadEntries(*element, "start-quote");
    endQuotes_ = ReadEntries(*element, "end-quote");
  });
}

// No relation is reported for any pair, not even for two equal references.
HRESULT CQelDataTypeNullImpl::Compare(const char16_t*, const char16_t*, uint32_t, uint32_t* relations) {
  return MethodFrame([&] { InitOutValue(relations); });
}

// The manager clears the outputs before asking, so the caller sees nothing read.
HRESULT CQelDataTypeNullImpl::Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**, int32_t*) {
  return S_OK;
}

HRESULT CQelDataTypeNullImpl::Render(const char16_t*, const char16_t*, const char16_t*, char16_t** text) {
  return MethodFrame([&] { InitOutPointer(text); });
}

// Succeeds with cleared outputs, where the string type answers E_NOTIMPL.
HRESULT CQelDataTypeNullImpl::MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t* count,
                                         char16_t*** references, int32_t* score) {
  return MethodFrame([&] {
    ClearOutParams(references, count);
    InitOutSigned(score);
  });
}

HRESULT CQelDataTypeNullImpl::MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*,
                                          char16_t** text) {
  return MethodFrame([&] { InitOutPointer(text); });
}

HRESULT CQelDataTypeNullImpl::Init(IUnknown*, const XmlDom::XmlElement*) { return S_OK; }

namespace {
const ClassRegistration<CQelDataTypeStringImpl> kRegisterStringImpl(CLSID_DataTypeStockImpl_QelDataTypeStringImpl);
const ClassRegistration<CQelDataTypeNullImpl> kRegisterNullImpl(CLSID_DataTypeStockImpl_QelDataTypeNullImpl);
}  // namespace

}  // namespace DataTypeStockImpl
