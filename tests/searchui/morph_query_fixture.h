// What the morphological query tests share: a morphology service and a data
// type manager that know a few Greek and Hebrew morphology data types, a
// dialog state over them, and the search index of a small tagged Greek Bible
// with what the engine finds in it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "searchui/dialogs/morph_query.h"

namespace morph_query_test {

// Languages: "hvr-morph+el" el, "hvr-morph+he" he, others none. The Bibles
// of "hvr-morph+el" come in the order "VM:LXX", "VM:NOTES" (no Bible),
// "VM:NA27"; "VM:A:B:C" is a Bible too.
class FakeMorphUtil final : public bridge::MorphUtil {
 public:
  std::vector<std::string> getDataTypes(const std::string& language) override;
  std::string getLanguageForDataType(const std::string& dataType) override;
  std::vector<std::string> getResourcesOfDataType(const std::string& dataType) override;
  bool isMorphBibleResource(const std::string& resourceID) override;

  std::set<std::string> bibles = {"VM:LXX", "VM:NA27", "VM:A:B:C", "VM:GNT"};
};

// Reads "bible" references of a few books and chapters ("Matt" bible.61,
// "John 3" bible.64.3, "Rom" bible.66), the codes of the tagged Greek Bible
// for either morphology data type as their numbers ("Nnms" is
// hvr-morph+el.4; other codes do not read) and any homograph through the
// alias "hg".
class FakeDataTypes final : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                               const std::string& language) override;
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string& alias, const std::string& language) override;
  bool hasDataType(const std::string& name) override;
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
};

// Targets: data types "hvr-morph+el" (0) and "hvr-morph+he" (1), the
// separator (2), resources "VM:NA27" (3), "VM:NOTES" (4), "VM:A:B:C" (5);
// "hvr-morph+el" selected, row 0, the range "Matt".
searchui::MorphSearchState GreekState();

}  // namespace morph_query_test

namespace vestamar::ixbuild::testing {
struct OpenedIndex;
}

namespace morph_query_test {

// A tagged Greek Bible's search index: John 1:1 (after a title "Ὁ λόγος"
// outside the field "bible"), John 3:35 and 1 John 4:7, 8 and 19, every
// verse in the field "bible", tagged words with an "hvr-morph+el" code
// (stored as written, "V3sPAI", and ordered by the scheme's comparison) and
// their lemma as a word of the field "lemma". ἀγαπάω stands in four forms:
// present indicative (John 3:35 third singular, 1 John 4:19 first plural),
// present subjunctive (1 John 4:7) and a participle (1 John 4:8).
struct TaggedWord {
  std::uint32_t article = 0;
  std::uint32_t offset = 0;  // in the article's text
  std::string form;
  std::string lemma;
  std::string code;
  std::string verse;  // the unit's id, "John.3.35"
};
const std::vector<TaggedWord>& GreekTaggedWords();
vestamar::ixbuild::testing::OpenedIndex& GreekIndex();

// What the engine makes of a search query document over the Greek index.
struct EngineAnswer {
  std::uint32_t mode = 0;  // ParseXmlQuery's: 1 results, 2 term list, 0 refused
  std::string error;
  std::set<std::pair<std::uint32_t, std::uint32_t>> hits;  // results: (article, offset)
  std::set<std::string> terms;                             // term list
  std::vector<std::string> termsInOrder;                   // the same, as the engine answers them
};
EngineAnswer AskGreekIndex(const XmlDom::XmlElement& root);
EngineAnswer AskGreekIndex(const std::string& document);
// The verses of an answer's hits ("John.3.35"); a hit on no tagged word
// shows as such.
std::set<std::string> VersesOf(const EngineAnswer& answer);

}  // namespace morph_query_test
