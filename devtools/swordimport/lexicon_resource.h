// A Strong's dictionary as a resource of our own format: one article per
// entry (a header list holding its heading, "G0025 ἀγαπάω", then a
// paragraph per line of its text), a book index outlining the articles, and
// a search index whose "strongs+g" or "strongs+h" reference over each
// entry's text is also its navigation, so the resource opens at
// "strongs+g.25".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ixbuild/builder.h"
#include "ixbuild/corpus.h"
#include "swordimport/lexicon_entry.h"

namespace vestamar::swordimport {

struct Lexicon {
  std::string language = "en";
  std::vector<LexiconEntry> entries;  // ascending by number
  std::size_t repeatedEntries = 0;    // exact copies of the entry before them, dropped
};

// Reads every entry; the numbers must ascend, but for an exact copy of the
// entry before, which is dropped. Throws kjvimport::ImportError.
Lexicon ReadLexicon(const std::vector<ImpEntry>& entries, char testament);

// Whether the topic index orders topic `a` before `b` (topics neither
// orders before the other are one topic to it).
struct TopicOrder {
  bool operator()(const std::u16string& a, const std::u16string& b) const;
};

// The search index's corpus: an article per entry, its heading first (no
// words), then its paragraphs, each ended by one unit, the reference
// "<dataType>.<number>" over the text, and its number ("G0025") and word
// ("ἀγαπάω") as topics of the list "topics".
ixbuild::Corpus MakeLexiconCorpus(const Lexicon& lexicon, const std::u16string& dataType);

// The container's bytes, the same for the same input; `extraEntries` (name,
// bytes) go in beside the others. Throws kjvimport::ImportError or
// ixbuild::BuildError.
std::vector<std::uint8_t> MakeLexiconResource(
    const Lexicon& lexicon, const std::u16string& dataType, const std::u16string& title,
    const std::u16string& abbreviation, const std::string& metadataXml, const ixbuild::BuildOptions& build = {},
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& extraEntries = {});

}  // namespace vestamar::swordimport
