// What term expansion finds for one word of a query term: the index terms it
// stands for (word, topic and reference entries) in the ordered sets the
// leaves are built from, and the intermediate sets of word expansion.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "core/unicode/ustring.h"
#include "searchindex/postings_entry.h"
#include "searchindex/term.h"

namespace SearchUtil {

class CIndex;

struct CQueryTermEntry {
  std::uint32_t kind = 0;  // 1 reference, 2 text, 3 topic
  CTerm term;              // reference or topic text; empty for words
  CIndexFile* indexFile = nullptr;  // borrowed
  CIndex* index = nullptr;          // borrowed: the word or data type index
  unicode::ustring language;        // words: empty means every language
  CWordTable::Iterator position;    // words: the dictionary entry
  bool hasList = false;             // topics: a list was named
  unicode::ustring listName;
  CPostingsEntry* reference = nullptr;  // references: the index's entry
};

// Kind; words by dictionary word, language, term; topics by term, then
// without a list before with one, then list name; references by term alone.
struct CQueryTermEntryLess {
  bool operator()(const CQueryTermEntry& a, const CQueryTermEntry& b) const;
};

using CQueryTermSet = std::set<CQueryTermEntry, CQueryTermEntryLess>;

// A form a word may take in the dictionary, for one language; with the
// dictionary entry once it is found.
struct CQueryTermForm {
  std::u16string form;
  unicode::ustring language;
  CWordTable::Iterator position;  // end: none
};

// By dictionary word (found forms first), then language, then form.
struct CQueryTermFormLess {
  bool operator()(const CQueryTermForm& a, const CQueryTermForm& b) const;
};

using CQueryCandidateSet = std::set<CQueryTermForm, CQueryTermFormLess>;
using CQueryExpansionSet = std::set<CQueryTermForm, CQueryTermFormLess>;

// Orders a word entry's dictionary position by its word.
int CompareDictionaryWords(const CWordTable::Iterator& a, const CWordTable::Iterator& b);

}  // namespace SearchUtil
