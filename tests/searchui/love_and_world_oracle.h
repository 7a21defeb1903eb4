// "love AND world" at the verse level over a KJV in OSIS form: the query
// document the searches are given, and what the importer's oracle says it
// finds, computed from the same text with English stems as the search reads
// them. Shared by the agent's tests and the results window's GUI test.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"
#include "kjvimport/kjv_oracle.h"
#include "kjvimport/kjvimport_test_data.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/sword_export.h"
#include "searchindex/stemmer/stemmer.h"
#include "searchui/query/advanced_query_parser.h"

namespace vestamar::test {

// Per verse found (as "bible.B.C.V"), the places of both words in it
// ("::OLA:offset.length.0"), in the text's order.
struct LoveAndWorldFound {
  std::vector<std::string> references;
  std::vector<std::set<std::string>> hits;
};

// A word as an English search reads it: lower case (ASCII), then stemmed.
inline std::u16string EnglishSearchStem(std::u16string text) {
  static const std::unique_ptr<Stemmer::CStemmer> stemmer =
      Stemmer::CreateStemmer(Stemmer::StemmerTypeForLanguage(u"en"));
  for (char16_t& c : text) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  Stemmer::StemText(stemmer.get(), text);
  return text;
}

inline LoveAndWorldFound LoveAndWorldFromOracle(const std::string& osis) {
  const auto oracle = vestamar::kjvimport::Oracle::Scan(osis);
  static vestamar::kjvimport::OsisBookNumbers books(vestamar::kjvimport::test::DefaultNames());
  const auto stem = EnglishSearchStem;
  const std::u16string loveStem = stem(u"love");
  const std::u16string worldStem = stem(u"world");
  LoveAndWorldFound found;
  for (std::size_t v = 0; v < oracle.VerseWords().size(); ++v) {
    std::set<std::string> hits;
    bool love = false;
    bool world = false;
    for (const auto& word : oracle.VerseWords()[v]) {
      const std::u16string form = stem(word.form);
      if (form != loveStem && form != worldStem) continue;
      (form == loveStem ? love : world) = true;
      hits.insert("::OLA:" + std::to_string(word.offset) + "." + std::to_string(word.length) + ".0");
    }
    if (!love || !world) continue;
    const std::string& id = oracle.VerseIds()[v];
    const std::size_t dot = id.find('.');
    found.references.push_back("bible." + std::to_string(books.Find(id.substr(0, dot))) + id.substr(dot));
    found.hits.push_back(std::move(hits));
  }
  return found;
}

// What the oracle says a search for "love" finds in an OSIS text (read as
// exported: its divine-name markers repaired): the verses ("bible.B.C.V")
// and the number of words of the stem.
struct LoveFound {
  std::set<std::string> verses;
  int hits = 0;
};

inline LoveFound LoveFromOracle(std::string osis) {
  vestamar::kjvimport::RepairDivineNameMarkers(osis);
  const auto oracle = vestamar::kjvimport::Oracle::Scan(osis);
  static vestamar::kjvimport::OsisBookNumbers books(vestamar::kjvimport::test::DefaultNames());
  const std::u16string love = EnglishSearchStem(u"love");
  LoveFound found;
  for (std::size_t v = 0; v < oracle.VerseWords().size(); ++v) {
    int hits = 0;
    for (const auto& word : oracle.VerseWords()[v]) hits += EnglishSearchStem(word.form) == love ? 1 : 0;
    if (hits == 0) continue;
    const std::string& id = oracle.VerseIds()[v];
    const std::size_t dot = id.find('.');
    found.verses.insert("bible." + std::to_string(books.Find(id.substr(0, dot))) + id.substr(dot));
    found.hits += hits;
  }
  return found;
}

// The verses ("bible.B.C.V") whose text the oracle finds tagged with a
// Strong's number over words (a lemma search finds those), e.g. 'G', 25.
inline std::set<std::string> StrongsVersesFromOracle(std::string osis, char testament, std::uint32_t number) {
  vestamar::kjvimport::RepairDivineNameMarkers(osis);
  const auto oracle = vestamar::kjvimport::Oracle::Scan(osis);
  static vestamar::kjvimport::OsisBookNumbers books(vestamar::kjvimport::test::DefaultNames());
  std::set<std::string> verses;
  for (std::size_t v = 0; v < oracle.VerseStrongs().size(); ++v) {
    for (const auto& span : oracle.VerseStrongs()[v]) {
      if (span.testament != testament || span.number != number || span.length == 0) continue;
      const std::string& id = oracle.VerseIds()[v];
      const std::size_t dot = id.find('.');
      verses.insert("bible." + std::to_string(books.Find(id.substr(0, dot))) + id.substr(dot));
      break;
    }
  }
  return verses;
}

// The query over one resource.
inline XmlDom::XmlDocument LoveAndWorldQuery(const std::string& resourceID) {
  const std::string translated = searchui::TranslateAdvancedQueryText(std::string_view("love AND world"), "en");
  const std::string xml = "<qel-search-query><options><document-level name=\"verse\"/></options>" + translated +
                          "<range><resource resource-id=\"" + resourceID + "\"/></range></qel-search-query>";
  return XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
}

}  // namespace vestamar::test
