// The oracle the KJV index is checked against: for every word form and
// every Strong's number, the verses that hold it. It comes from a plain
// scan of the OSIS export (osis_scan.h), never through the corpus or the
// builder. Words follow the builder's documented rule (the segments between
// ICU's word boundaries that hold a letter or digit) but are found with
// ICU's iterator directly, not with ixbuild::FindWords.
//
// Verses are numbered from 0 in export order, which is the order of the
// index's level-0 units.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kjvimport/kjv_text.h"

namespace vestamar::kjvimport {

using VerseList = std::vector<std::uint32_t>;  // ascending, no repeats

// A word of a verse where the plain scan found it: UTF-16 offset and length
// in the verse's text.
struct OracleWord {
  std::u16string form;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;

  bool operator==(const OracleWord&) const = default;
};

class Oracle {
 public:
  // Throws ImportError for an export the plain scan cannot read, or a
  // language without word breaks.
  static Oracle Scan(std::string_view xml, std::u16string_view language = u"en");

  const std::vector<std::string>& VerseIds() const { return verseIds_; }
  // Word forms as written ("LORD", "Lord", "lord" apart).
  const std::map<std::u16string, VerseList>& Words() const { return words_; }
  // Keyed by ('H' or 'G', number).
  const std::map<std::pair<char, std::uint32_t>, VerseList>& Strongs() const { return strongs_; }
  // Per verse, its words in text order, and the spans its Strong's numbers
  // are tagged over (offsets in the verse's text).
  const std::vector<std::vector<OracleWord>>& VerseWords() const { return verseWords_; }
  const std::vector<std::vector<StrongsSpan>>& VerseStrongs() const { return verseStrongs_; }

  // The words grouped by a folding of their forms (case folding, say): each
  // folded form with the union of its forms' verses.
  std::map<std::u16string, VerseList> WordsFoldedBy(
      const std::function<std::u16string(std::u16string_view)>& fold) const;

  // The oracle as a text file: a comment, "verse <n> <osisID>" lines, then
  // "word <form> <n>..." and "strongs <H|G><number> <n>..." lines, then
  // "at <n> <offset>:<form>..." lines of each verse's words, UTF-8.
  std::string ToText() const;

 private:
  std::vector<std::string> verseIds_;
  std::map<std::u16string, VerseList> words_;
  std::map<std::pair<char, std::uint32_t>, VerseList> strongs_;
  std::vector<std::vector<OracleWord>> verseWords_;
  std::vector<std::vector<StrongsSpan>> verseStrongs_;
};

}  // namespace vestamar::kjvimport
