/*
 * Reads what a resource search needs from its query element: the option record, and the terms
 * sorted into a text list and a topic list. Read and Collect work independently, and a null
 * element leaves both without effect. Collect passes each term's joined text through
 * FoldQueryTermText, so the lists hold folded spellings.
 */
#include "search/options/resource_search_options.h"

#include <string>

#include "text/lstring/final_letter_forms.h"

namespace KardoRes {

void ResourceSearchOptions::Read(const XmlDom::XmlElement& query) {
  if (query.IsNull()) return;
  const XmlDom::XmlElement options = query.FindChildElement("options");
  if (options.IsNull()) return;
  queryOptions.Read(options);
  // Written both ways, so a query without word wheel clears the bit; the term-list bit below is
  // only raised here.
  bits.set(kWordWheel, queryOptions.wordWheel);
  minimumScore = queryOptions.minimumScore;
  maximumScore = queryOptions.maximumScore;
  if (queryOptions.termList) bits.set(kTermList);
  const XmlDom::XmlElement level = options.FindChildElement("document-level");
  if (level.IsNull()) return;
  const XmlDom::XmlString name = level.GetAttribute("name");
  if (name.IsNull()) return;
  // Only the two known names count. "section" raises the bit and sets level 1; another name leaves
  // both as they were, so kDocumentLevel tells a given level from the default.
  const std::string_view text = name.chars();
  if (text == "verse") {
    bits.set(kDocumentLevel);
    documentLevel = kLevelVerse;
  } else if (text == "section") {
    bits.set(kDocumentLevel);
    documentLevel = kLevelSection;
  }
}

void FoldQueryTermText(unicode::ustring& text) {
  if (text.empty()) return;
  char16_t* units = text.data();
  // Each replacement is one unit for one unit, so the text is changed in place and keeps its
  // length.
  for (unicode::ustring::size_type i = 0; i < text.size(); ++i) {
    switch (units[i]) {
      case u'\u0027':
      case u'\u2019':
        units[i] = u'\u02BC';
        break;
      case u'\u2018':
        units[i] = u'\u02BB';
        break;
      case u'\u201B':
        units[i] = u'\u02BD';
        break;
      case u'\uFEFF':
        units[i] = u'\u200B';
        break;
      default:
        break;
    }
  }
  FoldFinalLetterForms(units, static_cast<int>(text.size()));
}

namespace {

// The term's spans as one text, or empty when the term holds none.
unicode::ustring JoinedText(const SearchUtil::CQueryTermRecord& record) {
  unicode::ustring text;
  // Nothing is put between the spans: "foo" and "bar" become "foobar".
  for (const SearchUtil::CQueryTermWord& word : record.Words()) text.append(word.text);
  return text;
}

}  // namespace

void QueryTermLists::Collect(const XmlDom::XmlElement& query) {
  if (query.IsNull()) return;
  // Reading a term may change its element; read a copy of the query instead.
  const XmlDom::XmlString xml = query.GetXml();
  if (xml.IsNull()) return;
  std::string bytes = xml.chars();
  const XmlDom::XmlDocument copy = XmlDom::ParseXmlMemoryKeepBlanks(bytes.data(), static_cast<int>(bytes.size()), 0);
  if (copy.IsNull()) return;
  // Finds terms at every depth below the copy's root, not just its direct children.
  XmlDom::XmlNodeList terms = copy.GetDocumentElement().SelectNodes(".//term");
  for (unsigned i = 0; i < terms.GetLength(); ++i) {
    QueryListTerm term;
    if (!term.record.Read(XmlDom::XmlElement(terms.GetItem(i)), SearchUtil::kCutWhole)) continue;
    const std::uint32_t type = term.record.Type();
    if (type != SearchUtil::kTermText && type != SearchUtil::kTermTopic && type != SearchUtil::kTermOther) continue;
    term.text = JoinedText(term.record);
    if (term.text.empty()) continue;
    FoldQueryTermText(term.text);
    auto& list = type == SearchUtil::kTermText ? textTerms : topicTerms;
    // Pushed as a copy, because the same term is respelled below and moved in as a second entry. A
    // text term "don't" is listed first with U+02BC, then with U+2019, while "go" is listed once.
    list.push_back(term);
    // The older indexes hold either apostrophe; list the term with both.
    if (term.text.view().find(u'\u02BC') == std::u16string_view::npos) continue;
    char16_t* units = term.text.data();
    for (unicode::ustring::size_type k = 0; k < term.text.size(); ++k) {
      if (units[k] == u'\u02BC') units[k] = u'\u2019';
    }
    list.push_back(std::move(term));
  }
}

}  // namespace KardoRes
