// The queries of the morphological Bible search: bracketed morphology items
// in the search text expanded into advanced query text, the full search
// query document, the word-list (term-list) query and the resource filter of
// the current target. Headless: the dialog hands its state in and nothing
// here changes it. Main thread only (the translation asks the registered
// bridge::DataTypeManager).
//
// A morphology item is "[" form "/" lemma "{" homograph "}" "=" codes "]",
// every part but the brackets and "=" optional; codes are "code" or
// "data-type.code" entries separated by ", ":
//
//   state.searchText = "[agape/agape=] NEAR love";  // data type of language "el"
//   MorphQueryBuilder(state, {morphUtil, dataTypes}).getQuery()
//     == R"(((lemma:marks("{el}agape{/}")) andequals bible:{el}agape{/}) NEAR love)"
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/xml/xml_dom.h"

namespace bridge {
class DataTypeManager;
class MorphUtil;
}  // namespace bridge

namespace searchui {

// What the dialog's query operations read of it.
struct MorphSearchState {
  std::string searchText;            // as typed, with morphology items
  std::string currentMorphDataType;  // the picker page's data type: "hvr-morph+el"
  // The target pop-up: its selected index over the entries of the data types,
  // a separator, then the resources.
  int selectedTargetIndex = -1;
  std::vector<std::string> availableMorphologies;
  std::vector<std::string> availableResources;
  std::string selectedTarget;   // "ALL:<data type>" or "RES:<resource ID>"
  int searchFormatRow = 0;      // 0: by section, standard report; 1: by verse, Bible report
  std::string searchRangeText;  // "Matt John 3"
};

class MorphQueryBuilder {
 public:
  struct Services {
    bridge::MorphUtil& morphUtil;
    bridge::DataTypeManager& dataTypes;  // reads the range text
  };

  MorphQueryBuilder(MorphSearchState state, Services services) : state_(std::move(state)), services_(services) {}

  // The search text with every morphology item expanded, from the left, one
  // item per pass; the text between items stays as typed. An item with no
  // form, lemma or codes goes.
  std::string getQuery() const;
  // The "qel-search-query" document as text; "" when the expanded text is
  // empty or does not translate (logged as an error under "SearchDialog").
  std::string createFullQuery() const;
  // The root of a term-list query for the index terms that begin with `term`
  // in the field (none when empty) over the resources of `filter`; null only
  // if the document does not parse. The element keeps its document alive.
  XmlDom::XmlElement createSearchQueryFromTerm(std::string_view term, std::string_view field,
                                               std::string_view filter) const;
  // The "resource" elements of the current target, joined by blanks: the
  // morphological Bibles of the current data type for a data-type entry,
  // else the resource the target string names.
  std::string getActiveResourceFilter() const;
  // One element <resource resource-id="ID"/>, the ID escaped.
  static std::string createSearchRangeFromResourceID(std::string_view resourceID);
  // True when the selected entry is a resource that is not a morphological
  // Bible.
  bool isSingleNonBibleResource() const;

 private:
  std::string expandItem(const std::vector<std::string>& item, bool singleNonBible) const;

  MorphSearchState state_;
  Services services_;
};

// The translation of a query whose first direct "term" child holds a whole
// text still in language markup ("{he}אור{/}"): that term with the bare text
// and xml:lang "he". Any other query, and a text too short to hold both
// braces, a language and the closing "{/}", comes back as it is.
std::string FixLoneLanguageTerm(const std::string& queryXml);

// Text made fit for XML element content or a quoted attribute: the five
// special characters as entities, language-tag runs removed, characters XML
// cannot hold as U+FFFD.
std::string PrepareTextForXml(std::string_view text);
// Whether a search document holds the ID as written: UTF-8 text without
// control characters or the two noncharacters XML refuses.
bool IsResourceIdADocumentHolds(std::string_view resourceID);

}  // namespace searchui
