// The lemmas of a double-clicked word in a tagged text: the records made
// from a text range's elements, and which of them a WordLink goes to.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// One element of a text range, as the records need it.
struct LemmaElement {
  std::string reference;  // data type name, ".", the reference
  std::string fields;     // field words separated by single spaces
  // The element's range, comparable for equality (its saved form); none
  // for an element without a range.
  std::optional<std::string> range;
  std::string position;  // the range as a position of its resource
};

struct LemmaRecord {
  std::string reference;
  std::string language;  // of a text lemma ("he" for text+he); empty else
  bool isText = false;
  std::string fields;
  bool ketiv = false;
  bool qere = false;
  std::string position;
  std::string wordNumber;
  std::string transliterated;
  std::string glossReference;
  std::string literalReference;
  std::vector<std::string> alternateText;
  std::string homographDistinctor;
  // Data type name (morphology types and "tvm") → the word's references.
  std::map<std::string, std::vector<std::string>> morphMap;
  std::vector<std::string> strongsNumbers;
  std::vector<std::string> genres;
};

// One record per lemma (a text lemma or a Strong's number), in text order.
std::vector<LemmaRecord> getLemmasFromElements(const std::vector<LemmaElement>& elements);

// Negative when `a` goes before `b`: a Hebrew morphology code not ending in
// "P" first, then the longer reference.
int compareLemmas(const LemmaRecord& a, const LemmaRecord& b);

// The first record, replaced by each later one that goes before it; none
// for no records.
const LemmaRecord* bestLemma(const std::vector<LemmaRecord>& records);

// "source target" pairs a line; blank lines and "#" comments skipped.
std::map<std::string, std::string> parseLemmaOverrides(const std::string& text);

}  // namespace shell
