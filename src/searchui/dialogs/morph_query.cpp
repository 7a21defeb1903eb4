/*
 * Turns the search text and the dialog state it is handed into the XML documents a search agent
 * takes. For a full search, getQuery replaces the bracketed items through expandItem, the result
 * is translated to XML, FixLoneLanguageTerm adjusts it, and createFullQuery adds the level, the
 * range and the resource filter. createSearchQueryFromTerm is a separate path for word lists, and
 * its caller supplies the filter. The builder works on its own copy of the state, so its answers
 * do not follow later changes in the dialog.
 */
#include "searchui/dialogs/morph_query.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "core/log/log.h"
#include "core/regex/cregexp.h"
#include "core/regex/utf8_match.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_chars.h"
#include "frontend/bridge.h"
#include "searchui/dialogs/custom_ranges.h"
#include "searchui/query/advanced_query_parser.h"
#include "text/richtext/escape_xml.h"

namespace searchui {
namespace {

constexpr char kMorphQueryFacility[] = "SearchDialog";

// A morphology item. Groups: 2 the form, 4 the lemma, 7 the homograph, 8 the
// codes. The homograph stops at "}" and never holds a bracket, so that two
// items with homographs stay two items; each run is bounded by brackets, so
// a failed match backtracks at most over one run per start.
constexpr char16_t kItemPattern[] =
    uR"(\[(([^\[\]\/]+)\/)?(([^\[\]\=\{]+)(\{(([^\}\[\]]*)?)\})?)?\=(([^\[\]]*(\[[^\[\]]*\]))*[^\[\]]*)?\])";
// Groups 1, 3 and 5 wrap the optional parts together with their delimiters, so the indexes used
// here skip them. "[agape/agape{1}=N]" gives form "agape", lemma "agape", homograph "1" and codes
// "N". A new group in the pattern shifts these numbers.
constexpr std::size_t kWhole = 0;
constexpr std::size_t kForm = 2;
constexpr std::size_t kLemma = 4;
constexpr std::size_t kHomograph = 7;
constexpr std::size_t kCodes = 8;

// Splits at the exact pair ", ", so "N, x.V" gives "N" and "x.V" while "N,V" stays one entry.
// Empty codes give no entries rather than one empty entry, which expandItem relies on to tell an
// item without codes.
std::vector<std::string> SplitCodes(std::string_view codes) {
  std::vector<std::string> entries;
  if (codes.empty()) return entries;
  for (std::size_t from = 0;;) {
    const std::size_t at = codes.find(", ", from);
    entries.emplace_back(codes.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 2;
  }
  return entries;
}

// Without the directional formatting characters U+202A to U+202E, which
// right-to-left lemmas pasted from pages bring along.
std::string WithoutDirectionalFormatting(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In UTF-8 these characters are the three bytes E2 80 AA to E2 80 AE. The casts matter where
    // char is signed, since a negative value would not equal 0xE2. Skipping two here plus the
    // loop's own step passes all three bytes.
    if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xE2 &&
        static_cast<unsigned char>(text[i + 1]) == 0x80 && static_cast<unsigned char>(text[i + 2]) >= 0xAA &&
        static_cast<unsigned char>(text[i + 2]) <= 0xAE) {
      i += 2;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

// Gives "{el}agape{/}" for "el" and "agape"; without a language the text stays bare, as expandItem
// wants for items with codes.
std::string InLanguage(const std::string& language, const std::string& text) {
  return language.empty() ? text : "{" + language + "}" + text + "{/}";
}

std::size_t CountOf(std::string_view text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

}  // namespace

std::string PrepareTextForXml(std::string_view text) {
  unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  EscapeXml(wide, nullptr, nullptr, 0);
  ReplaceCharactersXmlCannotHold(wide);
  return UnicodeRangeToUTF8(wide.view());
}

// Signed arithmetic keeps the index -1 of an empty selection below the bounds. With 2 data types
// and 3 resources, rows 0 and 1 are types, 2 is the separator and 3 to 5 are resources, so row 4
// reads availableResources[4 - 2 - 1].
bool MorphQueryBuilder::isSingleNonBibleResource() const {
  const long long index = state_.selectedTargetIndex;
  const long long types = static_cast<long long>(state_.availableMorphologies.size());
  const long long resources = static_cast<long long>(state_.availableResources.size());
  if (index <= types || index >= types + resources + 1) return false;
  const std::string& resourceID = state_.availableResources[static_cast<std::size_t>(index - types - 1)];
  return !services_.morphUtil.isMorphBibleResource(resourceID);
}

// Builds the expression from the inside out: codes first, then lemma, homograph and form, each
// step wrapping what is there in parentheses and joining with "andequals". The part that comes
// first has nothing to join and gets just the parentheses.
std::string MorphQueryBuilder::expandItem(const std::vector<std::string>& item, bool singleNonBible) const {
  const std::string& form = item[kForm];
  const std::string& lemmaText = item[kLemma];
  const std::string& homograph = item[kHomograph];
  const std::string& codes = item[kCodes];
  if (form.empty() && lemmaText.empty() && codes.empty()) return {};

  const std::string& dataType = state_.currentMorphDataType;
  std::string expression;
  std::string language;
  const std::vector<std::string> entries = SplitCodes(codes);
  if (!entries.empty()) {
    for (const std::string& entry : entries) {
      const std::size_t point = entry.find('.');
      // An entry without a point belongs to the current data type. Otherwise the first point
      // divides it, so "x.V" becomes "x" = "V" and "a.b.c" becomes "a" = "b.c".
      const std::string comparison = point == std::string::npos
                                         ? "\"" + dataType + "\" = \"" + entry + "\""
                                         : "\"" + entry.substr(0, point) + "\" = \"" + entry.substr(point + 1) + "\"";
      expression += (expression.empty() ? "" : ", ") + comparison;
    }
    expression = "(" + expression + ")";
  } else {
    // The language is looked up for items without codes; with codes it stays empty and InLanguage
    // adds no markup to lemma or form.
    language = services_.morphUtil.getLanguageForDataType(dataType);
  }

  if (!lemmaText.empty()) {
    const std::string lemma = InLanguage(language, WithoutDirectionalFormatting(lemmaText));
    expression = expression.empty() ? "(lemma:marks(\"" + lemma + "\"))"
                                    : "(" + expression + " andequals lemma:marks(\"" + lemma + "\"))";
    if (!homograph.empty()) expression = "(" + expression + " andequals hg=\"" + homograph + "\")";
  }

  if (!form.empty()) {
    const std::string prefix = singleNonBible ? "" : "bible:";
    // The field prefix stands outside the language markup, as in bible:{el}agape{/}. A single
    // resource that is no morphological Bible is searched without that field.
    const std::string term = prefix + InLanguage(language, form);
    expression = expression.empty() ? "(" + term + ")" : "(" + expression + " andequals " + term + ")";
  }
  return expression;
}

std::string MorphQueryBuilder::getQuery() const {
  std::string text = state_.searchText;
  const bool singleNonBible = isSingleNonBibleResource();
  CRegExp items;
  if (!items.SetPattern(kItemPattern)) return text;
  // Every item takes a "[" of the text away; a data type name or language
  // that brought brackets of its own could otherwise make items for ever.
  for (std::size_t passes = CountOf(text, '['); passes > 0; --passes) {
    const std::optional<std::vector<std::string>> item = RegexMatch(items, text);
    // The size test protects expandItem, which reads the groups up to kCodes without checking.
    if (!item || item->size() <= kCodes) break;
    // The match brings its text but no position, so the item is found again by its text. Equal
    // items expand alike, so it does not matter which copy is replaced first.
    const std::size_t at = text.find((*item)[kWhole]);
    if (at == std::string::npos) break;
    text.replace(at, (*item)[kWhole].size(), expandItem(*item, singleNonBible));
  }
  return text;
}

// Each early return hands back the input unchanged, so a query is written anew just when its term
// really was rewritten. "{el}agape{/}" has its first "}" at 3, which gives the language "el" and
// the bare text "agape".
std::string FixLoneLanguageTerm(const std::string& queryXml) {
  std::string bytes = queryXml;
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  if (document.IsNull()) return queryXml;
  XmlDom::XmlElement root = document.GetDocumentElement();
  if (root.IsNull()) return queryXml;
  XmlDom::XmlElement term(root.SelectSingleNode("term"));
  if (term.IsNull()) return queryXml;
  const XmlDom::XmlString raw = term.GetRawText();
  const std::string text = raw.IsNull() ? std::string() : std::string(raw.chars());
  constexpr std::string_view kClose = "{/}";
  const std::size_t brace = text.find('}');
  // The closing "{/}" is the last three characters; a text too short to hold
  // both braces, the language and that close is left as it is.
  if (text.empty() || text.front() != '{' || brace == std::string::npos || text.size() < kClose.size() ||
      text.compare(text.size() - kClose.size(), kClose.size(), kClose) != 0 || brace + 1 + kClose.size() > text.size())
    return queryXml;
  const std::string language = text.substr(1, brace - 1);
  // The length cannot wrap below zero, because the test above made sure that the opening tag and
  // the close do not overlap. For "{el}agape{/}" it is 12 - 3 - 3 - 1 = 5.
  const std::string bare = text.substr(brace + 1, text.size() - kClose.size() - brace - 1);
  term.SetText(XmlDom::XmlString(bare.c_str()));
  term.SetAttribute(XmlDom::XmlString("xml:lang"), XmlDom::XmlString(language.c_str()));
  const XmlDom::XmlString xml = root.GetXml();
  return xml.IsNull() ? queryXml : std::string(xml.chars());
}

std::string MorphQueryBuilder::createFullQuery() const {
  const std::string query = getQuery();
  if (query.empty()) return {};
  std::string queryXml = TranslateAdvancedQueryText(std::string_view(query), "en");
  if (queryXml.empty()) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kMorphQueryFacility, "Invalid search query: %s", query.c_str());
    return {};
  }
  // Has to follow the translation, since it edits the term element in the translated XML and not
  // the query text.
  queryXml = FixLoneLanguageTerm(queryXml);

  const bool singleNonBible = isSingleNonBibleResource();
  const std::string filter = getActiveResourceFilter();
  std::string range;
  if (singleNonBible) {
    // A single non-Bible resource is searched whole; the range text of the dialog is left out
    // because no reference element is written.
    range = "<range>" + filter + "</range>";
  } else {
    const std::string rangeString = RangeStringOfText(state_.searchRangeText, services_.dataTypes);
    range = "<range><reference ref='" + PrepareTextForXml(rangeString) + "'>" + filter + "</reference></range>";
  }
  const char* level = state_.searchFormatRow == 0 || singleNonBible ? "section" : "verse";
  // The typed text is escaped here, with its items unexpanded. queryXml and range go in as they
  // are, being XML already; escaping them again would turn their tags into text.
  return "<qel-search-query><original-query>" + PrepareTextForXml(state_.searchText) +
         "</original-query><options><document-level name='" + level + "' /></options>" + queryXml + range +
         "</qel-search-query>";
}

// The blank-free "*" makes the term a prefix, so "aga" is sent as "aga*". The constraint refers to
// the term by its id "auto1", so both places must agree. The filter is inserted unescaped and must
// be XML already, such as the result of getActiveResourceFilter.
XmlDom::XmlElement MorphQueryBuilder::createSearchQueryFromTerm(std::string_view term, std::string_view field,
                                                                std::string_view filter) const {
  std::string typed(term);
  typed += "*";
  const std::string termElement = "<term type='text' id='auto1'>" + PrepareTextForXml(typed) + "</term>";
  const std::string constraint =
      field.empty() ? std::string()
                    : "<constraints><field term='auto1' name='" + PrepareTextForXml(field) + "'/></constraints>";
  std::string document = "<qel-search-query><options><term-list/></options><query type='vestamar'>" + termElement +
                         constraint + "</query><range>" + std::string(filter) + "</range></qel-search-query>";
  const XmlDom::XmlDocument parsed = XmlDom::ParseXmlMemory(document.data(), static_cast<int>(document.size()), 0);
  if (parsed.IsNull()) return {};
  return parsed.GetDocumentElement();
}

std::string MorphQueryBuilder::getActiveResourceFilter() const {
  const long long types = static_cast<long long>(state_.availableMorphologies.size());
  // An index of -1 takes this branch too, so without a selection the current data type decides.
  if (state_.selectedTargetIndex < types) {
    std::string filter;
    for (const std::string& resourceID : services_.morphUtil.getResourcesOfDataType(state_.currentMorphDataType)) {
      if (!services_.morphUtil.isMorphBibleResource(resourceID)) continue;
      if (!filter.empty()) filter += " ";
      filter += createSearchRangeFromResourceID(resourceID);
    }
    return filter;
  }
  // The first colon ends the kind, so an ID may hold colons itself: "RES:a:b" names the resource
  // "a:b".
  const std::size_t colon = state_.selectedTarget.find(':');
  if (colon == std::string::npos) return {};
  return createSearchRangeFromResourceID(std::string_view(state_.selectedTarget).substr(colon + 1));
}

// Bytes that are not valid UTF-8 do not survive the way to UTF-16 and back, so the comparison
// finds them. Tabs and line breaks are refused as well, because an XML parser reads them in an
// attribute value as blanks. An empty ID passes.
bool IsResourceIdADocumentHolds(std::string_view resourceID) {
  const std::u16string units = unicode::Utf16(resourceID);
  if (unicode::Utf8(units) != resourceID) return false;
  return std::none_of(units.begin(), units.end(),
                      [](char16_t unit) { return unit < 0x20 || unit == 0xFFFE || unit == 0xFFFF; });
}

std::string MorphQueryBuilder::createSearchRangeFromResourceID(std::string_view resourceID) {
  // What the document cannot hold as written (bytes that are not UTF-8, a
  // control character) would be dropped or replaced on the way in, leaving
  // an ID that names another resource or none.
  if (!IsResourceIdADocumentHolds(resourceID)) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kMorphQueryFacility,
                 "A resource ID of %zu bytes is not text a search document holds; it is left out of the search",
                 resourceID.size());
    return {};
  }
  return "<resource resource-id=\"" + PrepareTextForXml(resourceID) + "\"/>";
}

}  // namespace searchui
