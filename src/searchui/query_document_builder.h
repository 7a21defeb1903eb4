// The search query document of a basic search, shared by the basic search
// dialog and the search gadget: the typed text translated into the advanced
// query language's "query" element, the typed text itself, the document
// level "section" and one "resource" element per target resource.
//
//   BuildBasicSearchQuery("love AND world", {"VM:KJV"}).GetXml()
//     == <qel-search-query><original-query>love AND world</original-query>
//        <options><document-level name="section"/></options>
//        <query type="vestamar">...</query>
//        <range><resource resource-id="VM:KJV"/></range></qel-search-query>
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"

namespace searchui {

// The root "qel-search-query" element of a new document (the element keeps
// its document alive), or a null element when nothing is to be searched:
// the text is empty or does not translate into a query. The text comes as
// users type it, language markup included. Resource IDs are sorted ignoring
// letter case and written escaped; an empty list gives an empty range.
//
// The translated query's text content is cleaned as the searcher expects:
// colons become blanks, a question mark that ends a longer term's text
// becomes a blank, underscores go unless a term is only "_". Element and
// attribute names and values are left alone, so language-tagged terms keep
// their "xml:lang".
//
// With debug logging on, logs the document under "SearchDialog".
XmlDom::XmlElement BuildBasicSearchQuery(std::string_view searchText, std::vector<std::string> resourceIDs);

// The books `from` to `to` of the Bible as a range string ("bible.1-39").
std::string BibleBooksRange(int from, int to);
// The whole Bible as a range string: its range holds the resources directly.
std::string WholeBibleRange();

// How a dialog's document differs from the basic search's.
struct SearchQueryOptions {
  std::string documentLevel = "section";
  // A range string of the data type "bible": other than the whole Bible, the
  // resources go into one "reference" element of it inside the range.
  std::string bibleRange;
  // With a reference, hits count only inside it ("apply-to" = "result").
  bool applyRangeToResult = false;
  // A field every term outside a "terms" group and outside the constraints
  // is restricted to, by "field" constraints joined with the translation's
  // own under one "and"; empty: none.
  std::string termField;
  // The basic search's cleaning of term text (see above).
  bool cleanTermText = true;
};

// BuildBasicSearchQuery with the dialog's differences; also a null element
// when a term to restrict has no "id" (logged).
XmlDom::XmlElement BuildSearchQuery(std::string_view searchText, std::vector<std::string> resourceIDs,
                                    const SearchQueryOptions& options);

}  // namespace searchui
