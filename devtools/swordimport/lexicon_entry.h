// One entry of a Strong's dictionary module as mod2imp gives it (TEI-like
// markup: <entryFree> with <orth>, <pron>, <def>, <ref>, <hi>, <lb/>) made
// plain: its number, its headword and its text in paragraphs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swordimport/imp_reader.h"

namespace vestamar::swordimport {

// A cross-reference of an entry's text ("Compare G5368"): the span of the
// paragraph it covers and the entry it names.
struct LexiconCrossReference {
  std::size_t paragraph = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  char testament = 'G';
  std::uint32_t number = 0;
  // A field code of any kind to link instead ("=d;bible.19.119.105"); empty
  // links the entry named.
  std::string link = {};
};

struct LexiconEntry {
  char testament = 'G';  // 'G' (strongs+g) or 'H' (strongs+h)
  std::uint32_t number = 0;
  std::u16string headword;  // the first <orth> without a type; empty when the entry has none
  // The text, cut at <lb/>: white space runs made one space, empty
  // paragraphs dropped. Beta code (<orth type="writing">) is left out.
  std::vector<std::u16string> paragraphs;
  // From <ref target="StrongsGreek:5368">G5368</ref>, in text order. The
  // letter the reader sees names the dictionary ("H5689" is Hebrew even
  // where the module's target says Greek); without one the target does. A
  // reference whose number cannot be read, or that crosses a <lb/>, stays
  // plain text.
  std::vector<LexiconCrossReference> crossReferences;
};

// The key is the number: 1 to 5 digits, not all 0. Throws
// kjvimport::ImportError naming the key for another key and for markup that
// is not well-formed.
LexiconEntry ReadLexiconEntry(const ImpEntry& entry, char testament);

// The heading of an entry's article: "G0025 ἀγαπάω" (the lemma word of its
// number, then its headword).
std::u16string LexiconHeading(const LexiconEntry& entry);

}  // namespace vestamar::swordimport
