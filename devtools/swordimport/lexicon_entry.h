// One entry of a Strong's dictionary module as mod2imp gives it (TEI-like
// markup: <entryFree> with <orth>, <pron>, <def>, <ref>, <hi>, <lb/>) made
// plain: its number, its headword and its text in paragraphs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swordimport/imp_reader.h"

namespace vestamar::swordimport {

struct LexiconEntry {
  char testament = 'G';  // 'G' (strongs+g) or 'H' (strongs+h)
  std::uint32_t number = 0;
  std::u16string headword;  // the first <orth> without a type; empty when the entry has none
  // The text, cut at <lb/>: white space runs made one space, empty
  // paragraphs dropped. Beta code (<orth type="writing">) is left out.
  std::vector<std::u16string> paragraphs;
};

// The key is the number: 1 to 5 digits, not all 0. Throws
// kjvimport::ImportError naming the key for another key and for markup that
// is not well-formed.
LexiconEntry ReadLexiconEntry(const ImpEntry& entry, char testament);

// The heading of an entry's article: "G0025 ἀγαπάω" (the lemma word of its
// number, then its headword).
std::u16string LexiconHeading(const LexiconEntry& entry);

}  // namespace vestamar::swordimport
