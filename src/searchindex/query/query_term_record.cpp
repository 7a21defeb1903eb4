/*
 * Reads a term element into a record of options and words. Read first takes the attributes, then
 * settles the match kind, and only then cuts the content, because AddWord stamps each word with
 * the matchKind_ of that moment. CutContent walks the child nodes and hands each run of text with
 * its language to CutText, which picks the way of cutting. Text found to be an expression gets a
 * last pass that may change both the text and the kind of its words.
 */
#include "searchindex/query/query_term_record.h"

#include <libxml/tree.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "core/icu/word_segments.h"
#include "core/log/log.h"
#include "core/unicode/split_string.h"
#include "core/xml/xml_lang.h"
#include "searchindex/query/term_expression.h"
#include "searchindex/text/cjk_text.h"

namespace SearchUtil {
namespace {

constexpr char kFacility[] = "SearchUtil";

// The position is the QueryMatchKind value, so the order must follow the enum: "prefix" stands at
// 13, as kMatchPrefix does. A text too few would leave an empty entry at the end, which an empty
// attribute would then match.
constexpr std::array<std::u16string_view, kMatchNone> kMatchKindTexts = {
    u"any",    u"concept",          u"default",    u"equal",     u"full",        u"fuzzy",  u"greater",
    u"greater-equal", u"intersect", u"less",       u"less-equal", u"narrow-intersect", u"not-equal", u"prefix",
    u"regexp", u"sound-alike",      u"stem",       u"subset",    u"superset",    u"thesaurus", u"wildcard",
};

// Indexed by QueryTermType in the same way: "topic" stands at 3, as kTermTopic does.
constexpr std::array<std::u16string_view, kTermOther> kTermTypeTexts = {u"location", u"reference", u"text", u"topic"};

unicode::ustring FromUtf8(const XmlDom::XmlString& text) {
  unicode::ustring result;
  if (!text.IsNull()) result.assign_utf8(text.chars(), static_cast<unicode::ustring::size_type>(std::strlen(text.chars())));
  return result;
}

// Testing single UTF-16 units is enough, as no white space character lies outside the basic plane.
bool IsWhiteSpace(char16_t c) { return u_isUWhiteSpace(c) != 0; }

// Where a "*" goes after a term's text: its last text node, or a new one.
void AppendStar(XmlDom::XmlElement& element) {
  XmlDom::XmlNode last;
  std::vector<XmlDom::XmlNode> pending{element};
  // Depth first, last child first: the first text met is the last one.
  while (!pending.empty() && last.IsNull()) {
    XmlDom::XmlNode node = pending.back();
    pending.pop_back();
    const int type = node.GetNodeType();
    if (type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE) {
      last = node;
    } else if (type == XML_ELEMENT_NODE) {
      for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling())
        pending.push_back(child);
    }
  }
  // An element without text gets a node of its own for the star; with no owner document to create
  // it, the element stays as it is.
  if (last.IsNull()) {
    XmlDom::XmlDocument document = element.GetOwnerDocument();
    if (!document.IsNull()) element.AppendChild(document.CreateTextNode("*"));
    return;
  }
  std::string text = last.GetNodeValue().IsNull() ? std::string() : std::string(last.GetNodeValue().chars());
  // Blanks at the end go first so that the star touches the last word: "jazz " becomes "jazz*",
  // not "jazz *".
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  text += '*';
  last.SetNodeValue(reinterpret_cast<const XmlDom::XChar*>(text.c_str()));
}

// Turns kMatchDefault into a concrete kind. A text term with no options set has case and marks off
// and similar on, so it gets kMatchStem; case="yes" alone makes it kMatchFull.
std::uint32_t ResolveDefault(std::uint32_t type, bool matchCase, bool marks, bool similar) {
  switch (type) {
    case kTermReference:
      return kMatchNarrowIntersect;
    case kTermText:
      return !matchCase && !marks && similar ? kMatchStem : kMatchFull;
    case kTermTopic:
      return kMatchFull;
    default:
      return kMatchEqual;
  }
}

void Warn(const char* format, const char* argument) {
  if (LogLevelEnabled(kLogWarning)) LogMessage(kLogWarning, kFacility, format, argument);
}

}  // namespace

// The comparison is exact, including case. An unknown text gives kMatchNone, which NarrowMatchKind
// later turns into kMatchDefault.
std::uint32_t MatchKindFromText(std::u16string_view text) {
  for (std::uint32_t kind = 0; kind < kMatchKindTexts.size(); ++kind)
    if (kMatchKindTexts[kind] == text) return kind;
  return kMatchNone;
}

std::u16string_view MatchKindText(std::uint32_t kind) {
  return kind < kMatchKindTexts.size() ? kMatchKindTexts[kind] : std::u16string_view();
}

std::uint32_t TermTypeFromText(std::u16string_view text) {
  for (std::uint32_t type = 0; type < kTermTypeTexts.size(); ++type)
    if (kTermTypeTexts[type] == text) return type;
  return kTermOther;
}

std::u16string_view TermTypeText(std::uint32_t type) {
  return type < kTermTypeTexts.size() ? kTermTypeTexts[type] : std::u16string_view();
}

// A kind the type can't use falls back to kMatchDefault, not to an error: "prefix" on a text term
// is read as if no kind were given. Locations and unknown types get the default whatever they ask
// for.
std::uint32_t NarrowMatchKind(std::uint32_t type, std::uint32_t kind) {
  switch (type) {
    case kTermReference:
      switch (kind) {
        case kMatchAny: case kMatchIntersect: case kMatchNarrowIntersect: case kMatchEqual: case kMatchNotEqual:
        case kMatchLess: case kMatchLessEqual: case kMatchGreater: case kMatchGreaterEqual: case kMatchSubset:
        case kMatchSuperset:
          return kind;
        default:
          return kMatchDefault;
      }
    case kTermText:
    case kTermTopic:
      return kind == kMatchAny || kind == kMatchFull ? kind : kMatchDefault;
    default:
      return kMatchDefault;
  }
}

void CQueryTermRecord::ReadAttributes(XmlDom::XmlElement& element) {
  id_ = element.GetAttribute("id").chars();

  // A missing type means text, while an unrecognised one gives kTermOther.
  type_ = element.HasAttribute("type") ? TermTypeFromText(FromUtf8(element.GetAttribute("type")).view()) : kTermText;
  anyMatch_ = false;
  matchKind_ = element.HasAttribute("match") ? MatchKindFromText(FromUtf8(element.GetAttribute("match")).view())
                                              : kMatchDefault;
  // Must come before NarrowMatchKind, which would turn "prefix" on a topic into the default and
  // lose it. With "match" removed, reading the same element again adds no second star.
  if (type_ == kTermTopic && matchKind_ == kMatchPrefix) {
    AppendStar(element);
    element.RemoveAttribute("match");
    matchKind_ = kMatchDefault;
  }
  matchKind_ = NarrowMatchKind(type_, matchKind_);

  // case and marks need an exact "yes" to be on; similar and subtypes need an exact "no" to be
  // off.
  case_ = element.GetAttribute("case") == "yes";
  marks_ = element.GetAttribute("marks") == "yes";
  similar_ = element.GetAttribute("similar") != "no";
  subtypes_ = element.GetAttribute("subtypes") != "no";
  SplitString(FromUtf8(element.GetAttribute("index")), " ", indexNames_);
  language_ = GetXmlLang(element);
}

bool CQueryTermRecord::Read(XmlDom::XmlElement element, int mode) {
  *this = CQueryTermRecord();
  if (element.IsNull()) return false;
  const XmlDom::XmlString name = element.GetTagName();
  if (name != "term" && name != "not-term") return false;

  ReadAttributes(element);
  TermTextForm form = TermTextForm::kPlain;
  // Looked at before the default is resolved, since afterwards a kind that was asked for can't be
  // told from one filled in. A text term with match="full" therefore stays plain, and a star in it
  // is not treated as an expression.
  if ((type_ == kTermText || type_ == kTermTopic) && matchKind_ == kMatchDefault)
    form = ExamineTermText(FromUtf8(element.GetText()).view());
  if (matchKind_ == kMatchDefault) matchKind_ = ResolveDefault(type_, case_, marks_, similar_);

  // Text and topic terms that match anything return with no words; only a reference still has its
  // content cut.
  if (matchKind_ == kMatchAny) {
    anyMatch_ = true;
    if (type_ == kTermReference) CutContent(element, language_, kCutWhole);
    return true;
  }

  // An unknown mode falls back to kCutWords. The type is tested before the form, so a topic
  // expression such as "new york*" stays one word, while as a text term it is cut into "new" and
  // "york*".
  int cut = mode == kCutWhole || mode == kCutAtSeparators ? mode : kCutWords;
  if (type_ != kTermText) cut = kCutWhole;
  else if (form != TermTextForm::kPlain) cut = kCutAtSeparators;
  CutContent(element, language_, cut);

  if (form != TermTextForm::kPlain) {
    // Rewrites the words in place, so their number and order stay. Each word may end up with its
    // own kind, while the record's matchKind_ keeps the resolved one.
    for (CQueryTermWord& word : words_) {
      std::u16string text(word.text.view());
      word.matchKind = RewriteExpressionWord(text, word.matchKind);
      word.text = unicode::ustring(text.data(), static_cast<unicode::ustring::size_type>(text.size()));
    }
  }
  return true;
}

// Each text node is cut by itself, so no word reaches across a node border, not even in kCutWhole.
// In an English term, "words" before a German span gets "en" and the span's text gets "de".
void CQueryTermRecord::CutContent(const XmlDom::XmlNode& parent, const unicode::ustring& language, int mode) {
  for (XmlDom::XmlNode child = parent.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    switch (child.GetNodeType()) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        CutText(FromUtf8(child.GetNodeValue()), language, mode);
        break;
      case XML_ELEMENT_NODE: {
        const XmlDom::XmlElement element(child);
        // The content of other elements is left out of the words, with a warning; the siblings
        // after them are still read.
        if (element.GetTagName() != "span") {
          Warn("Unknown child element of term element: %s", element.GetTagName().chars());
          break;
        }
        // Attributes are found by local name: "lang" is "xml:lang" here.
        if (!element.HasAttribute("lang")) {
          Warn("%s", "span element found as child of term element, but no language specified.");
          // Such a span gets an empty language, not that of the element around it.
          CutContent(element, unicode::ustring(), mode);
        } else {
          CutContent(element, GetXmlLang(element), mode);
        }
        break;
      }
      default: {
        const XmlDom::XmlString name = child.GetNodeName();
        Warn("Unknown node type in query: %s", name.IsNull() ? "" : name.chars());
        break;
      }
    }
  }
}

void CQueryTermRecord::AddWord(std::u16string_view text, const unicode::ustring& language) {
  // Callers pass empty pieces freely, for example those between two separators in a row.
  if (text.empty()) return;
  words_.push_back({unicode::ustring(text.data(), static_cast<unicode::ustring::size_type>(text.size())), language,
                    matchKind_});
}

void CQueryTermRecord::CutText(unicode::ustring raw, const unicode::ustring& language, int mode) {
  std::u16string text;
  text.reserve(raw.size());
  // The straight apostrophe becomes U+2019, so both ways of typing a word give the same text.
  for (char16_t c : raw.view()) {
    if (c >= 0x202A && c <= 0x202E) continue;  // embeddings and overrides carry no text
    text.push_back(c == u'\'' ? u'\u2019' : c);
  }
  if (text.empty()) return;
  const std::u16string_view units(text);

  if (mode == kCutWhole) {
    // Trims the ends only: " New York " becomes "New York". This mode and the next return early
    // and leave phraseGap_ and characterWords_ untouched.
    std::size_t first = 0, last = units.size();
    while (first < last && IsWhiteSpace(units[first])) ++first;
    while (last > first && IsWhiteSpace(units[last - 1])) --last;
    AddWord(units.substr(first, last - first), language);
    return;
  }

  if (mode == kCutAtSeparators) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < units.size();) {
      // U16_NEXT moves i past the character, so its start is kept for the end of the word. In "red
      // fox" the first space ends "red" at 3, the second gives an empty piece that AddWord drops,
      // and "fox" starts at 5.
      const std::size_t at = i;
      UChar32 c;
      U16_NEXT(units.data(), i, units.size(), c);
      if ((U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0) {
        AddWord(units.substr(start, at - start), language);
        start = i;
      }
    }
    // The last word has no separator after it and would otherwise be lost.
    AddWord(units.substr(start), language);
    return;
  }

  if (IsChineseText(language.c_str(), text.c_str())) {
    // Overlapping pairs of characters; a lone character is a word itself.
    std::vector<std::size_t> starts;
    // Collects where each character starts, so that a surrogate pair is never split.
    for (std::size_t i = 0; i < units.size();) {
      starts.push_back(i);
      U16_FWD_1(units.data(), i, units.size());
    }
    // The end of the text closes the list: four characters give five entries and three pairs, 1-2,
    // 2-3 and 3-4. One character gives two entries and no pair, hence the separate test for it.
    starts.push_back(units.size());
    if (starts.size() == 2) AddWord(units, language);
    for (std::size_t k = 0; k + 2 < starts.size(); ++k)
      AddWord(units.substr(starts[k], starts[k + 2] - starts[k]), language);
    // One Chinese run sets this for the whole record, and later runs in other languages don't
    // clear it.
    characterWords_ = true;
  } else {
    for (const WordSegment& segment : FindWordSegments(units, language.c_str()))
      if (segment.Holds(kSearchWordCategories)) AddWord(units.substr(segment.start, segment.length), language);
  }
  const int cjkClass = GetCjkClass(language.c_str(), text.c_str());
  // -1 means that no run has been counted yet, so the first class is taken as it is; after that
  // the smallest wins. Classes 2 and then 0 leave 0.
  phraseGap_ = phraseGap_ == -1 ? cjkClass : std::min(phraseGap_, cjkClass);
}

}  // namespace SearchUtil
