/*
 * Merges ready-made titles, aliases and descriptions, held here as two XML texts, into a metadata
 * element by field name. AddStandardFieldDescriptions parses both texts, then follows one of two
 * paths. Where the metadata has no "fields" element, the title's book index decides whether
 * "bible" and "lemma" are created. Where it has one, the names already present are collected
 * first, and each is then looked up in both texts. The parsed documents stay in local variables
 * until the merging is over, because the elements passed to the merge come from them.
 */
#include "layout/resource_document/standard_fields.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "indexes/book/bk_index.h"
#include "layout/resource_document/named_elements.h"
#include "layout/title/title.h"

namespace HvrUtil {

namespace {

// Only these two fields can be added to a document that has no "fields" element. The text has no
// XML declaration, so a parser takes its bytes as UTF-8, and the umlauts must be compiled in that
// encoding.
constexpr char kBibleFields[] =
    "<metadata><fields>"
    "<field name=\"bible\">"
    "<title xml:lang=\"en\">Bible Text</title>"
    "<alias xml:lang=\"en\">Bible</alias>"
    "<desc xml:lang=\"en\">The actual text of the Bible verses, without introductions, headings, etc.</desc>"
    "<title xml:lang=\"de\">BibelText</title>"
    "<alias xml:lang=\"de\">Bibel</alias>"
    "<alias xml:lang=\"de\">BibelText</alias>"
    "<desc xml:lang=\"de\">Der eigentliche Bibeltext, ohne Einleitungen, Überschriften etc.</desc>"
    "</field>"
    "<field name=\"lemma\">"
    "<title xml:lang=\"en\">Lemma Text</title>"
    "<alias xml:lang=\"en\">Lemma</alias>"
    "<desc xml:lang=\"en\">Text that appears in its dictionary form.</desc>"
    "</field>"
    "</fields></metadata>";

// These descriptions only complete fields that a document already names; none of them is created
// from here. The "indexes" part lies beside "fields", so AddStandardFieldDescriptions, which
// selects "fields", passes it by, and it is reached through OtherFieldDescriptions.
constexpr char kOtherFields[] =
    "<metadata><fields>"
    "<field name=\"words-of-christ\">"
    "<title xml:lang=\"en\">Words of Christ</title>"
    "<alias xml:lang=\"en\">RedLetter</alias>"
    "<alias xml:lang=\"en\">WOC</alias>"
    "<alias xml:lang=\"en\">Red</alias>"
    "<alias xml:lang=\"en\">WordsOfChrist</alias>"
    "<desc xml:lang=\"en\">Text considered to be the Words of Christ, traditionally the \"red-letter\" text.</desc>"
    "</field>"
    "<field name=\"gloss\">"
    "<title xml:lang=\"en\">Gloss</title>"
    "<alias xml:lang=\"en\">Gloss</alias>"
    "<desc xml:lang=\"en\">In a dictionary or lexicon, a brief explanation or definition of a word or phrase.</desc>"
    "</field>"
    "<field name=\"surface\">"
    "<title xml:lang=\"en\">Surface Text</title>"
    "<alias xml:lang=\"en\">Surface</alias>"
    "<alias xml:lang=\"en\">SurfaceText</alias>"
    "<desc xml:lang=\"en\">Text that is visible using default view settings; in interlinears, the top line using "
    "default view settings.</desc>"
    "<title xml:lang=\"de\">Oberflächen-Text</title>"
    "<alias xml:lang=\"de\">Oberfläche</alias>"
    "<alias xml:lang=\"de\">OberflächenText</alias>"
    "<desc xml:lang=\"de\">Text der angezeigt wird, wenn die Voreinstellungen für die Anzeige verwendet werden. "
    "In Interlinear-Ausgaben, die voreingestellte obere Zeile.</desc>"
    "</field>"
    "<field name=\"footnote\">"
    "<title xml:lang=\"en\">Footnote Text</title>"
    "<alias xml:lang=\"en\">Footnote</alias>"
    "<alias xml:lang=\"en\">FootnoteText</alias>"
    "<desc xml:lang=\"en\">Text that appears in a footnote.</desc>"
    "<title xml:lang=\"de\">Fußnoten-Text</title>"
    "<alias xml:lang=\"de\">Fußnote</alias>"
    "<alias xml:lang=\"de\">Fußnoten</alias>"
    "<alias xml:lang=\"de\">FußnotenText</alias>"
    "<desc xml:lang=\"de\">Text, der in einer Fußnote steht.</desc>"
    "</field>"
    "</fields>"
    "<indexes>"
    "<index type=\"topic\" name=\"topics\"><title xml:lang=\"en\">Topics</title></index>"
    "<index type=\"topic\" name=\"water\"><title xml:lang=\"en\">Body of Water</title>"
    "<desc xml:lang=\"en\">A body of water, be it river, sea, ocean, or lake.</desc></index>"
    "<index type=\"topic\" name=\"city\"><title xml:lang=\"en\">Name of City</title>"
    "<desc xml:lang=\"en\">A city name.</desc></index>"
    "<index type=\"topic\" name=\"region\"><title xml:lang=\"en\">Geographic Region</title>"
    "<desc xml:lang=\"en\">A country or tribal area or some other generic geographic region.</desc></index>"
    "<index type=\"topic\" name=\"feature\"><title xml:lang=\"en\">Geographic Feature</title>"
    "<desc xml:lang=\"en\">Physical or structural features, such as mountain ranges or architectural structures "
    "such as the Great Wall of China.</desc></index>"
    "</indexes>"
    "</metadata>";

XmlDom::XmlDocument ParseBuiltIn(const char* text) {
  // The copy supplies a writable buffer and its length in bytes without the closing zero. A letter
  // such as "ü" counts as two bytes in UTF-8, so a count of characters would cut the text short.
  std::string buffer(text);
  return XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(buffer.size()), 0);
}

// Languages of original-text indexes: the extra Greek, Hebrew and Aramaic
// identifiers.
bool HasLemmaIndexes(indexes::CBkIndex& bookIndex) {
  indexes::CIndexInfo& info = bookIndex.GetIndexInfo();
  for (std::int32_t i = 0; i < info.GetCount(); ++i) {
    const std::uint16_t language = info.GetItem(i);
    // Whole identifiers are compared, not their primary-language bits. Ordinary Greek 0x0408 and
    // Hebrew 0x040D therefore do not count, although they share their low bytes with the first two
    // values.
    if (language == 0x1008 || language == 0x180D || language == 0x12C0) return true;
  }
  return false;
}

}  // namespace

XmlDom::XmlDocument BibleFieldDescriptions() { return ParseBuiltIn(kBibleFields); }

XmlDom::XmlDocument OtherFieldDescriptions() { return ParseBuiltIn(kOtherFields); }

void AddStandardFieldDescriptions(CTitle* title, const XmlDom::XmlElement& metadata) {
  if (title == nullptr || metadata.IsNull()) return;
  const XmlDom::XmlDocument bibleDocument = BibleFieldDescriptions();
  const XmlDom::XmlElement bibleFields = SelectElement(bibleDocument.GetDocumentElement(), u"fields");
  if (bibleFields.IsNull()) return;
  const XmlDom::XmlDocument otherDocument = OtherFieldDescriptions();
  const XmlDom::XmlElement otherFields = SelectElement(otherDocument.GetDocumentElement(), u"fields");
  XmlDom::XmlElement fields = SelectElement(metadata, u"fields");

  if (fields.IsNull()) {
    indexes::CBkIndex* bookIndex = title->GetBkIndex();
    // A title without a book index counts as neither a Bible nor an original-language title, so it
    // ends at the return below.
    const bool bible = bookIndex != nullptr && (bookIndex->GetFlags() & indexes::CBkIndex::kBibleWordIndexes) != 0;
    const bool lemma = bookIndex != nullptr && HasLemmaIndexes(*bookIndex);
    // This test stands before AppendElement so that a title with neither kind of index is not left
    // with an empty "fields" element.
    if (!bible && !lemma) return;
    fields = AppendElement(metadata, u"fields");
    if (bible) MergeNamedElement(bibleFields, u"field", u"bible", fields);
    if (lemma) MergeNamedElement(bibleFields, u"field", u"lemma", fields);
    return;
  }

  // The names first: merging adds only below the fields themselves.
  std::vector<unicode::ustring> names;
  for (XmlDom::XmlNode node = fields.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    // In the DOM, node type 1 is an element; white space and comments between the fields are
    // passed over.
    if (node.GetNodeType() != 1) continue;
    const XmlDom::XmlElement field(node);
    if (field.GetTagName() != "field") continue;
    const XmlDom::XmlString name = field.GetAttribute("name");
    // A field without a name cannot be matched with a description, so it stays as it is.
    if (name.IsEmpty()) continue;
    // The XML layer hands out UTF-8, while MergeNamedElement takes its names in UTF-16.
    names.push_back(UTF8ToUString(name.chars(), std::strlen(name.chars())));
  }
  for (const unicode::ustring& name : names) {
    // The two texts have no field name in common, so at most one of these calls finds a
    // description: "lemma" in the first text, "gloss" in the second. A name in neither text, such
    // as a publisher's own field, gains nothing.
    MergeNamedElement(bibleFields, u"field", name.c_str(), fields);
    MergeNamedElement(otherFields, u"field", name.c_str(), fields);
  }
}

}  // namespace HvrUtil
